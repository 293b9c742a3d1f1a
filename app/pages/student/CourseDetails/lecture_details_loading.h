#pragma once

#include <QStringList>
#include <QWidget>

class QStackedWidget;
class QTabBar;

// A lecture view's placeholder while its lecture loads: a tab bar and, under each tab, four grey
// boxes in an area as high as the window.
class LectureLoadingTabs : public QWidget {
    Q_OBJECT

public:
    struct Tab {
        QString label; // a translation key
        QString icon;  // an asset, or none
    };
    // Opens on tab `start` (the first when there is no such tab).
    LectureLoadingTabs(const QList<Tab>& tabs, int start, QWidget* parent = nullptr);

    QTabBar* tabBar() const { return m_tabs; }
    QStackedWidget* views() const { return m_views; }

private:
    QTabBar* m_tabs;
    QStackedWidget* m_views;
};

// The lecture page's placeholder: "Videos", "Notes", "Quizzes" and "Other", opened on the tab of
// `lectureTabIndex`; choosing a tab stores it there.
class LectureDetailsLoading : public LectureLoadingTabs {
    Q_OBJECT

public:
    explicit LectureDetailsLoading(QWidget* parent = nullptr);
};
