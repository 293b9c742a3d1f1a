#pragma once

#include <QWidget>

#include <memory>

class HomeController;

// The signed-in student's favourite courses, followed teachers and favourite lectures, one tab
// each, from HomeController's favourites record, loaded afresh at each opening. A heart or
// "UnFollow" on a row takes the item out through HomeController; the list follows the server.
class Favorites : public QWidget {
    Q_OBJECT

public:
    explicit Favorites(QWidget* parent = nullptr);
    ~Favorites() override;

    // The tab shown: 0 courses, 1 teachers, 2 lectures.
    int currentTab() const { return m_tab; }

private:
    void build(QWidget* body);
    void load();

    std::shared_ptr<HomeController> m_home;
    int m_tab = 0;
};
