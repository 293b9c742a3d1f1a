#pragma once

#include "Controller/startup_sequence.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;

// The first page: the logo, and one second after it is shown the start-up sequence, which ends by
// replacing the stack with the page the session needs. When a step fails the page says what went
// wrong and offers to run the sequence again.
class Splash : public QWidget {
    Q_OBJECT

public:
    explicit Splash(QWidget* parent = nullptr);
    ~Splash() override;

    // The window's size, taken at the first read; the busy overlay sizes its animation from it.
    static QSizeF size();
    // The wait between the page being shown and the sequence.
    static constexpr int delayMs = 1000;

    // True when the window is wider than 500.
    static bool isLarge();

    // Runs the sequence now (the retry button does this).
    void start();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showFailure(const QString& text);
    void buildFailureViews();

    std::shared_ptr<HomeController> m_home;
    std::shared_ptr<MyDrawerController> m_drawer;
    std::shared_ptr<MainController> m_main;
    // With the process's store and connection monitor.
    StartupControllers m_controllers;

    QTimer* m_timer = nullptr;
    QLabel* m_failure = nullptr;
    QPushButton* m_retry = nullptr;
    bool m_shown = false;
    bool m_drawn = false;
    bool m_running = false;
};
