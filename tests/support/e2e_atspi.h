#pragma once

#include <QDBusConnection>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <chrono>
#include <optional>

namespace testing {

// One shown object of an application's accessibility tree.
struct AccessibleNode {
    QString path;    // its object path on the accessibility bus
    QString role;    // AT-SPI's name of its role: "push button", "check box", "text", "password text", ...
    QString name;    // its accessible name
    QRect extents;   // where it is on the screen
    QRect uncovered; // the part of it that no scrolling ancestor clips away; empty: scrolled out of sight
    bool focused = false;
    bool checked = false;
    bool enabled = false;
    int depth = 0; // 0: a top-level window

    // Where a click lands on it: the middle of what is in sight.
    QPoint clickPoint() const { return uncovered.center(); }
    // `push button "Login" at 10,20 120x30`, for failure messages.
    QString describe() const;
};

// An accessibility client over AT-SPI, the way a screen reader sees the application: it finds the
// controls by role and name, reads their texts and states and where they are on the screen. It talks
// to the accessibility bus of the session bus the test runs in (DBUS_SESSION_BUS_ADDRESS), which
// Qt publishes a window's tree on under QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
//
//     testing::AtSpiClient atspi;
//     QVERIFY2(atspi.connect(), qPrintable(atspi.failure())); // before Vask starts
//     ... start Vask ...
//     QVERIFY2(atspi.attach(vask.processId(), 30s), qPrintable(atspi.failure()));
//     const auto login = atspi.waitFor(QStringLiteral("Login"), QStringLiteral("push button"), 30s);
class AtSpiClient {
public:
    AtSpiClient();
    ~AtSpiClient();
    AtSpiClient(const AtSpiClient&) = delete;
    AtSpiClient& operator=(const AtSpiClient&) = delete;

    // Connects to the accessibility bus, starting it when it does not run yet (as a screen reader
    // does): an application started afterwards publishes its tree there.
    bool connect(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Waits until process `pid`, or one it started, has published its tree; a later call moves to
    // another process.
    bool attach(qint64 pid, std::chrono::milliseconds timeout);
    // The process whose tree it reads; 0 before attach().
    qint64 applicationPid() const { return m_pid; }

    // Every shown object of the application, windows first, level by level. An object that goes
    // away while it is read is left out.
    QList<AccessibleNode> shownObjects();
    // The first shown object with this name (and role, if one is given).
    std::optional<AccessibleNode> find(const QString& name, const QString& role = {});
    // Spins the event loop until find() has one; nullopt on time-out (failure() says what showed).
    std::optional<AccessibleNode> waitFor(const QString& name, const QString& role,
                                          std::chrono::milliseconds timeout);
    // Spins the event loop until such an object is no longer shown.
    bool waitUntilGone(const QString& name, const QString& role, std::chrono::milliseconds timeout);
    // The text of an object that has one (a field, a label); null when it cannot be read. A password
    // field gives none, only its characterCount().
    QString text(const AccessibleNode& node);
    // How many characters that text has; -1 when it cannot be read.
    int characterCount(const AccessibleNode& node);
    // The shown tree, one object a line, for failure messages.
    QString dump();

    QString failure() const { return m_failure; }

private:
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QList<QVariant>& arguments = {});

    QString m_connectionName;
    std::optional<QDBusConnection> m_bus;
    QString m_service; // the application's unique name on the accessibility bus
    qint64 m_pid = 0;
    QString m_failure;
};

} // namespace testing
