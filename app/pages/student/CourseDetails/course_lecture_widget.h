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

// The lecture the course page shows in place of its tabs: the description and comments, and the
// "Videos", "Quizzes" and "Other" tabs. It has no player: a video it opens plays in the hosted-video
// window, a note opens in the full-page viewer and stays in the course page's header.
class CourseLectureWidget : public QWidget {
    Q_OBJECT

public:
    // Without an id, the lecture of `currentLectureId`. `media` is the course page header's, and
    // `pageScroll` the course page's; `onClose` leaves the lecture view (its failure view's back).
    // `loadedByPage`: the course page has just loaded this lecture (to find its course), and the
    // view's first start shows that record.
    CourseLectureWidget(std::optional<qint64> lectureId, std::shared_ptr<HeaderMedia> media,
                        QScrollArea* pageScroll, std::function<void()> onClose, QWidget* parent = nullptr,
                        bool loadedByPage = false);
    ~CourseLectureWidget() override;

    // The view's own load: the lecture it shows came through, or why not.
    engine::LoadState loadState() const { return m_load.value(); }

    [[nodiscard]] QCoro::Task<> start();
    void openVideo(int index);
    [[nodiscard]] QCoro::Task<> openNote(int index);
    QString remotePdfPath() const { return m_remotePdf; }

private:
    void build(QWidget* container);
    void buildAbout(QWidget* about);
    void buildTabs(QWidget* tabs);

    std::optional<qint64> m_lectureId;
    QPointer<QScrollArea> m_pageScroll;
    std::function<void()> m_onClose;
    std::shared_ptr<CourseController> m_course;
    std::shared_ptr<HeaderMedia> m_media;
    QProperty<engine::LoadState> m_load;
    QProperty<int> m_commentsRevision{0};
    QString m_remotePdf;
    std::shared_ptr<quint64> m_noteTicket;
    bool m_starting = false;
    bool m_loadedByPage = false;
};
