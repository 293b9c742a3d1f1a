#pragma once

#include <QList>
#include <QPropertyNotifier>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class CourseController;
class HomeController;
class QLabel;
class QPushButton;
class QScrollArea;

// The whole list behind a home section's see-all link: the courses or the packages of the chosen
// levels, paged, or their teachers. The flags pick the list: packages first, then courses, else
// teachers.
class SeeAll : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Courses, Packages, Teachers };

    // `title` is a translation key or an already translated text.
    SeeAll(QString title, bool isCourses, bool isPackages, QWidget* parent = nullptr);
    ~SeeAll() override;

    static Kind kindOf(bool isCourses, bool isPackages);
    Kind kind() const { return m_kind; }

private:
    void firstLoad();
    // Asks again for the page whose load failed.
    void retry();
    void showFailure();
    void schedule();
    void buildEntries();
    // The list's end came within reach: ask for the next page when there is one.
    void endNear();
    void checkEnd();
    void restoreTeacherOffset();

    QString m_title;
    Kind m_kind;
    std::shared_ptr<HomeController> m_home;
    std::shared_ptr<CourseController> m_courses;
    QScrollArea* m_list = nullptr;
    QWidget* m_entries = nullptr;
    // What the last load failed with, and its retry; hidden while there is no failure.
    QWidget* m_failure = nullptr;
    QLabel* m_failureText = nullptr;
    QPushButton* m_retry = nullptr;
    std::vector<QPropertyNotifier> m_notifiers;
    bool m_pending = false;
    // The end is reported once per build of the entries.
    bool m_endArmed = false;
    // Offsets set by the page itself (rebuild, animation) are not the student's scrolling.
    bool m_placing = false;
};
