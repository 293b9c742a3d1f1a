#pragma once

#include "Controller/header_media.h"
#include "engine/async/load_state.h"

#include <QPointer>
#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class CourseController;
class QScrollArea;

// The student's page of one course ("/CourseDetails"): the header with the intro video and the back
// button, the "Contents" and "About Course" tabs, and at the bottom the add-to-cart bar or, for a
// bought course, the WhatsApp button. It shows the course only once this page's load of it came
// through; after a failure it shows the failure with a retry, never a course held before.
class CourseDetails : public QWidget {
    Q_OBJECT

public:
    struct Options {
        // The course; none: the current course, or the course of `classId` when it names a lecture.
        std::optional<qint64> courseId;
        // The term at which to open; none when the page is opened for a lecture alone.
        std::optional<qint64> subCourseId = -1;
        qint64 classId = -1;
        // Redraws the page that opened this one, after a cart or favourite change and on leaving.
        std::function<void()> refreshCaller;
        bool openedFromSeeAll = false;
    };

    explicit CourseDetails(Options options, QWidget* parent = nullptr);
    ~CourseDetails() override;

    // The page's own load: the course it shows came through, or why not.
    engine::LoadState loadState() const { return m_load.value(); }

    QProperty<bool> isFavorite{false};
    QProperty<bool> isInCart{false};
    // The flags of the lecture the lecture view shows, for its bar.
    QProperty<bool> lectureInCart{false};
    QProperty<bool> lectureFavorite{false};
    // The lecture view in place of the tabs.
    QProperty<bool> lectureOpen{false};
    QProperty<bool> showContents{true};
    QProperty<int> selectedSubCourseIndex{-1};
    QProperty<int> selectedLectureIndex{-1};
    // 1: the positions name a term of the course; 0: a service.
    QProperty<int> selectedListKind{1};

    // The header's back button: closes the lecture view, else leaves as the came-from flags say.
    void backButtonClick();
    // The system back (Escape and the other back keys): closes the lecture view, else one page back.
    void showExitPopup();
    // Loads the course (the lecture first when the page was opened for one); the retry runs it again.
    [[nodiscard]] QCoro::Task<> start();
    // What this page's header shows.
    const std::shared_ptr<HeaderMedia>& headerMedia() const { return m_media; }

private:
    void buildBody(QWidget* body);
    void buildHeader(QWidget* header);
    void buildTabs(QWidget* tabs);
    void buildContents(QWidget* contents);
    void buildAbout(QWidget* about);
    void buildBar(QWidget* bar);
    QWidget* failureView(QWidget* parent);
    QWidget* endOfVideoPanel(QWidget* parent);
    void lectureChosen(int listPosition, int lecturePosition, int listKind);
    // The header back on the course's intro (none when it has none).
    void showIntro();
    // Leaves the lecture view for the tabs.
    void closeLecture();
    // The lecture at the chosen positions; none when they name none.
    std::optional<qint64> chosenLectureId() const;

    Options m_options;
    std::shared_ptr<CourseController> m_course;
    std::shared_ptr<HeaderMedia> m_media;
    QProperty<engine::LoadState> m_load;
    QPointer<QScrollArea> m_scroll;
    bool m_starting = false;
    // The lecture the opening loaded to find its course, until its view is made.
    std::optional<qint64> m_lectureLoaded;
};
