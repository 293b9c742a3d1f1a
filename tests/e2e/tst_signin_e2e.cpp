// The sandbox's student signs in through the real sign-in page, driven by its widgets' names, against
// the real vask-sandbox, and lands on the student home.
#include "engine/async/detach.h"
#include "signin/signin_fixture.h"
#include "support/e2e_sandbox.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;

class TestSignInEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void theStudentSignsInAndLandsOnTheHome() {
        testing::E2eSandbox sandbox({.program = QStringLiteral(VASK_SANDBOX_PROGRAM)});
        QVERIFY2(sandbox.start(), qPrintable(sandbox.failure()));
        testing::SignInFixture f;
        NetworkService::timing() = NetworkTiming{};
        apiBaseUrl = sandbox.apiBase().toString();
        guestSessionToken.clear(); // a guest without a token yet

        engine::detach(this, engine::navigator().clearAndOpen(QStringLiteral("/Login"), true));
        QWidget* page = engine::navigator().currentPage();
        QCOMPARE(page->objectName(), QStringLiteral("Login"));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("backButton")));
        auto* phone = page->findChild<QLineEdit*>(QStringLiteral("phoneField"));
        auto* password = page->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        QVERIFY(phone && password);
        QTest::keyClicks(phone, QStringLiteral("55512345"));
        QTest::keyClicks(password, QStringLiteral("student123"));
        // On its box: the widget may be wider than its box and label, and a click beside them does
        // nothing (as it happened with the fonts of a fresh home).
        auto* save = page->findChild<QAbstractButton*>(QStringLiteral("savePasswordBox"));
        QVERIFY(save);
        QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(save->height() / 2, save->height() / 2));
        QVERIFY(f.controller->savePassword.value());
        QTest::mouseClick(page->findChild<QAbstractButton*>(QStringLiteral("loginButton")), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(f.route(), QStringLiteral("/home"), 20000);
        const auto login = sandbox.waitForRequest(QStringLiteral("login"), 5s, QStringLiteral("POST"));
        QVERIFY2(login, qPrintable(sandbox.failure()));
        QCOMPARE(login->status, 200);
        QCOMPARE(login->body.value("phone_code").toString(), QStringLiteral("965"));
        QVERIFY(!sessionToken.value().isEmpty());
        QCOMPARE(f.stored(QStringLiteral("token")).toString(), sessionToken.value());
        QCOMPARE(f.stored(QStringLiteral("role_id")).toLongLong(), 3);
        QCOMPARE(f.stored(QStringLiteral("phone")).toString(), QStringLiteral("55512345"));
        QCOMPARE(f.savedSecret().value_or(QString()), QStringLiteral("student123"));
        QCOMPARE(engine::navigator().depth(), 1); // the whole stack was replaced
    }
};

QTEST_MAIN(TestSignInEndToEnd)
#include "tst_signin_e2e.moc"
