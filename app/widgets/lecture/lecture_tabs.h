#pragma once

#include "Controller/header_media.h"
#include "models/lecture_details.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class CourseController;
class QWidget;

// What the lecture page and the course page's lecture view share: the row of the three tabs, the
// rows of each tab, and the download of a note they open.
namespace lecture_tabs {

inline constexpr int videosTab = 0;
inline constexpr int quizzesTab = 1;
inline constexpr int otherTab = 2;

// The row of "Videos", "Quizzes" and "Other", `selected` drawn as chosen; a tap hands on the index.
QWidget* tabRow(int selected, std::function<void(int tab)> onTab, QWidget* parent);

struct RowTaps {
    std::function<void(int video)> onVideo;
    std::function<void(int note)> onNote;
};
// Every row of tab `tab`, as tall as its rows (the lists do not scroll by themselves). Video rows,
// then the notes box when there are notes; quiz rows; other-file rows. The last note draws no
// divider when `lastNoteHidesDivider`. The video row of `media`'s current video is drawn as such.
QWidget* tabContents(int tab, const models::lecture_details::LectureDetailsModel& lecture,
                     const RowTaps& taps, bool lastNoteHidesDivider, std::shared_ptr<const HeaderMedia> media,
                     QWidget* parent);

// Numbers the note downloads of one view: only the one asked for last is shown.
using NoteTicket = std::shared_ptr<quint64>;
inline NoteTicket newNoteTicket() {
    return std::make_shared<quint64>(0);
}
// Downloads `note` under the busy overlay. The path of its file; none when the download failed (a
// snack bar says why) or a later one was asked for meanwhile.
[[nodiscard]] QCoro::Task<std::optional<QString>> fetchNote(NoteTicket ticket,
                                                            models::lecture_details::Note note);

// Loads lecture `id` for a lecture view: why it failed (a translation key, or the server's own
// message); empty once it came through.
[[nodiscard]] QCoro::Task<QString> loadLecture(std::shared_ptr<CourseController> course, qint64 id,
                                               bool hasLoader);

} // namespace lecture_tabs
