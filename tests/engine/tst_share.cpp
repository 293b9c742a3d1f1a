// The share layer: a request goes to the installed share sheet as it was made; without one its
// text lands on the clipboard.
#include "engine/share/share.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

class TestShare : public QObject {
    Q_OBJECT

private slots:
    // The backend of the test refers to its local list `shared`, so it must not stay installed
    // after the test has returned.
    void cleanup() { engine::setShareBackend({}); }

    void theRequestGoesToTheSheetElseToTheClipboard() {
        // A known text, so that the check below can tell that the sheet's way leaves the clipboard
        // alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QList<engine::ShareRequest> shared;
        engine::setShareBackend([&shared](const engine::ShareRequest& request) { shared.append(request); });
        // The "&" and the "%2F" would show if the text were escaped or decoded on its way.
        const engine::ShareRequest request{QStringLiteral("https://links.example/?a=1&b=%2F"),
                                           QStringLiteral("Subject"), QRect(QPoint(1, 2), QPoint(3, 4))};
        engine::share(request);
        QCOMPARE(shared.size(), 1);
        QCOMPARE(shared.first().text, request.text);
        QCOMPARE(shared.first().subject, request.subject);
        QCOMPARE(shared.first().anchor, request.anchor);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        engine::setShareBackend({});
        // Must stand before the call it concerns. It also demands the message: the test fails if
        // this exact text is not logged.
        QTest::ignoreMessage(QtInfoMsg, "share: no share sheet installed; the text is on the clipboard");
        engine::share(request);
        // Still one: the second request did not reach the backend that was removed.
        QCOMPARE(shared.size(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), request.text);
    }
};

QTEST_MAIN(TestShare)
#include "tst_share.moc"
