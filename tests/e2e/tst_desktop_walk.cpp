// Vask as a person runs it: the built program, its window on a private X display, in a D-Bus
// session with an unlocked keyring of its own (tests/support/keyring_session.sh), against the real
// vask-sandbox. Controls are found through the accessibility tree (AT-SPI) and used with real clicks
// and key presses. The walk: the first run's wizard, the sign-in with "Save Password", the home,
// quitting through the exit sheet, and the next start, which lands on the home without a sign-in.
//
// It fails on a crash or a non-zero exit, on a secret (the password, the token the sandbox issued,
// the guest token, a one-time code) in Vask's console or in any plain file of its home, and on a
// request that no route of the sandbox took. Then the student studies a bought lecture: a hosted
// video in its window, whose watching goes back to the server, a note in the PDF viewer and a
// message to the instructor. Another student fills her cart and pays it with a coupon, her wallet
// and the gateway's page; she closes the window while her next order is on its way; then the
// gateway declines her next payment, she leaves the one after with Cancel, and pays the third. Last, a
// teacher signs in, lands on the teacher home, reorders the terms of a course and hides a lecture, opens
// a paid class with two sessions, edits it and opens a course's subscribers, and writes a quiz with an
// equation on a lecture and publishes it; the first student takes it, sees her score and reviews a question.
#include "engine/store/platform_credential_store.h"
#include "support/e2e_atspi.h"
#include "support/e2e_client.h"
#include "support/e2e_desktop.h"
#include "support/e2e_sandbox.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>

#include <QCoro/QCoroTask>

#include <cmath>
#include <cstdio>
#include <utility>

using namespace std::chrono_literals;
using testing::AccessibleNode;
using testing::AtSpiClient;
using testing::E2eClient;
using testing::E2eDesktop;
using testing::E2eSandbox;
using testing::SandboxRequest;

// QVERIFY2 builds its message whether the check holds or not; a failure's message takes a picture
// of the screen, so it is built on a failure only.
#define WALK_VERIFY(check, why)                                                                              \
    do {                                                                                                     \
        if (!(check))                                                                                        \
            QFAIL(qPrintable(failure(why)));                                                                 \
    } while (false)

namespace {

// Generous: the machine may be running every other suite at the same time.
constexpr auto shows = 60s;

const QString button = QStringLiteral("push button");
const QString password = QStringLiteral("student123");

} // namespace

class DesktopWalk : public QObject {
    Q_OBJECT

    std::unique_ptr<E2eSandbox> m_sandbox;
    std::unique_ptr<E2eDesktop> m_desktop;
    std::unique_ptr<AtSpiClient> m_atspi;
    std::unique_ptr<E2eClient> m_vask;
    QStringList m_consoles; // of every run so far
    QString m_why;
    bool m_onLecture = false; // Vask runs, on the bought lecture's view, as the last walk left it

    QString home() const { return qEnvironmentVariable("VASK_KEYRING_SESSION"); }

    // What a failure says: why, then what the window and Vask showed. QtTest cuts long messages,
    // so the whole of it goes to a file beside the test, with a picture of the screen, and to the
    // standard error output with the end of Vask's console (which logs every reply).
    QString failure(const QString& why) {
        QString head = why;
        if (m_desktop && m_desktop->isRunning()) {
            const QImage screen = m_desktop->screenshot();
            const QString picture =
                QDir::current().absoluteFilePath(QStringLiteral("tst_desktop_walk-failure.png"));
            if (!screen.isNull() && screen.save(picture))
                head += QStringLiteral("\n(the screen: %1)").arg(picture);
        }
        QStringList console;
        if (m_vask) {
            head += QStringLiteral("\n--- Vask (%1) printed:").arg(m_vask->endState());
            console = m_vask->consoleLines();
        }
        QFile file(QDir::current().absoluteFilePath(QStringLiteral("tst_desktop_walk-failure.txt")));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write((head + u'\n' + console.join(u'\n')).toUtf8());
        if (console.size() > 120)
            console = QStringList{QStringLiteral("[...]")} + console.mid(console.size() - 120);
        std::fprintf(stderr, "%s\n%s\n", qPrintable(head), qPrintable(console.join(u'\n')));
        return why.left(600) + QStringLiteral(" [the whole failure: %1]").arg(file.fileName());
    }

    bool fail(const QString& why) {
        m_why = failure(why);
        return false;
    }

    // On the walk's own home, or (freshHome) on one of its own: another account of the desktop.
    bool startVask(bool freshHome = false) {
        m_vask = std::make_unique<E2eClient>(E2eClient::Options{.program = QStringLiteral(VASK_PROGRAM),
                                                                .home = freshHome ? QString() : home(),
                                                                .desktop = m_desktop.get()},
                                             *m_sandbox);
        if (!m_vask->start())
            return fail(m_vask->failure());
        if (!m_atspi->attach(m_vask->processId(), shows))
            return fail(m_atspi->failure());
        return true;
    }

    std::optional<AccessibleNode> shown(const QString& name, const QString& role = {}) {
        std::optional<AccessibleNode> node = m_atspi->waitFor(name, role, shows);
        if (!node)
            fail(m_atspi->failure());
        return node;
    }

    // Clicks the control as a person does: the pointer onto the part of it that is in sight, after
    // turning the mouse wheel over the window until it is.
    bool click(const QString& name, const QString& role) {
        std::optional<AccessibleNode> node = shown(name, role);
        for (int turn = 0; node && node->uncovered.isEmpty() && turn < 40; ++turn) {
            const QRect window = m_atspi->shownObjects().value(0).extents;
            const bool below = node->extents.top() >= window.center().y();
            if (!m_desktop->scroll(window.center(), below ? 3 : -3))
                return fail(m_desktop->failure());
            node = shown(name, role);
        }
        if (!node)
            return false;
        if (node->uncovered.isEmpty())
            return fail(QStringLiteral("%1 is out of sight:\n%2").arg(node->describe(), m_atspi->dump()));
        if (!m_desktop->click(node->clickPoint()))
            return fail(m_desktop->failure());
        return true;
    }

    // Clicks the control named `name` that stands below the text `heading`, where a name shows in
    // several strips of a page.
    bool clickBelow(const QString& name, const QString& heading) {
        const std::optional<AccessibleNode> strip = shown(heading);
        if (!strip || !shown(name))
            return false;
        for (const AccessibleNode& node : m_atspi->shownObjects())
            if (node.name == name && node.extents.top() > strip->extents.bottom() &&
                !node.uncovered.isEmpty()) {
                if (!m_desktop->click(node.clickPoint()))
                    return fail(m_desktop->failure());
                return true;
            }
        return fail(QStringLiteral("no %1 in sight below %2:\n%3").arg(name, heading, m_atspi->dump()));
    }

    // Clicks into the field and types `text` on the keyboard; the field then holds `shows` (what
    // a password field shows is masked).
    bool typeInto(const QString& name, const QString& role, const QString& text, bool secret = false) {
        if (!click(name, role))
            return false;
        const bool focused = testing::E2eProcess::waitUntil(
            [&] {
                const std::optional<AccessibleNode> field = m_atspi->find(name, role);
                return field && field->focused;
            },
            shows);
        if (!focused)
            return fail(QStringLiteral("a click into the %1 \"%2\" gave it no focus:\n%3")
                            .arg(role, name, m_atspi->dump()));
        const bool unmapped =
            std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x7f; });
        if (unmapped ? !typeUnmapped(name, role, text) : !m_desktop->type(text))
            return unmapped ? false : fail(m_desktop->failure());
        // The field holds what was typed once the last key is in; a password field tells only how
        // many characters it holds.
        QString holds;
        int count = -1;
        const bool typed = testing::E2eProcess::waitUntil(
            [&] {
                const std::optional<AccessibleNode> field = m_atspi->find(name, role);
                holds = field ? m_atspi->text(*field) : QString();
                count = field ? m_atspi->characterCount(*field) : -1;
                return holds == text || (secret && holds.isEmpty() && count == text.size());
            },
            shows);
        if (!typed)
            return fail(QStringLiteral("the %1 \"%2\" holds \"%3\" (%4 characters) after typing")
                            .arg(role, name, holds)
                            .arg(count));
        return true;
    }

    // xdotool types a character that has no key of its own (Arabic) by mapping a spare key to it for
    // the press; on a loaded machine the next mapping can overtake the press and the character is
    // lost. Such a text goes in a character at a time, each one checked and typed again if lost.
    bool typeUnmapped(const QString& name, const QString& role, const QString& text) {
        const auto holds = [&] {
            const std::optional<AccessibleNode> field = m_atspi->find(name, role);
            return field ? m_atspi->text(*field) : QString();
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QString wanted = text.left(i + 1);
            bool in = false;
            for (int attempt = 0; attempt < 4 && !in; ++attempt) {
                const QString before = holds();
                if (before.size() > i && !before.startsWith(wanted)) {
                    for (qsizetype extra = before.size() - i; extra > 0; --extra)
                        if (!m_desktop->key(QStringLiteral("BackSpace")))
                            return fail(m_desktop->failure());
                } else if (before != wanted && !m_desktop->type(text.mid(i, 1))) {
                    return fail(m_desktop->failure());
                }
                in = testing::E2eProcess::waitUntil([&] { return holds() == wanted; }, 2s);
            }
            if (!in)
                return fail(QStringLiteral("the %1 \"%2\" holds \"%3\" after typing \"%4\"")
                                .arg(role, name, holds(), wanted));
        }
        return true;
    }

    // Answers the application's file dialog: the whole path typed into its file name field, then
    // Return.
    // Clicks the lowest control of that name in sight: a bottom sheet's row over a page that shows
    // the same name higher up.
    bool clickLowest(const QString& name) {
        if (!shown(name))
            return false;
        std::optional<AccessibleNode> lowest;
        for (const AccessibleNode& node : m_atspi->shownObjects())
            if (node.name == name && !node.uncovered.isEmpty() &&
                (!lowest || node.extents.top() > lowest->extents.top()))
                lowest = node;
        if (!lowest)
            return fail(QStringLiteral("no %1 in sight:\n%2").arg(name, m_atspi->dump()));
        if (!m_desktop->click(lowest->clickPoint()))
            return fail(m_desktop->failure());
        return true;
    }

    // Chooses the file in the application's file dialog: its path typed into the name field.
    bool pickInDialog(const QString& path) {
        if (!click(QStringLiteral("File name:"), QStringLiteral("text")))
            return false;
        if (!m_desktop->key(QStringLiteral("ctrl+a")) || !m_desktop->type(path) ||
            !m_desktop->key(QStringLiteral("Return")))
            return fail(m_desktop->failure());
        const bool closed = testing::E2eProcess::waitUntil(
            [&] { return !m_atspi->find(QStringLiteral("File name:"), QStringLiteral("text")); }, shows);
        return closed ||
               fail(QStringLiteral("the file dialog stayed open after %1:\n%2").arg(path, m_atspi->dump()));
    }

    // Closes the window as a window manager's close button does, and answers "Yes" on the exit sheet.
    bool quit() {
        if (!m_desktop->closeWindowsOf(m_atspi->applicationPid()))
            return fail(m_desktop->failure());
        if (!click(QStringLiteral("Yes"), button))
            return false;
        if (!m_vask->waitForExit(shows))
            return fail(QStringLiteral("Vask did not end after \"Yes\" on the exit sheet"));
        m_consoles.append(m_vask->console());
        if (m_vask->exitStatus() != QProcess::NormalExit || m_vask->exitCode() != 0)
            return fail(QStringLiteral("Vask ended badly"));
        return true;
    }

    // Every request so far was taken by a route of the sandbox.
    bool nothingUnexpected() {
        const std::optional<QList<SandboxRequest>> unexpected = m_sandbox->unexpectedRequests();
        if (!unexpected)
            return fail(m_sandbox->failure());
        QStringList described;
        for (const SandboxRequest& r : *unexpected)
            described.append(r.describe());
        if (!described.isEmpty())
            return fail(QStringLiteral("requests no route took:\n") + described.join(u'\n'));
        return true;
    }

    std::optional<QString> keyringEntry(const QString& key) {
        engine::KeychainCredentialStore keyring(QStringLiteral("Vask")); // Vask's own entries
        std::optional<QString> value = QCoro::waitFor(keyring.read(key));
        if (keyring.usesMemory())
            return std::nullopt;
        return value;
    }

    qsizetype requestCount() { return m_sandbox->requests().value_or(QList<SandboxRequest>()).size(); }

    // The requests to `path` (of `method`, if given) from the from-th request on.
    QList<SandboxRequest> requestsSince(qsizetype from, const QString& path, const QString& method = {}) {
        const QList<SandboxRequest> all = m_sandbox->requests().value_or(QList<SandboxRequest>());
        QList<SandboxRequest> matching;
        for (qsizetype i = from; i < all.size(); ++i)
            if (all[i].path == path && (method.isEmpty() || all[i].method == method))
                matching.append(all[i]);
        return matching;
    }

    // Waits for the first such request from the from-th request on.
    std::optional<SandboxRequest> requestSince(qsizetype from, const QString& path, const QString& method) {
        std::optional<SandboxRequest> found;
        testing::E2eProcess::waitUntil(
            [&] {
                const QList<SandboxRequest> matching = requestsSince(from, path, method);
                if (!matching.isEmpty())
                    found = matching.first();
                return found.has_value();
            },
            shows);
        return found;
    }

    // On the teacher home: the "See All" on the row of the "My Courses" heading, whose page lists
    // every course of the teacher (the strip shows the first ones only).
    bool seeAllMyCourses() { return seeAllBeside(QStringLiteral("My Courses")); }

    // The "See All" on the row of the heading `title`.
    bool seeAllBeside(const QString& title) {
        const std::optional<AccessibleNode> heading = shown(title);
        if (!heading || !shown(QStringLiteral("See All"), button))
            return false;
        std::optional<QPoint> seeAll;
        for (const AccessibleNode& node : m_atspi->shownObjects())
            if (node.name == u"See All" && !node.uncovered.isEmpty() &&
                heading->extents.contains(QPoint(heading->extents.center().x(), node.extents.center().y())))
                seeAll = node.clickPoint();
        if (!seeAll)
            return fail(QStringLiteral("no See All beside %1:\n%2").arg(title, m_atspi->dump()));
        return m_desktop->click(*seeAll) || fail(m_desktop->failure());
    }

    // Starts Vask on the stored session (or, with start false, goes on from the home shown) and
    // opens the bought lecture "Limits and continuity" of
    // "Engineering Mathematics 1" from the home: the course, its term's lecture list, the lecture,
    // which the course page shows in place of its tabs.
    bool openBoughtLecture(bool start = true) {
        const qsizetype before = requestCount();
        if ((start && !startVask()) || !shown(QStringLiteral("Home")) ||
            !click(QStringLiteral("Engineering Mathematics 1"), {}))
            return false;
        const std::optional<SandboxRequest> course = requestSince(before, QStringLiteral("course/103"), {});
        if (!course || course->status != 200)
            return fail(QStringLiteral("the course page did not load course 103"));
        if (!click(QStringLiteral("Term 1: Calculus"), {}) ||
            !click(QStringLiteral("Limits and continuity"), {}))
            return false;
        const std::optional<SandboxRequest> lecture = requestSince(before, QStringLiteral("lecture/408"), {});
        if (!lecture || lecture->status != 200)
            return fail(QStringLiteral("the lecture view did not load lecture 408"));
        return shown(QStringLiteral("Lecture")) && shown(QStringLiteral("Limits, an introduction")) &&
               shown(QStringLiteral("Limits summary"));
    }

    // Sara's money as the sandbox holds it: her wallet, her coins and the courses in her cart.
    struct Money {
        QString wallet;
        int coins = -1;
        QList<int> cart;
    };
    std::optional<Money> sarasMoney() {
        const QString phone = QStringLiteral("55523456");
        const QString secret = QStringLiteral("student456");
        const std::optional<QJsonObject> wallet =
            m_sandbox->getAs(phone, secret, QStringLiteral("user/my_wallet"));
        const std::optional<QJsonObject> coins =
            m_sandbox->getAs(phone, secret, QStringLiteral("user/my_coins"));
        const std::optional<QJsonObject> cart = m_sandbox->getAs(phone, secret, QStringLiteral("carts"));
        if (!wallet || !coins || !cart) {
            fail(m_sandbox->failure());
            return std::nullopt;
        }
        Money m;
        m.wallet = wallet->value("data").toString();
        m.coins = coins->value("data").toObject().value("coins").toInt(-1);
        for (const QJsonValue& row : cart->value("data").toObject().value("courses").toArray())
            m.cart.append(row.toObject().value("id").toInt());
        return m;
    }

    // From the home: the course's card brought into sight and opened, its bar's "Add to cart" (the
    // add-ons basket, if it asks, confirmed empty), then `then` on the added dialog.
    bool addToCartFromItsPage(const QString& course, const QString& then = QStringLiteral("Go To Cart")) {
        std::optional<AccessibleNode> card = shown(course, QStringLiteral("frame"));
        for (int turn = 0; card && turn < 40; ++turn) {
            const QRect window = m_atspi->shownObjects().value(0).extents;
            if (card->extents.top() >= window.top() + 100 && card->extents.bottom() <= window.bottom() - 150)
                break;
            const bool below = card->extents.bottom() > window.bottom() - 150;
            if (!m_desktop->scroll(window.center(), below ? 1 : -1))
                return fail(m_desktop->failure());
            card = shown(course, QStringLiteral("frame"));
        }
        if (!card || !click(course, QStringLiteral("frame")))
            return false;
        const std::optional<AccessibleNode> bar =
            shown(QStringLiteral("Subscribe ") + course, QStringLiteral("frame"));
        if (!bar)
            return false;
        std::optional<AccessibleNode> barCart;
        for (const AccessibleNode& node : m_atspi->shownObjects())
            if (node.name == u"Add to cart" && node.role == button && bar->extents.contains(node.extents))
                barCart = node;
        if (!barCart || barCart->uncovered.isEmpty())
            return fail(
                QStringLiteral("no \"Add to cart\" in the bar of %1:\n%2").arg(course, m_atspi->dump()));
        if (!m_desktop->click(barCart->clickPoint()))
            return fail(m_desktop->failure());
        const bool asked = testing::E2eProcess::waitUntil(
            [&] { return m_atspi->find(QStringLiteral("Confirm"), button) || m_atspi->find(then, button); },
            shows);
        if (!asked)
            return fail(QStringLiteral("adding %1 showed neither the basket nor the dialog:\n%2")
                            .arg(course, m_atspi->dump()));
        if (m_atspi->find(QStringLiteral("Confirm"), button) && !click(QStringLiteral("Confirm"), button))
            return false;
        return click(then, button);
    }

    // The first enabled control of `role` whose name starts with `start`.
    std::optional<AccessibleNode> enabledStartingWith(const QString& start, const QString& role) {
        std::optional<AccessibleNode> found;
        testing::E2eProcess::waitUntil(
            [&] {
                for (const AccessibleNode& node : m_atspi->shownObjects())
                    if (node.name.startsWith(start) && node.role == role && node.enabled) {
                        found = node;
                        return true;
                    }
                return false;
            },
            shows);
        if (!found)
            fail(QStringLiteral("no enabled \"%1...\":\n%2").arg(start, m_atspi->dump()));
        return found;
    }

    // The amount in a button's name ("Pay Now 29.33 KD"), in KD.
    static double amountIn(const QString& name) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+\\.\\d+)")).match(name);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    }

    // The gateway's page in the payment view, with its three buttons one under the other ("Pay",
    // "Decline", "Cancel"). The page's controls are not on the accessibility bus, so each is found on
    // the screen by its light grey face on the white page; clicks the one at `index`.
    bool clickGatewayButton(int index) {
        QList<QPoint> faces;
        const bool painted = testing::E2eProcess::waitUntil(
            [&] {
                faces.clear();
                const QRect window = m_atspi->shownObjects().value(0).extents;
                const QImage screen = m_desktop->screenshot();
                bool within = false;
                for (int y = window.top() + 100; y < window.bottom() - 20 && y < screen.height(); ++y) {
                    int first = -1, face = 0;
                    for (int x = window.left() + 10; x < window.left() + 300 && x < screen.width(); ++x) {
                        const QRgb p = screen.pixel(x, y);
                        const bool grey = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qGray(p) >= 225 &&
                                          qGray(p) <= 245;
                        if (grey && first < 0)
                            first = x;
                        face += grey ? 1 : 0;
                    }
                    if (face >= 20 && !within)
                        faces.append(QPoint(first + 10, y + 6));
                    within = face >= 20;
                }
                return faces.size() >= 3;
            },
            shows);
        if (!painted)
            return fail(QStringLiteral("the gateway's page with its three buttons did not show"));
        return m_desktop->click(faces[index]) || fail(m_desktop->failure());
    }

    // The amount the gateway's page of the payment asked for after the from-th request.
    std::optional<double> gatewayAmountSince(qsizetype from) {
        std::optional<double> amount;
        testing::E2eProcess::waitUntil(
            [&] {
                const QList<SandboxRequest> all = m_sandbox->requests().value_or(QList<SandboxRequest>());
                for (qsizetype i = from; i < all.size() && !amount; ++i)
                    if (all[i].path.startsWith(u"/gateway/") &&
                        all[i].entry.contains(QStringLiteral("amount")))
                        amount = all[i].entry.value(QStringLiteral("amount")).toString().toDouble();
                return amount.has_value();
            },
            shows);
        return amount;
    }

private slots:
    void initTestCase() {
        QVERIFY2(!home().isEmpty(),
                 "no desktop session: this suite runs inside tests/support/keyring_session.sh, "
                 "which CTest does (ctest -R tst_desktop_walk)");
        m_sandbox = std::make_unique<E2eSandbox>(
            E2eSandbox::Options{.program = QStringLiteral(VASK_SANDBOX_PROGRAM),
                                .ingestProgram = QStringLiteral(VASK_RTMP_INGEST_PROGRAM)});
        QVERIFY2(m_sandbox->start(), qPrintable(m_sandbox->failure()));
        m_desktop = std::make_unique<E2eDesktop>();
        QVERIFY2(m_desktop->start(), qPrintable(m_desktop->failure()));
        m_atspi = std::make_unique<AtSpiClient>();
        QVERIFY2(m_atspi->connect(), qPrintable(m_atspi->failure()));
    }

    void cleanupTestCase() {
        m_vask.reset();
        m_atspi.reset();
        m_desktop.reset();
        m_sandbox.reset();
    }

    void aFirstRunSignsInAndTheNextStartIsSignedIn() {
        // The first run: the splash, then the wizard's three levels, the sandbox student's own.
        QVERIFY2(startVask(), qPrintable(m_why));
        for (const char* level : {"University", "Kuwait University", "Engineering"})
            QVERIFY2(click(QString::fromUtf8(level), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));

        // A guest who wants to keep a course is asked to sign in.
        QVERIFY2(click(QStringLiteral("Add to favourites"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Login")), qPrintable(m_why));
        QVERIFY2(
            typeInto(QStringLiteral("Your Phone Number"), QStringLiteral("text"), QStringLiteral("55512345")),
            qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Password"), QStringLiteral("text"), password, true),
                 qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Save Password"), QStringLiteral("check box")), qPrintable(m_why));
        WALK_VERIFY(testing::E2eProcess::waitUntil(
                        [&] {
                            const auto box =
                                m_atspi->find(QStringLiteral("Save Password"), QStringLiteral("check box"));
                            return box && box->checked;
                        },
                        shows),
                    QStringLiteral("\"Save Password\" was not ticked"));
        // Enter (the keypad's) in the password signs in, as the Login button does.
        QVERIFY2(click(QStringLiteral("Password"), QStringLiteral("text")), qPrintable(m_why));
        WALK_VERIFY(m_desktop->key(QStringLiteral("KP_Enter")), m_desktop->failure());

        // The home of the signed-in student.
        const std::optional<SandboxRequest> login =
            m_sandbox->waitForRequest(QStringLiteral("login"), shows, QStringLiteral("POST"));
        WALK_VERIFY(login, QStringLiteral("no sign-in request reached the sandbox"));
        QCOMPARE(login->status, 200);
        QCOMPARE(login->body.value(QStringLiteral("phone")).toString(), QStringLiteral("55512345"));
        QCOMPARE(login->body.value(QStringLiteral("phone_code")).toString(), QStringLiteral("965"));
        QCOMPARE(login->body.value(QStringLiteral("saved_password")).toBool(), true);
        WALK_VERIFY(m_atspi->waitUntilGone(QStringLiteral("Login"), {}, shows), m_atspi->failure());
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        const std::optional<QString> token = keyringEntry(QStringLiteral("token"));
        WALK_VERIFY(token && !token->isEmpty(), QStringLiteral("the token is not in the keyring"));
        QCOMPARE(keyringEntry(QStringLiteral("password")), std::optional<QString>(password));
        const auto homeAsStudent = [&] {
            for (const SandboxRequest& r : m_sandbox->requestsTo(QStringLiteral("home")))
                if (r.userId == 7 && r.status == 200)
                    return true;
            return false;
        };
        WALK_VERIFY(testing::E2eProcess::waitUntil(homeAsStudent, shows),
                    QStringLiteral("the home was not loaded as the student"));

        QVERIFY2(quit(), qPrintable(m_why));
        const qsizetype firstRun = m_sandbox->requests().value_or(QList<SandboxRequest>()).size();

        // The next start: the stored session (its token from the keyring) opens the home at once.
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        WALK_VERIFY(testing::E2eProcess::waitUntil(
                        [&] {
                            const QList<SandboxRequest> all =
                                m_sandbox->requests().value_or(QList<SandboxRequest>());
                            for (qsizetype i = firstRun; i < all.size(); ++i)
                                if (all[i].path == u"home" && all[i].userId == 7 && all[i].status == 200)
                                    return true;
                            return false;
                        },
                        shows),
                    QStringLiteral("the next start did not load the home as the student"));
        const QList<SandboxRequest> all = m_sandbox->requests().value_or(QList<SandboxRequest>());
        for (qsizetype i = firstRun; i < all.size(); ++i)
            WALK_VERIFY(!all[i].path.startsWith(u"login"),
                        QStringLiteral("the next start signed in again: ") + all[i].describe());
        QVERIFY(!m_atspi->find(QStringLiteral("Login")));

        // Quit signed in: the walks that follow go on from this session.
        QVERIFY2(quit(), qPrintable(m_why));

        // Nothing the sandbox did not expect.
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));

        // No secret in what Vask printed nor in a plain file of its home.
        QStringList secrets{password, *token};
        if (const std::optional<QString> guest = keyringEntry(QStringLiteral("guestToken"));
            guest && !guest->isEmpty())
            secrets.append(*guest);
        for (const QString& line : m_sandbox->consoleLines())
            if (line.startsWith(u"sms: "))
                secrets.append(line.section(u' ', -1));
        const QString console = m_consoles.join(u'\n');
        for (const QString& secret : std::as_const(secrets))
            QVERIFY2(!console.contains(secret),
                     qPrintable(QStringLiteral("Vask printed a secret:\n") + console));
        QVERIFY2(!console.contains(QStringLiteral("keyring cannot be reached")), qPrintable(console));
        QDirIterator files(home(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        int read = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray content = file.readAll();
            ++read;
            for (const QString& secret : std::as_const(secrets))
                QVERIFY2(!content.contains(secret.toUtf8()),
                         qPrintable(QStringLiteral("a secret in the plain file ") + file.fileName()));
        }
        QVERIFY(read > 0); // the stores were written there
    }

    // The student of the first walk, signed in still: a bought course from the home, its intro in
    // the hosted-video window, closed as a window manager closes it; the course page stays, and the
    // intro's watching is not reported.
    void aBoughtCoursePlaysItsIntroInAWindowOfItsOwn() {
        const QString course = QStringLiteral("Engineering Mathematics 1");
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        QVERIFY2(click(course, {}), qPrintable(m_why));
        const std::optional<SandboxRequest> opened =
            m_sandbox->waitForRequest(QStringLiteral("course/103"), shows);
        WALK_VERIFY(opened && opened->status == 200,
                    QStringLiteral("the course page did not load course 103"));
        QVERIFY2(click(QStringLiteral("Play"), button), qPrintable(m_why));
        // The window is the video's: titled with its name, over the course page.
        const qint64 pid = m_atspi->applicationPid();
        WALK_VERIFY(
            testing::E2eProcess::waitUntil([&] { return m_desktop->showsWindow(pid, course); }, shows),
            QStringLiteral("no window \"%1\" opened").arg(course));
        QTest::qWait(3000); // the window probes the player meanwhile
        WALK_VERIFY(m_desktop->closeWindowsOf(pid, course), m_desktop->failure());
        WALK_VERIFY(
            testing::E2eProcess::waitUntil([&] { return !m_desktop->showsWindow(pid, course); }, shows),
            QStringLiteral("the window \"%1\" did not close").arg(course));
        QVERIFY2(shown(QStringLiteral("Play"), button), qPrintable(m_why));
        WALK_VERIFY(m_vask->isRunning(), QStringLiteral("Vask ended when the video window closed"));
        QVERIFY(m_sandbox->requestsTo(QStringLiteral("video/change_watch_percentage")).isEmpty());
        QVERIFY2(quit(), qPrintable(m_why));
    }

    // The student of the first walk: a bought lecture of the bought course, opened from the home in
    // the course page's lecture view; one of its hosted videos plays in a window of its own and is
    // closed as a window manager closes it; what the player showed goes back to the server once.
    void aBoughtLecturesVideoReportsItsWatchingWhenItsWindowCloses() {
        QVERIFY2(openBoughtLecture(), qPrintable(m_why));
        const QString video = QStringLiteral("Limits, an introduction");
        const qsizetype before = requestCount();
        QVERIFY2(click(video, {}), qPrintable(m_why));
        // The player plays from the moment the window has its page. The window reads its position
        // every second from three seconds after it opened; the sandbox's player ends after eight.
        WALK_VERIFY(requestSince(before, QStringLiteral("/player/881"), QStringLiteral("GET")),
                    QStringLiteral("the window did not load the video's player"));
        const QDeadlineTimer playing(4500);
        const qint64 pid = m_atspi->applicationPid();
        WALK_VERIFY(testing::E2eProcess::waitUntil([&] { return m_desktop->showsWindow(pid, video); }, shows),
                    QStringLiteral("no window \"%1\" opened").arg(video));
        QVERIFY2(shown(QStringLiteral("Video is playing")), qPrintable(m_why));
        QTest::qWait(int(playing.remainingTime()));
        WALK_VERIFY(m_desktop->closeWindowsOf(pid, video), m_desktop->failure());
        WALK_VERIFY(
            testing::E2eProcess::waitUntil([&] { return !m_desktop->showsWindow(pid, video); }, shows),
            QStringLiteral("the window \"%1\" did not close").arg(video));

        const QString path = QStringLiteral("video/change_watch_percentage");
        const std::optional<SandboxRequest> report = requestSince(before, path, QStringLiteral("POST"));
        WALK_VERIFY(report, QStringLiteral("no watch report reached the sandbox"));
        QCOMPARE(report->status, 200);
        QCOMPARE(report->body.value(QStringLiteral("video_id")).toVariant().toLongLong(), 881);
        QCOMPARE(report->body.value(QStringLiteral("completed")).toVariant().toInt(), 0);
        // The position as the player wrote it, without its quotes, past its start and short of its
        // end, and the same position in seconds.
        const QString watched = report->body.value(QStringLiteral("vimeo_duration")).toString();
        static const QRegularExpression reading(QStringLiteral("^00:00:0([1-7]) of 00:00:08$"));
        const QRegularExpressionMatch played = reading.match(watched);
        WALK_VERIFY(played.hasMatch(), QStringLiteral("the report's position is \"%1\"").arg(watched));
        const qint64 seconds = report->body.value(QStringLiteral("seconds")).toVariant().toLongLong();
        WALK_VERIFY(seconds > 0 && seconds == played.captured(1).toInt(),
                    QStringLiteral("the report's seconds are %1 for \"%2\"").arg(seconds).arg(watched));

        // The reply is taken in: the row's watch bar shows the share the server worked out.
        const int percent = played.captured(1).toInt() * 100 / 8;
        QVERIFY2(shown(QString::number(percent) + u'%'), qPrintable(m_why));
        QVERIFY2(shown(video), qPrintable(m_why));
        const qsizetype reports = requestsSince(before, path).size();
        WALK_VERIFY(reports == 1, QStringLiteral("%1 watch reports for one closing").arg(reports));
        m_onLecture = true;
    }

    // The same lecture studied: one of its notes in the full-page viewer, left again, and then the
    // conversation with its instructor, to whom the student writes on the keyboard; the answer
    // the sandbox writes a few seconds later shows on a later poll.
    void aBoughtLectureIsStudiedInItsNoteAndWithItsInstructor() {
        if (!std::exchange(m_onLecture, false)) {
            m_vask.reset(); // whatever the walk before left on the screen
            QVERIFY2(openBoughtLecture(), qPrintable(m_why));
        }
        const qsizetype before = requestCount();
        QVERIFY2(click(QStringLiteral("Limits summary"), {}), qPrintable(m_why));
        const std::optional<SandboxRequest> file =
            requestSince(before, QStringLiteral("/files/notes-921.pdf"), QStringLiteral("GET"));
        WALK_VERIFY(file && file->status == 200, QStringLiteral("the note's file was not fetched"));
        // The sandbox's note has three pages; the viewer is on the first.
        QVERIFY2(shown(QStringLiteral("1 / 3"), button), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Back"), button), qPrintable(m_why));
        WALK_VERIFY(m_atspi->waitUntilGone(QStringLiteral("1 / 3"), button, shows), m_atspi->failure());
        // The note stays in the course page's header.
        QVERIFY2(shown(QStringLiteral("Open in a new page"), button), qPrintable(m_why));

        const QString field = QStringLiteral("Write Message");
        QVERIFY2(click(QStringLiteral("Chat with instructor"), button), qPrintable(m_why));
        QVERIFY2(shown(field, QStringLiteral("text")), qPrintable(m_why));
        WALK_VERIFY(requestSince(before, QStringLiteral("user/messages"), QStringLiteral("GET")),
                    QStringLiteral("the conversation was not loaded"));
        const QString message = QStringLiteral("Will the squeeze theorem be in the midterm?");
        QVERIFY2(typeInto(field, QStringLiteral("text"), message), qPrintable(m_why));
        const qsizetype typed = requestCount();
        QVERIFY2(click(QStringLiteral("Send"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> sent =
            requestSince(typed, QStringLiteral("user/send_message"), QStringLiteral("POST"));
        WALK_VERIFY(sent, QStringLiteral("no message reached the sandbox"));
        QCOMPARE(sent->status, 200);
        QCOMPARE(sent->body.value(QStringLiteral("message")).toString(), message);
        QCOMPARE(sent->body.value(QStringLiteral("lecture_id")).toVariant().toLongLong(), 408);
        QVERIFY2(shown(message), qPrintable(m_why));

        // The instructor answers with one of his three lines; it comes with a poll after the send.
        const QStringList answers{
            QStringLiteral("Thanks for asking. I'll go through it at the start of the next lecture."),
            QStringLiteral("Good question! Have a look at the worked example at the end of the lecture."),
            QStringLiteral("Yes, that's right.")};
        QString answer;
        const bool answered = testing::E2eProcess::waitUntil(
            [&] {
                for (const AccessibleNode& node : m_atspi->shownObjects())
                    if (answers.contains(node.name))
                        answer = node.name;
                return !answer.isEmpty();
            },
            shows);
        WALK_VERIFY(answered, QStringLiteral("the instructor's answer did not show:\n") + m_atspi->dump());
        const QList<SandboxRequest> all = m_sandbox->requests().value_or(QList<SandboxRequest>());
        qsizetype sentAt = -1, polledAt = -1;
        for (qsizetype i = typed; i < all.size(); ++i) {
            if (all[i].path == u"user/send_message" && sentAt < 0)
                sentAt = i;
            else if (all[i].path == u"user/messages" && sentAt >= 0)
                polledAt = i;
        }
        WALK_VERIFY(polledAt > sentAt, QStringLiteral("no poll of the conversation after the message"));
        // Each once: the poll that brought the answer brought the message too.
        int messages = 0, replies = 0;
        for (const AccessibleNode& node : m_atspi->shownObjects()) {
            messages += node.name == message ? 1 : 0;
            replies += node.name == answer ? 1 : 0;
        }
        WALK_VERIFY(messages == 1 && replies == 1,
                    QStringLiteral("the message shows %1 times, the answer %2 times:\n%3")
                        .arg(messages)
                        .arg(replies)
                        .arg(m_atspi->dump()));

        QVERIFY2(quit(), qPrintable(m_why));
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
    }

    // The student of the first walk, signed in still, opens the side menu from the home, then
    // Settings and Language: Arabic turns the program right to left and is told to the server once;
    // back to English, then Logout: the start page clears the session (its token leaves the keyring,
    // the levels go with the store, so the first-run wizard follows). The next start opens as a
    // guest, whose side menu shows only a guest's entries.
    void aStudentChangesTheLanguageAndSignsOutFromTheSideMenu() {
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Menu"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Noura Al-Sabah")), qPrintable(m_why));
        for (const char* entry : {"QR Scan", "Subscriptions", "Billing", "Wallet", "Favorites"})
            QVERIFY2(shown(QString::fromLatin1(entry), button), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Settings"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Delete My account"), button), qPrintable(m_why));

        // Arabic: the page reads from the right, and the server hears of it once.
        const qsizetype first = requestCount();
        qsizetype before = first;
        QVERIFY2(click(QStringLiteral("Language"), {}), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("العربية"), {}), qPrintable(m_why));
        const std::optional<SandboxRequest> arabic =
            requestSince(before, QStringLiteral("change_language"), QStringLiteral("GET"));
        WALK_VERIFY(arabic && arabic->status == 200,
                    QStringLiteral("the language change did not reach the sandbox"));
        QVERIFY2(shown(QStringLiteral("اللغة")), qPrintable(m_why));
        const std::optional<AccessibleNode> back = shown(QStringLiteral("رجوع"), button);
        QVERIFY2(back, qPrintable(m_why));
        const QRect window = m_atspi->shownObjects().value(0).extents;
        WALK_VERIFY(back->extents.center().x() > window.center().x(),
                    QStringLiteral("the back arrow is not on the right in Arabic:\n") + m_atspi->dump());

        // Back to English, and out.
        before = requestCount();
        QVERIFY2(click(QStringLiteral("اللغة"), {}), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("English"), {}), qPrintable(m_why));
        WALK_VERIFY(requestSince(before, QStringLiteral("change_language"), QStringLiteral("GET")),
                    QStringLiteral("the second language change did not reach the sandbox"));
        // One request a choice: the second came after the first alone.
        QCOMPARE(requestsSince(first, QStringLiteral("change_language")).size(), 2);
        QVERIFY2(click(QStringLiteral("Logout"), {}), qPrintable(m_why));
        before = requestCount();
        QVERIFY2(clickLowest(QStringLiteral("OK")), qPrintable(m_why));
        const std::optional<SandboxRequest> logout =
            requestSince(before, QStringLiteral("logout"), QStringLiteral("GET"));
        WALK_VERIFY(logout && logout->status == 200, QStringLiteral("the logout did not reach the sandbox"));
        QVERIFY2(shown(QStringLiteral("Login/Register"), button), qPrintable(m_why));
        WALK_VERIFY(
            testing::E2eProcess::waitUntil([&] { return !keyringEntry(QStringLiteral("token")); }, shows),
            QStringLiteral("the token is still in the keyring after the logout"));
        QVERIFY2(quit(), qPrintable(m_why));

        // The next start: a guest, who chooses the levels again; the guest's side menu.
        before = requestCount();
        QVERIFY2(startVask(), qPrintable(m_why));
        for (const char* level : {"University", "Kuwait University", "Engineering"})
            QVERIFY2(click(QString::fromUtf8(level), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        const QList<SandboxRequest> since = m_sandbox->requests().value_or(QList<SandboxRequest>());
        for (qsizetype i = before; i < since.size(); ++i)
            WALK_VERIFY(!since[i].userId,
                        QStringLiteral("signed in after the logout: ") + since[i].describe());
        QVERIFY2(click(QStringLiteral("Menu"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Login"), button), qPrintable(m_why));
        for (const char* entry : {"Contact Us", "Settings", "Help Center"})
            QVERIFY2(shown(QString::fromLatin1(entry), button), qPrintable(m_why));
        for (const char* entry : {"QR Scan", "Subscriptions", "Billing", "Wallet", "Favorites"})
            WALK_VERIFY(!m_atspi->find(QString::fromLatin1(entry), button),
                        QStringLiteral("a guest's side menu shows %1").arg(QString::fromLatin1(entry)));
        QVERIFY2(quit(), qPrintable(m_why));
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
    }

    // Another student (Sara, who owes nothing) signs in, adds a course with both its add-ons from
    // the course page, opens the cart from the added-to-cart dialog, takes one add-on out with its
    // tick box, clears the cart after confirming and sees the empty cart.
    void aStudentFillsTheCartTakesAnAddOnOutAndClearsIt() {
        {
            engine::KeychainCredentialStore keyring(QStringLiteral("Vask"));
            for (const char* key : {"token", "guestToken", "code", "password"})
                QCoro::waitFor(keyring.remove(QString::fromLatin1(key)));
        }
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Add to favourites"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Login")), qPrintable(m_why));
        QVERIFY2(
            typeInto(QStringLiteral("Your Phone Number"), QStringLiteral("text"), QStringLiteral("55523456")),
            qPrintable(m_why));
        QVERIFY2(
            typeInto(QStringLiteral("Password"), QStringLiteral("text"), QStringLiteral("student456"), true),
            qPrintable(m_why));
        // Return in the password signs in, as the Login button does.
        WALK_VERIFY(m_desktop->key(QStringLiteral("Return")), m_desktop->failure());
        WALK_VERIFY(m_atspi->waitUntilGone(QStringLiteral("Login"), {}, shows), m_atspi->failure());
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));

        // The course page's add-to-cart bar asks for the add-ons first.
        const qsizetype before = requestCount();
        QVERIFY2(click(QStringLiteral("Statics (CE 201)"), {}), qPrintable(m_why));
        const std::optional<SandboxRequest> course = requestSince(before, QStringLiteral("course/101"), {});
        WALK_VERIFY(course && course->status == 200,
                    QStringLiteral("the course page did not load course 101"));
        // The terms' and the services' cards above have an "Add to cart" each; the course's own is
        // the one inside the bar at the bottom of the page.
        const std::optional<AccessibleNode> bar =
            shown(QStringLiteral("Subscribe Statics (CE 201)"), QStringLiteral("frame"));
        QVERIFY2(bar, qPrintable(m_why));
        std::optional<AccessibleNode> barCart;
        for (const AccessibleNode& node : m_atspi->shownObjects())
            if (node.name == u"Add to cart" && node.role == button && bar->extents.contains(node.extents))
                barCart = node;
        WALK_VERIFY(barCart && !barCart->uncovered.isEmpty(),
                    QStringLiteral("no \"Add to cart\" in the bar:\n") + m_atspi->dump());
        WALK_VERIFY(m_desktop->click(barCart->clickPoint()), m_desktop->failure());
        const QString service = QStringLiteral("Final exam revision session");
        const QString attendance = QStringLiteral("Attendance at the study centre");
        const QString box = QStringLiteral("check box");
        QVERIFY2(click(service, box), qPrintable(m_why));
        QVERIFY2(click(attendance, box), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Confirm"), button), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Go To Cart"), button), qPrintable(m_why));
        const auto added = [&](const QString& type, int id) {
            for (const SandboxRequest& r :
                 requestsSince(before, QStringLiteral("cart/add"), QStringLiteral("POST")))
                if (r.status == 200 && r.body.value(QStringLiteral("type")).toString() == type &&
                    r.body.value(QStringLiteral("id")).toVariant().toInt() == id)
                    return true;
            return false;
        };
        WALK_VERIFY(testing::E2eProcess::waitUntil(
                        [&] {
                            return added(QStringLiteral("Course"), 101) &&
                                   added(QStringLiteral("SubCourse"), 301) &&
                                   added(QStringLiteral("Attendance"), 101);
                        },
                        shows),
                    QStringLiteral("the course and its two add-ons did not all reach the cart"));

        // The cart page: the course with both add-ons ticked.
        QVERIFY2(shown(QStringLiteral("Cart")), qPrintable(m_why));
        const auto ticked = [&](const QString& name, bool checked) {
            return testing::E2eProcess::waitUntil(
                [&] {
                    const std::optional<AccessibleNode> node = m_atspi->find(name, box);
                    return node && node->checked == checked && node->enabled;
                },
                shows);
        };
        WALK_VERIFY(ticked(service, true) && ticked(attendance, true),
                    QStringLiteral("the cart does not show both add-ons ticked:\n") + m_atspi->dump());
        const qsizetype inCart = requestCount();
        QVERIFY2(click(service, box), qPrintable(m_why));
        const std::optional<SandboxRequest> removed =
            requestSince(inCart, QStringLiteral("cart/remove"), QStringLiteral("POST"));
        WALK_VERIFY(removed && removed->status == 200,
                    QStringLiteral("the add-on's removal did not reach the sandbox"));
        QCOMPARE(removed->body.value(QStringLiteral("type")).toString(), QStringLiteral("SubCourse"));
        QCOMPARE(removed->body.value(QStringLiteral("id")).toVariant().toInt(), 301);
        WALK_VERIFY(ticked(service, false) && ticked(attendance, true),
                    QStringLiteral("the cart does not show the add-on taken out:\n") + m_atspi->dump());

        // "Clear" asks first; the sheet's own "Clear" is the lower one on the screen.
        const qsizetype kept = requestCount();
        QVERIFY2(click(QStringLiteral("Clear"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Do you want to clear the cart?")), qPrintable(m_why));
        std::optional<AccessibleNode> confirm;
        for (const AccessibleNode& node : m_atspi->shownObjects())
            if (node.name == u"Clear" && node.role == button && !node.uncovered.isEmpty() &&
                (!confirm || node.extents.top() > confirm->extents.top()))
                confirm = node;
        WALK_VERIFY(confirm, QStringLiteral("no \"Clear\" on the sheet:\n") + m_atspi->dump());
        WALK_VERIFY(m_desktop->click(confirm->clickPoint()), m_desktop->failure());
        const std::optional<SandboxRequest> cleared =
            requestSince(kept, QStringLiteral("cart/remove"), QStringLiteral("POST"));
        WALK_VERIFY(cleared && cleared->status == 200, QStringLiteral("the clear did not reach the sandbox"));
        QCOMPARE(cleared->body.value(QStringLiteral("type")).toString(), QStringLiteral("All"));
        QVERIFY2(shown(QStringLiteral("Your Cart is Empty")), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Go To Courses"), button), qPrintable(m_why));
        QVERIFY2(quit(), qPrintable(m_why));
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
    }

    // Sara, still signed in, puts two courses in the cart from their pages' bars, pays the first
    // instalment with a coupon and part of her wallet, agrees to the terms and pays the rest on the
    // sandbox's gateway page in the payment view; the order is placed and her cart is empty.
    void aStudentPaysHerCartWithACouponAndHerBalanceOnTheGateway() {
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        const qsizetype before = requestCount();
        QVERIFY2(
            addToCartFromItsPage(QStringLiteral("Statics (CE 201)"), QStringLiteral("Continue Shopping")),
            qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Back"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        QVERIFY2(addToCartFromItsPage(QStringLiteral("Engineering Mathematics 1")), qPrintable(m_why));
        const auto added = [&](int id) {
            for (const SandboxRequest& r :
                 requestsSince(before, QStringLiteral("cart/add"), QStringLiteral("POST")))
                if (r.status == 200 && r.body.value(QStringLiteral("type")).toString() == u"Course" &&
                    r.body.value(QStringLiteral("id")).toVariant().toInt() == id)
                    return true;
            return false;
        };
        WALK_VERIFY(testing::E2eProcess::waitUntil([&] { return added(101) && added(103); }, shows),
                    QStringLiteral("the two courses did not both reach the cart"));

        // The cart's instalment block pays its first payment on the checkout page.
        QVERIFY2(shown(QStringLiteral("Cart")), qPrintable(m_why));
        std::optional<AccessibleNode> pay = enabledStartingWith(QStringLiteral("Pay Now"), button);
        WALK_VERIFY(pay, QStringLiteral("no \"Pay Now\" in the cart:\n") + m_atspi->dump());
        QVERIFY2(click(pay->name, button), qPrintable(m_why));
        const QString coupon = QStringLiteral("Coupon");
        // A code of nine characters is checked as it is typed; Apply then asks nothing more.
        const qsizetype typing = requestCount();
        QVERIFY2(typeInto(coupon, QStringLiteral("text"), QStringLiteral("WELCOME10")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Apply"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> checked =
            requestSince(typing, QStringLiteral("coupon/check_by_code"), QStringLiteral("GET"));
        WALK_VERIFY(checked && checked->status == 200,
                    QStringLiteral("the coupon was not checked at the sandbox"));
        QCOMPARE(checked->queryValue(QStringLiteral("code")), QStringLiteral("WELCOME10"));
        QVERIFY2(shown(QStringLiteral("Remove"), button), qPrintable(m_why)); // the applied coupon's cross
        QCOMPARE(requestsSince(typing, QStringLiteral("coupon/check_by_code")).size(), 1);

        QVERIFY2(click(QStringLiteral("Use Balance"), {}), qPrintable(m_why));
        // The field shows "0.00" until a figure is typed over it.
        const QString balance = QStringLiteral("Balance value");
        QVERIFY2(click(balance, QStringLiteral("text")), qPrintable(m_why));
        WALK_VERIFY(m_desktop->key(QStringLiteral("ctrl+a")) && m_desktop->type(QStringLiteral("5")),
                    m_desktop->failure());
        WALK_VERIFY(testing::E2eProcess::waitUntil(
                        [&] {
                            const std::optional<AccessibleNode> field =
                                m_atspi->find(balance, QStringLiteral("text"));
                            return field && m_atspi->text(*field) == u"5";
                        },
                        shows),
                    QStringLiteral("the balance field does not hold 5:\n") + m_atspi->dump());
        pay = enabledStartingWith(QStringLiteral("Pay Now"), button);
        WALK_VERIFY(pay, QStringLiteral("no \"Pay Now\" on the checkout:\n") + m_atspi->dump());
        const qsizetype paying = requestCount();
        QVERIFY2(click(pay->name, button), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Agree"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> order =
            requestSince(paying, QStringLiteral("order/create"), QStringLiteral("POST"));
        WALK_VERIFY(order, QStringLiteral("no order reached the sandbox"));
        QCOMPARE(order->status, 200);
        QCOMPARE(order->body.value(QStringLiteral("coupon_id")).toVariant().toInt(), 601);
        QCOMPARE(order->body.value(QStringLiteral("balance")).toVariant().toDouble(), 5.0);

        // The gateway's page in the payment view; its "Pay" finishes the payment. The page's own
        // controls are not on the accessibility bus, so "Pay" is found on the screen: the topmost of
        // the page's three buttons, whose light grey face stands out of the white page.
        QVERIFY2(shown(QStringLiteral("PROCESSING")), qPrintable(m_why));
        QPoint payAt;
        const bool painted = testing::E2eProcess::waitUntil(
            [&] {
                const QRect window = m_atspi->shownObjects().value(0).extents;
                const QImage screen = m_desktop->screenshot();
                for (int y = window.top() + 100; y < window.top() + 500 && y < screen.height(); ++y) {
                    int first = -1, face = 0;
                    for (int x = window.left() + 10; x < window.left() + 300 && x < screen.width(); ++x) {
                        const QRgb p = screen.pixel(x, y);
                        const bool grey = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qGray(p) >= 225 &&
                                          qGray(p) <= 245;
                        if (grey && first < 0)
                            first = x;
                        face += grey ? 1 : 0;
                    }
                    if (face >= 20) {
                        payAt = QPoint(first + 10, y + 6);
                        return true;
                    }
                }
                return false;
            },
            shows);
        WALK_VERIFY(painted, QStringLiteral("the gateway's page with its buttons did not show"));
        WALK_VERIFY(m_desktop->click(payAt), m_desktop->failure());
        QVERIFY2(shown(QStringLiteral("Paid successfully")), qPrintable(m_why));
        // The gateway took the payment: its return address was asked for.
        bool completed = false;
        for (const SandboxRequest& r : m_sandbox->requests().value_or(QList<SandboxRequest>()))
            completed = completed || (r.path.startsWith(u"/gateway/") && r.path.endsWith(u"/completed"));
        WALK_VERIFY(completed, QStringLiteral("the gateway's return address was not reached"));
        // The cart the order emptied and the wallet it drew on are loaded again.
        qsizetype ordered = paying;
        const QList<SandboxRequest> all = m_sandbox->requests().value_or(QList<SandboxRequest>());
        while (ordered < all.size() && all[ordered].path != u"order/create")
            ++ordered;
        for (const char* path : {"carts", "user/my_wallet"}) {
            const std::optional<SandboxRequest> again =
                requestSince(ordered + 1, QString::fromLatin1(path), QStringLiteral("GET"));
            WALK_VERIFY(again && again->status == 200,
                        QStringLiteral("%1 was not loaded again after the payment").arg(QLatin1String(path)));
        }
        // The checkout closed with the payment page: nothing is left to pay twice.
        WALK_VERIFY(m_atspi->waitUntilGone(QStringLiteral("Use Balance"), {}, shows),
                    QStringLiteral("the checkout stayed after the payment:\n") + m_atspi->dump());
        WALK_VERIFY(requestSince(ordered + 1, QStringLiteral("user/my_coins"), QStringLiteral("GET")),
                    QStringLiteral("the coins were not read again after the payment"));
        const std::optional<Money> money = sarasMoney();
        QVERIFY2(money, qPrintable(m_why));
        QCOMPARE(money->wallet, QStringLiteral("3.250"));
        QVERIFY2(money->coins > 0, "the order won no coins");
        QCOMPARE(money->cart, QList<int>{});
        QCOMPARE(requestsSince(paying, QStringLiteral("order/create"), QStringLiteral("POST")).size(), 1);
        QVERIFY2(quit(), qPrintable(m_why));
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
    }

    // Sara, still signed in, puts the course she has not bought in the cart and pays it; while her
    // order is on its way (the sandbox holds its reply), she closes the window. "Yes" on the exit
    // sheet, above the busy overlay, ends Vask with status 0 at once, and the order's late reply
    // finds nothing to change. No console of the walk so far carried a payment link.
    void closingTheWindowWhileAnOrderIsOnItsWayEndsVask() {
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        const QString course = QStringLiteral("Dynamics (CE 202)");
        QVERIFY2(addToCartFromItsPage(course), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Cart")), qPrintable(m_why));
        std::optional<AccessibleNode> pay = enabledStartingWith(QStringLiteral("Pay Now"), button);
        WALK_VERIFY(pay, QStringLiteral("no \"Pay Now\" in the cart:\n") + m_atspi->dump());
        QVERIFY2(click(pay->name, button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Coupon"), QStringLiteral("text")), qPrintable(m_why));
        pay = enabledStartingWith(QStringLiteral("Pay Now"), button);
        WALK_VERIFY(pay, QStringLiteral("no \"Pay Now\" on the checkout:\n") + m_atspi->dump());
        WALK_VERIFY(m_sandbox->holdNextReply(QStringLiteral("order/create"), 8s), m_sandbox->failure());
        const qsizetype paying = requestCount();
        QVERIFY2(click(pay->name, button), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Agree"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> order =
            requestSince(paying, QStringLiteral("order/create"), QStringLiteral("POST"));
        WALK_VERIFY(order, QStringLiteral("no order reached the sandbox"));
        QVERIFY2(shown(QStringLiteral("Loading")), qPrintable(m_why)); // the busy overlay

        WALK_VERIFY(m_desktop->closeWindowsOf(m_atspi->applicationPid()), m_desktop->failure());
        QVERIFY2(click(QStringLiteral("Yes"), button), qPrintable(m_why));
        // Well before the order's reply, which would come 8 s after the order.
        WALK_VERIFY(m_vask->waitForExit(6s),
                    QStringLiteral("Vask did not end after \"Yes\" over the busy overlay"));
        m_consoles.append(m_vask->console());
        WALK_VERIFY(m_vask->exitStatus() == QProcess::NormalExit && m_vask->exitCode() == 0,
                    QStringLiteral("Vask ended badly"));
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
        const QString consoles = m_consoles.join(u'\n');
        WALK_VERIFY(!consoles.contains(QStringLiteral("/gateway/pay-")),
                    QStringLiteral("Vask printed a payment link"));
        // The next walk adds the course again, from an empty cart.
        WALK_VERIFY(m_sandbox->postAs(QStringLiteral("55523456"), QStringLiteral("student456"),
                                      QStringLiteral("cart/remove"), QJsonObject{{"type", "All"}}),
                    m_sandbox->failure());
    }

    // Sara, still signed in, puts another course in her cart and pays it with her wallet and her
    // coins: the gateway declines the card, then she leaves the payment page with its own Cancel
    // before paying, and pays the third time. Each time the checkout says that the payment did not
    // go through and reads the server's figures again: it never applies more balance or coins than
    // the sandbox then holds for her, and Pay Now asks what the gateway's page asks. The sandbox
    // gives back what a declined payment kept, keeps it for one left open, and buys the course only
    // once the gateway took the payment; no order follows the success.
    void aDeclinedOrCancelledPaymentIsSaidAndTheNextPaysOnce() {
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        const std::optional<Money> start = sarasMoney();
        QVERIFY2(start, qPrintable(m_why));
        QVERIFY2(start->coins >= 20 && start->wallet == u"3.250", qPrintable(start->wallet));

        // The course from its page's bar; the add-ons basket, if it asks, is confirmed empty.
        const QString course = QStringLiteral("Dynamics (CE 202)");
        const qsizetype before = requestCount();
        QVERIFY2(addToCartFromItsPage(course), qPrintable(m_why));
        WALK_VERIFY(requestSince(before, QStringLiteral("cart/add"), QStringLiteral("POST")),
                    QStringLiteral("the course did not reach the cart"));

        // The checkout with all of her wallet and 1 KD of coins applied.
        QVERIFY2(shown(QStringLiteral("Cart")), qPrintable(m_why));
        std::optional<AccessibleNode> pay = enabledStartingWith(QStringLiteral("Pay Now"), button);
        QVERIFY2(pay, qPrintable(m_why));
        QVERIFY2(click(pay->name, button), qPrintable(m_why));
        const auto apply = [&](const QString& row, const QString& field, const QString& amount) {
            if (!click(row, {}) || !click(field, QStringLiteral("text")))
                return false;
            if (!m_desktop->key(QStringLiteral("ctrl+a")) || !m_desktop->type(amount))
                return fail(m_desktop->failure());
            return testing::E2eProcess::waitUntil(
                       [&] {
                           const std::optional<AccessibleNode> node =
                               m_atspi->find(field, QStringLiteral("text"));
                           return node && m_atspi->text(*node) == amount;
                       },
                       shows) ||
                   fail(QStringLiteral("the %1 field does not hold %2:\n%3")
                            .arg(field, amount, m_atspi->dump()));
        };
        QVERIFY2(
            apply(QStringLiteral("Use Balance"), QStringLiteral("Balance value"), QStringLiteral("3.25")),
            qPrintable(m_why));
        QVERIFY2(apply(QStringLiteral("Use Coins"), QStringLiteral("Coins’ value"), QStringLiteral("1")),
                 qPrintable(m_why));

        // Pays on the checkout: the order, and the amount the gateway's page asks, which is Pay Now's.
        // Its applied balance and coins are within what the sandbox holds for her beforehand.
        const auto order = [&](const Money& held, qsizetype& from) -> std::optional<SandboxRequest> {
            const std::optional<AccessibleNode> now = enabledStartingWith(QStringLiteral("Pay Now"), button);
            if (!now)
                return std::nullopt;
            from = requestCount();
            if (!click(now->name, button) || !click(QStringLiteral("Agree"), button))
                return std::nullopt;
            const std::optional<SandboxRequest> placed =
                requestSince(from, QStringLiteral("order/create"), QStringLiteral("POST"));
            if (!placed || placed->status != 200) {
                fail(QStringLiteral("the order did not go through at the sandbox"));
                return std::nullopt;
            }
            const double balance = placed->body.value(QStringLiteral("balance")).toVariant().toDouble();
            const double coins = placed->body.value(QStringLiteral("coins")).toVariant().toDouble();
            if (balance > held.wallet.toDouble() + 1e-9 || coins > held.coins) {
                fail(QStringLiteral("the order applied %1 KD and %2 coins of %3 KD and %4 coins")
                         .arg(balance)
                         .arg(coins)
                         .arg(held.wallet)
                         .arg(held.coins));
                return std::nullopt;
            }
            if (!shown(QStringLiteral("PROCESSING")))
                return std::nullopt;
            const std::optional<double> asked = gatewayAmountSince(from);
            if (!asked || std::abs(*asked - amountIn(now->name)) > 0.006) {
                fail(QStringLiteral("\"%1\" while the gateway asks %2 KD")
                         .arg(now->name)
                         .arg(asked.value_or(-1)));
                return std::nullopt;
            }
            return placed;
        };
        // Back on the checkout from the payment page: it says so, once it has read the figures again.
        const auto notTaken = [&](qsizetype from) {
            if (!shown(QStringLiteral("The payment did not go through")))
                return false;
            for (const char* path : {"carts", "installments", "user/my_wallet", "user/my_coins"})
                if (!requestSince(from, QString::fromLatin1(path), QStringLiteral("GET")))
                    return fail(QStringLiteral("%1 was not read again after the payment page")
                                    .arg(QLatin1String(path)));
            return enabledStartingWith(QStringLiteral("Pay Now"), button).has_value();
        };

        // Declined: the gateway's failure page, then the payment page's Cancel. What the order kept
        // goes back, and the course stays in the cart.
        qsizetype from = 0;
        std::optional<SandboxRequest> placed = order(*start, from);
        QVERIFY2(placed, qPrintable(m_why));
        QVERIFY2(clickGatewayButton(1), qPrintable(m_why));
        WALK_VERIFY(testing::E2eProcess::waitUntil(
                        [&] {
                            for (const SandboxRequest& r :
                                 m_sandbox->requests().value_or(QList<SandboxRequest>()))
                                if (r.path.startsWith(u"/gateway/") && r.path.endsWith(u"/failed"))
                                    return true;
                            return false;
                        },
                        shows),
                    QStringLiteral("the gateway's failure address was not reached"));
        qsizetype left = requestCount();
        QVERIFY2(click(QStringLiteral("Cancel"), button), qPrintable(m_why));
        QVERIFY2(notTaken(left), qPrintable(m_why));
        std::optional<Money> money = sarasMoney();
        QVERIFY2(money, qPrintable(m_why));
        QCOMPARE(money->wallet, start->wallet);
        QCOMPARE(money->coins, start->coins);
        QCOMPARE(money->cart, QList<int>{102});

        // Left at once with the payment page's Cancel: the sandbox keeps the balance and coins for the
        // open payment, and the checkout no longer applies what is not there.
        placed = order(*money, from);
        QVERIFY2(placed, qPrintable(m_why));
        const double keptCoins = placed->body.value(QStringLiteral("coins")).toVariant().toDouble();
        left = requestCount();
        QVERIFY2(click(QStringLiteral("Cancel"), button), qPrintable(m_why));
        QVERIFY2(notTaken(left), qPrintable(m_why));
        money = sarasMoney();
        QVERIFY2(money, qPrintable(m_why));
        QCOMPARE(money->wallet, QStringLiteral("0.000"));
        QCOMPARE(money->coins, start->coins - int(keptCoins + 0.99));
        QCOMPARE(money->cart, QList<int>{102});

        // Paid the third time: one order, the course bought, and the checkout gone with the page.
        placed = order(*money, from);
        QVERIFY2(placed, qPrintable(m_why));
        QVERIFY2(clickGatewayButton(0), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Paid successfully")), qPrintable(m_why));
        WALK_VERIFY(m_atspi->waitUntilGone(QStringLiteral("Use Balance"), {}, shows),
                    QStringLiteral("the checkout stayed after the payment:\n") + m_atspi->dump());
        WALK_VERIFY(requestSince(from + 1, QStringLiteral("user/my_coins"), QStringLiteral("GET")),
                    QStringLiteral("the coins were not read again after the payment"));
        money = sarasMoney();
        QVERIFY2(money, qPrintable(m_why));
        QCOMPARE(money->cart, QList<int>{});
        QCOMPARE(money->wallet.toDouble(),
                 start->wallet.toDouble() -
                     placed->body.value(QStringLiteral("balance")).toVariant().toDouble());
        QVERIFY2(money->coins >
                     start->coins - placed->body.value(QStringLiteral("coins")).toVariant().toDouble(),
                 "the order won no coins");
        QCOMPARE(requestsSince(before, QStringLiteral("order/create"), QStringLiteral("POST")).size(), 3);
        QVERIFY2(quit(), qPrintable(m_why));
        QCOMPARE(requestsSince(before, QStringLiteral("order/create"), QStringLiteral("POST")).size(), 3);
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
    }

    // The student signed out (her session gone from the keyring), a teacher signs in on the same
    // desktop and lands on the teacher home: its strips and the income chart of the current year.
    void aTeacherSignsInAndLandsOnTheTeacherHomeWithItsChart() {
        {
            engine::KeychainCredentialStore keyring(QStringLiteral("Vask"));
            for (const char* key : {"token", "guestToken", "code", "password"})
                QCoro::waitFor(keyring.remove(QString::fromLatin1(key)));
        }
        const qsizetype before = m_sandbox->requests().value_or(QList<SandboxRequest>()).size();
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Add to favourites"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Login")), qPrintable(m_why));
        QVERIFY2(
            typeInto(QStringLiteral("Your Phone Number"), QStringLiteral("text"), QStringLiteral("66654321")),
            qPrintable(m_why));
        const QString teacherPassword = QStringLiteral("teacher123");
        QVERIFY2(typeInto(QStringLiteral("Password"), QStringLiteral("text"), teacherPassword, true),
                 qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Login"), button), qPrintable(m_why));

        QVERIFY2(shown(QStringLiteral("Teacher home")), qPrintable(m_why));
        const int year = QDate::currentDate().year();
        WALK_VERIFY(
            testing::E2eProcess::waitUntil(
                [&] {
                    const QList<SandboxRequest> all = m_sandbox->requests().value_or(QList<SandboxRequest>());
                    for (qsizetype i = before; i < all.size(); ++i)
                        if (all[i].path == u"teacher/home" && all[i].userId == 2 && all[i].status == 200 &&
                            all[i].queryValue(QStringLiteral("year")) == QString::number(year))
                            return true;
                    return false;
                },
                shows),
            QStringLiteral("the teacher home of %1 was not loaded as the teacher").arg(year));
        QVERIFY2(shown(QStringLiteral("Active Class")), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("My Courses")), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Chart")), qPrintable(m_why));
        QVERIFY2(shown(QString::number(year)), qPrintable(m_why));
        QVERIFY2(quit(), qPrintable(m_why));

        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
        const QString console = m_consoles.last();
        QVERIFY2(!console.contains(teacherPassword), qPrintable(QStringLiteral("Vask printed the password")));
    }

    // The teacher, still signed in, opens a course of hers from the home, drags its second term
    // above the first, opens that term and hides one of its lectures from the settings sheet. The
    // server holds both changes, and the pages show them after a reload.
    void aTeacherReordersHerTermsAndHidesALecture() {
        const QString teacherPhone = QStringLiteral("66654321"),
                      teacherPassword = QStringLiteral("teacher123");
        const QString first = QStringLiteral("Term 1: Forces and equilibrium");
        const QString second = QStringLiteral("Term 2: Trusses and frames");
        const QString lecture = QStringLiteral("Method of joints");
        qsizetype before = requestCount();
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Teacher home")), qPrintable(m_why));
        QVERIFY2(clickBelow(QStringLiteral("Statics (CE 201)"), QStringLiteral("My Courses")),
                 qPrintable(m_why));
        const std::optional<SandboxRequest> terms =
            requestSince(before, QStringLiteral("teacher/sub_courses"), QStringLiteral("GET"));
        WALK_VERIFY(terms && terms->status == 200 && terms->queryValue(QStringLiteral("course_id")) == u"101",
                    QStringLiteral("the course page did not load the terms of course 101"));

        // The second term's row dragged by the pointer onto the first one's upper half.
        std::optional<AccessibleNode> from = shown(second);
        std::optional<AccessibleNode> onto = shown(first);
        QVERIFY2(from && onto, qPrintable(m_why));
        before = requestCount();
        QVERIFY2(
            m_desktop->drag(from->clickPoint(), QPoint(onto->clickPoint().x(), onto->uncovered.top() + 4)),
            qPrintable(m_desktop->failure()));
        const std::optional<SandboxRequest> order =
            requestSince(before, QStringLiteral("teacher/courses/show_order"), QStringLiteral("POST"));
        WALK_VERIFY(order && order->status == 200,
                    QStringLiteral("the new order of the terms was not posted"));
        QCOMPARE(order->body.value("type").toString(), QStringLiteral("SubCourse"));
        QCOMPARE(order->body.value("order_array[0]").toVariant().toString(), QStringLiteral("202"));
        QCOMPARE(order->body.value("order_array[1]").toVariant().toString(), QStringLiteral("201"));
        const auto held = m_sandbox->getAs(teacherPhone, teacherPassword,
                                           QStringLiteral("teacher/sub_courses?course_id=101"));
        QVERIFY2(held, qPrintable(m_sandbox->failure()));
        const QJsonArray rows = held->value("data").toObject().value("sub_courses").toArray();
        QVERIFY2(!rows.isEmpty() && rows[0].toObject().value("id").toInt() == 202,
                 "the server does not hold the second term first");

        // The term, and the settings of its first lecture: "Invisible" hides it.
        before = requestCount();
        QVERIFY2(click(second, {}), qPrintable(m_why));
        const std::optional<SandboxRequest> lectures =
            requestSince(before, QStringLiteral("teacher/classes"), QStringLiteral("GET"));
        WALK_VERIFY(lectures && lectures->status == 200 &&
                        lectures->queryValue(QStringLiteral("sub_course_id")) == u"202",
                    QStringLiteral("the term page did not load the lectures of term 202"));
        QVERIFY2(click(QStringLiteral("Settings of %1").arg(lecture), button), qPrintable(m_why));
        before = requestCount();
        QVERIFY2(click(QStringLiteral("Invisible"), {}), qPrintable(m_why));
        const std::optional<SandboxRequest> hidden =
            requestSince(before, QStringLiteral("teacher/change_status"), QStringLiteral("GET"));
        WALK_VERIFY(hidden && hidden->status == 200,
                    QStringLiteral("the lecture's visibility was not changed"));
        QCOMPARE(hidden->queryValue(QStringLiteral("type")), QStringLiteral("ClassCourse"));
        QCOMPARE(hidden->queryValue(QStringLiteral("id")), QStringLiteral("404"));
        QVERIFY2(requestsSince(before, QStringLiteral("teacher/change_status")).size() == 1,
                 "the visibility change went more than once");
        const auto classes = m_sandbox->getAs(teacherPhone, teacherPassword,
                                              QStringLiteral("teacher/classes?sub_course_id=202"));
        QVERIFY2(classes, qPrintable(m_sandbox->failure()));
        bool stillVisible = true;
        for (const QJsonValue& row : classes->value("data").toObject().value("lectures").toArray())
            if (row.toObject().value("id").toInt() == 404)
                stillVisible = row.toObject().value("active").toVariant().toInt() != 0;
        QVERIFY2(!stillVisible, "the server still shows the lecture");
        QVERIFY2(quit(), qPrintable(m_why));

        // The next start shows the course with the new order, and the lecture marked hidden.
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(clickBelow(QStringLiteral("Statics (CE 201)"), QStringLiteral("My Courses")),
                 qPrintable(m_why));
        from = shown(second);
        onto = shown(first);
        QVERIFY2(from && onto, qPrintable(m_why));
        QVERIFY2(from->extents.top() < onto->extents.top(),
                 "the course page does not show the second term first");
        QVERIFY2(click(second, {}), qPrintable(m_why));
        QVERIFY2(shown(lecture), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Invisible")), qPrintable(m_why));
        QVERIFY2(quit(), qPrintable(m_why));
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
    }

    // A new term of the Statics course, its dates chosen in the picker by the keyboard, then a
    // lecture in it: each shows on its page, and the sandbox holds both.
    void aTeacherAddsATermAndALecture() {
        const QString teacherPhone = QStringLiteral("66654321"),
                      teacherPassword = QStringLiteral("teacher123");
        const QString term = QStringLiteral("Term 3: Friction");
        const QString lecture = QStringLiteral("Dry friction");
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Teacher home")), qPrintable(m_why));
        QVERIFY2(clickBelow(QStringLiteral("Statics (CE 201)"), QStringLiteral("My Courses")),
                 qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Term 1: Forces and equilibrium")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("New Term"), button), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Term Name"), QStringLiteral("text"), term), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Price"), QStringLiteral("text"), QStringLiteral("18")),
                 qPrintable(m_why));

        // The start today (Return), the end a year on (Up on the year, then Return).
        const QDate today = QDate::currentDate();
        const QDate end = today.addYears(1);
        const auto dayText = [](const QDate& d) {
            return QStringLiteral("%1/%2/%3").arg(d.year()).arg(d.month()).arg(d.day());
        };
        const auto pick = [&](const QString& field, const QStringList& keys, const QDate& day) {
            if (!click(field, QStringLiteral("text")) || !shown(QStringLiteral("Confirm"), button))
                return false;
            const bool yearFocused = testing::E2eProcess::waitUntil(
                [&] {
                    const std::optional<AccessibleNode> year =
                        m_atspi->find(QStringLiteral("Year"), QStringLiteral("spin box"));
                    return year && year->focused;
                },
                shows);
            if (!yearFocused)
                return fail(QStringLiteral("the picker's year has no focus:\n") + m_atspi->dump());
            for (const QString& key : keys)
                if (!m_desktop->key(key))
                    return fail(m_desktop->failure());
            const bool chosen = testing::E2eProcess::waitUntil(
                [&] {
                    const std::optional<AccessibleNode> node = m_atspi->find(field, QStringLiteral("text"));
                    return node && m_atspi->text(*node) == dayText(day);
                },
                shows);
            return chosen || fail(QStringLiteral("the %1 does not show %2:\n%3")
                                      .arg(field, dayText(day), m_atspi->dump()));
        };
        QVERIFY2(pick(QStringLiteral("Start Date"), {QStringLiteral("Return")}, today), qPrintable(m_why));
        QVERIFY2(pick(QStringLiteral("End Date"), {QStringLiteral("Up"), QStringLiteral("Return")}, end),
                 qPrintable(m_why));

        qsizetype before = requestCount();
        QVERIFY2(click(QStringLiteral("Save"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> created =
            requestSince(before, QStringLiteral("teacher/courses/create_sub_course"), QStringLiteral("POST"));
        WALK_VERIFY(created && created->status == 200, QStringLiteral("the new term was not created"));
        QCOMPARE(created->body.value("course_id").toInt(), 101);
        QCOMPARE(created->body.value("start_date").toString(),
                 today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
        QCOMPARE(created->body.value("end_date").toString(),
                 end.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
        // The course page in the form's place shows it.
        QVERIFY2(shown(QStringLiteral("Term 1: Forces and equilibrium")), qPrintable(m_why));
        QVERIFY2(shown(term), qPrintable(m_why));

        before = requestCount();
        QVERIFY2(click(term, {}), qPrintable(m_why));
        const std::optional<SandboxRequest> lectures =
            requestSince(before, QStringLiteral("teacher/classes"), QStringLiteral("GET"));
        WALK_VERIFY(lectures && lectures->status == 200, QStringLiteral("the new term's page did not load"));
        const QString termId = lectures->queryValue(QStringLiteral("sub_course_id"));
        QVERIFY2(click(QStringLiteral("New lecture"), button), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Lecture Name"), QStringLiteral("text"), lecture),
                 qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Price"), QStringLiteral("text"), QStringLiteral("4")),
                 qPrintable(m_why));
        before = requestCount();
        QVERIFY2(click(QStringLiteral("Save"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> added =
            requestSince(before, QStringLiteral("teacher/courses/create_class"), QStringLiteral("POST"));
        WALK_VERIFY(added && added->status == 200, QStringLiteral("the new lecture was not created"));
        QCOMPARE(added->body.value("sub_course_id").toVariant().toString(), termId);
        QVERIFY2(shown(lecture), qPrintable(m_why));

        // The sandbox holds both.
        const auto terms = m_sandbox->getAs(teacherPhone, teacherPassword,
                                            QStringLiteral("teacher/sub_courses?course_id=101"));
        QVERIFY2(terms, qPrintable(m_sandbox->failure()));
        bool heldTerm = false;
        for (const QJsonValue& row : terms->value("data").toObject().value("sub_courses").toArray())
            heldTerm = heldTerm || (row.toObject().value("name").toObject().value("en").toString() == term &&
                                    QString::number(row.toObject().value("id").toInt()) == termId);
        QVERIFY2(heldTerm, "the sandbox does not hold the new term");
        const auto classes = m_sandbox->getAs(teacherPhone, teacherPassword,
                                              QStringLiteral("teacher/classes?sub_course_id=") + termId);
        QVERIFY2(classes, qPrintable(m_sandbox->failure()));
        const QJsonArray rows = classes->value("data").toObject().value("lectures").toArray();
        QVERIFY2(rows.size() == 1 &&
                     rows[0].toObject().value("name").toObject().value("en").toString() == lecture,
                 "the sandbox does not hold the new lecture");
        QVERIFY2(quit(), qPrintable(m_why));
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
    }

    void aTeacherCreatesACourse() {
        const QString teacherPhone = QStringLiteral("66654321"),
                      teacherPassword = QStringLiteral("teacher123");
        const QString name = QStringLiteral("Fluid Mechanics (CE 305)");
        const QDir files(QStringLiteral(VASK_WALK_FILES));
        // Still signed in from the step before.
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Teacher home")), qPrintable(m_why));
        QVERIFY2(seeAllMyCourses(), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("New Courses"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("New Courses")), qPrintable(m_why));

        QVERIFY2(typeInto(QStringLiteral("Courses Name"), QStringLiteral("text"), name), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Institute Name"), button), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Gulf Institute of Technology"), {}), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Major"), button), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Computer Science"), {}), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Price"), QStringLiteral("text"), QStringLiteral("25")),
                 qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Description"), QStringLiteral("text"),
                          QStringLiteral("Motion and its causes")),
                 qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Course picture"), button), qPrintable(m_why));
        QVERIFY2(pickInDialog(files.filePath(QStringLiteral("cover.png"))), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Attach Intro"), {}), qPrintable(m_why));
        QVERIFY2(pickInDialog(files.filePath(QStringLiteral("intro.mp4"))), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("intro.mp4")), qPrintable(m_why));

        const qsizetype before = requestCount();
        QVERIFY2(click(QStringLiteral("Save"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> saved =
            requestSince(before, QStringLiteral("teacher/courses/update"), QStringLiteral("POST"));
        WALK_VERIFY(saved && saved->status == 200, QStringLiteral("the new course was not saved"));
        QCOMPARE(saved->body.value("name_en").toString(), name);
        QCOMPARE(saved->body.value("name_ar").toString(), name); // the English name stands in
        QVERIFY2(!saved->body.contains("course_id"), "a new course went with an id");
        QVERIFY2(requestsSince(before, QStringLiteral("teacher/courses/update")).size() == 1,
                 "the course was sent more than once");

        // The sandbox holds it with the files it was sent, and the list shows it.
        const auto held =
            m_sandbox->getAs(teacherPhone, teacherPassword, QStringLiteral("teacher/current_courses"));
        QVERIFY2(held, qPrintable(m_sandbox->failure()));
        QJsonObject made;
        for (const QJsonValue& row : held->value("data").toArray())
            if (row.toObject().value("name").toObject().value("en").toString() == name)
                made = row.toObject();
        QVERIFY2(!made.isEmpty(), "the sandbox holds no new course");
        QCOMPARE(made.value("second_category_id").toInt(), 12);
        QCOMPARE(made.value("third_category_id").toInt(), 121);
        QVERIFY(made.value("intro_video").toString().contains(QLatin1String("/uploads/upload-")));
        QVERIFY(made.value("media").toArray().first().toObject().value("url").toString().contains(
            QLatin1String("/uploads/upload-")));
        QVERIFY2(shown(name), qPrintable(m_why));
        QVERIFY2(quit(), qPrintable(m_why));
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
    }
    // On a lecture of hers the teacher adds a note (a real PDF) and a video, each uploaded with
    // its file, and then broadcasts live for a few seconds: the stream reaches the ingest; a stray
    // Escape asks first and Cancel keeps it on air, and Escape with OK closes the live video on the
    // server once.
    void aTeacherUploadsANoteAndAVideoAndGoesLive() {
        const QString teacherPhone = QStringLiteral("66654321"),
                      teacherPassword = QStringLiteral("teacher123");
        const QDir files(QStringLiteral(VASK_WALK_FILES));
        const QString note = QStringLiteral("Worked examples");
        const QString video = QStringLiteral("Resultants, a demonstration");
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(clickBelow(QStringLiteral("Statics (CE 201)"), QStringLiteral("My Courses")),
                 qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Term 1: Forces and equilibrium"), {}), qPrintable(m_why));
        qsizetype before = requestCount();
        QVERIFY2(click(QStringLiteral("Force vectors"), {}), qPrintable(m_why));
        const std::optional<SandboxRequest> opened =
            requestSince(before, QStringLiteral("teacher/class/details"), QStringLiteral("GET"));
        WALK_VERIFY(opened && opened->status == 200,
                    QStringLiteral("the lecture page did not load lecture 401"));

        // The note: its sheet, the PDF chosen in the file dialog, Save; the upload goes out.
        QVERIFY2(click(QStringLiteral("Add to the lecture"), {}), qPrintable(m_why));
        QVERIFY2(clickLowest(QStringLiteral("Notes")), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Name Note"), QStringLiteral("text"), note), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Upload  Notes"), {}), qPrintable(m_why));
        QVERIFY2(pickInDialog(files.filePath(QStringLiteral("forces-examples.pdf"))), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("forces-examples.pdf")), qPrintable(m_why));
        before = requestCount();
        QVERIFY2(clickLowest(QStringLiteral("Save")), qPrintable(m_why));
        const std::optional<SandboxRequest> sentNote =
            requestSince(before, QStringLiteral("teacher/courses/elements/create"), QStringLiteral("POST"));
        WALK_VERIFY(sentNote && sentNote->status == 200, QStringLiteral("the note was not uploaded"));

        // The video, from the "Gallery" tile: a file of "Other Files" is refused.
        QVERIFY2(click(QStringLiteral("Add to the lecture"), {}), qPrintable(m_why));
        QVERIFY2(clickLowest(QStringLiteral("Videos")), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Name Video"), QStringLiteral("text"), video), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Gallery"), {}), qPrintable(m_why));
        QVERIFY2(pickInDialog(files.filePath(QStringLiteral("intro.mp4"))), qPrintable(m_why));
        before = requestCount();
        QVERIFY2(clickLowest(QStringLiteral("Save")), qPrintable(m_why));
        const std::optional<SandboxRequest> sentVideo =
            requestSince(before, QStringLiteral("teacher/courses/elements/create"), QStringLiteral("POST"));
        WALK_VERIFY(sentVideo && sentVideo->status == 200, QStringLiteral("the video was not uploaded"));
        QVERIFY2(shown(video), qPrintable(m_why)); // the lecture is read again once the server took it

        const auto held = m_sandbox->getAs(teacherPhone, teacherPassword,
                                           QStringLiteral("teacher/class/details?class_id=401"));
        QVERIFY2(held, qPrintable(m_sandbox->failure()));
        const QString holds = QString::fromUtf8(QJsonDocument(*held).toJson(QJsonDocument::Compact));
        QVERIFY2(holds.contains(note) && holds.contains(video), "the sandbox does not hold both uploads");

        // Live: the switch, a name, Start and OK; the page counts down and goes on air.
        QVERIFY2(click(QStringLiteral("Add to the lecture"), {}), qPrintable(m_why));
        QVERIFY2(clickLowest(QStringLiteral("Videos")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Live streaming"), QStringLiteral("check box")), qPrintable(m_why));
        QVERIFY2(
            typeInto(QStringLiteral("Name Video"), QStringLiteral("text"), QStringLiteral("Office hour")),
            qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Start"), button), qPrintable(m_why));
        before = requestCount();
        QVERIFY2(click(QStringLiteral("OK"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> created =
            requestSince(before, QStringLiteral("teacher/courses/elements/create"), QStringLiteral("POST"));
        WALK_VERIFY(created && created->status == 200, QStringLiteral("the live video was not created"));
        QVERIFY2(shown(QStringLiteral("Stop streaming"), button), qPrintable(m_why));
        const std::optional<QStringList> keys = m_sandbox->liveStreamKeys();
        QVERIFY2(keys && !keys->isEmpty(), qPrintable(m_sandbox->failure()));
        const QString stream = m_sandbox->rtmpBase() + u'/' + keys->last();
        const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
        QVERIFY2(!ffprobe.isEmpty(), "ffprobe is not installed");
        QString streams;
        // The ingest holds the H.264 stream (it is on air).
        const auto onAir = [&] {
            return testing::E2eProcess::waitUntil(
                [&] {
                    QProcess probe;
                    probe.start(ffprobe,
                                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-rw_timeout"),
                                 QStringLiteral("5000000"), QStringLiteral("-show_entries"),
                                 QStringLiteral("stream=codec_name"), QStringLiteral("-of"),
                                 QStringLiteral("csv=p=0"), stream});
                    probe.waitForFinished(20000);
                    streams = QString::fromUtf8(probe.readAllStandardOutput());
                    return streams.contains(QLatin1String("h264"));
                },
                shows);
        };
        WALK_VERIFY(onAir(), QStringLiteral("the ingest holds no H.264 stream (ffprobe: %1)").arg(streams));

        // A stray Escape asks as Stop does; Cancel keeps the broadcast on air and the live video open.
        const QString confirmation = QStringLiteral("Are you sure you want to stop streaming ?");
        const QString closePath = QStringLiteral("teacher/courses/elements/close_live_video");
        before = requestCount();
        WALK_VERIFY(m_desktop->key(QStringLiteral("Escape")), m_desktop->failure());
        QVERIFY2(shown(confirmation), qPrintable(m_why));
        QVERIFY2(clickLowest(QStringLiteral("Cancel")), qPrintable(m_why));
        WALK_VERIFY(testing::E2eProcess::waitUntil([&] { return !m_atspi->find(confirmation); }, shows),
                    QStringLiteral("the stop confirmation stayed open after Cancel"));
        QVERIFY2(shown(QStringLiteral("Stop streaming"), button), qPrintable(m_why));
        WALK_VERIFY(onAir(), QStringLiteral("the stream ended after Cancel (ffprobe: %1)").arg(streams));
        WALK_VERIFY(requestsSince(before, closePath).isEmpty(),
                    QStringLiteral("the live video was closed though the teacher answered Cancel"));

        // Escape again, and OK: the broadcast ends and the live video is closed once.
        before = requestCount();
        WALK_VERIFY(m_desktop->key(QStringLiteral("Escape")), m_desktop->failure());
        QVERIFY2(shown(confirmation), qPrintable(m_why));
        QVERIFY2(clickLowest(QStringLiteral("OK")), qPrintable(m_why));
        const std::optional<SandboxRequest> closed = requestSince(before, closePath, QStringLiteral("GET"));
        WALK_VERIFY(closed && closed->status == 200, QStringLiteral("the live video was not closed"));
        WALK_VERIFY(testing::E2eProcess::waitUntil(
                        [&] { return !m_atspi->find(QStringLiteral("Stop streaming"), button); }, shows),
                    QStringLiteral("the broadcast page stayed open after OK"));
        QVERIFY2(requestsSince(before, closePath).size() == 1, "the live video was closed more than once");
        QVERIFY2(quit(), qPrintable(m_why));
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
        QVERIFY2(!m_consoles.last().contains(keys->last()), "Vask printed the stream key");
    }

    // The teacher opens a paid class from the home's "+": its course and two of its lectures, a
    // name and a price, and two sessions, each in a room of the centre, and saves it once. The home
    // lists it; its page offers its members, none yet; its form, opened again from its card's
    // settings, holds what was sent, and the first session moves to another room. Last, a course's
    // subscriber counter opens the list of who subscribed to it.
    void aTeacherRunsAPaidClass() {
        const QString teacherPhone = QStringLiteral("66654321"),
                      teacherPassword = QStringLiteral("teacher123");
        const QString course = QStringLiteral("Statics (CE 201)");
        const QString name = QStringLiteral("Statics revision evenings");
        const QString text = QStringLiteral("text");
        // The lowest control in sight whose name starts with `start`: a sheet's row over the form.
        const auto clickLowestStarting = [&](const QString& start) {
            std::optional<AccessibleNode> lowest;
            testing::E2eProcess::waitUntil(
                [&] {
                    lowest.reset();
                    for (const AccessibleNode& node : m_atspi->shownObjects())
                        if (node.name.startsWith(start) && !node.uncovered.isEmpty() &&
                            (!lowest || node.extents.top() > lowest->extents.top()))
                            lowest = node;
                    return lowest.has_value();
                },
                shows);
            if (!lowest)
                return fail(QStringLiteral("no \"%1...\" in sight:\n%2").arg(start, m_atspi->dump()));
            return m_desktop->click(lowest->clickPoint()) || fail(m_desktop->failure());
        };
        // The control of that name on the sheet over the form: the last one in the window's tree
        // (the form's own may stand lower, under the sheet).
        const auto clickOnSheet = [&](const QString& name) {
            if (!shown(QStringLiteral("Bottom sheet")) || !shown(name))
                return false;
            std::optional<AccessibleNode> last;
            for (const AccessibleNode& node : m_atspi->shownObjects())
                if (node.name == name && !node.uncovered.isEmpty())
                    last = node;
            if (!last)
                return fail(QStringLiteral("no %1 in sight:\n%2").arg(name, m_atspi->dump()));
            return m_desktop->click(last->clickPoint()) || fail(m_desktop->failure());
        };
        // A session's start from its list of quarter hours, typed into the open list; its end
        // follows two hours later.
        const auto startAt = [&](const QString& time) {
            // A list box is named by the time it shows: the one under the caption "Start Time".
            const auto startBox = [&]() -> std::optional<AccessibleNode> {
                const std::optional<AccessibleNode> caption = m_atspi->find(QStringLiteral("Start Time"));
                if (!caption)
                    return std::nullopt;
                std::optional<AccessibleNode> box;
                for (const AccessibleNode& node : m_atspi->shownObjects())
                    if (node.role == u"combo box" && node.extents.top() >= caption->extents.bottom() &&
                        node.extents.left() <= caption->extents.left() + 4 &&
                        node.extents.right() > caption->extents.left() &&
                        (!box || node.extents.top() < box->extents.top()))
                        box = node;
                return box;
            };
            std::optional<AccessibleNode> box;
            testing::E2eProcess::waitUntil([&] { return (box = startBox()).has_value(); }, shows);
            if (!box || box->uncovered.isEmpty())
                return fail(QStringLiteral("no start time in sight:\n") + m_atspi->dump());
            if (!m_desktop->click(box->clickPoint()) || !m_desktop->type(time) ||
                !m_desktop->key(QStringLiteral("Return")))
                return fail(m_desktop->failure());
            const bool chosen = testing::E2eProcess::waitUntil(
                [&] {
                    const std::optional<AccessibleNode> now = startBox();
                    return now && now->name == time;
                },
                shows);
            return chosen ||
                   fail(QStringLiteral("the start of the session is not %1:\n%2").arg(time, m_atspi->dump()));
        };

        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Teacher home")), qPrintable(m_why));
        // The round "+" beside the heading of the paid classes (the home's one "Add").
        QVERIFY2(shown(QStringLiteral("Active Class")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Add"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Class Name"), text), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Course"), text), qPrintable(m_why));
        QVERIFY2(clickLowest(course), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Lectures"), button), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Force vectors"), {}), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Free-body diagrams"), {}), qPrintable(m_why));
        QVERIFY2(clickOnSheet(QStringLiteral("Save")), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Lectures: Force vectors  /  Free-body diagrams"), button),
                 qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Class Name"), text, name), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Price"), text, QStringLiteral("15")), qPrintable(m_why));

        // The first session in Hall A at ten, added to the list; the block then prepares the next.
        QVERIFY2(click(QStringLiteral("Room Number"), button), qPrintable(m_why));
        QVERIFY2(clickLowest(QStringLiteral("Hall A")), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Room Number: Hall A   30 Seats"), button), qPrintable(m_why));
        QVERIFY2(startAt(QStringLiteral("10:00 AM")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("New Session"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Edit Session (1)"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Room Number"), button), qPrintable(m_why));
        // The second one, being prepared, goes with Save.
        QVERIFY2(click(QStringLiteral("Room Number"), button), qPrintable(m_why));
        QVERIFY2(clickLowest(QStringLiteral("Room 12")), qPrintable(m_why));
        QVERIFY2(startAt(QStringLiteral("2:00 PM")), qPrintable(m_why));

        qsizetype before = requestCount();
        QVERIFY2(click(QStringLiteral("Save"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> created =
            requestSince(before, QStringLiteral("teacher/active_classes/create"), QStringLiteral("POST"));
        WALK_VERIFY(created && created->status == 200, QStringLiteral("the paid class was not created"));
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QList<std::pair<QString, QString>> sent{
            {QStringLiteral("name"), name},
            {QStringLiteral("price"), QStringLiteral("15")},
            {QStringLiteral("course_id"), QStringLiteral("101")},
            {QStringLiteral("class_ids[0]"), QStringLiteral("401")},
            {QStringLiteral("class_ids[1]"), QStringLiteral("402")},
            {QStringLiteral("session[0][date]"), today},
            {QStringLiteral("session[0][from]"), QStringLiteral("10:00:00")},
            {QStringLiteral("session[0][to]"), QStringLiteral("12:00:00")},
            {QStringLiteral("session[0][room_id]"), QStringLiteral("1")},
            {QStringLiteral("session[1][date]"), today},
            {QStringLiteral("session[1][from]"), QStringLiteral("14:00:00")},
            {QStringLiteral("session[1][to]"), QStringLiteral("16:00:00")},
            {QStringLiteral("session[1][room_id]"), QStringLiteral("2")},
        };
        for (const auto& [field, value] : sent)
            WALK_VERIFY(created->body.value(field).toVariant().toString() == value,
                        QStringLiteral("the class went with %1 = \"%2\", not \"%3\"")
                            .arg(field, created->body.value(field).toVariant().toString(), value));
        WALK_VERIFY(!created->body.contains(QStringLiteral("session[2][room_id]")),
                    QStringLiteral("the class went with a third session"));
        WALK_VERIFY(requestsSince(before, QStringLiteral("teacher/active_classes/create")).size() == 1,
                    QStringLiteral("the class was sent more than once"));

        // The form closes once the server took it, and the home, read again, lists the class.
        WALK_VERIFY(m_atspi->waitUntilGone(QStringLiteral("Class Name"), text, shows), m_atspi->failure());
        QVERIFY2(shown(QStringLiteral("Teacher home")), qPrintable(m_why));
        before = requestCount();
        QVERIFY2(click(name, {}), qPrintable(m_why));
        const std::optional<SandboxRequest> opened =
            requestSince(before, QStringLiteral("teacher/active_class"), QStringLiteral("GET"));
        WALK_VERIFY(opened && opened->status == 200, QStringLiteral("the class's page did not load it"));
        const QString classId = opened->queryValue(QStringLiteral("active_class_id"));
        const auto held = m_sandbox->getAs(teacherPhone, teacherPassword,
                                           QStringLiteral("teacher/active_class?active_class_id=") + classId);
        QVERIFY2(held, qPrintable(m_sandbox->failure()));
        QCOMPARE(held->value("data").toObject().value("name").toString(), name);
        QCOMPARE(held->value("data").toObject().value("sessions").toArray().size(), 2);

        // Its page: the members of the whole class, none yet.
        QVERIFY2(click(QStringLiteral("members"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("No Members")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Back"), button), qPrintable(m_why));
        WALK_VERIFY(m_atspi->waitUntilGone(QStringLiteral("No Members"), {}, shows), m_atspi->failure());
        QVERIFY2(shown(QStringLiteral("Edit Active Class"), button), qPrintable(m_why));
        // Escape, as a click on the same spot this soon would be the second half of a double click,
        // which a page just shown does not take.
        WALK_VERIFY(m_desktop->key(QStringLiteral("Escape")), m_desktop->failure());

        // From the settings of its card among all the classes, its form again holds the lectures and
        // the two sessions; the first moves to Lab 3. Its card's settings stand on the row above its
        // name (the cards are named by their course, which another class shares).
        QVERIFY2(shown(QStringLiteral("Teacher home")), qPrintable(m_why));
        QVERIFY2(seeAllBeside(QStringLiteral("Active Class")), qPrintable(m_why));
        const QString settings = QStringLiteral("Settings of ") + course;
        std::optional<AccessibleNode> itsSettings;
        WALK_VERIFY(testing::E2eProcess::waitUntil(
                        [&] {
                            itsSettings.reset();
                            const std::optional<AccessibleNode> label = m_atspi->find(name);
                            if (!label)
                                return false;
                            for (const AccessibleNode& node : m_atspi->shownObjects())
                                if (node.name == settings && node.extents.bottom() <= label->extents.top() &&
                                    (!itsSettings || node.extents.top() > itsSettings->extents.top()))
                                    itsSettings = node;
                            return itsSettings && !itsSettings->uncovered.isEmpty();
                        },
                        shows),
                    QStringLiteral("no settings in sight on the card of %1:\n%2").arg(name, m_atspi->dump()));
        WALK_VERIFY(m_desktop->click(itsSettings->clickPoint()), m_desktop->failure());
        QVERIFY2(clickLowest(QStringLiteral("Edit")), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Lectures: Force vectors  /  Free-body diagrams"), button),
                 qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Edit Session (2)"), button), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Edit Session (1)"), button), qPrintable(m_why));
        QVERIFY2(clickLowestStarting(QStringLiteral("Room Number: Hall A")), qPrintable(m_why));
        QVERIFY2(clickLowest(QStringLiteral("Lab 3")), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Room Number: Lab 3   24 Seats"), button), qPrintable(m_why));
        QVERIFY2(clickOnSheet(QStringLiteral("Save")), qPrintable(m_why));
        WALK_VERIFY(m_atspi->waitUntilGone(QStringLiteral("Room Number: Lab 3   24 Seats"), button, shows),
                    m_atspi->failure());
        before = requestCount();
        QVERIFY2(click(QStringLiteral("Save"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> updated =
            requestSince(before, QStringLiteral("teacher/active_classes/update"), QStringLiteral("POST"));
        WALK_VERIFY(updated && updated->status == 200, QStringLiteral("the class was not updated"));
        QCOMPARE(updated->body.value("active_class_id").toVariant().toString(), classId);
        QCOMPARE(updated->body.value("session[0][room_id]").toVariant().toString(), QStringLiteral("3"));
        QCOMPARE(updated->body.value("session[0][from]").toVariant().toString(), QStringLiteral("10:00"));
        QVERIFY(!updated->body.value("session[0][id]").toVariant().toString().isEmpty());
        QCOMPARE(updated->body.value("session[1][room_id]").toVariant().toString(), QStringLiteral("2"));
        const auto moved = m_sandbox->getAs(
            teacherPhone, teacherPassword, QStringLiteral("teacher/active_class?active_class_id=") + classId);
        QVERIFY2(moved, qPrintable(m_sandbox->failure()));
        const QJsonArray sessions = moved->value("data").toObject().value("sessions").toArray();
        QCOMPARE(sessions.size(), 2);
        QCOMPARE(sessions[0].toObject().value("room_id").toInt(), 3);
        QVERIFY2(quit(), qPrintable(m_why));

        // The course's counter of subscribers opens their list.
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(clickBelow(course, QStringLiteral("My Courses")), qPrintable(m_why));
        const QRegularExpression counter(QStringLiteral("^\\d+ Subscribers$"));
        QString count;
        testing::E2eProcess::waitUntil(
            [&] {
                for (const AccessibleNode& node : m_atspi->shownObjects())
                    if (counter.match(node.name).hasMatch() && !node.uncovered.isEmpty())
                        count = node.name;
                return !count.isEmpty();
            },
            shows);
        WALK_VERIFY(!count.isEmpty(), QStringLiteral("the course shows no subscriber counter"));
        before = requestCount();
        QVERIFY2(click(count, {}), qPrintable(m_why));
        const std::optional<SandboxRequest> listed =
            requestSince(before, QStringLiteral("teacher/courses/subscribers"), QStringLiteral("GET"));
        WALK_VERIFY(listed && listed->status == 200 &&
                        listed->queryValue(QStringLiteral("course_id")) == u"101",
                    QStringLiteral("the subscribers of course 101 were not loaded"));
        QVERIFY2(shown(QStringLiteral("Noura Al-Sabah")), qPrintable(m_why));
        QVERIFY2(quit(), qPrintable(m_why));
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
    }

    // The teacher, still signed in, opens Contact Us from the side menu: the sandbox's channels and
    // offices, and the first WhatsApp number opens in the browser as an https address of its digits.
    void aTeacherOpensContactUsAndItsWhatsAppNumber() {
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Teacher home")), qPrintable(m_why));
        const qsizetype opened = m_vask->openedAddresses().size();
        QVERIFY2(click(QStringLiteral("Menu"), button), qPrintable(m_why));
        const qsizetype before = requestCount();
        QVERIFY2(click(QStringLiteral("Contact Us"), button), qPrintable(m_why));
        WALK_VERIFY(requestSince(before, QStringLiteral("contact_us"), QStringLiteral("GET")),
                    QStringLiteral("the contact page did not load the contact data"));
        QVERIFY2(shown(QStringLiteral("support@vask.example"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Kuwait City study centre")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("+965 (2222) 3333"), button), qPrintable(m_why));
        const QString whatsapp = QStringLiteral("https://api.whatsapp.com/send?phone=96522223333");
        WALK_VERIFY(testing::E2eProcess::waitUntil(
                        [&] { return m_vask->openedAddresses().mid(opened).contains(whatsapp); }, shows),
                    QStringLiteral("the WhatsApp row did not open %1; opened: %2")
                        .arg(whatsapp, m_vask->openedAddresses().mid(opened).join(u' ')));
        QCOMPARE(m_vask->openedAddresses().mid(opened), QStringList{whatsapp});
        QVERIFY2(quit(), qPrintable(m_why));
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
    }

    // The teacher writes a quiz on a lecture of his that has none: its names, then a multiple-choice
    // question with an equation written on the math keyboard and a right-or-wrong one, and
    // publishes it. The student who bought the lecture takes it, gets the second question wrong,
    // sees her score and reviews the first question.
    void aTeacherWritesAQuizThatAStudentTakes() {
        const QString teacherPhone = QStringLiteral("66654321"),
                      teacherPassword = QStringLiteral("teacher123");
        const QString quiz = QStringLiteral("Limits check");
        const QString quizAr = QStringLiteral("اختبار النهايات");
        const QString first = QStringLiteral("Which is the derivative of the equation below?");
        const QString right = QStringLiteral("2x"), other = QStringLiteral("x");
        const QString second = QStringLiteral("A function with a limit at a point is continuous there.");
        const QString text = QStringLiteral("text");
        // Still signed in from the walk before.
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Teacher home")), qPrintable(m_why));
        QVERIFY2(seeAllMyCourses(), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Engineering Mathematics 1"), {}), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Term 1: Calculus"), {}), qPrintable(m_why));
        qsizetype before = requestCount();
        QVERIFY2(click(QStringLiteral("Limits and continuity"), {}), qPrintable(m_why));
        const std::optional<SandboxRequest> opened =
            requestSince(before, QStringLiteral("teacher/class/details"), QStringLiteral("GET"));
        WALK_VERIFY(opened && opened->status == 200 &&
                        opened->queryValue(QStringLiteral("class_id")) == u"408",
                    QStringLiteral("the lecture page did not load lecture 408"));

        // The quiz itself: created by "Next", after which the page offers its questions.
        QVERIFY2(click(QStringLiteral("Add to the lecture"), {}), qPrintable(m_why));
        QVERIFY2(clickLowest(QStringLiteral("Quiz")), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Quiz Name"), text, quiz), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Arabic Quiz Name"), text, quizAr), qPrintable(m_why));
        // One retake: the score page offers "Return", which a double click must not reach.
        QVERIFY2(typeInto(QStringLiteral("Number of Attempts"), text, QStringLiteral("1")),
                 qPrintable(m_why));
        before = requestCount();
        QVERIFY2(click(QStringLiteral("Next"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> created =
            requestSince(before, QStringLiteral("teacher/courses/quizz/create"), QStringLiteral("POST"));
        WALK_VERIFY(created && created->status == 200, QStringLiteral("the quiz was not created"));
        QCOMPARE(created->body.value("name_en").toString(), quiz);
        QCOMPARE(created->body.value("name_ar").toString(), quizAr);
        QCOMPARE(created->body.value("class_id").toVariant().toString(), QStringLiteral("408"));
        QCOMPARE(created->body.value("can_repeat").toVariant().toString(), QStringLiteral("1"));

        // The kind sheet opens by itself over the quiz's editor, which now offers new questions.
        QVERIFY2(shown(QStringLiteral("Choose the Answer"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("New Question"), button), qPrintable(m_why));

        // A multiple-choice question; its equation from the sheet: two keys and a typed digit.
        QVERIFY2(clickLowest(QStringLiteral("Choose the Answer")), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("The Question"), text, first), qPrintable(m_why));
        // The first of the page's three: the question's own.
        QVERIFY2(click(QStringLiteral("Add Equation"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Insert Math")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("x"), button), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("power"), button), qPrintable(m_why));
        WALK_VERIFY(m_desktop->type(QStringLiteral("2")), m_desktop->failure());
        const QString equation = QStringLiteral("x^{2}");
        QVERIFY2(shown(equation), qPrintable(m_why)); // the keyboard's line
        QVERIFY2(click(QStringLiteral("Insert"), button), qPrintable(m_why));
        WALK_VERIFY(testing::E2eProcess::waitUntil(
                        [&] {
                            const std::optional<AccessibleNode> field =
                                m_atspi->find(QStringLiteral("Equation"), text);
                            return field && m_atspi->text(*field) == equation;
                        },
                        shows),
                    QStringLiteral("the question's equation field does not hold %1:\n%2")
                        .arg(equation, m_atspi->dump()));
        QVERIFY2(typeInto(QStringLiteral("Correct option"), text, right), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Option"), text, other), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("New option"), button), qPrintable(m_why));
        // The answer goes into the list, and its field is empty for the next one.
        QVERIFY2(shown(QStringLiteral("Edit answer (1)"), button), qPrintable(m_why));
        WALK_VERIFY(testing::E2eProcess::waitUntil(
                        [&] {
                            const std::optional<AccessibleNode> field =
                                m_atspi->find(QStringLiteral("Option"), text);
                            return field && m_atspi->text(*field).isEmpty();
                        },
                        shows),
                    QStringLiteral("the typed answer stayed in its field:\n") + m_atspi->dump());
        before = requestCount();
        QVERIFY2(click(QStringLiteral("New Question"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> multi = requestSince(
            before, QStringLiteral("teacher/courses/quizz/question/create"), QStringLiteral("POST"));
        WALK_VERIFY(multi && multi->status == 200, QStringLiteral("the first question was not saved"));
        QCOMPARE(multi->body.value("multi").toVariant().toString(), QStringLiteral("1"));
        QCOMPARE(multi->body.value("equation").toString(), equation);

        // The kind sheet again, for a statement that is false.
        QVERIFY2(clickLowest(QStringLiteral("True or False")), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("The Question"), text, second), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("False"), QStringLiteral("check box")), qPrintable(m_why));
        WALK_VERIFY(testing::E2eProcess::waitUntil(
                        [&] {
                            const auto box =
                                m_atspi->find(QStringLiteral("False"), QStringLiteral("check box"));
                            return box && box->checked;
                        },
                        shows),
                    QStringLiteral("\"False\" was not ticked"));
        before = requestCount();
        QVERIFY2(click(QStringLiteral("Save & publish"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> rightOrWrong = requestSince(
            before, QStringLiteral("teacher/courses/quizz/question/create"), QStringLiteral("POST"));
        WALK_VERIFY(rightOrWrong && rightOrWrong->status == 200,
                    QStringLiteral("the second question was not saved"));
        QCOMPARE(rightOrWrong->body.value("multi").toVariant().toString(), QStringLiteral("0"));
        const std::optional<SandboxRequest> published =
            requestSince(before, QStringLiteral("teacher/courses/quizz/publish"), QStringLiteral("GET"));
        WALK_VERIFY(published && published->status == 200, QStringLiteral("the quiz was not published"));
        const QString quizId = published->queryValue(QStringLiteral("quizz_id"));
        // Back on the lecture page, which shows the quiz as the server has it now.
        WALK_VERIFY(m_atspi->waitUntilGone(QStringLiteral("Save & publish"), button, shows),
                    m_atspi->failure());
        QVERIFY2(shown(QStringLiteral("Add to the lecture")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Quizzes"), QStringLiteral("check box")), qPrintable(m_why));
        QVERIFY2(shown(quiz), qPrintable(m_why));
        WALK_VERIFY(requestsSince(before, QStringLiteral("teacher/courses/quizz/publish")).size() == 1,
                    QStringLiteral("the quiz was published more than once"));

        const auto held = m_sandbox->getAs(teacherPhone, teacherPassword,
                                           QStringLiteral("teacher/courses/quizz?quizz_id=") + quizId);
        QVERIFY2(held, qPrintable(m_sandbox->failure()));
        const QJsonObject record = held->value("data").toObject();
        QCOMPARE(record.value("published").toBool(), true);
        const QJsonArray questions = record.value("questions").toArray();
        QCOMPARE(questions.size(), 2);
        QCOMPARE(questions[0].toObject().value("multi").toInt(), 1);
        QCOMPARE(questions[0].toObject().value("equation").toString(), equation);
        QCOMPARE(questions[0].toObject().value("answers").toArray().size(), 2);
        QCOMPARE(questions[1].toObject().value("multi").toInt(), 0);
        QVERIFY2(quit(), qPrintable(m_why));

        // The student who bought the lecture, on an account of her own on the same desktop (the
        // program has no way to sign out yet, and the teacher's home stays his): the first run's
        // levels, then the sign-in.
        {
            engine::KeychainCredentialStore keyring(QStringLiteral("Vask"));
            for (const char* key : {"token", "guestToken", "code", "password"})
                QCoro::waitFor(keyring.remove(QString::fromLatin1(key)));
        }
        QVERIFY2(startVask(true), qPrintable(m_why));
        for (const char* level : {"University", "Kuwait University", "Engineering"})
            QVERIFY2(click(QString::fromUtf8(level), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Add to favourites"), button), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Your Phone Number"), text, QStringLiteral("55512345")),
                 qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("Password"), text, password, true), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Login"), button), qPrintable(m_why));
        WALK_VERIFY(m_atspi->waitUntilGone(QStringLiteral("Login"), {}, shows), m_atspi->failure());
        QVERIFY2(openBoughtLecture(false), qPrintable(m_why));

        // The quiz from the lecture's quiz tab: the first question, answered right.
        QVERIFY2(click(QStringLiteral("Quizzes"), {}), qPrintable(m_why));
        before = requestCount();
        QVERIFY2(click(quiz, {}), qPrintable(m_why));
        const std::optional<SandboxRequest> started =
            requestSince(before, QStringLiteral("quizz"), QStringLiteral("GET"));
        WALK_VERIFY(started && started->status == 200 &&
                        started->queryValue(QStringLiteral("quizz_id")) == quizId,
                    QStringLiteral("the quiz's first question was not loaded"));
        QVERIFY2(shown(first), qPrintable(m_why));
        const auto answer = [&](const QString& choice, const QString& look) {
            const qsizetype from = requestCount();
            if (!click(choice, {}))
                return false;
            const std::optional<SandboxRequest> sent =
                requestSince(from, QStringLiteral("quizz/answer"), QStringLiteral("POST"));
            if (!sent || sent->status != 200)
                return fail(QStringLiteral("the answer %1 did not reach the sandbox").arg(choice));
            // The server's reply colours the answer.
            return shown(choice + QStringLiteral(", ") + look).has_value();
        };
        QVERIFY2(answer(right, QStringLiteral("Right answer")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Next"), button), qPrintable(m_why));
        QVERIFY2(shown(second), qPrintable(m_why));
        QVERIFY2(answer(QStringLiteral("Right"), QStringLiteral("Wrong answer")), qPrintable(m_why));

        // A double click on the last "Next", as an impatient hand gives it, moving a little: its
        // second click lands where the score page's "Return" comes, and starts no retake.
        const std::optional<AccessibleNode> next = shown(QStringLiteral("Next"), button);
        QVERIFY2(next, qPrintable(m_why));
        before = requestCount();
        WALK_VERIFY(m_desktop->doubleClick(next->clickPoint(), next->clickPoint() + QPoint(12, 0)),
                    m_desktop->failure());
        // The score of one right answer out of two, its retake offered and not started.
        QVERIFY2(shown(QStringLiteral("Your Score")), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("50.0%")), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Return"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> scored =
            requestSince(before, QStringLiteral("quizz_score"), QStringLiteral("GET"));
        WALK_VERIFY(scored && scored->status == 200, QStringLiteral("the score was not loaded"));
        WALK_VERIFY(requestsSince(before, QStringLiteral("quizz"), QStringLiteral("GET")).isEmpty(),
                    QStringLiteral("the double click started the retake"));
        WALK_VERIFY(!m_atspi->find(second), QStringLiteral("the double click left the score page"));
        // Its circles say which answer was right.
        QVERIFY2(shown(QStringLiteral("Question 2, Wrong answer"), button), qPrintable(m_why));
        before = requestCount();
        QVERIFY2(click(QStringLiteral("Question 1, Right answer"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> reviewed =
            requestSince(before, QStringLiteral("show_question"), QStringLiteral("GET"));
        WALK_VERIFY(reviewed && reviewed->status == 200, QStringLiteral("the review was not loaded"));
        QVERIFY2(shown(first), qPrintable(m_why));
        QVERIFY2(shown(right + QStringLiteral(", Right answer")), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Question 1, Under review"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Question 2, Wrong answer"), button), qPrintable(m_why));

        // "I'm done" goes back to the lecture, read once, whose quiz row shows the mark.
        const auto done = [&] {
            const qsizetype from = requestCount();
            if (!click(QStringLiteral("I'm done"), button))
                return false;
            const std::optional<SandboxRequest> again = requestSince(from, QStringLiteral("lecture/408"), {});
            if (!again || again->status != 200)
                return fail(QStringLiteral("the lecture was not loaded again"));
            if (!shown(QStringLiteral("Lecture")) || !shown(quiz) || !shown(QStringLiteral("50.0%")))
                return false;
            if (m_atspi->find(QStringLiteral("Your Score")))
                return fail(QStringLiteral("the score page stayed"));
            if (requestsSince(from, QStringLiteral("lecture/408")).size() != 1)
                return fail(QStringLiteral("the lecture was read more than once"));
            return true;
        };
        QVERIFY2(done(), qPrintable(m_why));

        // The finished quiz's row opens its score again, not the retake; the row keeps its mark.
        before = requestCount();
        QVERIFY2(click(quiz, {}), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Your Score")), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("50.0%")), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Return"), button), qPrintable(m_why));
        WALK_VERIFY(requestSince(before, QStringLiteral("quizz_score"), QStringLiteral("GET")),
                    QStringLiteral("the finished quiz did not open its score"));
        WALK_VERIFY(requestsSince(before, QStringLiteral("quizz"), QStringLiteral("GET")).isEmpty(),
                    QStringLiteral("the finished quiz's row started the retake"));
        QVERIFY2(done(), qPrintable(m_why));
        QVERIFY2(quit(), qPrintable(m_why));
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
    }

    // The student of the quiz, signed in still, completes her profile from the side menu: a new
    // phone confirmed with the code the sandbox printed, typed into the four boxes, the alternate
    // data, the date of birth and an "About Me" that completes the profile and wins coins; then a
    // photo picked from a file. The next start shows what she saved.
    void aStudentCompletesHerProfileFromTheSideMenu() {
        // Each step's "Next" stands where the step before had its own: a key between the two
        // presses keeps the second from counting as the other half of a double click.
        const auto nextStep = [this] {
            if (!m_desktop->key(QStringLiteral("shift")))
                return fail(m_desktop->failure());
            return click(QStringLiteral("Next"), button);
        };
        const auto backStep = [this] {
            if (!m_desktop->key(QStringLiteral("shift")))
                return fail(m_desktop->failure());
            return click(QStringLiteral("Back"), button);
        };
        const QString newPhone = QStringLiteral("55577777");
        const QString about = QStringLiteral("I like statics and maths");
        const QString text = QStringLiteral("text");
        const QDir files(QStringLiteral(VASK_WALK_FILES));
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Menu"), button), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Profile"), button), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Basic Information"), {}), qPrintable(m_why));

        // A new phone: its code comes from the sandbox's console into the four boxes.
        QVERIFY2(click(QStringLiteral("Phone Number"), text), qPrintable(m_why));
        WALK_VERIFY(m_desktop->key(QStringLiteral("ctrl+a")) && m_desktop->type(newPhone),
                    m_desktop->failure());
        qsizetype before = requestCount();
        QVERIFY2(click(QStringLiteral("Next"), button), qPrintable(m_why));
        const std::optional<SandboxRequest> saved =
            requestSince(before, QStringLiteral("user/update"), QStringLiteral("POST"));
        WALK_VERIFY(saved && saved->status == 200,
                    QStringLiteral("the basic information did not reach the sandbox"));
        QString code;
        WALK_VERIFY(testing::E2eProcess::waitUntil(
                        [&] {
                            for (const QString& line : m_sandbox->consoleLines())
                                if (line.startsWith(u"sms: ") && line.contains(newPhone) &&
                                    line.contains(u"(profile phone)"))
                                    code = line.section(u' ', -1);
                            return !code.isEmpty();
                        },
                        shows),
                    QStringLiteral("the sandbox printed no code for the new phone"));
        QVERIFY2(click(QStringLiteral("Digit 1 of the code"), text), qPrintable(m_why));
        before = requestCount();
        WALK_VERIFY(m_desktop->type(code), m_desktop->failure());
        const std::optional<SandboxRequest> checked =
            requestSince(before, QStringLiteral("user/verify_phone_profile"), QStringLiteral("POST"));
        WALK_VERIFY(checked && checked->status == 200,
                    QStringLiteral("the phone's code did not reach the sandbox"));
        // No e-mail code was sent: no e-mail sheet, the next step.
        QVERIFY2(shown(QStringLiteral("Alternate Phone Number"), text), qPrintable(m_why));
        WALK_VERIFY(!m_atspi->find(QStringLiteral("Digit 1 of the code"), text),
                    QStringLiteral("a code sheet stayed open:\n") + m_atspi->dump());
        QVERIFY2(nextStep(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Female"), button), qPrintable(m_why));
        QVERIFY2(nextStep(), qPrintable(m_why));
        QVERIFY2(typeInto(QStringLiteral("About Me"), text, about), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Next"), button), qPrintable(m_why));
        // The profile is complete: the coins won, then back on the profile by itself.
        QVERIFY2(shown(QStringLiteral("Congratulations, you have won 50 coins")), qPrintable(m_why));
        WALK_VERIFY(
            m_atspi->waitUntilGone(QStringLiteral("Congratulations, you have won 50 coins"), {}, shows),
            m_atspi->failure());
        QVERIFY2(shown(QStringLiteral("Date of Birth")), qPrintable(m_why));

        // A photo picked from a file, sent with the basic information and shown on the profile.
        QVERIFY2(click(QStringLiteral("Basic Information"), {}), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Change photo"), {}), qPrintable(m_why));
        QVERIFY2(pickInDialog(files.filePath(QStringLiteral("cover.png"))), qPrintable(m_why));
        before = requestCount();
        QVERIFY2(click(QStringLiteral("Next"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Alternate Phone Number"), text), qPrintable(m_why));
        const auto photoShown = [&](qsizetype from) {
            const QList<SandboxRequest> all = m_sandbox->requests().value_or(QList<SandboxRequest>());
            for (qsizetype i = from; i < all.size(); ++i)
                if (all[i].path.contains(u"uploads/photo-") && all[i].status == 200)
                    return true;
            return false;
        };
        QVERIFY2(backStep(), qPrintable(m_why));
        QVERIFY2(backStep(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Date of Birth")), qPrintable(m_why));
        WALK_VERIFY(testing::E2eProcess::waitUntil([&] { return photoShown(before); }, shows),
                    QStringLiteral("the picked photo was not shown"));
        QVERIFY2(quit(), qPrintable(m_why));

        // The next start: the new phone in the side menu and the step, the text, the photo.
        before = requestCount();
        QVERIFY2(startVask(), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Home")), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Menu"), button), qPrintable(m_why));
        QVERIFY2(shown(QChar(0x2066) + QStringLiteral("+965 ") + newPhone + QChar(0x2069)),
                 qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Profile"), button), qPrintable(m_why));
        QVERIFY2(shown(QStringLiteral("Date of Birth")), qPrintable(m_why));
        WALK_VERIFY(!m_atspi->find(QStringLiteral("Complete Information"), button),
                    QStringLiteral("the complete profile still offers \"Complete Information\""));
        WALK_VERIFY(testing::E2eProcess::waitUntil([&] { return photoShown(before); }, shows),
                    QStringLiteral("the stored photo was not shown after the restart"));
        QVERIFY2(click(QStringLiteral("Interests"), {}), qPrintable(m_why));
        const std::optional<AccessibleNode> aboutMe = shown(QStringLiteral("About Me"), text);
        QVERIFY2(aboutMe, qPrintable(m_why));
        QCOMPARE(m_atspi->text(*aboutMe), about);
        QVERIFY2(backStep(), qPrintable(m_why));
        QVERIFY2(click(QStringLiteral("Basic Information"), {}), qPrintable(m_why));
        const std::optional<AccessibleNode> phone = shown(QStringLiteral("Phone Number"), text);
        QVERIFY2(phone, qPrintable(m_why));
        QCOMPARE(m_atspi->text(*phone), newPhone);
        QVERIFY2(quit(), qPrintable(m_why));
        QVERIFY2(nothingUnexpected(), qPrintable(m_why));
    }
};

QTEST_MAIN(DesktopWalk)
#include "tst_desktop_walk.moc"
