/*
 * Runs a private X display in Xvfb and acts on it as a person would, with pointer, keys, window
 * closing and screenshots. Pointer and key actions each run xdotool as a child process; keymap
 * changes, window queries and screenshots use a short-lived XCB connection that is opened and
 * dropped within one call. start() must succeed first, since it sets m_display, which both ways
 * use to reach the server. Nearly all failures return false with the reason in m_failure, while
 * screenshot() returns a null image instead. Typing combines both ways: keysFor() binds characters
 * beyond ASCII to unused keys over XCB, then xdotool presses them.
 */
#include "support/e2e_desktop.h"

#include <QProcess>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace testing {

namespace {

// XCB allocates each reply with malloc and leaves it to the caller, so the deleter is free, not
// delete. A failed request gives a null reply, for which unique_ptr skips the deleter; callers
// test for null before reading.
template <class T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> XcbReply<T> owned(T* reply) {
    return XcbReply<T>(reply, &std::free);
}

// A client connection to the display, for what xdotool cannot do.
class XConnection {
public:
    // xcb_connect returns an object even when it fails, so isOk() must be asked before the
    // connection is used, and the destructor disconnects in either case.
    explicit XConnection(const QString& display)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), &m_screenNumber)) {}
    ~XConnection() { xcb_disconnect(m_connection); }
    // A copy would disconnect the same connection a second time.
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool isOk() const { return xcb_connection_has_error(m_connection) == 0; }
    xcb_connection_t* get() const { return m_connection; }
    // Walks the roots to the screen number that xcb_connect read from the display name (0 for
    // ":5", 1 for ":5.1"). Null if the server has fewer screens. The result points into the
    // connection's setup data, so it must not outlive this object.
    xcb_screen_t* screen() const {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screenNumber && it.rem > 0; ++i)
            xcb_screen_next(&it);
        return it.rem > 0 ? it.data : nullptr;
    }
    // The 0 lets the server create an atom that does not exist yet, so XCB_ATOM_NONE comes back
    // only when the request failed. Each call waits for its own round trip.
    xcb_atom_t atom(const char* name) const {
        const auto cookie = xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name);
        const auto reply = owned(xcb_intern_atom_reply(m_connection, cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

private:
    // Must stay declared before m_connection: members are initialised in this order, and
    // xcb_connect writes the screen number here. The other way round, the 0 would overwrite it.
    int m_screenNumber = 0;
    xcb_connection_t* m_connection;
};

} // namespace

E2eDesktop::E2eDesktop()
    : E2eDesktop(Options{}) {}

E2eDesktop::E2eDesktop(Options options)
    : m_options(options) {}

bool E2eDesktop::start() {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            m_failure =
                QStringLiteral("%1 is not installed (./dev setup installs it)").arg(QLatin1String(tool));
            return false;
        }
    // -displayfd: Xvfb takes the first free display itself and prints its number once it accepts
    // clients, so that tests running side by side never race for one.
    const QString screen =
        QStringLiteral("%1x%2x24").arg(m_options.screen.width()).arg(m_options.screen.height());
    // Depth 24 is what screenshot() insists on. Without -noreset the server would reset itself
    // whenever its last client left, and between two short connections there may be none; the keys
    // bound by keysFor() would be lost.
    const QStringList arguments{QStringLiteral("-displayfd"),
                                QStringLiteral("1"),
                                QStringLiteral("-screen"),
                                QStringLiteral("0"),
                                screen,
                                QStringLiteral("-nolisten"),
                                QStringLiteral("tcp"),
                                QStringLiteral("-noreset")};
    if (!m_xvfb.start(QStringLiteral("Xvfb"), arguments, QProcessEnvironment::systemEnvironment())) {
        m_failure = m_xvfb.failure();
        return false;
    }
    // The pattern spans the whole line, so that a message that merely contains digits is not taken
    // for the display number.
    const QRegularExpressionMatch number =
        m_xvfb.waitForLine(QRegularExpression(QStringLiteral("^(\\d+)$")), m_options.startTimeout);
    if (!number.hasMatch()) {
        m_failure = QStringLiteral("Xvfb gave no display number within %1 ms; it printed:\n%2")
                        .arg(m_options.startTimeout.count())
                        .arg(m_xvfb.output());
        m_xvfb.stop();
        return false;
    }
    // Set only on success: "99" becomes ":99". An empty display therefore means not started, which
    // E2eClient::start() checks.
    m_display = QLatin1Char(':') + number.captured(1);
    return true;
}

// Runs one xdotool command line to its end; a chain of actions in one call keeps their order and
// spares a process start between them. The 30 seconds cover the sleeps and typing delays too: at
// 40 ms a character, 750 characters use them up.
bool E2eDesktop::xdotool(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xdotool"), arguments);
    // With the event loop running: the consoles the test reads keep draining meanwhile.
    E2eProcess::waitUntil([&] { return process.state() == QProcess::NotRunning; }, std::chrono::seconds(30));
    // A program that failed to start is also NotRunning, which ends the wait above, so that error
    // is tested on its own. A state other than NotRunning means the time ran out.
    if (process.error() == QProcess::FailedToStart || process.state() != QProcess::NotRunning ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_failure = QStringLiteral("xdotool %1 failed: %2 %3")
                        .arg(arguments.join(QLatin1Char(' ')), process.errorString(),
                             QString::fromLocal8Bit(process.readAll()));
        // The message is built before the kill, so it tells of the time-out and not of the kill.
        // Waiting here reaps the child before QProcess is destroyed.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        return false;
    }
    return true;
}

bool E2eDesktop::click(QPoint point) {
    // The server handles the move before the button, in the order they were sent. (xdotool's
    // --sync would wait for a motion forever when the pointer is there already.)
    return xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

// Two points, so that the second click may land a little off the first. The pause runs inside
// xdotool, so no process start adds to the time between the clicks.
bool E2eDesktop::doubleClick(QPoint first, QPoint second) {
    return xdotool({QStringLiteral("mousemove"), QString::number(first.x()), QString::number(first.y()),
                    QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("sleep"),
                    QStringLiteral("0.25"), QStringLiteral("mousemove"), QString::number(second.x()),
                    QString::number(second.y()), QStringLiteral("click"), QStringLiteral("1")});
}

bool E2eDesktop::drag(QPoint from, QPoint to) {
    // A drag starts only once the pointer has moved past the start distance with the button down, and
    // the drop target follows the motions: so the pointer goes there in small steps.
    QStringList steps{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                      QStringLiteral("mousedown"), QStringLiteral("1")};
    constexpr int count = 12;
    for (int i = 1; i <= count; ++i) {
        // Multiplying before dividing keeps rounding errors from adding up, and the last step
        // lands exactly on the target. From (0,0) to (120,60) the stops are (10,5), (20,10) and so
        // on to (120,60).
        const QPoint at = from + (to - from) * i / count;
        steps << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
              << QString::number(at.x()) << QString::number(at.y());
    }
    // The pause lets the application handle the last motion before the button is released over the
    // target.
    steps << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup")
          << QStringLiteral("1");
    return xdotool(steps);
}

// Positive notches scroll down and negative ones up: -3 clicks button 4 three times.
bool E2eDesktop::scroll(QPoint point, int notches) {
    // Buttons 4 and 5 are the wheel's notches up and down.
    return xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                    QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(std::abs(notches)),
                    QStringLiteral("--delay"), QStringLiteral("50"),
                    notches > 0 ? QStringLiteral("5") : QStringLiteral("4")});
}

// Plain ASCII goes out in one xdotool call. Other text is cut into ASCII runs and single key
// presses, sent in order: "ab", U+0633, "c" takes three calls. The "--" keeps text that begins
// with a dash from being read as an option.
bool E2eDesktop::type(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    const auto ascii = [](uint c) { return c < 0x80; };
    if (std::all_of(characters.cbegin(), characters.cend(), ascii))
        return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                        QStringLiteral("--"), text});
    // xdotool types a character without a key (Arabic) by mapping a spare key to it for the press
    // alone; an application that reads the press after the mapping was undone (a loaded machine)
    // gets no character. Such characters get keys of their own first, and are pressed by them.
    QList<uint> wanted;
    for (uint c : characters)
        if (!ascii(c))
            wanted.append(c);
    // All keys are bound before anything is typed, so a failure here leaves the application
    // without half a text.
    if (!keysFor(wanted))
        return false;
    QString run;
    // Sends the ASCII collected so far and empties it. An empty run counts as success without
    // starting xdotool, as between two neighbouring Arabic letters.
    const auto typeRun = [&] {
        const bool ok = run.isEmpty() || xdotool({QStringLiteral("type"), QStringLiteral("--delay"),
                                                  QStringLiteral("40"), QStringLiteral("--"), run});
        run.clear();
        return ok;
    };
    for (uint c : characters) {
        if (ascii(c)) {
            run += QChar(char16_t(c));
            continue;
        }
        // The pending run must go first, or the text would arrive out of order. The code is padded
        // to at least four hex digits: U+0633 gives "U0633", U+1F600 gives "U1F600".
        if (!typeRun() || !xdotool({QStringLiteral("key"), QStringLiteral("--"),
                                    QStringLiteral("U%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper()}))
            return false;
    }
    return typeRun();
}

// Gives each character a key that stays bound for later calls. m_spareKeys holds the keys still
// free and m_ownKeys those given out, so a character that is repeated, here or in a later call,
// uses up just one key.
bool E2eDesktop::keysFor(const QList<uint>& characters) {
    const XConnection x(m_display);
    if (!x.isOk()) {
        m_failure = QStringLiteral("cannot open display %1").arg(m_display);
        return false;
    }
    xcb_connection_t* c = x.get();
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Read once per desktop; from then on the list only shrinks as keys are taken.
    if (!m_spareKeys) {
        // The keys the server's keymap leaves without any symbol.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        // X keycodes lie between 8 and 255, so the count is at most 248 and fits the single byte
        // of the request.
        const auto map = owned(xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, quint8(count)), nullptr));
        if (!map) {
            m_failure = QStringLiteral("cannot read the keymap of %1").arg(m_display);
            return false;
        }
        // One flat array with perKey symbols for each key, starting at min_keycode. A key is spare
        // when its whole slice is 0.
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map.get());
        const int perKey = map->keysyms_per_keycode;
        m_spareKeys.emplace();
        for (int key = 0; key < count; ++key)
            if (std::all_of(symbols + key * perKey, symbols + (key + 1) * perKey,
                            [](xcb_keysym_t s) { return s == 0; }))
                m_spareKeys->append(quint8(setup->min_keycode + key));
    }
    for (uint character : characters) {
        if (m_ownKeys.contains(character))
            continue;
        if (m_spareKeys->isEmpty()) {
            m_failure = QStringLiteral("no spare key left on %1 for U+%2")
                            .arg(m_display)
                            .arg(uint(character), 4, 16, QLatin1Char('0'));
            return false;
        }
        const quint8 key = m_spareKeys->takeFirst();
        // A Unicode keysym, twice: without and with Shift.
        const xcb_keysym_t symbol = character < 0x100 ? character : 0x01000000 | character;
        const xcb_keysym_t symbols[2] = {symbol, symbol};
        // The checked form waits for the server's answer, so the new mapping is in force before
        // xdotool presses the key. Null means no error.
        const auto error =
            owned(xcb_request_check(c, xcb_change_keyboard_mapping_checked(c, 1, key, 2, symbols)));
        if (error) {
            m_failure = QStringLiteral("the server refused a key for U+%1")
                            .arg(uint(character), 4, 16, QLatin1Char('0'));
            return false;
        }
        m_ownKeys.insert(character, key);
    }
    return true;
}

bool E2eDesktop::key(const QString& keys) {
    return xdotool({QStringLiteral("key"), QStringLiteral("--"), keys});
}

// Counts the visible top-level windows that the process has marked as its own, optionally only
// those with exactly this title, and with close also asks each to close. True if there was at
// least one; closing is only requested, not awaited.
bool E2eDesktop::windowsOf(qint64 pid, const QString& title, bool close) {
    const XConnection x(m_display);
    xcb_screen_t* screen = x.isOk() ? x.screen() : nullptr;
    if (!screen) {
        m_failure = QStringLiteral("cannot open display %1").arg(m_display);
        return false;
    }
    xcb_connection_t* c = x.get();
    const xcb_atom_t processId = x.atom("_NET_WM_PID");
    const xcb_atom_t protocols = x.atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = x.atom("WM_DELETE_WINDOW");
    const xcb_atom_t nameAtom = x.atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = x.atom("UTF8_STRING");
    const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr));
    if (!tree) {
        m_failure = QStringLiteral("cannot list the windows of %1").arg(m_display);
        return false;
    }
    // Without a window manager every top-level window is a child of the root.
    const xcb_window_t* windows = xcb_query_tree_children(tree.get());
    int asked = 0;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t window = windows[i];
        const auto attributes =
            owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        // A window can vanish after the tree was listed, which gives a null reply; it is passed
        // over like an unmapped one.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const auto owner = owned(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, processId, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        // A window without the property, or with one of another type, yields a value of length 0,
        // so the length must be checked before the four bytes are read as a number.
        if (!owner || xcb_get_property_value_length(owner.get()) != 4 ||
            *static_cast<const uint32_t*>(xcb_get_property_value(owner.get())) != uint32_t(pid))
            continue;
        if (!title.isEmpty()) {
            // The length is in units of four bytes, so up to 4096 bytes of the title are read. The
            // value has no terminating zero, hence the explicit length.
            const auto name = owned(
                xcb_get_property_reply(c, xcb_get_property(c, 0, window, nameAtom, utf8, 0, 1024), nullptr));
            const QString shown =
                name ? QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name.get())),
                                         xcb_get_property_value_length(name.get()))
                     : QString();
            if (shown != title)
                continue;
        }
        ++asked;
        if (!close)
            continue;
        // The message a window manager sends when the user clicks the close button. The
        // application can thus run its own closing steps, which destroying the window from here
        // would bypass.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = protocols;
        event.data.data32[0] = deleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the event to the client that created the
        // window, whatever events that client selected.
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    // A round trip: the server has handled the requests above before the connection closes.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // The first arg() fills %1; the second fills the lowest places left, %2 with the display and
    // %3 with the quoted title or nothing.
    if (asked == 0)
        m_failure = QStringLiteral("process %1 shows no window%3 on %2")
                        .arg(pid)
                        .arg(m_display, title.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(title));
    return asked > 0;
}

bool E2eDesktop::closeWindowsOf(qint64 pid, const QString& title) {
    return windowsOf(pid, title, true);
}

// A "no" also sets m_failure, so polling for a window replaces an earlier reason.
bool E2eDesktop::showsWindow(qint64 pid, const QString& title) {
    return windowsOf(pid, title, false);
}

// Captures the root window, and with it what is visible on the display. Any failure gives a null
// image and leaves m_failure as it was.
QImage E2eDesktop::screenshot() {
    const XConnection x(m_display);
    xcb_screen_t* screen = x.isOk() ? x.screen() : nullptr;
    if (!screen || screen->root_depth != 24)
        return {};
    xcb_connection_t* c = x.get();
    const auto image =
        owned(xcb_get_image_reply(c,
                                  xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                                screen->width_in_pixels, screen->height_in_pixels, ~0u),
                                  nullptr));
    if (!image)
        return {};
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    // Guards the read below: at 1280x800 the image needs 4,096,000 bytes.
    if (xcb_get_image_data_length(image.get()) < width * height * 4)
        return {};
    // Depth 24 comes as 32 bits a pixel, blue first: the layout of QImage::Format_RGB32.
    return QImage(xcb_get_image_data(image.get()), width, height, width * 4, QImage::Format_RGB32).copy();
}

} // namespace testing
