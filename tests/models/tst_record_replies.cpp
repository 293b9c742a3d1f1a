/*
 * Runs record readers over fixture files, first checking that a whole fixture is accepted and then
 * that changing one member makes the reader fail with that member's path. The readers come from
 * vask_readers::topLevelReaders(): entry() finds one by name, and entryFixture() loads the value
 * it is given. mutated() makes a changed copy of a reply from a path text, and the same text then
 * forms the expected failure location. The later tests look closely at single records, at member
 * order and kinds on writing, and at missing lists as opposed to empty ones.
 */
#include "fuzz/top_level_readers.h"

#include <QFile>
#include <QTest>

using models::JsonValue;
using models::ReadError;

namespace {

QByteArray fixtureText(const QString& name) {
    // VASK_TEST_DATA_DIR has to be a string literal, since it is joined to the path at compile
    // time. The %1 takes the fixture name without its extension.
    QFile f(QStringLiteral(VASK_TEST_DATA_DIR "/models/%1.json").arg(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

JsonValue fixture(const QString& name) {
    // The fixture name also serves as the label for parse failures, so an error tells which file
    // is malformed.
    return models::parseJsonOrFail(fixtureText(name), name);
}

const vask_readers::Entry& entry(const QString& name) {
    // Names must match exactly, case included. An unknown one ends the program below, so callers
    // may use the returned reference without a check.
    for (const auto& e : vask_readers::topLevelReaders()) {
        if (name == QLatin1String(e.name))
            return e;
    }
    qFatal("no reader %s", qPrintable(name));
}

// What the entry's reader is handed from its fixture: a stored envelope gives its "data".
JsonValue entryFixture(const QString& name) {
    const vask_readers::Entry& e = entry(name);
    QFile f(QStringLiteral(VASK_TEST_DATA_DIR "/") + e.fixture);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(e.fixture));
    const JsonValue value = models::parseJsonOrFail(f.readAll(), name);
    // Only fixtures under models2/ are wrapped in an envelope. Others are handed over whole, even
    // if they happen to have a "data" member of their own.
    if (!e.fixture.startsWith(u"models2/"))
        return value;
    const JsonValue* data = value.member(u"data");
    if (!data)
        qFatal("fixture %s has no data", qPrintable(e.fixture));
    // member() points into the local value, so a copy is returned and not the pointer.
    return *data;
}

// `value` with the member at `path` ("courses[0].media") replaced, or removed when `replacement` is empty.
JsonValue mutated(const JsonValue& value, QStringView path, const std::optional<JsonValue>& replacement) {
    // Each call uses up one step of the path and recurses on the rest. For "courses[0].media" the
    // object branch takes "courses" and leaves "[0].media", this branch takes index 0 and leaves
    // "media", and the last call replaces or drops that member.
    if (path.startsWith(u'[')) {
        const qsizetype close = path.indexOf(u']');
        // For "[12].x" the closing bracket is at position 3, so two characters from position 1
        // give "12". The index must exist in the array, as nothing checks it.
        const qsizetype index = path.mid(1, close - 1).toLongLong();
        QStringView rest = path.mid(close + 1);
        if (rest.startsWith(u'.'))
            rest = rest.mid(1);
        JsonValue::Array a = value.array();
        // A path that ends at an index needs a replacement, because the optional is dereferenced
        // without a test. Only object members can be removed by leaving it empty.
        if (rest.isEmpty())
            a[index] = *replacement;
        else
            a[index] = mutated(a[index], rest, replacement);
        return JsonValue(a);
    }
    qsizetype end = 0;
    // The scan stops at a bracket as well as at a dot. The dot is skipped afterwards, but the
    // bracket stays in the rest so that the next call knows it is dealing with an array.
    while (end < path.size() && path[end] != u'.' && path[end] != u'[')
        ++end;
    const QStringView key = path.left(end);
    QStringView rest = path.mid(end);
    if (rest.startsWith(u'.'))
        rest = rest.mid(1);
    JsonValue::Object o;
    // The object is rebuilt member by member, so the others keep their values and order. A key
    // that is not there adds nothing: the copy equals the original, and a test expecting a failure
    // then reports that the read did not fail.
    for (const JsonValue::Member& m : value.object()) {
        if (m.first != key)
            o.append(m);
        else if (!rest.isEmpty())
            o.append({m.first, mutated(m.second, rest, replacement)});
        else if (replacement)
            o.append({m.first, *replacement});
    }
    return JsonValue(o);
}

} // namespace

class TestRecordReplies : public QObject {
    Q_OBJECT

private slots:
    void fixtureReadsInFull_data() {
        QTest::addColumn<QString>("name");
        // The rows come from the reader table, so a reader added there is covered here without
        // further work, provided that its fixture exists.
        for (const auto& e : vask_readers::topLevelReaders())
            QTest::newRow(e.name) << QString::fromLatin1(e.name);
    }
    void fixtureReadsInFull() {
        QFETCH(QString, name);
        // Caught only for the message: what() starts with the failing path, which tells far more
        // than a report of an uncaught exception.
        try {
            entry(name).read(entryFixture(name));
        } catch (const ReadError& e) {
            QFAIL(e.what());
        }
    }

    void failureNamesThePath_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        // The member's new JSON text; empty removes it.
        QTest::addColumn<QByteArray>("replacement");

        // An empty replacement removes the member, while the text null sets it to null. The path
        // is written just as a ReadError reports it, without the leading record name.
        auto row = [](const char* name, const char* path, const char* replacement) {
            QTest::addRow("%s.%s=%s", name, path, *replacement ? replacement : "missing")
                << QString::fromLatin1(name) << QString::fromLatin1(path) << QByteArray(replacement);
        };
        // Three nested levels deep, so indexes and member names from each level have to be put
        // together in the right order.
        row("Sections", "[0].second_categories[0].third_categories[0].name", "");
        row("Sections", "[1].secondCategories", "\"2\"");
        row("Sections", "[0].media", "");
        row("User", "media", "{}");
        row("User", "device_token", "7");
        row("Shortprofile", "balance", "");
        row("Shortprofile", "balance", "\"12\"");
        row("NumberHistory", "phone_numbers[1]", "5");
        row("Contactus", "locations[0].id", "\"1\"");
        row("Faqs", "[0].media[0].url", "1");
        // 1.0 is a real to the decoder, so it is refused here even though its value is whole.
        row("Question", "answers[2].correct", "1.0");
        row("ScoreQuizze", "score", "");
        row("ShowQuestion", "question", "");
        row("QuizzDetails", "questions[1].answers[2].created_at", "\"yesterday\"");
        row("QuizzDetails", "questions[0].media", "");
        row("QuizzDetails", "mark", "7.5");
        row("Categories", "[0].third_categories[0].media", "");
        row("CartModel", "courses[0].media", "");
        row("CartModel", "lectures", "");
        row("CartModel", "courses[0].price", "50");
        row("CartModel", "courses[0].pre_classes_order_ids[1]", "\"302\"");
        row("CartModel", "courses[0].add_ons[0].in_cart", "true");
        row("CartModel", "services[0].course.active", "1");
        row("CartModel", "sub_courses[0]", "3");
        // The price is refused both when missing and, in the next row, when it is an empty text,
        // so neither is quietly read as zero.
        row("CartModel", "sub_courses[0].attendance_price", "");
        row("CartModel", "sub_courses[0].attendance_price", "\"\"");
        row("CartModel", "sub_courses[0].classes[0].name", "\"Equations\"");
        row("CartModel", "sub_courses[0].is_online", "1");
        row("Order", "order_ids", "");
        row("Order", "order_ids[0]", "1.5");
        row("Installments", "installment_discount", "");
        // A text is allowed for this member if it is numeric, and edgeReadsOfSingleMembers() shows
        // that a number is as well. Only the content of "abc" is wrong.
        row("Installments", "installment_discount", "\"abc\"");
        row("Installments", "selected_option", "null");
        row("Installments", "installments[1].old_subscriptions", "");
        row("WalletCoins", "coins_list", "");
        row("WalletCoins", "current_coins", "\"120\"");
        row("MyCoupons", "[1].students[0].first_name", "5");
        row("FriendsCoupons", "students_number", "3");
        row("MySeparatedCoupons", "friends_coupons[0].amount", "5");
        row("Billing", "[0].date", "");
        row("Billing", "[1].date", "\"04/04/2024\"");
        row("DebtData", "[0].due_date", "");
        row("BillingDetails", "contents.active_classes", "");
        row("BillingDetails", "payments[1].payment_id", "\"5502\"");
        row("BillingActiveClass", "active_classes", "");
        row("BillingPayLink", "pay_links[0].date", "");
        row("BillingFiltter", "billings[0].first_name", "5");
        row("SearchTeacher", "courses", "{}");
        row("SearchTeacher", "sub_courses", "\"none\"");
        row("SearchTeacher", "lectures[0]", "[]");
        row("SearchTeacher", "courses[0].media[0].url", "1");
        row("SearchTeacher", "sub_courses[1].start_date", "\"spring\"");
        row("SearchTeacher", "lectures[0].notes", "\"3\"");
        // This reply is a list of lists, so two indexes follow each other with no dot between
        // them, and mutated() passes through its array branch twice.
        row("CommentModel", "[1][0].id", "\"3003\"");
        row("CommentModel", "[0]", "{}");
    }
    void failureNamesThePath() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QByteArray, replacement);
        std::optional<JsonValue> value;
        // The optional stays unset for an empty text, which mutated() takes as a request to remove
        // the member.
        if (!replacement.isEmpty())
            value = models::parseJsonOrFail(replacement, "replacement");
        const JsonValue reply = mutated(entryFixture(name), path, value);
        try {
            entry(name).read(reply);
            QFAIL("read did not fail");
        } catch (const ReadError& e) {
            // A dot joins the record name to a member but not to an index, giving User.media but
            // Sections[0].media.
            const QString expected = name + (path.startsWith(u'[') ? QString() : QStringLiteral(".")) + path;
            QCOMPARE(e.where(), expected);
        }
    }

    void userKeepsNoSecrets() {
        const models::User user = models::User::fromJson(fixture("User"));
        // The record keeps only whether a code was present, so the user interface can ask without
        // the code itself being held in these fields.
        QVERIFY(user.hasEmailActivationCode);
        QVERIFY(user.hasSecondaryActivationCode);
        // An empty text and an absent value are kept apart: the phone code is there but empty,
        // while the phone number is not there at all.
        QCOMPARE(user.secondaryPhoneCode, std::optional<QString>(QString()));
        QCOMPARE(user.secondaryPhone, std::nullopt);
        const QByteArray written = user.toJson().toJson();
        // The written text is searched for values and also for parts of member names. "activation"
        // and "token" would catch a member written with a harmless value too.
        for (const char* secret :
             {"dTok-SECRET", "4821", "7733", "BEARER-SECRET", "\"image\"", "activation", "token"})
            QVERIFY2(!written.contains(secret), secret);
        // Without media in the reply the member is left out on writing, not written as null.
        const JsonValue noMedia = mutated(fixture("User"), u"media", std::nullopt);
        QVERIFY(!models::User::fromJson(noMedia).toJson().toJson().contains("\"media\""));
        // A null code and a missing code both count as having none, so one of each is tried.
        const models::User withoutCodes =
            models::User::fromJson(mutated(mutated(fixture("User"), u"email_activation_code", JsonValue()),
                                           u"secondary_activation_code", std::nullopt));
        QVERIFY(!withoutCodes.hasEmailActivationCode && !withoutCodes.hasSecondaryActivationCode);
    }

    // Reading and writing happen here while the rows are being built, and the test itself only
    // compares bytes. A difference in order, spacing or number form therefore counts as a failure.
    void writersKeepTheirOrderAndKinds_data() {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");
        // The source already has the writer's member order and lacks nothing, so reading and
        // writing must give it back byte for byte.
        auto sectionNode = models::parseJsonOrFail(
            R"({"id":1,"name":{"ar":"a","en":"b"},"secondCategories":2,"second_categories":[],"has_media":false,"media":[]})",
            "t");
        QTest::newRow("first-level node round trip")
            << models::sections::Sections::fromJson(sectionNode).toJson().toJson() << sectionNode.toJson();
        // The missing lists and flags are written as null, while the empty name object comes out
        // as two empty texts.
        QTest::newRow("third-level node has no list")
            << models::sections::DCategory::fromJson(
                   models::parseJsonOrFail(R"({"id":9,"name":{},"media":[]})", "t"))
                   .toJson()
                   .toJson()
            << QByteArray(
                   R"({"id":9,"name":{"ar":"","en":""},"third_categories":null,"has_media":null,"media":[]})");
        QTest::newRow("balance is a real")
            << models::JsonValue(*models::Shortprofile::fromJson(fixture("Shortprofile")).balance).toJson()
            << QByteArray("12.0");
        // With the member removed, the answer is still an object to write: its nine members
        // appear, each of them null.
        QTest::newRow("no student answer writes an empty one")
            << models::question::Question::fromJson(
                   mutated(fixture("Question"), u"student_answer", std::nullopt))
                   .studentAnswer.toJson()
                   .toJson()
            << QByteArray(
                   R"({"id":null,"quizz_question_id":null,"quizz_answer_id":null,"quizz_id":null,)"
                   R"("student_id":null,"correct":null,"repeated":null,"created_at":null,"updated_at":null})");
        // Here unset entries are left out instead of being written as null, so the output matches
        // the input with its single "share" entry.
        QTest::newRow("coins list writes only what it has")
            << models::CoinsList::fromJson(
                   models::parseJsonOrFail(R"({"share":{"coins":5,"completed":1}})", "t"))
                   .toJson()
                   .toJson()
            << QByteArray(R"({"share":{"coins":5,"completed":1}})");
        QTest::newRow("no balance history is no list")
            << models::WalletBalance::fromJson(
                   mutated(fixture("WalletBalance"), u"balance_history", std::nullopt))
                   .toJson()
                   .toJson()
            << QByteArray(R"({"cart_count":2,"current_balance":"14.500"})");
        // The missing rate becomes the text "0.0". It is written in quotes here as in the next
        // row, so its kind does not depend on what the reply held.
        QTest::newRow("coin value missing")
            << models::Mycoins::fromJson(models::parseJsonOrFail(R"({"coins":1})", "t")).toJson().toJson()
            << QByteArray(R"({"coins":1,"coin_to_dinar":"0.0"})");
        QTest::newRow("coin value as number")
            << models::Mycoins::fromJson(fixture("Mycoins")).toJson().toJson()
            << QByteArray(R"({"coins":120,"coin_to_dinar":"0.01"})");
        // The id is written as a text, so the expected bytes include the quotes.
        QTest::newRow("invoice id and order date")
            << models::billing_details::BillingDetails::fromJson(fixture("BillingDetails"))
                   .payments[0]
                   .toJson()
                   .member(u"id")
                   ->toJson()
            << QByteArray(R"("5501")");
        // The name is held as a text which is itself JSON. Writing it as a JSON string escapes its
        // inner quotes, and the Arabic letters are spelled as their UTF-8 bytes.
        QTest::newRow("course name object in printed form")
            << models::JsonValue(*models::billing_courses::BillingCourses::fromJson(fixture("BillingCourses"))
                                      .courses[0]
                                      .name)
                   .toJson()
            << QByteArray("\"{\\\"ar\\\":\\\"\xd9\x81\xd9\x8a\xd8\xb2\xd9\x8a\xd8\xa7\xd8\xa1\\\",\\\"en\\\":"
                          "\\\"Physics\\\"}\"");
    }
    void writersKeepTheirOrderAndKinds() {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        QCOMPARE(written, expected);
    }

    void teacherSearchHoldsWhatItFound() {
        using models::search_teacher::SearchTeacher;
        const SearchTeacher found = SearchTeacher::fromJson(fixture("SearchTeacher"));
        QCOMPARE(found.courses->size(), 1);
        QCOMPARE(found.courses->at(0).name.en, QStringLiteral("Algebra"));
        QCOMPARE(found.subCourses->size(), 2);
        // A teacher search keeps this price as a text, while the same member of a cart term is a
        // number, as cartTermsAreReadInFull() shows.
        QCOMPARE(found.subCourses->at(0).attendancePrice, std::optional<QString>(QStringLiteral("7.5")));
        QCOMPARE(found.subCourses->at(1).isOnline, std::optional<bool>(false));
        QCOMPARE(found.lectures->at(0).notes, std::optional<qint64>(2));
        QCOMPARE(found.lectures->at(0).subCourseName.en, QStringLiteral("Term one"));

        // A list that the reply did not bring is none, and is left out when written back.
        const SearchTeacher noLectures = SearchTeacher::fromJson(mutated(
            mutated(fixture("SearchTeacher"), u"lectures", std::nullopt), u"sub_courses", JsonValue()));
        // One list was removed and the other set to null, and both must come back as unset. The
        // list that was left alone must be unaffected.
        QVERIFY(noLectures.courses && !noLectures.subCourses && !noLectures.lectures);
        const JsonValue written = noLectures.toJson();
        QStringList keys;
        for (const JsonValue::Member& m : written.object())
            keys.append(m.first);
        // Comparing the whole key list shows that no null members were written for the two lists
        // that are not there.
        QCOMPARE(keys, QStringList{QStringLiteral("courses")});
        const SearchTeacher empty = SearchTeacher::fromJson(models::parseJsonOrFail("{}", "t"));
        QVERIFY(!empty.courses && !empty.subCourses && !empty.lectures);
        QCOMPARE(empty.toJson().toJson(), QByteArray("{}"));
        // Lists that are present but empty stay set and are written as []. A caller can thus tell
        // "searched and found nothing" from "not in the reply".
        const SearchTeacher none = SearchTeacher::fromJson(
            models::parseJsonOrFail(R"({"courses":[],"sub_courses":[],"lectures":[]})", "t"));
        QVERIFY(none.courses && none.courses->isEmpty());
        QCOMPARE(none.toJson().toJson(), QByteArray(R"({"courses":[],"sub_courses":[],"lectures":[]})"));
    }

    void cartTermsAreReadInFull() {
        const models::cart::CartModel cart = models::cart::CartModel::fromJson(fixture("CartModel"));
        QCOMPARE(cart.subCourses.size(), 1);
        const models::course_details::SubCourse& term = cart.subCourses[0];
        QCOMPARE(term.id, std::optional<qint64>(11));
        QCOMPARE(term.name.en, QStringLiteral("Term 1"));
        QCOMPARE(term.attendancePrice, std::optional<double>(7.5));
        QCOMPARE(term.inCartAttendance, std::optional<qint64>(1));
        QCOMPARE(term.isFavorite, std::optional<qint64>(0));
        QCOMPARE(term.classes.size(), 1);
        QCOMPARE(term.classes[0].notesCount, std::optional<qint64>(2));
        // The total stays a text, so its trailing zeros are kept. As a number, 34.500 would be
        // written back as 34.5.
        QCOMPARE(term.totalSubCoursePrice, std::optional<QString>(QStringLiteral("34.500")));
        QCOMPARE(term.courseName.en, QStringLiteral("Physics"));
        // Written back through the term's own writer: 29 members, the attendance price a number.
        const JsonValue written = cart.toJson().member(u"sub_courses")->array()[0];
        QCOMPARE(written.object().size(), 29);
        QCOMPARE(written.member(u"attendance_price")->toJson(), QByteArray("7.5"));
        QCOMPARE(written.member(u"name")->toJson(), term.name.toJson().toJson());
        // Classes are read into the term but not written, so a term that is written and read again
        // does not bring them back.
        QVERIFY(!written.member(u"classes"));
        // The five lists are given even though they are empty, because a cart without "lectures",
        // for one, is refused.
        const models::cart::CartModel empty = models::cart::CartModel::fromJson(models::parseJsonOrFail(
            R"({"debts":[],"courses":[],"sub_courses":[],"services":[],"lectures":[]})", "t"));
        QVERIFY(empty.subCourses.isEmpty());
        QCOMPARE(empty.toJson().member(u"sub_courses")->toJson(), QByteArray("[]"));
    }

    void edgeReadsOfSingleMembers() {
        // A question row without "correct" counts 0; a country without names has an empty name.
        QCOMPARE(models::ScoreQuizze::fromJson(fixture("ScoreQuizze")).questions->at(1).correct,
                 std::optional<qint64>(0));
        QCOMPARE(models::Country::fromJson(models::parseJsonOrFail(R"({"id":5})", "t")).name(), QString());
        // The instalment discount reads from a number as well as from a numeric text.
        QVERIFY_THROWS_NO_EXCEPTION(models::Installments::fromJson(
            mutated(fixture("Installments"), u"installment_discount", JsonValue(3))));
        const models::NumberHistory h = models::NumberHistory::fromJson(fixture("NumberHistory"));
        QCOMPARE(h.savedPassword, std::optional<QString>(QStringLiteral("1")));
        // With the member removed, the field holds the word null as a text, not an unset optional.
        // A test for "no saved password" has to compare with that word.
        QCOMPARE(models::NumberHistory::fromJson(
                     mutated(fixture("NumberHistory"), u"saved_password", std::nullopt))
                     .savedPassword,
                 std::optional<QString>(QStringLiteral("null")));
        const auto coupons = models::MySeparatedCoupons::fromJson(
            mutated(fixture("MySeparatedCoupons"), u"coupons", std::nullopt));
        // An absent coupon list is unset after reading, and its name does not appear in the output
        // at all.
        QVERIFY(!coupons.coupons);
        QVERIFY(!coupons.toJson().toJson().contains("\"coupons\""));
    }
};

QTEST_GUILESS_MAIN(TestRecordReplies)
#include "tst_record_replies.moc"
