#pragma once

#include "support/e2e_process.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>

#include <optional>

namespace testing {

// A private X display (Xvfb, no window manager) on which an end-to-end test runs Vask's real window
// and acts on it as a person does: the pointer and the keyboard through XTEST (xdotool), and the
// window's close request as a window manager sends it. The destructor stops the display.
//
//     testing::E2eDesktop desktop;
//     QVERIFY2(desktop.start(), qPrintable(desktop.failure()));
//     testing::E2eClient vask({.program = VASK_PROGRAM, .desktop = &desktop}, sandbox);
//
// A display that cannot be had (Xvfb or xdotool missing, no display number in time) is a failure,
// never a reason to skip: ./dev setup installs both.
class E2eDesktop {
public:
    struct Options {
        QSize screen{1280, 1024};
        std::chrono::milliseconds startTimeout = std::chrono::seconds(30);
    };

    E2eDesktop();
    explicit E2eDesktop(Options options);

    bool start();
    bool isRunning() const { return m_xvfb.isRunning(); }
    // ":N"; empty before start().
    QString display() const { return m_display; }
    QSize screenSize() const { return m_options.screen; }

    // Moves the pointer to `point` (screen coordinates) and clicks the left button there.
    bool click(QPoint point);
    // Clicks the left button at `first` and a quarter of a second later at `second`, as a person's
    // double click (whose hand may move a little between the two).
    bool doubleClick(QPoint first, QPoint second);
    // Turns the mouse wheel over `point` by `notches`: down (the content moves up) when positive.
    bool scroll(QPoint point, int notches);
    // Presses the left button at `from`, moves to `to` in steps and lets go there.
    bool drag(QPoint from, QPoint to);
    // Types `text` on the keyboard, into whatever has the keyboard focus.
    bool type(const QString& text);
    // Presses one key by its X name ("Return", "Escape", "ctrl+a").
    bool key(const QString& keys);
    // Asks the shown top-level windows of process `pid` (only the one titled `title`, when given) to
    // close (WM_DELETE_WINDOW, as a window manager's close button does). False when it has no such
    // window.
    bool closeWindowsOf(qint64 pid, const QString& title = {});
    // Whether process `pid` shows a top-level window titled `title`.
    bool showsWindow(qint64 pid, const QString& title);
    // The whole screen now; a null image when it cannot be read.
    QImage screenshot();

    // Why the last call failed.
    QString failure() const { return m_failure; }

private:
    bool xdotool(const QStringList& arguments);
    // Gives each character of `characters` that has no key yet a spare key of its own, kept while
    // the display runs; false when none is left or the server refused.
    bool keysFor(const QList<uint>& characters);
    // The shown top-level windows of `pid` (titled `title` when given): found, and asked to close.
    bool windowsOf(qint64 pid, const QString& title, bool close);

    Options m_options;
    E2eProcess m_xvfb{QStringLiteral("Xvfb")};
    QString m_display;
    QString m_failure;
    // The characters given a spare key, and the keys still spare.
    QHash<uint, quint8> m_ownKeys;
    std::optional<QList<quint8>> m_spareKeys;
};

} // namespace testing
