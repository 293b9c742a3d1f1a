#pragma once

#include <QWidget>

#include <memory>

class HomeTeacherController;
class MyAppbar;
class MyDrawerController;
class QAction;
class QLabel;
class QScrollArea;
class QVBoxLayout;
namespace engine {
class SideDrawer;
}

// The page a teacher lands on: the stories, the paid-class and course strips with their titles and
// the income chart, from what HomeTeacherController holds, with the teacher drawer at the side. Each
// section is rebuilt on its own when a field it reads changes; the chart is built anew after every
// load of the home or of a chart year.
class HomePageTeacher : public QWidget {
    Q_OBJECT

public:
    explicit HomePageTeacher(QWidget* parent = nullptr);
    ~HomePageTeacher() override;

    // Pull-to-refresh: the home and the profile summary load again; neither is waited for.
    void _onRefresh();

    MyAppbar* appBar() const { return m_appBar; }
    engine::SideDrawer* drawer() const { return m_sideDrawer; }
    // The column of sections (hidden while "No Activities" shows).
    QWidget* sectionList() const { return m_sections; }
    QLabel* noActivities() const { return m_noActivities; }
    // Runs the pull-to-refresh, as pulling the list down at its top does.
    QAction* refreshAction() const { return m_refreshAction; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Parts;

    void loadProfile();
    void buildSections(QVBoxLayout* column);

    std::shared_ptr<HomeTeacherController> m_home;
    std::shared_ptr<MyDrawerController> m_drawer;
    // The fields the sections are built from; read by bindings of children of the page, which go
    // first (the destructor deletes them).
    std::unique_ptr<Parts> m_parts;
    MyAppbar* m_appBar;
    QScrollArea* m_scroll;
    QWidget* m_sections;
    QLabel* m_noActivities;
    QAction* m_refreshAction = nullptr;
    engine::SideDrawer* m_sideDrawer = nullptr;
    bool m_started = false;
};
