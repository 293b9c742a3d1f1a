/*
 * Reads another process's accessibility tree over D-Bus, so that a test can find controls by name
 * and role. AtSpiClient must be used in order: connect() obtains the accessibility bus's address
 * over the session bus and opens m_bus, then attach() picks the bus name of the tested process and
 * keeps it in m_service, which later calls go to. shownObjects() walks the tree afresh on each
 * call, and find(), waitFor(), waitUntilGone() and dump() are built on it. Replies are awaited in
 * settle() with the event loop running, and the small parsers above turn a failed reply into an
 * empty value. A step that fails leaves its reason in m_failure.
 */
#include "support/e2e_atspi.h"

#include "support/e2e_process.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QFile>

#include <atomic>
#include <memory>
#include <vector>

namespace testing {

namespace {

const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString componentInterface = QStringLiteral("org.a11y.atspi.Component");
const QString textInterface = QStringLiteral("org.a11y.atspi.Text");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The bus daemon's name is also the name of its interface, so attach() passes this constant for
// both.
const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");
constexpr int callTimeoutMs = 20000;

// AT-SPI's state bits (atspi-constants.h).
enum StateBit : int { Checked = 4, Enabled = 8, Focused = 12, Showing = 25, Visible = 30 };

// The state set comes as 32-bit words, lowest bits first: Showing (25) is bit 25 of word 0, while
// a bit 33 would be bit 1 of word 1. A word that was not sent counts as all clear, so an empty
// list has no state set.
bool hasState(const QList<uint>& words, int bit) {
    const int word = bit / 32;
    return word < words.size() && (words[word] & (1u << (bit % 32))) != 0;
}

// A failed reply gives an empty list, in which hasState() finds nothing, so shownObjects() leaves
// such an object out.
QList<uint> statesOf(const QDBusMessage& reply) {
    QList<uint> words;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return words;
    const QVariant value = reply.arguments().constFirst();
    // QtDBus may hand over the array still marshalled, to be read element by element, or already
    // as a list; both forms end up in the same words.
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            uint word = 0;
            argument >> word;
            words.append(word);
        }
        argument.endArray();
    } else {
        for (const QVariant& word : value.toList())
            words.append(word.toUInt());
    }
    return words;
}

// The (service, path) pairs of a GetChildren reply, paths only: Qt serves a tree from one name.
QStringList childrenOf(const QDBusMessage& reply) {
    QStringList paths;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return paths;
    // Each entry is a structure of service and path. The service has to be read although it is not
    // used, because the fields can only be taken in order. The argument is const to select the
    // reading overloads of beginStructure() and endStructure(); the non-const ones are for
    // writing.
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        paths.append(path.path());
    }
    argument.endArray();
    return paths;
}

// The reply holds one structure of four integers: (10, 20, 120, 30) becomes a 120x30 rectangle at
// 10,20. A failed reply gives a null rectangle, which makes the object, and what it holds, count
// as out of sight in shownObjects().
QRect rectOf(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return QRect(x, y, width, height);
}

// Properties.Get wraps its value in a D-Bus variant, which has to be opened before the string can
// be read. On failure the string is null, so the object is still listed, with an empty name.
QString textOfVariantReply(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QVariant value = reply.arguments().constFirst();
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant().toString()
                                            : value.toString();
}

// Whether `pid` is `ancestor` or was started by it (a debugger may stand between the test and Vask).
bool descendsFrom(qint64 pid, qint64 ancestor) {
    // Checks at most four processes: `pid` itself, then its parent, grandparent and
    // great-grandparent. It stops at pid 1 or below, which also covers a 0 from an unreadable
    // number.
    for (int level = 0; level < 4 && pid > 1; ++level) {
        if (pid == ancestor)
            return true;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks, so count from its closing bracket.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // For "812 (my app) S 790 ..." the fields start at "S", so field 1 is the parent, 790. A
        // missing field gives 0, which ends the loop.
        pid = fields.value(1).toLongLong();
    }
    return false;
}

// Waits for the replies with the event loop running: the test reads the consoles of the programs it
// started on that loop, and a program whose console pipe is full stops until it is read, with our
// questions unanswered.
void settle(const QList<QDBusPendingCall>& calls) {
    // The handlers refer to `loop` and `left`, so both are declared before the watchers and
    // outlive them. A call that times out also finishes, with an error reply, so it is counted
    // down like an answered one.
    QEventLoop loop;
    int left = 0;
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> watchers;
    for (const QDBusPendingCall& call : calls) {
        if (call.isFinished())
            continue;
        ++left;
        watchers.push_back(std::make_unique<QDBusPendingCallWatcher>(call));
        QObject::connect(watchers.back().get(), &QDBusPendingCallWatcher::finished, &loop, [&] {
            if (--left == 0)
                loop.quit();
        });
    }
    if (left > 0)
        loop.exec();
}

// One call, answered with the event loop running (see settle()).
QDBusMessage ask(const QDBusConnection& bus, const QDBusMessage& message, int timeoutMs) {
    const QDBusPendingCall pending = bus.asyncCall(message, timeoutMs);
    settle({pending});
    return pending.reply();
}

QDBusMessage methodCall(const QString& service, const QString& path, const QString& interface,
                        const QString& method, const QList<QVariant>& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return message;
}

} // namespace

// A focused check box directly in a window reads `  check box "Remember me" at 10,20 120x30
// focused`, indented two blanks per level.
QString AccessibleNode::describe() const {
    return QStringLiteral("%1%2 \"%3\" at %4,%5 %6x%7%8%9%10")
        .arg(QString(depth * 2, QLatin1Char(' ')), role, name)
        .arg(extents.x())
        .arg(extents.y())
        .arg(extents.width())
        .arg(extents.height())
        .arg(uncovered.isEmpty() ? QStringLiteral(" (out of sight)") : QString())
        .arg(focused ? QStringLiteral(" focused") : QString())
        .arg(checked ? QStringLiteral(" checked") : QString());
}

AtSpiClient::AtSpiClient() {
    // Qt keeps connections by name, and connecting under a name in use returns the existing one.
    // The counter gives each client of this process its own connection, so destroying one does not
    // disconnect another.
    static std::atomic<int> count{0};
    m_connectionName = QStringLiteral("vask-e2e-atspi-%1").arg(++count);
}

AtSpiClient::~AtSpiClient() {
    if (m_bus) {
        // Our handle has to go first: Qt keeps a connection open as long as a QDBusConnection
        // object still refers to it.
        m_bus.reset();
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
}

bool AtSpiClient::connect(std::chrono::milliseconds timeout) {
    const QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        m_failure = QStringLiteral("no session bus (%1): run the test in a D-Bus session of its own, as "
                                   "tests/support/keyring_session.sh does")
                        .arg(session.lastError().message());
        return false;
    }
    // Asking for the address starts the bus launcher (D-Bus activation), as a screen reader does.
    const QDBusMessage reply = ask(session,
                                   methodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                              QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                                   int(timeout.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        m_failure = QStringLiteral("the accessibility bus did not start (is at-spi2-core installed?): %1")
                        .arg(reply.errorMessage());
        return false;
    }
    const QString address = reply.arguments().constFirst().toString();
    // The accessibility bus is separate from the session bus, hence this second connection.
    // `timeout` applied only to the question for the address.
    m_bus = QDBusConnection::connectToBus(address, m_connectionName);
    if (!m_bus->isConnected()) {
        m_failure = QStringLiteral("cannot connect to the accessibility bus at %1: %2")
                        .arg(address, m_bus->lastError().message());
        return false;
    }
    return true;
}

bool AtSpiClient::attach(qint64 pid, std::chrono::milliseconds timeout) {
    if (!m_bus) {
        m_failure = QStringLiteral("not connected to the accessibility bus");
        return false;
    }
    // Forgets the former process first, so that after a failed attach() shownObjects() returns
    // nothing instead of the old application's tree.
    m_service.clear();
    m_pid = 0;
    const bool found = E2eProcess::waitUntil(
        [&] {
            const QDBusMessage names =
                ask(*m_bus, methodCall(busService, busPath, busService, QStringLiteral("ListNames")),
                    callTimeoutMs);
            // A failed ListNames yields an empty list here, and the next round asks again.
            for (const QString& name : names.arguments().value(0).toStringList()) {
                // Unique names start with a colon, as in ":1.7". Well-known names are only further
                // names for such a connection, so skipping them avoids asking about the same owner
                // twice.
                if (!name.startsWith(QLatin1Char(':')))
                    continue;
                const QDBusMessage owner =
                    ask(*m_bus,
                        methodCall(busService, busPath, busService,
                                   QStringLiteral("GetConnectionUnixProcessID"), {name}),
                        callTimeoutMs);
                const qint64 ownerPid = owner.arguments().value(0).toLongLong();
                // A connection may close between the listing and this question; its error reply is
                // passed over. The pid kept is the owner's own, which differs from `pid` when a
                // descendant holds the connection.
                if (owner.type() == QDBusMessage::ReplyMessage && descendsFrom(ownerPid, pid)) {
                    m_service = name;
                    m_pid = ownerPid;
                    return true;
                }
            }
            return false;
        },
        timeout);
    if (!found)
        m_failure = QStringLiteral("process %1 published no accessibility tree within %2 ms (is "
                                   "QT_LINUX_ACCESSIBILITY_ALWAYS_ON set, and is it on xcb?)")
                        .arg(pid)
                        .arg(timeout.count());
    return found;
}

// Dereferences m_bus without a test, so connect() must have come first, and attach() for a service
// to address. shownObjects() checks both itself; text() and characterCount() leave that to their
// caller.
QDBusMessage AtSpiClient::call(const QString& path, const QString& interface, const QString& method,
                               const QList<QVariant>& arguments) {
    return ask(*m_bus, methodCall(m_service, path, interface, method, arguments), callTimeoutMs);
}

// Works in two passes: the tree is read breadth first into `found`, which lets a whole level's
// questions go out together, and is then put into depth-first order through the recorded child
// indices.
QList<AccessibleNode> AtSpiClient::shownObjects() {
    if (!m_bus || m_service.isEmpty())
        return {};
    QList<AccessibleNode> found;
    QList<QList<qsizetype>> childIndices; // per entry of `found`, its shown children
    QList<qsizetype> windows;
    struct Visit {
        QString path;
        int depth;
        QRect clip;       // what the ancestors leave in sight
        qsizetype parent; // its index in `found`; -1 for a window
    };
    struct Asked {
        Visit visit;
        QDBusPendingCall state, children, role, name, extents;
    };
    // The root stands for the application and is not listed itself; its children are the windows,
    // at depth 0. If this call fails, there is no first level and the result is empty.
    const QDBusMessage top = call(rootPath, accessibleInterface, QStringLiteral("GetChildren"));
    QList<Visit> level;
    for (const QString& path : childrenOf(top))
        level.append({path, 0, QRect(), -1});
    // One level at a time, every question of a level sent before the first answer is read: the
    // application answers them in a row instead of one round trip each.
    while (!level.isEmpty()) {
        QList<Asked> asked;
        for (const Visit& v : std::as_const(level)) {
            // Hides the waiting ask() above: this one only sends the question and returns the
            // pending call.
            const auto ask = [&](const QString& interface, const QString& method,
                                 const QList<QVariant>& args) {
                return m_bus->asyncCall(methodCall(m_service, v.path, interface, method, args),
                                        callTimeoutMs);
            };
            asked.append({v, ask(accessibleInterface, QStringLiteral("GetState"), {}),
                          ask(accessibleInterface, QStringLiteral("GetChildren"), {}),
                          ask(accessibleInterface, QStringLiteral("GetRoleName"), {}),
                          ask(propertiesInterface, QStringLiteral("Get"),
                              {accessibleInterface, QStringLiteral("Name")}),
                          ask(componentInterface, QStringLiteral("GetExtents"), {uint(0)})}); // 0: screen
        }
        // Copies of a QDBusPendingCall share one call, so once settle() has waited for these, the
        // replies can be read through `asked`.
        QList<QDBusPendingCall> pending;
        for (const Asked& a : std::as_const(asked))
            pending << a.state << a.children << a.role << a.name << a.extents;
        settle(pending);
        QList<Visit> next;
        for (Asked& a : asked) {
            const QList<uint> states = statesOf(a.state.reply());
            if (a.state.isError() || !hasState(states, Showing) || !hasState(states, Visible))
                continue; // gone meanwhile, or hidden with all it holds
            AccessibleNode node;
            node.path = a.visit.path;
            node.depth = a.visit.depth;
            node.role = a.role.reply().arguments().value(0).toString();
            node.name = textOfVariantReply(a.name.reply());
            node.extents = rectOf(a.extents.reply());
            // Clips add up on the way down, since each child gets its parent's uncovered part. In
            // a 400x300 window at 0,0, a 120x30 button at 10,290 keeps 120x10 at 10,290. A window
            // has no ancestor and keeps its full extents.
            node.uncovered = a.visit.depth == 0 ? node.extents : node.extents.intersected(a.visit.clip);
            node.focused = hasState(states, Focused);
            node.checked = hasState(states, Checked);
            node.enabled = hasState(states, Enabled);
            // Taken before the append, so it is the node's own position. `found` and
            // `childIndices` must grow together, as one index serves both.
            const qsizetype index = found.size();
            found.append(node);
            childIndices.append(QList<qsizetype>());
            (a.visit.parent < 0 ? windows : childIndices[a.visit.parent]).append(index);
            // Only objects that were kept queue their children, so a child's parent index always
            // points to an entry of `found`.
            for (const QString& child : childrenOf(a.children.reply()))
                next.append({child, node.depth + 1, node.uncovered, index});
        }
        level = next;
    }
    // In the tree's order: each object before what it holds.
    QList<AccessibleNode> shown;
    shown.reserve(found.size());
    // Pushed in reverse so that the first comes off the stack first. With window 0 holding 1 and
    // 2, and 1 holding 3, `found` is 0, 1, 2, 3; the stack yields 0, then 1, its child 3, and last
    // 2.
    QList<qsizetype> stack(windows.crbegin(), windows.crend());
    while (!stack.isEmpty()) {
        const qsizetype index = stack.takeLast();
        shown.append(found[index]);
        for (auto it = childIndices[index].crbegin(); it != childIndices[index].crend(); ++it)
            stack.append(*it);
    }
    return shown;
}

// Names must match exactly, case included; an empty role accepts any. Objects scrolled out of
// sight are found too, so look at `uncovered` before using clickPoint(). The node is a snapshot
// and does not follow later changes.
std::optional<AccessibleNode> AtSpiClient::find(const QString& name, const QString& role) {
    for (const AccessibleNode& node : shownObjects())
        if (node.name == name && (role.isEmpty() || node.role == role))
            return node;
    return std::nullopt;
}

std::optional<AccessibleNode> AtSpiClient::waitFor(const QString& name, const QString& role,
                                                   std::chrono::milliseconds timeout) {
    std::optional<AccessibleNode> found;
    E2eProcess::waitUntil(
        [&] {
            found = find(name, role);
            return found.has_value();
        },
        timeout);
    // dump() reads the tree anew, so the message shows the state just after the time-out, not the
    // one the last find() saw.
    if (!found)
        m_failure = QStringLiteral("no %1 \"%2\" showed within %3 ms; the window showed:\n%4")
                        .arg(role.isEmpty() ? QStringLiteral("object") : role, name)
                        .arg(timeout.count())
                        .arg(dump());
    return found;
}

bool AtSpiClient::waitUntilGone(const QString& name, const QString& role, std::chrono::milliseconds timeout) {
    // An unreadable tree counts as gone too: once the application has quit, or before attach(),
    // shownObjects() is empty and find() has nothing.
    const bool gone = E2eProcess::waitUntil([&] { return !find(name, role).has_value(); }, timeout);
    if (!gone)
        m_failure = QStringLiteral("%1 \"%2\" still showed after %3 ms; the window showed:\n%4")
                        .arg(role.isEmpty() ? QStringLiteral("object") : role, name)
                        .arg(timeout.count())
                        .arg(dump());
    return gone;
}

QString AtSpiClient::text(const AccessibleNode& node) {
    // The range runs from character 0 to -1, which stands for the end of the text. The text is
    // read now, not when the node was found.
    const QDBusMessage reply = call(node.path, textInterface, QStringLiteral("GetText"), {0, -1});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().toString();
}

int AtSpiClient::characterCount(const AccessibleNode& node) {
    const QDBusMessage reply = call(node.path, propertiesInterface, QStringLiteral("Get"),
                                    {textInterface, QStringLiteral("CharacterCount")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    // toInt() returns 0 when it fails; without `ok`, an unreadable count would look like an empty
    // field.
    bool ok = false;
    const int count = reply.arguments().constFirst().value<QDBusVariant>().variant().toInt(&ok);
    return ok ? count : -1;
}

QString AtSpiClient::dump() {
    QStringList lines;
    for (const AccessibleNode& node : shownObjects())
        lines.append(node.describe());
    return lines.isEmpty() ? QStringLiteral("(nothing)") : lines.join(QLatin1Char('\n'));
}

} // namespace testing
