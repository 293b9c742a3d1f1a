/*
 * Pins down the JSON decoder and the member-reading rules that records are built on, going from
 * literal texts to expected results. A text goes through JsonValue::parse(), an ObjectReader takes
 * members from the value by rule, and the show() overloads turn the outcome into a short string,
 * so one table can cover results of many types. Leaf, Branch and Root are nested to show how a
 * failure deep inside gathers its path. Further tests check that values and texts stay usable
 * after the reply they came from is gone.
 */
#include "models/read_rules.h"
#include "models/write_rules.h"

#include "support/rebuilt_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

using models::JsonValue;
using models::ObjectReader;
using models::ReadError;

using testing::rebuilt;

namespace {

// A small nested record, enough to show how failures name their path.
struct Leaf {
    // Both fields may be empty after a good read: a missing or null "id" or "when" is accepted,
    // and only a wrong kind or a bad date throws. That is why {} is a valid Leaf.
    std::optional<qint64> id;
    std::optional<QDateTime> when;
    static Leaf fromJson(const JsonValue& json) {
        ObjectReader r(json, "Leaf");
        Leaf l;
        l.id = r.integer("id");
        l.when = r.dateTimeOrNull("when");
        return l;
    }
    // Both members are written even when unset, as null, so a Leaf read from {"id":1} shows as
    // {"id":1,"when":null}.
    JsonValue toJson() const { return models::ObjectWriter().add("id", id).add("when", when).done(); }
};

// The two members differ in strictness: "leaves" must be present and be a list, while "extra" may
// be missing. The path tests rely on a Branch read from {} failing at its "leaves".
struct Branch {
    QList<Leaf> leaves;
    std::optional<Leaf> extra;
    static Branch fromJson(const JsonValue& json) {
        ObjectReader r(json, "Branch");
        Branch b;
        b.leaves = r.list<Leaf>("leaves");
        b.extra = r.recordOrNull<Leaf>("extra");
        return b;
    }
};

struct Root {
    QList<Branch> branches;
    static Root fromJson(const JsonValue& json) {
        ObjectReader r(json, "Root");
        Root root;
        root.branches = r.listOrEmpty<Branch>("branches");
        return root;
    }
};

JsonValue parse(const QByteArray& text) {
    // A fixture that does not decode stops the whole program. Throwing instead could let a
    // mistyped fixture pass as the refusal that a row expects.
    std::optional<JsonValue> v = JsonValue::parse(text);
    if (!v)
        qFatal("fixture is no JSON: %s", text.constData());
    return *v;
}

// The overloads are declared ahead of the templates below because show(*v) inside a template finds
// overloads for built-in types such as qint64 only if they are already declared there. An argument
// must have the exact type: a plain int would be ambiguous between qint64, double and bool.
QString show(const QDateTime& d);
QString show(qint64 v);
QString show(double v);
QString show(bool v);
QString show(const QString& v);
QString show(const QStringList& v);
QString show(const JsonValue& v);
QString show(const models::Name& n);
QString show(const Leaf& l);
template <class T> QString show(const QList<T>& v);

QString show(const QDateTime& d) {
    // The suffix makes the time specification part of the comparison, so an instant read as UTC
    // cannot pass for a local time with the same digits. Whatever is not Qt::UTC is shown as
    // local.
    return d.toString(Qt::ISODateWithMs) +
           (d.timeSpec() == Qt::UTC ? QStringLiteral(" utc") : QStringLiteral(" local"));
}
template <class T> QString show(const std::optional<T>& v) {
    // The bare word marks an unset optional. A text is shown in angle brackets, so a member
    // holding the text "empty" would give <empty> and not be confused with it.
    return v ? show(*v) : QStringLiteral("empty");
}
QString show(qint64 v) {
    return QString::number(v);
}
QString show(double v) {
    // Going through the JSON text form keeps the point, so 3 read as a real shows as 3.0 and
    // differs from the integer result 3.
    return models::textFormOf(JsonValue(v));
}
QString show(bool v) {
    // A string literal passed to show() would land here, since a pointer converts to bool more
    // readily than to QString. Callers therefore pass real QString values.
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString show(const QString& v) {
    return QLatin1Char('<') + v + QLatin1Char('>');
}
QString show(const QStringList& v) {
    // This overload wins over the QList template for a list of texts, giving <a|b> and not
    // [<a>,<b>]. An empty list gives <>, the same as a list holding one empty text.
    return show(v.join(QLatin1Char('|')));
}
QString show(const JsonValue& v) {
    return QString::fromUtf8(v.toJson());
}
QString show(const models::Name& n) {
    return show(n.ar) + QLatin1Char('/') + show(n.en);
}
QString show(const Leaf& l) {
    return show(l.toJson());
}
template <class T> QString show(const QList<T>& v) {
    QStringList parts;
    for (const T& e : v)
        parts.append(show(e));
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Applies one rule to member "m" and shows the result, or "FAIL".
QString applyRule(const QString& rule, const JsonValue& object) {
    // Only ReadError becomes "FAIL". Any other exception leaves the function and fails the test,
    // so an unexpected kind of error does not count as a proper refusal.
    try {
        ObjectReader r(object, "Test");
        const QString m = QStringLiteral("m");
        if (rule == u"integer")
            return show(r.integer(m));
        if (rule == u"integer or zero")
            return show(r.integerOrZero(m));
        if (rule == u"text")
            return show(r.text(m));
        if (rule == u"text or empty")
            return show(r.textOrEmpty(m));
        if (rule == u"flag")
            return show(r.flag(m));
        if (rule == u"real from number")
            return show(r.realFromNumber(m));
        if (rule == u"text form")
            return show(r.textForm(m));
        if (rule == u"as is")
            return show(r.asIs(m));
        // The comma discards what the rule returns, if anything. These rules are checked only for
        // whether they throw, and "ok" is reached when they do not.
        if (rule == u"tested integer")
            return r.testedInteger(m), QStringLiteral("ok");
        if (rule == u"tested flag")
            return r.testedFlag(m), QStringLiteral("ok");
        if (rule == u"date-time")
            return show(r.dateTime(m));
        if (rule == u"date-time or null")
            return show(r.dateTimeOrNull(m));
        if (rule == u"name")
            return show(r.name(m));
        if (rule == u"name, required")
            return show(r.nameRequired(m));
        if (rule == u"record")
            return show(r.record<Leaf>(m));
        if (rule == u"record or null")
            return show(r.recordOrNull<Leaf>(m));
        if (rule == u"record or empty")
            return show(r.recordOrEmpty<Leaf>(m));
        if (rule == u"list")
            return show(r.list<Leaf>(m));
        if (rule == u"list or empty")
            return show(r.listOrEmpty<Leaf>(m));
        if (rule == u"list or null")
            return show(r.listOrNull<Leaf>(m));
        if (rule == u"text list")
            return show(r.textList(m));
        if (rule == u"integer list")
            return show(r.integerList(m));
        if (rule == u"integer list or empty")
            return show(r.integerListOrEmpty(m));
        // A misspelt rule name in the table ends the program here, so it cannot be mistaken for a
        // rule that refused its input.
        qFatal("unknown rule %s", qPrintable(rule));
    } catch (const ReadError&) {
        return QStringLiteral("FAIL");
    }
}

QString localIso(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    // The expected value is built as a local time and printed by the same show(), so the rows do
    // not depend on the time zone of the machine that runs them.
    return show(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime));
}

} // namespace

class TestReadRules : public QObject {
    Q_OBJECT

private slots:
    // The columns are the input, the kind it must decode to and the text that toJson() must give
    // back. Kinds are held as int, so the body converts the decoded kind before comparing.
    void decoderKeepsKindsAndOrder_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("written");

        using K = JsonValue::Kind;
        QTest::newRow("integer") << QByteArray("3") << int(K::Integer) << QByteArray("3");
        QTest::newRow("real with zero fraction") << QByteArray("3.0") << int(K::Real) << QByteArray("3.0");
        // An exponent alone makes a number a real, even when its value is whole, and it is written
        // back with a point.
        QTest::newRow("real by exponent") << QByteArray("3e0") << int(K::Real) << QByteArray("3.0");
        // A 64-bit integer has no negative zero, so the sign is lost. The text form row for -0.0
        // shows that a real keeps it.
        QTest::newRow("negative zero integer") << QByteArray("-0") << int(K::Integer) << QByteArray("0");
        // This is 2^63 - 1, the top of qint64. The next row is one higher, so it becomes a double
        // and is written with that double's shortest digits: the exact ending 5808 turns into
        // 6000.0.
        QTest::newRow("largest integer")
            << QByteArray("9223372036854775807") << int(K::Integer) << QByteArray("9223372036854775807");
        QTest::newRow("beyond 64 bits is a real")
            << QByteArray("9223372036854775808") << int(K::Real) << QByteArray("9223372036854776000.0");
        // The value is too large for a double. Parsing still succeeds and the kind stays Real, but
        // JSON has no way to write infinity, so null comes out.
        QTest::newRow("overflowing real") << QByteArray("1e999") << int(K::Real) << QByteArray("null");
        QTest::newRow("underflowing real") << QByteArray("1e-999") << int(K::Real) << QByteArray("0.0");
        // The value is 10^-401, below the smallest double, but no exponent says so. It has to end
        // as 0.0 just like 1e-999.
        QTest::newRow("underflowing real without exponent")
            << QByteArray("0." + QByteArray(400, '0') + "1") << int(K::Real) << QByteArray("0.0");
        QTest::newRow("real of many digits")
            << QByteArray("0.95000000000000000000") << int(K::Real) << QByteArray("0.95");
        // The exponent is 9 however many zeros stand before it. Judging its size by the number of
        // digits would wrongly make this an overflow.
        QTest::newRow("exponent with many leading zeros")
            << QByteArray("1e" + QByteArray(400, '0') + "9") << int(K::Real) << QByteArray("1e+09");
        QTest::newRow("members keep text order")
            << QByteArray(R"({"z":1,"a":[true,false,null],"m":"x"})") << int(K::Object)
            << QByteArray(R"({"z":1,"a":[true,false,null],"m":"x"})");
        // The second "a" overwrites the value in the first slot and adds no third member, so "a"
        // with 3 still comes before "b".
        QTest::newRow("repeated key keeps first place, last value")
            << QByteArray(R"({"a":1,"b":2,"a":3})") << int(K::Object) << QByteArray(R"({"a":3,"b":2})");
        // On writing, only the quote, the backslash and the newline are escaped again. The slash
        // comes out bare, and the accented letter and the surrogate pair come out as UTF-8 bytes.
        QTest::newRow("escapes and surrogate pair")
            << QByteArray("\"a\\\"\\\\\\/\\n\\u00e9\\ud83d\\ude00\"") << int(K::Text)
            << QByteArray("\"a\\\"\\\\/\\n\xc3\xa9\xf0\x9f\x98\x80\"");
        // Half a surrogate pair is no character, so it becomes U+FFFD, the bytes EF BF BD, and the
        // "x" after it is kept.
        QTest::newRow("lone surrogate is replaced")
            << QByteArray("\"\\ud800x\"") << int(K::Text) << QByteArray("\"\xef\xbf\xbdx\"");
        // Bad bytes are replaced in member names as well as in values. The C3 opens a two-byte
        // sequence that never finishes, and the quote after it must still end the text.
        QTest::newRow("invalid UTF-8 in a text is replaced")
            << QByteArray("{\"k\xff\":\"a\xc3\"}") << int(K::Object)
            << QByteArray("{\"k\xef\xbf\xbd\":\"a\xef\xbf\xbd\"}");
    }
    void decoderKeepsKindsAndOrder() {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(QByteArray, written);
        std::optional<JsonValue> v = JsonValue::parse(text);
        // The optional has to be checked before the lines below dereference it.
        QVERIFY(v);
        QCOMPARE(int(v->kind()), kind);
        QCOMPARE(v->toJson(), written);
    }

    void decoderRefusesMalformedText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("leading zero") << QByteArray("01");
        QTest::newRow("bare fraction") << QByteArray("1.");
        QTest::newRow("plus sign") << QByteArray("+1");
        QTest::newRow("trailing comma") << QByteArray("[1,]");
        QTest::newRow("two values") << QByteArray("1 2");
        QTest::newRow("unquoted key") << QByteArray("{a:1}");
        QTest::newRow("unterminated text") << QByteArray("\"abc");
        QTest::newRow("raw control character") << QByteArray("\"a\nb\"");
        QTest::newRow("bad escape") << QByteArray("\"\\x\"");
        QTest::newRow("short unicode escape") << QByteArray("\"\\u12\"");
        QTest::newRow("truncated literal") << QByteArray("tru");
        QTest::newRow("a text where a member name belongs") << QByteArray(R"({"a":"b":"c"})");
        QTest::newRow("a member inside a list") << QByteArray(R"(["a":1])");
        QTest::newRow("invalid UTF-8 outside a text") << QByteArray("[\xff]");
        // One level above the limit, with the brackets balanced, so depth is the only reason to
        // refuse it. decoderTakesNestingUpToTheLimit() accepts exactly kMaxDepth, and the two
        // together fix the boundary.
        QTest::newRow("too deep") << QByteArray(JsonValue::kMaxDepth + 1, '[') +
                                         QByteArray(JsonValue::kMaxDepth + 1, ']');
        // A million open brackets must give an ordinary error. A decoder that went one call deeper
        // for each bracket without a limit could run out of stack.
        QTest::newRow("far too deep, unclosed") << QByteArray(1000000, '[');
    }
    void decoderRefusesMalformedText() {
        QFETCH(QByteArray, text);
        QString error;
        QVERIFY(!JsonValue::parse(text, &error));
        // A refusal also has to say where in the text it happened. Only the word is checked, not
        // the number beside it.
        QVERIFY(error.contains(QLatin1String("offset")));
    }

    void decoderTakesNestingUpToTheLimit() {
        const QByteArray text = QByteArray(JsonValue::kMaxDepth, '[') + QByteArray(JsonValue::kMaxDepth, ']');
        QVERIFY(JsonValue::parse(text));
    }

    void rules_data() {
        QTest::addColumn<QString>("rule");
        // The member's JSON text; empty for a missing member.
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QString>("result");

        // An empty member text means that the member is missing, which is a different case from
        // the text null, and many rules have a row for both. The row name joins rule and member so
        // that a failure can be found in the table.
        auto row = [](const char* rule, const char* member, const QString& result) {
            QTest::addRow("%s: %s", rule, *member ? member : "missing")
                << QString::fromUtf8(rule) << QByteArray(member) << result;
        };
        const QString fail = QStringLiteral("FAIL");
        const QString empty = QStringLiteral("empty");

        row("integer", "3", "3");
        row("integer", "-42", "-42");
        // Whole reals such as 3.0 and 3e0 are refused, because the rule looks at the decoded kind
        // and not at the value.
        row("integer", "3.0", fail);
        row("integer", "3e0", fail);
        row("integer", "\"3\"", fail);
        row("integer", "true", fail);
        // One above the qint64 range decodes as a real, so it fails instead of wrapping to a
        // negative number.
        row("integer", "9223372036854775808", fail);
        row("integer", "", empty);
        row("integer", "null", empty);
        // The "or zero" and "or empty" rules only fill in for an absent value. A value of the
        // wrong kind still throws, as 7.5 does below.
        row("integer or zero", "", "0");
        row("integer or zero", "7", "7");
        row("integer or zero", "7.5", fail);

        row("text", "\"a\"", "<a>");
        row("text", "3", fail);
        row("text", "", empty);
        row("text", "null", empty);
        row("text or empty", "", "<>");
        row("text or empty", "[]", fail);

        row("flag", "true", "true");
        row("flag", "false", "false");
        // 0 and 1 are integers and do not stand in for false and true.
        row("flag", "0", fail);
        row("flag", "1", fail);
        row("flag", "\"true\"", fail);
        row("flag", "", empty);

        // An integer is widened here, 3 giving 3.0, but the member is required: missing and null
        // both fail.
        row("real from number", "3", "3.0");
        row("real from number", "2.5", "2.5");
        row("real from number", "\"2.5\"", fail);
        row("real from number", "", fail);
        row("real from number", "null", fail);

        // Missing and null both give the four-letter text null, not an empty text and not an unset
        // optional. Code that uses this rule has to expect that word as a value.
        row("text form", "", "<null>");
        row("text form", "null", "<null>");
        row("text form", "3", "<3>");
        row("text form", "3.0", "<3.0>");
        row("text form", "2.25", "<2.25>");
        row("text form", "-0.0", "<-0.0>");
        row("text form", "1e21", "<1.0e+21>");
        row("text form", "true", "<true>");
        row("text form", "\"x y\"", "<x y>");
        // A nested value turns into its compact JSON text, with member order and the point in 2.0
        // kept.
        row("text form", R"({"b":1,"a":[2.0,"c"]})", R"(<{"b":1,"a":[2.0,"c"]}>)");

        row("as is", R"({"b":[1,2.5]})", R"({"b":[1,2.5]})");
        row("as is", "", empty);

        row("tested integer", "5", "ok");
        // An absent member passes, since the test applies only to a value that is there.
        row("tested integer", "", "ok");
        row("tested integer", "\"5\"", fail);
        row("tested flag", "1", fail);

        // A date-time without an offset is taken as local time, and a missing time of day means
        // midnight. The separator may be a space or a T.
        row("date-time", "\"2024-05-01\"", localIso(2024, 5, 1));
        row("date-time", "\"2024-05-01 00:00:00\"", localIso(2024, 5, 1));
        row("date-time", "\"2024-05-01T00:00\"", localIso(2024, 5, 1));
        // Digits past the milliseconds are cut off: .1234 seconds becomes 123 ms.
        row("date-time", "\"2024-05-01T13:45:30.1234\"", localIso(2024, 5, 1, 13, 45, 30, 123));
        row("date-time", "\"2024-05-01T13\"", localIso(2024, 5, 1, 13));
        row("date-time", "\"2024-05-01T13:45:30Z\"", "2024-05-01T13:45:30.000Z utc");
        // An offset is applied and the result is in UTC: 02:00 at +03:00 is 23:00 on the day
        // before. The next row goes the other way and needs no colon: 02:00 at -01:30 is 03:30.
        row("date-time", "\"2024-05-01 02:00:00+03:00\"", "2024-04-30T23:00:00.000Z utc");
        row("date-time", "\"2024-05-01T02:00-0130\"", "2024-05-01T03:30:00.000Z utc");
        // The shape is right but the day does not exist. Out-of-range values are refused and not
        // rolled over, and the same holds for hour 24 and for an offset of 25 hours.
        row("date-time", "\"2024-02-30\"", fail);
        row("date-time", "\"2024-05-01T24:00\"", fail);
        row("date-time", "\"2024-05-01T10:00+25:00\"", fail);
        row("date-time", "\"01/05/2024\"", fail);
        row("date-time", "\"2024-05-01x\"", fail);
        row("date-time", "\"\"", fail);
        row("date-time", "20240501", fail);
        row("date-time", "", fail);
        row("date-time", "null", fail);
        row("date-time or null", "", empty);
        row("date-time or null", "\"2023-12-31\"", localIso(2023, 12, 31));
        row("date-time or null", "\"soon\"", fail);

        row("name", R"({"ar":"a","en":"b"})", "<a>/<b>");
        // A missing name leaves both texts unset, while {} gives two empty texts, as the required
        // rule shows below.
        row("name", "", "empty/empty");
        row("name", "\"a\"", fail);
        row("name, required", "", fail);
        row("name, required", "{}", "<>/<>");

        row("record", R"({"id":1})", R"({"id":1,"when":null})");
        row("record", "", fail);
        row("record", "[]", fail);
        row("record or null", "", empty);
        // Being optional covers only the record as a whole. Once it is present, a fault inside it
        // fails the read and does not turn into an empty result.
        row("record or null", R"({"id":"1"})", fail);
        row("record or empty", "", R"({"id":null,"when":null})");

        row("list", R"([{"id":1},{"id":2}])", R"([{"id":1,"when":null},{"id":2,"when":null}])");
        row("list", "[]", "[]");
        row("list", "", fail);
        row("list", "{}", fail);
        // One bad element fails the whole list, and the good ones before it are not returned.
        row("list", R"([{"id":1},2])", fail);
        row("list or empty", "", "[]");
        // Null may stand for the list itself under this rule, but not for an element in it.
        row("list or empty", "[null]", fail);
        row("list or null", "", empty);
        row("list or null", "[]", "[]");
        row("list or null", "\"[]\"", fail);

        row("text list", R"(["a","b"])", "<a|b>");
        row("text list", "[]", "<>");
        row("text list", R"(["a",1])", fail);
        row("text list", "", fail);

        row("integer list", "[3,1,2]", "[3,1,2]");
        row("integer list", "[]", "[]");
        row("integer list", "[1,2.0]", fail);
        row("integer list", R"([1,"2"])", fail);
        row("integer list", "[null]", fail);
        row("integer list", "{}", fail);
        // A text holding comma-separated numbers is not split.
        row("integer list", "\"1,2\"", fail);
        row("integer list", "", fail);
        row("integer list", "null", fail);
        row("integer list or empty", "", "[]");
        row("integer list or empty", "null", "[]");
        row("integer list or empty", "[-7]", "[-7]");
        row("integer list or empty", "[true]", fail);
        row("integer list or empty", "7", fail);
    }
    void rules() {
        QFETCH(QString, rule);
        QFETCH(QByteArray, member);
        QFETCH(QString, result);
        // For a missing member the object still holds another one, so the reader has to look for
        // "m" and not find it. Otherwise the member text is wrapped, for example 3 into {"m":3}.
        const QByteArray text = member.isEmpty() ? QByteArray(R"({"other":1})") : "{\"m\":" + member + "}";
        const JsonValue decoded = parse(text);
        QCOMPARE(applyRule(rule, decoded), result);
        // Read from the decoded text's own values and from a value built in code alike.
        QCOMPARE(applyRule(rule, rebuilt(decoded)), result);
    }

    void readerTakesTheLastOfARepeatedKey_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("value");
        QTest::newRow("repeated") << QByteArray(R"({"a":1,"b":2,"a":3})") << "a" << qint64(3);
        QTest::newRow("beside a repeat") << QByteArray(R"({"a":1,"b":2,"a":3})") << "b" << qint64(2);
        // More names than a reader tells apart by their length and ends alone.
        QByteArray many = "{";
        // The names k0 to k99 map to their own numbers, and the text is left open after a comma so
        // that each row below can add its own last member.
        for (int i = 0; i < 100; ++i)
            many += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
        QTest::newRow("many names, none repeated") << QByteArray(many + R"("z":0})") << "k57" << qint64(57);
        // "k5" first gets 5 from the loop and then 500 at the end, so the later one must win. The
        // next row checks that its neighbour "k6" still gives 6.
        QTest::newRow("many names, one repeated") << QByteArray(many + R"("k5":500})") << "k5" << qint64(500);
        QTest::newRow("many names, beside the repeat")
            << QByteArray(many + R"("k5":500})") << "k6" << qint64(6);
    }
    void readerTakesTheLastOfARepeatedKey() {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        QFETCH(qint64, value);
        const JsonValue decoded = parse(text);
        for (const JsonValue& source : {decoded, rebuilt(decoded)}) {
            ObjectReader r(source, "Test");
            // Asked twice, and after another member, as readers do.
            QCOMPARE(r.integer(key).value_or(-1), value);
            // Only one row has a "z", and its value is 0. Elsewhere it is missing and value_or()
            // supplies the 0, so one comparison fits them all.
            QCOMPARE(r.integer(QStringLiteral("z")).value_or(0), qint64(0));
            QCOMPARE(r.integer(key).value_or(-1), value);
            QCOMPARE(r.value(key)->toInteger(), value);
        }
        // A lookup on the value itself, without a reader, has to settle on the same one of the
        // repeated members.
        QCOMPARE(decoded.member(key)->toInteger(), value);
    }

    void decodedValuesOutliveTheirReply() {
        JsonValue data;
        std::optional<JsonValue> kept;
        JsonValue::Array list;
        QString text;
        {
            const JsonValue reply = parse(R"({"data":{"a":[1,"x",{"b":2.5}],"s":"text"},"other":[]})");
            // member() gives a pointer into the reply, so the value is copied out here, before the
            // closing brace destroys the reply.
            data = *reply.member(u"data");
            ObjectReader r(data, "Test");
            kept = r.asIs("a");
            text = *r.text("s");
            list = data.member(u"a")->array();
        }
        QCOMPARE(data.toJson(), QByteArray(R"({"a":[1,"x",{"b":2.5}],"s":"text"})"));
        // With the reply already gone, this drops the largest piece taken from it as well. The
        // nested list, the array and the text must then hold up without it.
        data = JsonValue();
        QCOMPARE(kept->toJson(), QByteArray(R"([1,"x",{"b":2.5}])"));
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[1].text(), QStringLiteral("x"));
        QCOMPARE(list[2].member(u"b")->toReal(), 2.5);
        QCOMPARE(text, QStringLiteral("text"));
    }

    // Texts read from a reply share storage between them: each must still be a text of its own, whole
    // and ended, whatever is done with the others or the reply, and whichever block it fell in.
    void textsOfAReplyStandAlone_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QStringLiteral("Printed notes");
        QTest::newRow("arabic") << QStringLiteral("مذكرة مطبوعة");
        QTest::newRow("escapes") << QStringLiteral("a\"b\\c\n\u00e9");
        QTest::newRow("byte order mark first") << QStringLiteral("\uFEFFmark");
        QTest::newRow("beyond the basic plane") << QStringLiteral("x\U0001F600y");
        QTest::newRow("empty") << QString();
        QTest::newRow("long") << QString(600, u'w');
    }
    void textsOfAReplyStandAlone() {
        QFETCH(QString, text);
        // Enough texts around it to fill several of the shared blocks.
        QByteArray list = "[";
        // Each round adds a numbered text and the text under test. Qt's own writer does the
        // escaping, mid(1) and chopped(1) strip the brackets of its two-element list, and a comma
        // follows. With "last" at the end that makes 2 * 3000 + 1 = 6001 texts.
        for (int i = 0; i < 3000; ++i)
            list += QJsonDocument(QJsonArray{QStringLiteral("neighbour %1").arg(i), text})
                        .toJson(QJsonDocument::Compact)
                        .mid(1)
                        .chopped(1) +
                    ",";
        list += "\"last\"]";
        QStringList read;
        {
            const JsonValue reply = parse("{\"m\":" + list + "}");
            read = ObjectReader(reply, "Test").textList("m");
        }
        QCOMPARE(read.size(), 6001);
        for (int i = 0; i < 3000; ++i) {
            QCOMPARE(read[2 * i], QStringLiteral("neighbour %1").arg(i));
            QCOMPARE(read[2 * i + 1], text);
            // The unit just past the end must be zero, as code handed utf16() expects. A text cut
            // out of shared storage could otherwise run on into its neighbour.
            QCOMPARE(read[2 * i + 1].utf16()[text.size()], u'\0');
        }
        // Changed in place, a text leaves the ones beside it as they were, and takes what it is given.
        read[1].append(QStringLiteral("!"));
        read[2].prepend(QStringLiteral("<"));
        // Items 1 to 3 are changed by growing at the end, growing at the front and replacing the
        // whole. Items 0, 4 and 5 around them show whether a write has spilled over.
        read[3].replace(0, read[3].size(), QStringLiteral("replaced"));
        QCOMPARE(read[0], QStringLiteral("neighbour 0"));
        QCOMPARE(read[1], text + u'!');
        QCOMPARE(read[2], QStringLiteral("<neighbour 1"));
        QCOMPARE(read[3], QStringLiteral("replaced"));
        QCOMPARE(read[4], QStringLiteral("neighbour 2"));
        QCOMPARE(read[5], text);
        // The last one kept alone, after every other is gone and more replies were read.
        QString last = read.last();
        read.clear();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(ObjectReader(parse("{\"m\":" + list + "}"), "Test").textList("m").size(), 6001);
        QCOMPARE(last, QStringLiteral("last"));
        // Growing from 4 to 20004 characters makes the text move to larger storage, and its first
        // letters must come along.
        last.append(QString(20000, u'z'));
        QCOMPARE(last.size(), 20004);
        QVERIFY(last.startsWith(QStringLiteral("lastzz")));
    }

    void listOrNullWritesAnEmptyListBack() {
        struct Holder {
            std::optional<QList<Leaf>> leaves;
        };
        ObjectReader r(parse(R"({"m":[]})"), "Test");
        // The list is present but has no elements, so the optional is set and writes as []. An
        // unset optional writes as null, and the two must not be merged.
        const Holder h{r.listOrNull<Leaf>("m")};
        QCOMPARE(models::ObjectWriter().add("m", h.leaves).done().toJson(), QByteArray(R"({"m":[]})"));
        const Holder none{};
        QCOMPARE(models::ObjectWriter().add("m", none.leaves).done().toJson(), QByteArray(R"({"m":null})"));
    }

    void failureNamesRecordAndPath_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("where");

        QTest::newRow("source is no object") << QByteArray("[]") << "Root";
        QTest::newRow("source is null") << QByteArray("null") << "Root";
        QTest::newRow("branches not a list") << QByteArray(R"({"branches":{}})") << "Root.branches";
        QTest::newRow("element not an object")
            << QByteArray(R"({"branches":[{"leaves":[]},7]})") << "Root.branches[1]";
        // A missing member is reported at its own path, although nothing stands there in the text.
        QTest::newRow("required list missing")
            << QByteArray(R"({"branches":[{}]})") << "Root.branches[0].leaves";
        // Indexes count from zero: the second branch and its fourth leaf, whose id 2.0 is a real,
        // give [1] and [3]. The good elements before them show that the index counts positions and
        // not failures.
        QTest::newRow("deep wrong kind")
            << QByteArray(
                   R"({"branches":[{"leaves":[]},{"leaves":[{"id":1},{"id":1},{"id":1},{"id":2.0}]}]})")
            << "Root.branches[1].leaves[3].id";
        QTest::newRow("deep bad date")
            << QByteArray(R"({"branches":[{"leaves":[],"extra":{"when":"yesterday"}}]})")
            << "Root.branches[0].extra.when";
    }
    void failureNamesRecordAndPath() {
        QFETCH(QByteArray, text);
        QFETCH(QString, where);
        try {
            Root::fromJson(parse(text));
            QFAIL("read did not fail");
        } catch (const ReadError& e) {
            // The record is the outermost one even when the fault lies in a Leaf. Inner names such
            // as Branch do not appear in the path.
            QCOMPARE(e.record(), QStringLiteral("Root"));
            QCOMPARE(e.where(), where);
            QVERIFY(QString::fromUtf8(e.what()).startsWith(where + QStringLiteral(": ")));
        }
    }

    void topLevelListNamesTheElement() {
        try {
            // The name passed in takes the place of a record name at the front of the path, so the
            // second element's id is reported as Leaf[1].id.
            models::readList<Leaf>(parse(R"([{"id":1},{"id":true}])"), "Leaf");
            QFAIL("read did not fail");
        } catch (const ReadError& e) {
            QCOMPARE(e.where(), QStringLiteral("Leaf[1].id"));
        }
        QCOMPARE(models::readList<Leaf>(parse(R"([{"id":1},{}])"), "Leaf").size(), 2);
        // A single record is not accepted as a list of one.
        QVERIFY_THROWS_EXCEPTION(ReadError, models::readList<Leaf>(parse(R"({"id":1})"), "Leaf"));
    }
};

QTEST_GUILESS_MAIN(TestReadRules)
#include "tst_read_rules.moc"
