/*
 * Builds the row of tabs and the rows under a tab, and runs the two waits behind a lecture view:
 * one for a note's file, one for the lecture itself. The number tabRow hands to onTab is the one
 * tabContents takes as `tab`. Row taps hand back a position in the lecture's own list, so it has a
 * meaning only against the lecture the rows were built from. fetchNote shares a counter with its
 * caller, through which a later request silences an earlier one.
 */
#include "widgets/lecture/lecture_tabs.h"
#include "utils/note_paths.h"

#include "Controller/course_controller.h"
#include "Controller/note_download.h"
#include "engine/async/final_step.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/course/course_tab.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/note_widget.h"
#include "widgets/lecture/other_widget.h"
#include "widgets/lecture/quisse_widget.h"
#include "widgets/lecture/video_widget.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace lecture_tabs {
namespace {

const QColor selectedLabel{0x2F, 0x6A, 0xDD};

// The white rounded box with a thin grey border that holds the note rows.
class NotesBox : public QFrame {
public:
    explicit NotesBox(QWidget* parent)
        : QFrame(parent) {
        setObjectName(QStringLiteral("lectureNotes"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
        painter.setBrush(Qt::white);
        // The pen is centred on the path, so the path runs half a pixel inside the edge: in a box
        // 100 wide it goes from 0.5 to 99.5 and the line covers 0 to 100. On the bare edge the
        // outer half would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

} // namespace

QWidget* tabRow(int selected, std::function<void(int tab)> onTab, QWidget* parent) {
    const double w = kitW();
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("lectureTabRow"));
    // A plain QWidget paints no background of its own; this makes it fill with the palette's
    // Window colour set below.
    row->setAutoFillBackground(true);
    QPalette white = row->palette();
    white.setColor(QPalette::Window, Qt::white);
    row->setPalette(white);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const CourseTab::Look look{selectedLabel, theme::tabIndicator, w / 25.8};
    struct Tab {
        const char* label;
        const char* icon;
        const char* name;
    };
    // The position in this table is the tab's number, so the order must stay that of videosTab,
    // quizzesTab and otherTab. The labels are translation keys, looked up each time the row is
    // built.
    static constexpr Tab tabs[] = {{"Videos", "assets/images/video_icon.svg", "lectureVideosTab"},
                                   {"Quizzes", "assets/images/quiz_icon.svg", "lectureQuizzesTab"},
                                   {"Other", "assets/images/other_icon.svg", "lectureOtherTab"}};
    for (int i = 0; i < 3; ++i) {
        auto* tab = new CourseTab(Translation::translate(QString::fromLatin1(tabs[i].label)),
                                  QString::fromLatin1(tabs[i].icon), i == selected, look, row);
        tab->setObjectName(QString::fromLatin1(tabs[i].name));
        // A tap on the tab shown keeps it shown.
        QObject::connect(tab, &QAbstractButton::clicked, tab, [tab, i, onTab] {
            tab->setChecked(true);
            if (onTab)
                onTab(i);
        });
        // Equal stretch gives the three tabs the same claim on the width, whatever the length of
        // their labels.
        layout->addWidget(tab, 1);
    }
    return row;
}

// Each `tab` other than videosTab and quizzesTab gets the other files' rows. The callbacks are
// copied into the rows, so `taps` itself may go once this returns; an empty callback makes the tap
// do nothing.
QWidget* tabContents(int tab, const models::lecture_details::LectureDetailsModel& lecture,
                     const RowTaps& taps, bool lastNoteHidesDivider, std::shared_ptr<const HeaderMedia> media,
                     QWidget* parent) {
    const double w = kitW();
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("lectureTabContents"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (tab == videosTab) {
        for (qsizetype i = 0; i < lecture.videos.size(); ++i) {
            // Captured by value, as the tap comes after the loop has ended.
            const int index = int(i);
            column->addWidget(new VideoWidget(
                lecture.videos[i],
                [onVideo = taps.onVideo, index] {
                    if (onVideo)
                        onVideo(index);
                },
                media, box));
        }
        // Without this check a lecture with no notes would show an empty white frame.
        if (!lecture.notes.isEmpty()) {
            auto* notes = new NotesBox(box);
            auto* rows = new QVBoxLayout(notes);
            rows->setContentsMargins(px(w / 40), px(w / 80), px(w / 40), px(w / 80));
            rows->setSpacing(0);
            for (qsizetype i = 0; i < lecture.notes.size(); ++i) {
                const int index = int(i);
                const bool last = i == lecture.notes.size() - 1;
                rows->addWidget(new NoteWidget(
                    lecture.notes[i], lastNoteHidesDivider && last,
                    [onNote = taps.onNote, index] {
                        if (onNote)
                            onNote(index);
                    },
                    notes));
            }
            // The column has no margins, so that video rows reach its edges; the notes box gets
            // its own from this layout around it.
            auto* margin = new QHBoxLayout;
            margin->setContentsMargins(px(w / 30), px(w / 40), px(w / 30), 0);
            margin->addWidget(notes);
            column->addLayout(margin);
        }
    } else if (tab == quizzesTab) {
        for (const models::Quizze& quiz : lecture.quizzes)
            column->addWidget(new QuisseWidget(lecture, quiz, quizzesTab, box));
    } else {
        // Looked up once, and the same pointer is given to each row.
        const auto course = engine::registry().find<CourseController>();
        for (const models::lecture_details::Other& other : lecture.others)
            column->addWidget(new OtherWidget(other, course, box));
    }
    return box;
}

QCoro::Task<std::optional<QString>> fetchNote(NoteTicket ticket, models::lecture_details::Note note) {
    // Two requests in a row take 1 and 2. When the first download ends the counter reads 2, so its
    // 1 no longer matches and it returns nothing, with no snack bar. The ticket is a shared
    // pointer held by value, so the counter stays alive during the wait even if the view has gone.
    const quint64 mine = ++*ticket;
    BotToastOverride();
    // `ending` is a local of the coroutine, so it lasts through the wait and is destroyed on each
    // way out, before an awaiting caller goes on.
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    auto download = downloadNote(note);
    const QString failure = co_await download;
    // A download no longer wanted says nothing either.
    if (!failure.isEmpty()) {
        if (*ticket == mine)
            showCustomSnackBar(failure);
        co_return std::nullopt;
    }
    // Checked again for a download that worked: its file may be there, but a later request has
    // taken its place.
    if (*ticket != mine)
        co_return std::nullopt;
    co_return notePath(note.id.value_or(0));
}

// `course` is held by value so that the controller outlives the wait and can be read after it.
QCoro::Task<QString> loadLecture(std::shared_ptr<CourseController> course, qint64 id, bool hasLoader) {
    auto loading = course->getLectureDetails(id, hasLoader);
    const bool loaded = co_await loading;
    if (loaded)
        co_return QString();
    const QString unreached = course->pageRequestFailure.value();
    // The request's own failure comes first, then the one kept in the lecture's load state, then
    // the fixed text below. That last step matters: an empty result means success, so a failure
    // must never come back empty.
    QString failure = !unreached.isEmpty() ? unreached : course->lectureLoad.state.value().failure;
    co_return failure.isEmpty() ? QStringLiteral("The lecture could not be loaded") : failure;
}

} // namespace lecture_tabs
