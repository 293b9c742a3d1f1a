// The profile wizard's requests against the scripted server: where each save leads, what each step
// sends, the code checks, refusals and a lost connection, the in-flight guards, the picture's type
// and the codes kept out of the log.
#include "profile_fixture.h"

#include "engine/async/detach.h"
#include "engine/overlay/overlays.h"
#include "services/network_service/log_redaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using testing::ProfileFixture;
using testing::ScriptedReply;

using namespace std::chrono_literals;

namespace {

// The saves of all four steps go to this one path, so the number of requests to it tells whether a
// save was sent, whatever the step.
const QString update = QStringLiteral("user/update");

// The text fields of a multipart body, in order, and its file parts by name.
QStringList fieldNames(const testing::RecordedRequest& request) {
    // Keeps the order and any repeated names, since the form test compares the whole list.
    QStringList names;
    for (const sandbox::FormPart& part : request.parts())
        names.append(part.name);
    return names;
}
// Gives the first part with this name as UTF-8 text. A missing part and an empty one look the same
// here, so fieldNames is what shows whether a field was sent.
QString fieldOf(const testing::RecordedRequest& request, const QString& name) {
    for (const sandbox::FormPart& part : request.parts())
        if (part.name == name)
            return QString::fromUtf8(part.data);
    return {};
}

// Enough of a PNG for its content to be recognised. The size test appends zero bytes to it, which
// leaves its beginning as it is.
QByteArray pngBytes() {
    return QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                               "1f15c4890000000d49444154789c6360000002000154a24f5d0000000049454e44ae426082");
}

// The file is closed when this returns, so its bytes are on disk for the controller to read. The
// folder has to outlive the use of the path, because QTemporaryDir deletes its contents when it is
// destroyed.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Refused is a reply that arrives and says no; Offline means that no reply comes at all.
enum class Failure { Refused, Offline };

} // namespace

// Needed for the data column of this type, and placed at global scope as the macro requires.
Q_DECLARE_METATYPE(Failure)

class TestProfileController : public QObject {
    Q_OBJECT

    // Runs the save of `step` (1 to 4).
    static bool save(ProfileFixture& f, int step) {
        // Any number other than 1 to 3 runs the save of step 4.
        switch (step) {
        case 1:
            return testing::await(f.profile->updateBasicInfo());
        case 2:
            return testing::await(f.profile->updateAltrenteData());
        case 3:
            return testing::await(f.profile->updateDateOfBirthday());
        default:
            return testing::await(f.profile->updateBio());
        }
    }

private slots:
    // Snack bar and busy state are shared by the program, so they are cleared before each row;
    // otherwise a message from the row before could satisfy a check.
    void init() { engine::resetOverlays(); }

    // Where a step 1 save leads: the phone's code sheet first whenever the phone changed, the
    // e-mail's only when an e-mail code was issued, else the coins won or the next step.
    void aBasicInformationSaveLeadsOn_data() {
        // In `sheet`, 1 is the phone's code sheet, 3 the e-mail's and 0 none; `giftStep` 0 means
        // no coins dialog. Coins won together with a code are not shown yet: with a changed phone
        // and 20 coins only sheet 1 opens, and the dialog waits until the code is accepted.
        QTest::addColumn<bool>("emailCode");
        QTest::addColumn<bool>("phoneChanged");
        QTest::addColumn<int>("coins");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("giftStep");
        QTest::addColumn<QString>("route");
        // Whether a digit left in the first code box survives the save. It does when both codes
        // are due and when the coins dialog opens; in the other five rows the boxes are emptied.
        QTest::addColumn<bool>("digitsKept");
        QTest::newRow("phone and e-mail codes, coins") << true << true << 20 << 1 << 0 << "/" << true;
        QTest::newRow("phone and e-mail codes") << true << true << 0 << 1 << 0 << "/" << true;
        QTest::newRow("phone code, coins") << false << true << 20 << 1 << 0 << "/" << false;
        QTest::newRow("phone code") << false << true << 0 << 1 << 0 << "/" << false;
        QTest::newRow("e-mail code, coins") << true << false << 20 << 3 << 0 << "/" << false;
        QTest::newRow("e-mail code") << true << false << 0 << 3 << 0 << "/" << false;
        QTest::newRow("no code, coins") << false << false << 20 << 0 << 1 << "/" << true;
        // The one row that moves on by itself: with no code to enter and no coins to show, the
        // next step opens at once.
        QTest::newRow("no code") << false << false << 0 << 0 << 0 << "/AlternateData" << false;
    }
    void aBasicInformationSaveLeadsOn() {
        QFETCH(bool, emailCode);
        QFETCH(bool, phoneChanged);
        QFETCH(int, coins);
        QFETCH(int, sheet);
        QFETCH(int, giftStep);
        QFETCH(QString, route);
        QFETCH(bool, digitsKept);
        ProfileFixture f;
        f.profile->initDataProfile();
        // A digit from an earlier try, put there to see whether the save empties the boxes.
        f.profile->codeDigitControllers[0] = QStringLiteral("7");
        // The phone's change is a flag that is sent either way, while the e-mail's code is simply
        // absent when none was issued.
        QJsonObject members{{"phone_changed", phoneChanged}};
        if (emailCode)
            members.insert("email_activation_code", "4821");
        f.server.on(update, ScriptedReply::json(200, ProfileFixture::saved(coins, members)));
        QVERIFY(save(f, 1));
        // The whole list is compared, so with both codes due the e-mail's sheet must not open
        // along with the phone's.
        QCOMPARE(f.sheets, sheet ? QList<int>{sheet} : QList<int>{});
        QCOMPARE(f.gifts.size(), giftStep ? 1 : 0);
        if (giftStep) {
            QCOMPARE(f.gifts.first().step, giftStep);
            QCOMPARE(f.gifts.first().coins, std::optional<qint64>(coins));
        }
        QCOMPARE(f.route(), route);
        QCOMPARE(f.profile->codeDigitControllers[0].value().isEmpty(), !digitsKept);
        // The busy state has to end with the save, whichever way it leads on.
        QVERIFY(!engine::isBusy());
    }

    // The code checks: what follows an accepted code, with and without the coins the save won.
    void anAcceptedCodeLeadsOn_data() {
        // Kinds 1, 2 and 3 are the phone, the alternate phone and the e-mail. The value -1 exists
        // only in this test and is turned into 1 before the check runs.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("coins");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("nextSheet");
        QTest::addColumn<int>("giftStep");
        QTest::addColumn<QString>("route");
        // The keys each kind of check has to send. The phone's code goes alone, while the other
        // two also name the address or number it belongs to.
        const QStringList phone{"activation_code"};
        const QStringList email{"email", "activation_code"};
        const QStringList second{"secondary_phone", "secondary_phone_code", "activation_code"};
        // The 20 coins are held back here as well: the e-mail's sheet comes next, so no dialog
        // opens yet.
        QTest::newRow("phone, an e-mail code sent: the e-mail sheet next")
            << 1 << 20 << "user/verify_phone_profile" << phone << 3 << 0 << "/";
        QTest::newRow("phone, no e-mail code, coins")
            << -1 << 20 << "user/verify_phone_profile" << phone << 0 << 1 << "/";
        QTest::newRow("phone, no e-mail code")
            << -1 << 0 << "user/verify_phone_profile" << phone << 0 << 0 << "/AlternateData";
        QTest::newRow("e-mail, coins") << 3 << 20 << "user/verify_code" << email << 0 << 1 << "/";
        QTest::newRow("e-mail") << 3 << 0 << "user/verify_code" << email << 0 << 0 << "/AlternateData";
        // An accepted alternate phone belongs to step 2, so its coins carry that step and, without
        // coins, step 3 opens.
        QTest::newRow("alternate phone, coins") << 2 << 15 << "user/verify_code" << second << 0 << 2 << "/";
        QTest::newRow("alternate phone")
            << 2 << 0 << "user/verify_code" << second << 0 << 0 << "/DateOfBirth";
    }
    void anAcceptedCodeLeadsOn() {
        QFETCH(int, kind);
        QFETCH(int, coins);
        QFETCH(QString, path);
        QFETCH(QStringList, keys);
        QFETCH(int, nextSheet);
        QFETCH(int, giftStep);
        QFETCH(QString, route);
        ProfileFixture f;
        f.profile->initDataProfile();
        // Fills step 2 from the stored user; the number set after it would be overwritten if the
        // two lines changed places.
        f.profile->initAlternateDate();
        f.profile->secoundphoneNumberController = QStringLiteral("99887766");
        // The phone's check follows a step 1 save that sent a phone code, with an e-mail code
        // (kind 1) or without one (-1).
        if (kind == 1 || kind == -1) {
            QJsonObject members{{"phone_changed", true}};
            if (kind == 1)
                members.insert("email_activation_code", "4821");
            // The controller learns from this reply whether an e-mail code is waiting, which is
            // why the phone's check cannot be tested without a save before it.
            f.server.on(update, ScriptedReply::json(200, ProfileFixture::saved(coins, members)));
            QVERIFY(testing::await(f.profile->updateBasicInfo()));
            // Forgets the phone's sheet that the save has just opened, so that only sheets opened
            // by the check are counted below.
            f.sheets.clear();
            kind = 1;
        }
        // For kinds 2 and 3 no save has run in this test, so the coins it would have won are set
        // by hand.
        f.profile->coins = coins;
        // The four boxes get 1, 2, 3 and 4, which must arrive joined in that order as "1234".
        for (int i = 0; i < 4; ++i)
            f.profile->codeDigitControllers[size_t(i)] = QString::number(i + 1);
        // The reply has no data: success alone is what accepts the code.
        f.server.on(path, ScriptedReply::json(200, ProfileFixture::envelope(true, QJsonValue())));
        QVERIFY(testing::await(f.profile->verifyKind(kind)));
        const QJsonObject sent = f.jsonBody(path);
        // The equal count and the search for each key together show that exactly these keys were
        // sent, with none besides them.
        QCOMPARE(sent.keys().size(), keys.size());
        for (const QString& key : keys)
            QVERIFY2(sent.contains(key), qPrintable(key));
        QCOMPARE(sent.value("activation_code").toString(), QStringLiteral("1234"));
        // The sheet just answered is closed once, also when another one opens after it.
        QCOMPARE(f.sheetsClosed, 1);
        QCOMPARE(f.sheets, nextSheet ? QList<int>{nextSheet} : QList<int>{});
        QCOMPARE(f.gifts.size(), giftStep ? 1 : 0);
        if (giftStep)
            QCOMPARE(f.gifts.first().coins, std::optional<qint64>(coins));
        QCOMPARE(f.route(), route);
        // The boxes are shared by the sheets, so they have to be empty before the next code is
        // typed.
        QCOMPARE(f.profile->enteredCode(), QString());
    }

    // A wrong code keeps the sheet open, says nothing more than the server did, and empties the
    // boxes for another try.
    void aRefusedCodeKeepsTheSheet_data() {
        // All three kinds are refused in the same way, although the phone's check has a path of
        // its own.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::newRow("phone") << 1 << "user/verify_phone_profile";
        QTest::newRow("e-mail") << 3 << "user/verify_code";
        QTest::newRow("alternate phone") << 2 << "user/verify_code";
    }
    void aRefusedCodeKeepsTheSheet() {
        QFETCH(int, kind);
        QFETCH(QString, path);
        ProfileFixture f;
        // Fills the boxes with 9999, so that the empty code at the end of the test comes from the
        // refusal and not from boxes that were never filled.
        for (int i = 0; i < 4; ++i)
            f.profile->codeDigitControllers[size_t(i)] = QStringLiteral("9");
        f.server.on(path,
                    ScriptedReply::json(200, ProfileFixture::envelope(false, QJsonValue(), "Wrong code")));
        QVERIFY(!testing::await(f.profile->verifyKind(kind)));
        QCOMPARE(f.sheetsClosed, 0);
        QVERIFY(f.sheets.isEmpty());
        QVERIFY(f.gifts.isEmpty());
        // The server's words are in the snack bar, so the controller's own field stays empty and
        // the same failure is not shown twice.
        QCOMPARE(engine::currentSnackBar(), QStringLiteral("Wrong code"));
        QCOMPARE(f.profile->codeFailure.value(), QString());
        QCOMPARE(f.profile->enteredCode(), QString());
    }

    // What each step sends: keys left out when empty, the birthday as year/month/day without
    // leading zeros, the gender as a word and left out for none.
    void eachStepSendsItsBody_data() {
        // `fields` holds only what a row changes; the rest keeps the values filled from the stored
        // user. `expected` is the complete body, so a key too many fails as well as one too few.
        QTest::addColumn<int>("step");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QJsonObject>("expected");
        // The id -1 matches no country, which is sent as null and not left out. The alternate
        // number is different: when it is empty, both of its keys are missing.
        QTest::newRow("step 2, no alternate number, no country matched")
            << 2 << QVariantMap{{"country", -1}, {"city", "Hawalli"}}
            << QJsonObject{{"country", QJsonValue::Null},
                           {"city", "Hawalli"},
                           {"street", ""},
                           {"building_number", ""}};
        // The code is typed as "+20" and sent as "20". The city was not changed, so the stored one
        // goes along.
        QTest::newRow("step 2, an alternate number with +20")
            << 2 << QVariantMap{{"second", "1012345678"}, {"secondCode", "+20"}, {"country", 4}}
            << QJsonObject{{"country", 4},
                           {"secondary_phone", "1012345678"},
                           {"secondary_phone_code", "20"},
                           {"city", "Kuwait City"},
                           {"street", ""},
                           {"building_number", ""}};
        QTest::newRow("step 3, 3 May 1990 and male")
            << 3 << QVariantMap{{"birthday", QDate(1990, 5, 3)}, {"gender", 1}}
            << QJsonObject{{"birthday", "1990/5/3"}, {"gender", "male"}};
        // The year is taken from the clock, so this row still means "this year" whenever the test
        // is run.
        QTest::newRow("step 3, a birthday this year is sent")
            << 3 << QVariantMap{{"birthday", QDate(QDate::currentDate().year(), 1, 1)}, {"gender", 2}}
            << QJsonObject{{"birthday", QStringLiteral("%1/1/1").arg(QDate::currentDate().year())},
                           {"gender", "female"}};
        QTest::newRow("step 3, neither")
            << 3 << QVariantMap{{"birthday", QDate()}, {"gender", 0}} << QJsonObject{};
        // 300 characters must arrive uncut.
        QTest::newRow("step 4, the whole text")
            << 4 << QVariantMap{{"bio", QString(300, u'a')}} << QJsonObject{{"bio", QString(300, u'a')}};
        QTest::newRow("step 4, empty") << 4 << QVariantMap{{"bio", ""}} << QJsonObject{{"bio", ""}};
    }
    void eachStepSendsItsBody() {
        QFETCH(int, step);
        QFETCH(QVariantMap, fields);
        QFETCH(QJsonObject, expected);
        ProfileFixture f;
        // The steps are filled before the row's changes are applied; in the other order the stored
        // values would overwrite them.
        f.profile->initAlternateDate();
        f.profile->initDateOfBirthday();
        if (fields.contains("second"))
            f.profile->secoundphoneNumberController = fields.value("second").toString();
        if (fields.contains("secondCode"))
            f.profile->codeSecoundphoneNumberController = fields.value("secondCode").toString();
        if (fields.contains("city"))
            f.profile->cityController = fields.value("city").toString();
        // Looks the id up in the countries loaded with the profile. If none matches, the entry
        // without an id is selected, which gives the null of the first row.
        if (fields.contains("country")) {
            models::Country none;
            for (const models::Country& c : f.drawer->countries.value())
                if (c.id == fields.value("country").toLongLong())
                    none = c;
            f.profile->selectcountry(none);
        }
        // An invalid date in the row stands for no birthday, which the controller holds as an
        // empty optional.
        if (fields.contains("birthday")) {
            const QDate day = fields.value("birthday").toDate();
            f.profile->birthday = day.isValid() ? std::optional(day) : std::nullopt;
        }
        // The number is the controller's own form: 0 for none, 1 for male, 2 for female. The words
        // appear only in the request.
        if (fields.contains("gender"))
            f.profile->gender = fields.value("gender").toInt();
        if (fields.contains("bio"))
            f.profile->bioController = fields.value("bio").toString();
        f.server.on(update, ScriptedReply::json(200, ProfileFixture::saved(0)));
        QVERIFY(save(f, step));
        // QJsonObject compares members by key, so their order in the body plays no part.
        QCOMPARE(f.jsonBody(update), expected);
    }

    // Step 1 is multipart: the unchanged phone, an empty e-mail and no picture are left out.
    void theBasicInformationForm_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("names");
        // The e-mail and phone fields go between the names and the category levels, and the test
        // compares this order too.
        const QStringList base{"first_name", "father_name", "last_name"};
        const QStringList levels{"first_category_id", "second_category_id", "third_category_id"};
        QTest::newRow("the phone unchanged, no e-mail") << "55512345"
                                                        << "" << base + levels;
        QTest::newRow("a new phone and an e-mail")
            << "55599999"
            << "n@vask.test" << base + QStringList{"email", "phone", "phone_code"} + levels;
    }
    void theBasicInformationForm() {
        QFETCH(QString, phone);
        QFETCH(QString, email);
        QFETCH(QStringList, names);
        ProfileFixture f;
        f.profile->initDataProfile();
        f.profile->phoneNumberController = phone;
        // The code is +20 in both rows, although the stored one is 965. The row with the old
        // number still sends neither phone nor code, so a changed code alone does not count as a
        // new phone.
        f.profile->codePhoneNumberController = QStringLiteral("+20");
        f.profile->emailController = email;
        f.server.on(update, ScriptedReply::json(200, ProfileFixture::saved(0)));
        QVERIFY(save(f, 1));
        // A multipart body is read part by part; jsonBody would give an empty object for it.
        const testing::RecordedRequest sent = f.server.requestsTo(update).first();
        QCOMPARE(fieldNames(sent), names);
        QCOMPARE(fieldOf(sent, "first_name"), QStringLiteral("Noura"));
        QCOMPARE(fieldOf(sent, "third_category_id"), QStringLiteral("111"));
        // Like the alternate number's code, this one loses its plus sign on the way.
        if (names.contains("phone_code"))
            QCOMPARE(fieldOf(sent, "phone_code"), QStringLiteral("20"));
    }

    // An e-mail of the wrong shape stops the save before anything goes out, in the stored language.
    void anEmailOfTheWrongShapeSendsNothing_data() {
        // An empty `snack` marks an address that is accepted.
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("snack");
        // The part after the @ needs at least one full stop, unless it is an address in brackets
        // as in a later row.
        QTest::newRow("a domain of one label") << "noura@vask"
                                               << "en"
                                               << "Enter Valid Email";
        QTest::newRow("in Arabic") << "noura@vask"
                                   << "ar"
                                   << "أدخل بريد إلكتروني صالح";
        QTest::newRow("a blank") << "no ura@vask.test"
                                 << "en"
                                 << "Enter Valid Email";
        QTest::newRow("two full stops") << "no..ura@vask.test"
                                        << "en"
                                        << "Enter Valid Email";
        QTest::newRow("a dotted name, three labels") << "n.al.sabah@mail.vask.test"
                                                     << "en"
                                                     << "";
        QTest::newRow("an address in brackets") << "noura@[10.0.0.1]"
                                                << "en"
                                                << "";
        // The e-mail is optional, so an empty one has to pass the check that refuses a misshapen
        // one.
        QTest::newRow("none") << ""
                              << "en"
                              << "";
    }
    void anEmailOfTheWrongShapeSendsNothing() {
        QFETCH(QString, email);
        QFETCH(QString, lang);
        QFETCH(QString, snack);
        ProfileFixture f;
        // The message's language comes from this stored setting, so it is written before the save
        // runs.
        f.second->setValue(QStringLiteral("lang"), lang);
        f.profile->initDataProfile();
        f.profile->emailController = email;
        f.server.on(update, ScriptedReply::json(200, ProfileFixture::saved(0)));
        // One column decides three things: whether the save succeeds, what the snack bar says, and
        // whether a request went out.
        QCOMPARE(save(f, 1), snack.isEmpty());
        QCOMPARE(engine::currentSnackBar(), snack);
        QCOMPARE(f.server.requestsTo(update).size(), snack.isEmpty() ? 1 : 0);
    }

    // The picture's type is read from its content: a PNG named .jpg goes as a PNG; a text named .png
    // and a picture beyond the limit are refused with a message and never sent.
    void thePictureIsToldByItsContent_data() {
        // An empty `message` means that the picture is accepted; refused rows have no content type
        // because nothing is sent.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("message");
        QTest::newRow("a PNG named .jpg") << "photo.jpg" << pngBytes() << "image/png"
                                          << "";
        // The ending in capitals makes no difference, as the type does not come from the name.
        QTest::newRow("a PNG named .PNG") << "photo.PNG" << pngBytes() << "image/png"
                                          << "";
        QTest::newRow("a text named .png") << "photo.png" << QByteArray("not a picture at all") << ""
                                           << "Choose a PNG, JPEG or WebP picture";
        // The padding alone is as long as the limit, so the file exceeds it by the length of the
        // PNG before it. It still begins as a PNG, so only its size can be the reason for the
        // refusal.
        QTest::newRow("a PNG beyond the limit")
            << "big.png" << pngBytes() + QByteArray(ProfileController::maxImageBytes, '\0') << ""
            << "The picture is larger than 5 MB";
    }
    void thePictureIsToldByItsContent() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, contentType);
        QFETCH(QString, message);
        ProfileFixture f;
        // Must live to the end of the test, since the controller reads the picture from this
        // folder.
        QTemporaryDir dir;
        const QString path = writeFile(dir, name, bytes);
        // What the fixture's replacement for the file dialog hands to the controller.
        f.picked = PickedFile{path, bytes.size()};
        f.server.on(update, ScriptedReply::json(200, ProfileFixture::saved(0)));
        const bool done = testing::await(f.profile->uploadImage(true));
        QCOMPARE(done, message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(engine::currentSnackBar(), message);
            // A refused picture must not be kept as the chosen one either.
            QCOMPARE(f.profile->imagePath.value(), QString());
            QVERIFY(f.server.requestsTo(update).isEmpty());
            // The checks below read the request, and a refused picture sends none.
            return;
        }
        QCOMPARE(f.profile->imagePath.value(), path);
        const QList<sandbox::FormPart> parts = f.server.requestsTo(update).first().parts();
        // The picture is saved on its own: no other field of the form goes with it.
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().name, QStringLiteral("image"));
        QCOMPARE(parts.first().contentType, contentType.toLatin1());
        // photo.jpg and photo.PNG both go out as image.png, so the name on the user's disk is not
        // sent.
        QCOMPARE(parts.first().fileName, std::optional<QString>(QStringLiteral("image.png")));
    }

    // A refused save keeps what was typed and shows the server's message once (the REST client's
    // snack bar); a lost connection is said in the controller's field. The next step is not opened.
    void aSaveThatDoesNotGoThroughKeepsTheStep_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<Failure>("failure");
        // Each of the four steps is tried with both failures, which makes eight rows.
        for (int step = 1; step <= 4; ++step) {
            QTest::addRow("step %d refused", step) << step << Failure::Refused;
            QTest::addRow("step %d offline", step) << step << Failure::Offline;
        }
    }
    void aSaveThatDoesNotGoThroughKeepsTheStep() {
        QFETCH(int, step);
        QFETCH(Failure, failure);
        ProfileFixture f;
        f.profile->initDataProfile();
        f.profile->initAlternateDate();
        // The typed values differ from the stored ones (Noura, Kuwait City, the old bio), so a
        // controller that filled its fields again after a failure would be noticed.
        f.profile->firstNameController = QStringLiteral("Nour");
        f.profile->cityController = QStringLiteral("Salmiya");
        f.profile->bioController = QStringLiteral("typed");
        // The refusal comes with HTTP status 200 and success false, so it is the reply's content
        // and not the transport that stops the save.
        if (failure == Failure::Refused)
            f.server.on(update, ScriptedReply::json(
                                    200, ProfileFixture::envelope(false, QJsonValue(), "Not allowed")));
        else
            f.goOffline();
        QVERIFY(!save(f, step));
        // "/" is where the fixture starts, so the failed save has opened no step.
        QCOMPARE(f.route(), QStringLiteral("/"));
        QVERIFY(f.sheets.isEmpty());
        QVERIFY(f.gifts.isEmpty());
        QCOMPARE(f.profile->firstNameController.value(), QStringLiteral("Nour"));
        QCOMPARE(f.profile->cityController.value(), QStringLiteral("Salmiya"));
        QCOMPARE(f.profile->bioController.value(), QStringLiteral("typed"));
        // The busy state has to end after a failure too, or the user could not try again.
        QVERIFY(!engine::isBusy());
        if (failure == Failure::Refused) {
            QCOMPARE(engine::currentSnackBar(), QStringLiteral("Not allowed"));
            // Empty, because the snack bar already carries the server's message.
            QCOMPARE(f.profile->saveFailure.value(), QString());
        } else {
            // Only the presence of a message is checked, since its wording is not the point of
            // this test.
            QVERIFY(!f.profile->saveFailure.value().isEmpty());
        }
    }

    // A second press while a save or a code check runs sends nothing.
    void aSecondPressSendsNothing_data() {
        // Numbers 5 and 6 go beyond the wizard's steps and stand for the two code checks.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("path");
        for (int step = 1; step <= 4; ++step)
            QTest::addRow("step %d", step) << step << update;
        QTest::newRow("the phone code") << 5 << "user/verify_phone_profile";
        QTest::newRow("the e-mail code") << 6 << "user/verify_code";
    }
    void aSecondPressSendsNothing() {
        QFETCH(int, step);
        QFETCH(QString, path);
        ProfileFixture f;
        f.profile->initDataProfile();
        // The delay keeps the first request open while the second press comes. The refusal keeps
        // both from leading on to another page or sheet.
        f.server.on(
            path,
            ScriptedReply::json(200, ProfileFixture::envelope(false, QJsonValue(), "no")).delayedBy(200ms));
        // Returns the task without awaiting it, so the test can start a second one while the first
        // still runs.
        const auto run = [&] {
            switch (step) {
            case 1:
                return f.profile->updateBasicInfo();
            case 2:
                return f.profile->updateAltrenteData();
            case 3:
                return f.profile->updateDateOfBirthday();
            case 4:
                return f.profile->updateBio();
            case 5:
                return f.profile->verifyCode();
            default:
                return f.profile->verifyEmailCode();
            }
        };
        // The first press is under way from here on; it is awaited only after the second has been
        // turned away.
        auto first = run();
        // The guard answers false without waiting for the first press to finish or sending
        // anything.
        QVERIFY(!testing::await(run()));
        // The task is moved because it cannot be copied. Its false comes from the scripted refusal
        // and not from the guard.
        QVERIFY(!testing::await(std::move(first)));
        // This count is what proves the guard: both results are false, so they alone would not
        // tell one request from two.
        QCOMPARE(f.server.requestsTo(path).size(), 1);
    }

    // The codes the server issues are never written to the console.
    void theIssuedCodesStayOutOfTheLog() {
        ProfileFixture f;
        f.profile->initDataProfile();
        // A message handler is a plain function pointer, so the lambda cannot capture anything; a
        // static list is reachable without that. It outlives the test, hence the clear.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& line) { lines.append(line); });
        // Two codes that differ from each other and from the profile's other data, so a match in a
        // line can only come from this reply.
        f.server.on(update,
                    ScriptedReply::json(200, ProfileFixture::saved(0, {{"email_activation_code", "48213"},
                                                                       {"secondary_activation_code", "59314"},
                                                                       {"phone_changed", false}})));
        // The result is not looked at: what counts is what was logged while the save ran.
        save(f, 1);
        // The old handler returns before the checks, since a failing one leaves the function at
        // once and its message should reach the normal output.
        qInstallMessageHandler(previous);
        // Without this, a save that logs nothing would pass the loop below without proving
        // anything.
        QVERIFY(!lines.isEmpty());
        for (const QString& line : lines) {
            QVERIFY2(!line.contains(u"48213"), qPrintable(line));
            QVERIFY2(!line.contains(u"59314"), qPrintable(line));
        }
        // The names are asked about directly as well, so the protection does not rest on this one
        // reply alone.
        QVERIFY(isSecretKey(QStringView(u"email_activation_code")));
        QVERIFY(isSecretKey(QStringView(u"secondary_activation_code")));
    }

    // The fills of the steps from the stored user.
    void theStepsFillFromTheStoredUser() {
        ProfileFixture f;
        f.profile->initDataProfile();
        // The stored code is "965"; the field shows it with a plus, which is taken off again when
        // it is sent.
        QCOMPARE(f.profile->codePhoneNumberController.value(), QStringLiteral("+965"));
        QCOMPARE(f.profile->phoneNumberController.value(), QStringLiteral("55512345"));
        f.profile->initAlternateDate();
        // The stored user has no code for a second phone, so the field falls back to Kuwait's.
        QCOMPARE(f.profile->codeSecoundphoneNumberController.value(), QStringLiteral("+965"));
        QCOMPARE(f.profile->selectedCountry.value().id, std::optional<qint64>(1)); // "0": the Kuwait entry
        f.profile->initDateOfBirthday();
        QCOMPARE(f.profile->birthday.value(), std::optional(QDate(2005, 3, 14)));
        // The stored word "female" becomes 2, the reverse of what a save of step 3 does.
        QCOMPARE(f.profile->gender.value(), 2);
        f.profile->initBio();
        QCOMPARE(f.profile->bioController.value(), QStringLiteral("I like maths."));
    }

    // An alternate number is checked only when there is one.
    void theAlternateNumberIsOptional_data() {
        // `accepted` covers both the check by itself and the save that relies on it.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << ""
                               << "+965" << true;
        // With Kuwait's code the number needs eight digits, so the next row fails with seven. With
        // +20 even five digits pass, as the length is not checked there.
        QTest::newRow("8 digits in Kuwait") << "99887766"
                                            << "+965" << true;
        QTest::newRow("7 digits in Kuwait") << "9988776"
                                            << "+965" << false;
        QTest::newRow("any length in Egypt") << "10123"
                                             << "+20" << true;
    }
    void theAlternateNumberIsOptional() {
        QFETCH(QString, number);
        QFETCH(QString, code);
        QFETCH(bool, accepted);
        ProfileFixture f;
        f.profile->initAlternateDate();
        f.profile->secoundphoneNumberController = number;
        f.profile->codeSecoundphoneNumberController = code;
        // alternatePhoneError holds a message for a bad number and nothing for a good one, hence
        // the negation.
        QCOMPARE(!f.profile->alternatePhoneError().has_value(), accepted);
        f.server.on(update, ScriptedReply::json(200, ProfileFixture::saved(0)));
        // The save makes the same check by itself: a bad number returns false and no request goes
        // out.
        QCOMPARE(save(f, 2), accepted);
        QCOMPARE(f.server.requestsTo(update).size(), accepted ? 1 : 0);
    }

    // The steps that follow a save of steps 2 to 4 and the coins they show.
    void theLaterStepsLeadOn_data() {
        // Each row starts with Profile, BasicInformation and AlternateData on the stack, the last
        // on top, whatever step is being saved.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("coins");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("giftStep");
        QTest::newRow("step 2") << 2 << 0 << "/DateOfBirth" << 0;
        // Closing AlternateData uncovers BasicInformation, and the coins dialog is asked for with
        // step 2.
        QTest::newRow("step 2, coins: the page closes") << 2 << 10 << "/BasicInformation" << 2;
        QTest::newRow("step 3") << 3 << 0 << "/Interests" << 0;
        // With coins, step 3 does not open Interests; a single page was not closed either, as
        // AlternateData is still on top.
        QTest::newRow("step 3, coins") << 3 << 5 << "/AlternateData" << 3;
        // Goes back past BasicInformation to the Profile page, where without coins steps 2 and 3
        // open a new page.
        QTest::newRow("step 4: back to the profile") << 4 << 0 << "/Profile" << 0;
        QTest::newRow("step 4, coins") << 4 << 10 << "/AlternateData" << 4;
    }
    void theLaterStepsLeadOn() {
        QFETCH(int, step);
        QFETCH(int, coins);
        QFETCH(QString, route);
        QFETCH(int, giftStep);
        ProfileFixture f;
        // Pushed in this order so that a row can tell closing one page (BasicInformation) from
        // going back to the profile.
        for (QLatin1StringView page :
             {RouteName::profile, RouteName::basicInformation, RouteName::alternateData})
            engine::detach(nullptr, engine::navigator().pushNamed(page)); // the pages stay on the stack
        // Fills the alternate phone and address from the stored user; the second phone is empty
        // there, so the save of step 2 is not stopped by its check.
        f.profile->initAlternateDate();
        f.server.on(update, ScriptedReply::json(200, ProfileFixture::saved(coins)));
        QVERIFY(save(f, step));
        QCOMPARE(f.route(), route);
        // The dialog is asked for once when coins were won and not at all for 0.
        QCOMPARE(f.gifts.size(), giftStep ? 1 : 0);
        if (giftStep)
            QCOMPARE(f.gifts.first().step, giftStep);
    }
};

// Supplies main with a QApplication and runs the private slots; the slots ending in _data only
// feed rows to the tests they are named after.
QTEST_MAIN(TestProfileController)
#include "tst_profile_controller.moc"
