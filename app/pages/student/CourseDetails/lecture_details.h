#pragma once

#include "Controller/header_media.h"
#include "engine/async/load_state.h"

#include <QPointer>
#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class CourseController;
class InlineVideoView;
class QScrollArea;
class QTimer;

// The student's page of one lecture ("/LectureDetails"): the current video playing inline or the
// current note, the previous/next bar, the title and description, the comments, and the "Videos",
// "Quizzes" and "Other" tabs; under them the add-to-cart bar or the chat with the instructor. The
// records are CourseController's; the page shows the lecture only once its own load came through,
// and after a failure a failure view with a retry.
class LectureDetails : public QWidget {
    Q_OBJECT

public:
    // Without an id, the lecture of `currentLectureId`.
    explicit LectureDetails(std::optional<qint64> lectureId = std::nullopt, QWidget* parent = nullptr);
    ~LectureDetails() override;

    // The view's own load: the lecture it shows came through, or why not.
    engine::LoadState loadState() const { return m_load.value(); }

    QProperty<bool> isInCart{false};
    QProperty<bool> isFavorite{false};

    // Loads the lecture, then its comments; the retry runs it again.
    [[nodiscard]] QCoro::Task<> start();
    // Makes video `index` the highlighted row and, when it is bought, the one playing inline.
    void openVideoByIndex(int index);
    // (Re)starts the one-second probe that moves on to the next video when one has ended.
    void checkIfVideoFinished();
    bool isProbing() const;
    // Opens note `index` in the header, once its file is downloaded.
    [[nodiscard]] QCoro::Task<> openNote(int index);
    // The local file of the note shown last.
    QString remotePdfPath() const { return m_remotePdf.value(); }
    // The inline view's script controller, once it exists.
    InlineVideoView* inlineView() const;
    // What this page's header shows.
    const std::shared_ptr<HeaderMedia>& headerMedia() const { return m_media; }
    // Pauses the video of the lecture page open last, if one plays.
    static void pausePlaying();

private:
    enum HeaderKind { Nothing, Inline, NotVimeo, NoteShown };
    void buildBody(QWidget* body);
    void buildHeader(QWidget* header);
    void buildTrackBar(QWidget* bar);
    void buildAbout(QWidget* about);
    void buildTabs(QWidget* tabs);
    void buildBottom(QWidget* bottom);
    void probeTick();
    void scrollToTop();
    void close();

    std::optional<qint64> m_lectureId;
    std::shared_ptr<CourseController> m_course;
    std::shared_ptr<HeaderMedia> m_media;
    QProperty<engine::LoadState> m_load;
    QProperty<int> m_headerKind{Nothing};
    QProperty<int> m_commentsRevision{0};
    QProperty<int> m_barRevision{0};
    QProperty<QString> m_remotePdf;
    QPointer<QScrollArea> m_scroll;
    QPointer<InlineVideoView> m_view;
    QTimer* m_probe = nullptr;
    std::shared_ptr<quint64> m_noteTicket;
    bool m_starting = false;
};

// Pauses the hosted-video player of the course pages when one is open.
inline void pauseVimeoVideo() {
    LectureDetails::pausePlaying();
}
