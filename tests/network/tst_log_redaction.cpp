/*
 * Checks how JSON is written to the log with its secret values masked. Each sample is taken twice,
 * once as decoded from bytes and once rebuilt in code, and both forms must give the same text,
 * also where a long text is cut. A second group of rows checks which member names count as secret,
 * through both the UTF-16 and the Latin-1 form of the name. The tests share no state and need no
 * order.
 */
#include "services/network_service/log_redaction.h"

#include "support/rebuilt_json.h"

#include <QTest>

using models::JsonValue;

using testing::rebuilt;

namespace {

// Builds an object with 400 numbered entries that each repeat the filler, about 17,500 bytes for
// the Arabic one, so that a cut in the text can land within a multi-byte character.
QByteArray longReply(const QByteArray& filler) {
    QByteArray body = R"({"items":[)";
    for (int i = 0; i < 400; ++i)
        body += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"name":")" + filler +
                "\"}";
    return body + "]}";
}

} // namespace

class TestLogRedaction : public QObject {
    Q_OBJECT

private slots:
    void aDecodedReplyIsShownAsTheSameValueBuiltInCode_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("escapes and control characters")
            << QByteArray("{\"a\\\"b\":\"line\\nbreak\\t\\u0001\\\\ \\/ end\",\"n\":[1,2.5,true,null]}");
        QTest::newRow("names and texts beyond ASCII") << QByteArray(
            "{\"اسم\":\"مذكرة مطبوعة\",\"tökén\":\"x\",\"emoji \\ud83d\\ude00\":\"\\ud83d\\ude00\"}");
        QTest::newRow("secret names in any case")
            << QByteArray(R"({"Token":"a","USER_PASSWORD":"b","Guest":"c","guests":"d","Payment_Link":"e"})");
        // Both members named "a" have to be treated alike in the two forms; dropping one in just
        // one of them would make the texts differ.
        QTest::newRow("a repeated name") << QByteArray(R"({"a":1,"token":"x","a":{"code":"y"}})");
        QTest::newRow("a long name holding a secret")
            << QByteArray("{\"" + QByteArray(80, 'x') + "token\":\"x\",\"" + QByteArray(80, 'y') + "\":1}");
        QTest::newRow("cut inside Arabic texts") << longReply("مذكرة مطبوعة");
        QTest::newRow("cut inside four-byte characters") << longReply("\xf0\x9f\x98\x80\xf0\x9f\x98\x80");
        QTest::newRow("cut inside a long name")
            << QByteArray("{\"" + QByteArray(3000, 'n') + "\":1,\"b\":\"" + QByteArray(3000, 'n') + "\"}");
    }
    void aDecodedReplyIsShownAsTheSameValueBuiltInCode() {
        QFETCH(QByteArray, reply);
        const std::optional<JsonValue> decoded = JsonValue::parse(reply);
        QVERIFY(decoded);
        const JsonValue built = rebuilt(*decoded);
        // The size handed over is that of the raw bytes for both forms, so a difference can come
        // only from the value itself.
        QCOMPARE(redactedStart(*decoded, reply.size()), redactedStart(built, reply.size()));
        QCOMPARE(redacted(*decoded), redacted(built));
    }

    void aReplyIsShownAsItsCompactJson() {
        // The spaces must vanish and the largest signed 64-bit integer must keep every digit,
        // which a detour through double would round.
        const QByteArray reply = R"({"n": [-12, 2.5, true, null, 9223372036854775807], "t": "x"})";
        const std::optional<JsonValue> decoded = JsonValue::parse(reply);
        QVERIFY(decoded);
        const QString compact = QStringLiteral(R"({"n":[-12,2.5,true,null,9223372036854775807],"t":"x"})");
        QCOMPARE(redactedStart(*decoded, reply.size()), compact);
        QCOMPARE(redactedStart(rebuilt(*decoded), reply.size()), compact);
    }

    void secretKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("secret");
        QTest::newRow("token") << "token" << true;
        QTest::newRow("inside, any case") << "Device_TOKEN" << true;
        // "guest" counts when it is the whole name, as the next row shows, whereas "token" and
        // "code" also count inside a longer name.
        QTest::newRow("guest alone") << "GUEST" << true;
        QTest::newRow("more than guest") << "guests" << false;
        QTest::newRow("authorization") << "Authorization" << true;
        QTest::newRow("plain") << "locale" << false;
        QTest::newRow("short") << "cod" << false;
        QTest::newRow("at the end") << "xcode" << true;
        QTest::newRow("stream key") << "stream_key" << true;
        QTest::newRow("rtmp link") << "RTMP_link" << true;
        QTest::newRow("payment link") << "payment_link" << true;
        QTest::newRow("payment alone") << "payment" << false;
        QTest::newRow("beyond ASCII") << QStringLiteral("رمز_token") << true;
        QTest::newRow("beyond ASCII, plain") << QStringLiteral("رمز") << false;
        // The match has to reach the end of a 106-character name and still ignore case.
        QTest::newRow("long") << QString(QString(100, u'x') + QStringLiteral("Secret")) << true;
    }
    void secretKeys() {
        QFETCH(QString, key);
        QFETCH(bool, secret);
        QCOMPARE(isSecretKey(key), secret);
        // Arabic letters have no Latin-1 form and become question marks, so the second overload is
        // tried just for names that survive the round trip.
        const QByteArray latin1 = key.toLatin1();
        if (QString::fromLatin1(latin1) == key)
            QCOMPARE(isSecretKey(QLatin1StringView(latin1)), secret);
    }
};

QTEST_GUILESS_MAIN(TestLogRedaction)
#include "tst_log_redaction.moc"
