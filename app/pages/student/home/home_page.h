#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class HomeController;
class MyDrawerController;
class MyAppbar;
class QAction;
class QAbstractButton;
class QLabel;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

// The start page of students and guests: stories, the debt banner, subscriptions, slides, search,
// the third-level strip, packages, coupons, courses and teachers, all from what HomeController
// holds. Each section is rebuilt on its own, on the next turn after a field it reads changed; the
// search field and the level strip are built once. Its start-up loads run once, after the first frame.
class HomePage : public QWidget {
    Q_OBJECT

public:
    explicit HomePage(QWidget* parent = nullptr);
    ~HomePage() override;

    // The profile (signed in) and guest-token step, at start and on each pull-to-refresh.
    [[nodiscard]] QCoro::Task<> initdata();
    // Pull-to-refresh: the home and the category tree reload (not awaited); ends with initdata.
    [[nodiscard]] QCoro::Task<> _onRefresh();
    // The answer to a back request: the exit sheet opens and the page stays (false).
    [[nodiscard]] QCoro::Task<bool> showExitPopup();

    // The column of sections (empty while "No Data" shows).
    QWidget* sectionList() const { return m_sections; }
    MyAppbar* appBar() const { return m_appBar; }
    // Runs the pull-to-refresh, as pulling the list down at its top does.
    QAction* refreshAction() const { return m_refreshAction; }
    bool isRefreshing() const { return m_refreshing; }
    // The "No Data" state's retry; hidden outside that state.
    QAbstractButton* retryButton() const { return m_retry; }
    QAbstractButton* supportButton() const { return m_support; }

    // Opens the side menu; set by the wiring.
    static std::function<void()>& openSideMenu();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Parts;

    void startUp();
    void buildAppBar(bool redirected);
    // The app bar, "No Data" or the list, and the list's sections, for the redirect state given.
    void buildFrame(bool redirected);
    void buildSections(QVBoxLayout* column);
    void placeSupport();
    [[nodiscard]] QCoro::Task<> retryHome();
    [[nodiscard]] QCoro::Task<> runRefresh();

    std::shared_ptr<HomeController> m_home;
    std::shared_ptr<MyDrawerController> m_drawer;
    // The fields the sections are built from; read by links that are children of the page, which
    // go first (the destructor deletes them).
    std::unique_ptr<Parts> m_parts;
    QVBoxLayout* m_layout;
    MyAppbar* m_appBar = nullptr;
    QProgressBar* m_refreshIndicator;
    QScrollArea* m_scroll;
    QWidget* m_sections;
    QWidget* m_noData;
    QLabel* m_noDataText = nullptr;
    QAbstractButton* m_retry = nullptr;
    QAbstractButton* m_support;
    QAction* m_refreshAction = nullptr;
    bool m_started = false;
    bool m_refreshing = false;
    bool m_retrying = false;
    bool m_shownRedirect = false;
};
