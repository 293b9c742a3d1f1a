#pragma once

#include "models/teacherModels/courses.h"
#include "models/teacherModels/home_teacher.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class HomeTeacherController;
class QAbstractButton;
class QAction;
class QScrollArea;
class QVBoxLayout;

// The teacher's whole list of courses or of active classes, paged, with a button that starts a new
// one. Its title and mode are the app-wide seeAllTitle and seeAllIsActive; the lists are
// HomeTeacherController's.
class SeeAllTeacher : public QWidget {
    Q_OBJECT

public:
    // `title` comes translated. An absent field keeps what the last opening wrote.
    SeeAllTeacher(std::optional<QString> title, std::optional<bool> isActive, QWidget* parent = nullptr);
    ~SeeAllTeacher() override;

    QScrollArea* list() const { return m_list; }
    QAbstractButton* newButton() const { return m_new; }
    // Pull-to-refresh, also on the Refresh key.
    QAction* refreshAction() const { return m_refreshAction; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] QCoro::Task<> load(int page);
    void firstLoad();
    [[nodiscard]] QCoro::Task<> refresh();
    void buildBar(QWidget* box, bool loading, bool active, const QString& title);
    void showCourses(const QList<models::courses::Courses>& rows);
    void showActiveClasses(const QList<models::home_teacher::ActiveClass>& rows);
    void removeCards(qsizetype from);
    template <class Row> void showRows(const QList<Row>& rows, QList<Row>& shown, bool active);
    // The user scrolled within reach of the end, or pulled past it.
    void checkEnd();
    void endNear();
    void placeNewButton();
    void openNew();
    void openCurrentCourses();

    std::shared_ptr<HomeTeacherController> m_home;
    QWidget* m_bar;
    QWidget* m_placeholders;
    QScrollArea* m_list;
    QVBoxLayout* m_cards;
    QWidget* m_more;
    QAbstractButton* m_new;
    QAction* m_refreshAction = nullptr;
    // What the cards show, so that a further page only adds its own.
    std::optional<bool> m_shownActive;
    QList<models::courses::Courses> m_shownCourses;
    QList<models::home_teacher::ActiveClass> m_shownClasses;
    // The end is reported once until a load starts or ends.
    bool m_endArmed = true;
    // The list starts again at its top once the first page asked for is in.
    bool m_toTop = false;
    bool m_refreshing = false;
    bool m_started = false;
};
