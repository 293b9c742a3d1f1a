#pragma once

#include "engine/async/in_flight.h"
#include "models/lecture_details.h"
#include "models/teacherModels/lecture_details_teacher.h"
#include "models/teacherModels/lectures.h"
#include "widgets/lecture/lecture_tabs.h"

#include <QProperty>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class CourseTeacherController;
class UploadWorker;
class QAbstractButton;
class QAction;
class QScrollArea;
class QTimer;
namespace engine {
class WakeLock;
}

// The teacher's page of one lecture: its subscribers and total duration, its elements in four tabs
// (videos, notes, quizzes, other files) with the queued uploads under the videos, and the "+" that
// opens the chooser of what to add. The records are CourseTeacherController's; the page reloads them
// quietly every 8 seconds while it is open, and keeps the display awake until it closes.
class DetailsLecture : public QWidget {
    Q_OBJECT

public:
    static constexpr int videosTab = 0;
    static constexpr int notesTab = 1;
    static constexpr int quizzesTab = 2;
    static constexpr int otherTab = 3;
    static constexpr int pollMilliseconds = 8000;

    // Without an id, the lecture teacherLectureId names.
    explicit DetailsLecture(std::optional<qint64> lectureId = std::nullopt, QWidget* parent = nullptr);
    ~DetailsLecture() override;

    qint64 lectureId() const { return m_id; }
    QProperty<int> selectedTab{0};
    // The path of the note downloaded last.
    const QString& pdfPath() const { return m_pdfPath; }
    // Null until the first load came through.
    QTimer* pollTimer() const { return m_poll; }
    // No quiet reload is running.
    bool pollIdle() const { return !m_quiet.running(); }
    engine::WakeLock* wakeLock() const { return m_wakeLock; }
    QAbstractButton* addButton() const { return m_add; }
    QScrollArea* list() const { return m_list; }
    QAction* refreshAction() const { return m_refreshAction; }

    // The back keys while no back arrow shows: overlays closed, a video page that starts after this
    // told to leave at once, one page back.
    void showExitPopup();
    // Pull-to-refresh, and an upload of this lecture taken: the whole lecture with its loader.
    [[nodiscard]] QCoro::Task<> onRefresh();
    // One tick of the quiet reload; nothing while one runs.
    [[nodiscard]] QCoro::Task<> quietReload();
    // The first load with its loader; the quiet reloads start once it came through.
    [[nodiscard]] QCoro::Task<> load();

    void openVideo(const models::lecture_details::Video& video);
    [[nodiscard]] QCoro::Task<> openNote(models::lecture_details::Note note);
    void openOther(const models::lecture_details::Other& other);
    void openAddSheet();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    using Lecture = models::lectures::Lectures;
    using Elements = models::lecture_details_teacher::LectureDetailsTeacher;
    void buildBar(QWidget* box, const Lecture& lecture, const Elements& elements);
    void buildCounters(QWidget* box, const Elements& elements);
    void buildTabRow(QWidget* box, int selected);
    void buildRows(QWidget* box, int tab, const Elements& elements);
    void addUploadRows(QWidget* box, const QString& kind);
    void chooseTab(int tab);
    void checkUploadRefusal();
    void placeAddButton();
    void openSubscribers();

    qint64 m_id;
    std::shared_ptr<CourseTeacherController> m_course;
    std::shared_ptr<UploadWorker> m_uploads;
    engine::WakeLock* m_wakeLock;
    engine::InFlight m_quiet;
    QString m_pdfPath;
    QTimer* m_poll = nullptr;
    lecture_tabs::NoteTicket m_noteTicket = lecture_tabs::newNoteTicket();

    QWidget* m_bar = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_failure = nullptr;
    QWidget* m_content = nullptr;
    QScrollArea* m_list = nullptr;
    QAbstractButton* m_add = nullptr;
    QAction* m_refreshAction = nullptr;
};

// The lecture's total duration as the teacher's pages show it: hours, "Hr", a blank, minutes, "Min".
QString lectureDurationText(const std::optional<QString>& duration);
