/*
 * Exercises calls over a named channel: a caller's method and arguments travel through a messenger
 * to the handler set under the same name, and the handler's reply comes back as a result, by
 * callback or by awaiting. Replies arrive on a later turn of the event loop, so the tests first
 * check that nothing has come yet and then wait with the loop running. Other cases cover handlers
 * that stay silent, answer twice or answer too late, and bytes that can't be decoded.
 */
#include "engine/channel/method_channel.h"

#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

using engine::MethodCall;
using engine::MethodChannel;
using engine::MethodResult;
using engine::MethodResultCallback;

class TestMethodChannel : public QObject {
    Q_OBJECT

private slots:
    void roundTripCarriesMethodArgumentsAndReply_data() {
        QTest::addColumn<QVariant>("arguments");
        QTest::newRow("none") << QVariant();
        QTest::newRow("text") << QVariant(QStringLiteral("زيد and Zed"));
        QTest::newRow("integer") << QVariant(qint64(42));
        QTest::newRow("double") << QVariant(1440.0);
        // QVariant compares numbers by value, also inside lists and maps, so the 1 passes even if
        // it returns in a wider integer type.
        QTest::newRow("list") << QVariant(QVariantList{1, QStringLiteral("two"), 3.5});
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("a"), 1}, {QStringLiteral("b"), true}});
    }
    void roundTripCarriesMethodArgumentsAndReply() {
        QFETCH(QVariant, arguments);
        engine::LocalMessenger messenger;
        // The messenger is passed by address and declared first, so it outlives the channels that
        // use it.
        const MethodChannel host(QStringLiteral("test.channel"), &messenger);
        MethodCall received;
        host.setMethodCallHandler([&](const MethodCall& call, const MethodResultCallback& reply) {
            received = call;
            // Echoes what arrived, so one reply proves both directions: for the integer row the
            // value is a list of doIt and 42. Arguments that are a list themselves stay nested as
            // the second element.
            reply(MethodResult::success(QVariantList{call.method, call.arguments}));
        });

        // Empty until the callback runs, which tells no reply yet from a reply without a value.
        std::optional<MethodResult> result;
        // The caller is a second channel object that shares just the name and the messenger with
        // the host. It is a temporary, destroyed at the end of this statement, so the pending call
        // has to survive without it.
        MethodChannel(QStringLiteral("test.channel"), &messenger)
            .invokeMethod(QStringLiteral("doIt"), arguments, [&](const MethodResult& r) { result = r; });
        QVERIFY2(!result, "the reply must come on a later turn of the event loop");
        QTRY_VERIFY(result);

        QCOMPARE(received.method, QStringLiteral("doIt"));
        QCOMPARE(received.arguments, arguments);
        QVERIFY(result->isSuccess());
        QCOMPARE(result->value.toList().value(0).toString(), QStringLiteral("doIt"));
        QCOMPARE(result->value.toList().value(1), arguments);
    }

    // The first number picks the handler in the switch below, the second is the kind of result the
    // caller must get. Kind 0 matches no case and so leaves the channel without a handler.
    void everyCallIsAnsweredExactlyOnce_data() {
        QTest::addColumn<int>("handlerKind");
        QTest::addColumn<int>("expectedKind");
        QTest::newRow("no handler") << 0 << int(MethodResult::Kind::NotImplemented);
        QTest::newRow("handler drops the reply") << 1 << int(MethodResult::Kind::NotImplemented);
        QTest::newRow("handler answers with an error") << 2 << int(MethodResult::Kind::Error);
        QTest::newRow("handler answers twice") << 3 << int(MethodResult::Kind::Success);
        QTest::newRow("handler answers later") << 4 << int(MethodResult::Kind::Success);
    }
    void everyCallIsAnsweredExactlyOnce() {
        QFETCH(int, handlerKind);
        QFETCH(int, expectedKind);
        engine::LocalMessenger messenger;
        const MethodChannel channel(QStringLiteral("c"), &messenger);
        MethodResultCallback kept;
        switch (handlerKind) {
        case 1:
            // Returns without calling or keeping the callback. The caller must still hear
            // something, or it would wait forever.
            channel.setMethodCallHandler([](const MethodCall&, const MethodResultCallback&) {});
            break;
        case 2:
            channel.setMethodCallHandler([](const MethodCall&, const MethodResultCallback& reply) {
                reply(MethodResult::error(QStringLiteral("E1"), QStringLiteral("broken")));
            });
            break;
        case 3:
            channel.setMethodCallHandler([](const MethodCall&, const MethodResultCallback& reply) {
                reply(MethodResult::success(1));
                // The second answer must have no effect: the caller is called once and sees 1, not
                // 2.
                reply(MethodResult::success(2));
            });
            break;
        case 4:
            // Copying the callback out keeps the call open after the handler has returned, unlike
            // the handler that drops it.
            channel.setMethodCallHandler(
                [&](const MethodCall&, const MethodResultCallback& reply) { kept = reply; });
            break;
        default:
            break;
        }

        int calls = 0;
        MethodResult last;
        channel.invokeMethod(QStringLiteral("m"), {}, [&](const MethodResult& r) {
            ++calls;
            last = r;
        });
        if (handlerKind == 4) {
            // Waits until the handler has run. The count must still be 0 then, because returning
            // from the handler with the callback kept is not an answer.
            QTRY_VERIFY(kept);
            QCOMPARE(calls, 0);
            kept(MethodResult::success(7));
        }
        QTRY_COMPARE(calls, 1);
        // The count is checked again after a pause with the event loop running, since a surplus
        // answer would come on a later turn and be missed by the first check.
        QTest::qWait(20);
        QCOMPARE(calls, 1);
        QCOMPARE(int(last.kind), expectedKind);
        if (handlerKind == 2) {
            QCOMPARE(last.errorCode, QStringLiteral("E1"));
            QCOMPARE(last.errorMessage, QStringLiteral("broken"));
        }
        if (handlerKind == 3)
            QCOMPARE(last.value.toInt(), 1);
    }

    // Pins the exact text. The channel is passed first and the method second, while the message
    // names them the other way round.
    void notImplementedNamesTheMethodAndChannel() {
        QCOMPARE(
            MethodResult::notImplemented().describe(QStringLiteral("mac.screen.size"), QStringLiteral("get")),
            QStringLiteral("MissingPluginException(No implementation found for method get on channel "
                           "mac.screen.size)"));
    }

    void awaitedInvokeReturnsTheReply() {
        engine::LocalMessenger messenger;
        const MethodChannel channel(QStringLiteral("c"), &messenger);
        channel.setMethodCallHandler([](const MethodCall& call, const MethodResultCallback& reply) {
            reply(MethodResult::success(call.method + QStringLiteral("!")));
        });
        // Blocks this function but keeps the event loop turning, which the reply needs in order to
        // arrive.
        const MethodResult result = QCoro::waitFor(channel.invoke(QStringLiteral("hello")));
        QCOMPARE(result.value.toString(), QStringLiteral("hello!"));
    }

    void timedInvokeGivesUpAndDropsALateReply() {
        engine::LocalMessenger messenger;
        const MethodChannel channel(QStringLiteral("c"), &messenger);
        MethodResultCallback kept;
        channel.setMethodCallHandler(
            [&](const MethodCall&, const MethodResultCallback& reply) { kept = reply; });

        // The handler keeps the callback and doesn't answer, so the 30 milliseconds run out and
        // the result is empty.
        const auto result =
            QCoro::waitFor(channel.invoke(QStringLiteral("m"), {}, std::chrono::milliseconds(30)));
        QVERIFY(!result);
        // Shows that the call did reach the handler, so the time ran out on the answer and not on
        // the delivery.
        QVERIFY(kept);
        kept(MethodResult::success(1)); // arrives after the caller gave up: nothing to resume
        QTest::qWait(20);

        // The same channel gets a new handler and is used again: the next call must receive its
        // own reply, fast, and not the late 1.
        channel.setMethodCallHandler([](const MethodCall&, const MethodResultCallback& reply) {
            reply(MethodResult::success(QStringLiteral("fast")));
        });
        // Five seconds is the limit, not a delay; the wait ends as soon as the reply is in.
        const auto fast = QCoro::waitFor(channel.invoke(QStringLiteral("m"), {}, std::chrono::seconds(5)));
        QVERIFY(fast);
        QCOMPARE(fast->value.toString(), QStringLiteral("fast"));
    }

    void unreadableBytesAreAnErrorNotACrash_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The length is given because the bytes include a zero, at which a plain C string would
        // end.
        QTest::newRow("garbage") << QByteArray("\xff\x00\x13garbage", 10);
        QTest::newRow("a bare number") << QByteArray("\x05", 1);
        QTest::newRow("empty array") << QByteArray("\x80", 1);
    }
    void unreadableBytesAreAnErrorNotACrash() {
        QFETCH(QByteArray, bytes);
        // The same bytes go through both decoders, which report failure differently: a result
        // turns into one of kind Error, a call comes back empty.
        QCOMPARE(int(engine::MethodCodec::decodeResult(bytes).kind), int(MethodResult::Kind::Error));
        QVERIFY(!engine::MethodCodec::decodeCall(bytes));
    }
};

QTEST_MAIN(TestMethodChannel)
#include "tst_method_channel.moc"
