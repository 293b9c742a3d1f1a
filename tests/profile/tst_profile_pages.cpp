// The profile's views offscreen: the four code boxes, the code sheet, the coins-won dialog, the
// profile page and each step.
#include "profile_fixture.h"

#include "engine/async/detach.h"
#include "engine/overlay/overlays.h"
#include "pages/DrawerPages/Profile/alternate_data.h"
#include "pages/DrawerPages/Profile/basic_information.h"
#include "pages/DrawerPages/Profile/date_of_birth.h"
#include "pages/DrawerPages/Profile/interests.h"
#include "pages/DrawerPages/Profile/profile.h"
#include "pages/DrawerPages/Profile/profile_routes.h"
#include "pages/DrawerPages/drawer_page.h"
#include "widgets/code_boxes.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/gift_pop_up.h"
#include "widgets/select_gender.h"
#include "widgets/tap_frame.h"
#include "widgets/verfication_code_bottom_sheet.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using testing::ProfileFixture;
using testing::ScriptedReply;

using namespace std::chrono_literals;

namespace {

// The path the saves go to. A test scripts its reply with server.on() and counts what arrived with
// requestsTo(), so both have to name the same path.
const QString update = QStringLiteral("user/update");

// Starts the push and reads the top of the stack right after it, without waiting for events. The
// cast gives null when the page on top is of another class, so a null result means the route
// opened something else.
template <class Page> Page* open(QLatin1StringView route) {
    engine::detach(nullptr, engine::navigator().pushNamed(route)); // the page stays on the stack
    return qobject_cast<Page*>(engine::navigator().currentPage());
}

// Gives the label's text, or an empty string when there is no such label or it is hidden, so a
// compare with "" cannot tell these cases apart. isVisibleTo(page) asks whether the label would
// show if the page did, so the page itself need not be on screen.
QString labelText(QWidget* page, const QString& name) {
    auto* label = page->findChild<QLabel*>(name);
    return label && label->isVisibleTo(page) ? label->text() : QString();
}

} // namespace

// The tests share one pattern: build a fixture, script the server's replies, open a page, sheet or
// dialog, drive it with key and mouse events, then compare the requests sent, the route and the
// widgets. A reply has to be scripted before the click that asks for it. Work that ends later is
// awaited with the QTRY macros; plain compares are for what must hold at that moment. The
// navigator, the clipboard, GiftPopUp::shownFor() and homeRedirectDone outlive a single test.
class TestProfilePages : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row too. Two tests cut shownFor() to 100 ms through the
    // reference it returns, so the long time is put back here and no later test inherits the short
    // one.
    void init() {
        engine::resetOverlays();
        GiftPopUp::shownFor() = 5000ms;
    }

    // What the four boxes send: typed digits, replacements, deletions, letters and pastes. Each
    // step is "type N:TEXT", "paste N:TEXT" or "delete N" on box N; `sent` is every code given out.
    void theFourBoxesSendACompleteCodeOnce_data() {
        // The column names must match the QFETCH names below. `boxes` is the text expected in the
        // four boxes after the last step.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("four digits typed") << QStringList{"type 1:1", "type 2:2", "type 3:3", "type 4:4"}
                                           << QStringList{"1234"} << QStringList{"1", "2", "3", "4"};
        QTest::newRow("one digit: nothing")
            << QStringList{"type 1:7"} << QStringList{} << QStringList{"7", "", "", ""};
        // A filled last box is not enough: the first three are empty, so there is no whole code.
        QTest::newRow("the last box first: nothing")
            << QStringList{"type 4:5"} << QStringList{} << QStringList{"", "", "", "5"};
        // The four digits give 1234 once. Backspace then leaves 1, 2, 3 and an empty box, which is
        // no whole code, so `sent` keeps its single entry.
        QTest::newRow("deleting the last digit sends nothing")
            << QStringList{"type 1:1", "type 2:2", "type 3:3", "type 4:4", "delete 4"} << QStringList{"1234"}
            << QStringList{"1", "2", "3", ""};
        // The 8 takes the place of the 1 instead of standing beside it, so the code is 8234.
        QTest::newRow("a digit after a digit replaces it")
            << QStringList{"type 1:1", "type 1:8", "type 2:2", "type 3:3", "type 4:4"} << QStringList{"8234"}
            << QStringList{"8", "2", "3", "4"};
        // The refused characters must leave box 1 empty, or the 1 typed after them would not be
        // its only content.
        QTest::newRow("letters and signs stay out") << QStringList{"type 1:a", "type 1:-", "type 1:1"}
                                                    << QStringList{} << QStringList{"1", "", "", ""};
        QTest::newRow("a paste of four digits")
            << QStringList{"paste 1:1234"} << QStringList{"1234"} << QStringList{"1", "2", "3", "4"};
        QTest::newRow("a paste after a digit replaces it")
            << QStringList{"type 1:9", "paste 1:1234"} << QStringList{"1234"}
            << QStringList{"1", "2", "3", "4"};
        QTest::newRow("a paste of six digits: the first four")
            << QStringList{"paste 1:123456"} << QStringList{"1234"} << QStringList{"1", "2", "3", "4"};
        // The dash is dropped before the digits are dealt out, so it uses up no box: 12-34 fills
        // 1, 2, 3, 4.
        QTest::newRow("a paste with a dash")
            << QStringList{"paste 1:12-34"} << QStringList{"1234"} << QStringList{"1", "2", "3", "4"};
        QTest::newRow("a short paste fills what it has")
            << QStringList{"paste 1:12"} << QStringList{} << QStringList{"1", "2", "", ""};
        // A paste spreads from the box it lands in, not from the first: 7 goes to box 3 and 8 to
        // box 4, which completes 5678.
        QTest::newRow("a paste into the third box after two typed")
            << QStringList{"type 1:5", "type 2:6", "paste 3:78"} << QStringList{"5678"}
            << QStringList{"5", "6", "7", "8"};
        // The boxes are full after the paste, so replacing the 4 by 9 makes another whole code at
        // once: 1234 is followed by 1239.
        QTest::newRow("a new last digit is a new code")
            << QStringList{"paste 1:1234", "type 4:9"} << QStringList{"1234", "1239"}
            << QStringList{"1", "2", "3", "9"};
    }
    void theFourBoxesSendACompleteCodeOnce() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, boxes);
        ProfileFixture f;
        std::array<QProperty<QString>, CodeBoxes::count> fields;
        // Declared after the fixture and the fields, so it is destroyed before the window and the
        // properties it was given.
        CodeBoxes input(fields, f.host->window());
        input.show();
        // The spy has to exist before the first step, since it records only signals emitted after
        // it was made.
        QSignalSpy entered(&input, &CodeBoxes::entered);
        for (const QString& step : steps) {
            // "paste 1:12-34" splits into the verb "paste", the box 1 and the text "12-34", which
            // is everything after the first colon. "delete 4" has no colon, so its number is read
            // the same way and its text is empty.
            const QString verb = step.section(u' ', 0, 0);
            const int n = step.section(u' ', 1).section(u':', 0, 0).toInt();
            const QString text = step.section(u':', 1);
            // The steps count boxes from 1, box() counts from 0.
            QLineEdit* box = input.box(n - 1);
            box->setFocus();
            // Puts the cursor behind the digit with nothing selected, after setFocus so that a
            // selection made by the focus change goes too. A typed digit that replaces the old one
            // therefore does so by the boxes' own rule, not by overwriting a selection.
            box->end(false);
            if (verb == u"type") {
                QTest::keyClicks(box, text);
            } else if (verb == u"paste") {
                QGuiApplication::clipboard()->setText(text);
                // Sends the platform's paste shortcut, so the text takes the way from the
                // clipboard that a user's paste takes.
                QTest::keySequence(box, QKeySequence::Paste);
            } else {
                QTest::keyClick(box, Qt::Key_Backspace);
            }
        }
        QStringList codes;
        for (const QList<QVariant>& signal : entered)
            codes.append(signal.first().toString());
        // Comparing the whole lists checks the number and the order of the codes, so a code given
        // out twice fails as well.
        QCOMPARE(codes, sent);
        QStringList shown, held;
        for (int i = 0; i < CodeBoxes::count; ++i) {
            // Both sides are collected: the text the box shows and the property behind it. They
            // must agree, because the digits are kept in the properties handed to CodeBoxes.
            shown.append(input.box(i)->text());
            held.append(fields[size_t(i)].value());
        }
        QCOMPARE(shown, boxes);
        QCOMPARE(held, boxes);
    }

    // The sheet of each kind sends a whole code to its check once, and a second code while the
    // first is being checked sends nothing.
    void theSheetSendsItsKindsCheck_data() {
        // Kinds 2 and 3 send to the same path, so the message is what tells their sheets apart
        // here. It is compared through Translation::translate and has to be written exactly as the
        // sheet's own text, spelling included.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("phone") << 1 << "user/verify_phone_profile"
                               << "Enter the code you received SMS";
        QTest::newRow("alternate phone") << 2 << "user/verify_code"
                                         << "Enter the code you received SMS";
        QTest::newRow("e-mail") << 3 << "user/verify_code"
                                << "Check you Email - The OTP may take up to 5 minumtes to arrive";
    }
    void theSheetSendsItsKindsCheck() {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QString, message);
        ProfileFixture f(profileRoutes(), false);
        // The delay keeps the first check open while the test types another digit. The reply is a
        // refusal, which lets the last line check that the sheet stays.
        f.server.on(path, ScriptedReply::json(200, ProfileFixture::envelope(false, QJsonValue(), "Wrong"))
                              .delayedBy(300ms));
        controllerViews().profileCodeSheet(kind);
        auto* sheet = engine::navigator().currentPage()->findChild<VerficationCodeBottomSheet*>();
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("codeMessage"))->text(),
                 Translation::translate(message));
        QGuiApplication::clipboard()->setText(QStringLiteral("1234"));
        sheet->boxes()->box(0)->setFocus();
        QTest::keySequence(sheet->boxes()->box(0), QKeySequence::Paste);
        // Turns 1234 into 1235, which the boxes alone would give out as a new code. The sheet has
        // to drop it because 1234 is still being checked.
        QTest::keyClicks(sheet->boxes()->box(3), QStringLiteral("5")); // while the check runs
        QTRY_COMPARE(f.server.requestsTo(path).size(), 1);
        QTRY_VERIFY(!f.profile->checking().value());
        // Counted again once the check has ended, so a second request held back until then would
        // be seen too.
        QCOMPARE(f.server.requestsTo(path).size(), 1);
        // The one request must carry the first code, not the 1235 now in the boxes.
        QCOMPARE(
            QJsonDocument::fromJson(f.server.requestsTo(path).first().body).object().value("activation_code"),
            QJsonValue("1234"));
        QVERIFY(engine::navigator().isOverlayOpen()); // a refused code keeps the sheet
    }

    // An accepted phone code closes its sheet and opens the e-mail's.
    void anAcceptedPhoneCodeOpensTheEmailSheet() {
        ProfileFixture f(profileRoutes(), false);
        f.server.on(QStringLiteral("user/verify_phone_profile"),
                    ScriptedReply::json(200, ProfileFixture::envelope(true, QJsonValue())));
        // The save's reply reports a changed phone and also carries an e-mail code. The phone's
        // sheet comes first, and the e-mail's waits until the phone's code is accepted.
        f.server.on(update,
                    ScriptedReply::json(200, ProfileFixture::saved(0, {{"phone_changed", true},
                                                                       {"email_activation_code", "4821"}})));
        f.profile->initDataProfile();
        QVERIFY(testing::await(f.profile->updateBasicInfo())); // opens the phone's sheet
        auto* sheet = engine::navigator().currentPage()->findChild<VerficationCodeBottomSheet*>();
        QGuiApplication::clipboard()->setText(QStringLiteral("1234"));
        QTest::keySequence(sheet->boxes()->box(0), QKeySequence::Paste);
        // Both sheets are of the same class, so finding one proves nothing: only codeType() 3
        // shows that the e-mail's has come. The null check covers the moment when neither sheet is
        // on top.
        QTRY_VERIFY(engine::navigator().currentPage()->findChild<VerficationCodeBottomSheet*>() &&
                    engine::navigator().currentPage()->findChild<VerficationCodeBottomSheet*>()->codeType() ==
                        3);
        // A phone sheet left open under the e-mail's would make the depth 3.
        QCOMPARE(engine::navigator().depth(), 2); // the home and the one sheet
    }

    // The coins-won dialog closes itself when its time is up and opens the step after its own;
    // closed earlier, nothing follows.
    void theCoinsWonDialogLeadsOn_data() {
        // A step from 1 to 3 opens the next one and step 4 opens the profile page. Steps 0 and 9
        // have nothing after them, so the route stays at "/".
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("closedEarlier");
        QTest::addColumn<QString>("route");
        QTest::newRow("step 0: nothing") << 0 << false << "/";
        QTest::newRow("step 1") << 1 << false << "/AlternateData";
        QTest::newRow("step 2") << 2 << false << "/DateOfBirth";
        QTest::newRow("step 3") << 3 << false << "/Interests";
        QTest::newRow("step 4: the profile page") << 4 << false << "/Profile";
        // Step 1 would lead to "/AlternateData" if the time ran out, so staying at "/" shows that
        // closing early cancels the move.
        QTest::newRow("step 1, closed earlier") << 1 << true << "/";
        QTest::newRow("an unknown step: nothing") << 9 << false << "/";
    }
    void theCoinsWonDialogLeadsOn() {
        QFETCH(int, step);
        QFETCH(bool, closedEarlier);
        QFETCH(QString, route);
        ProfileFixture f(profileRoutes(), false);
        // Shortened before the dialog is opened, so that its wait is the short one.
        GiftPopUp::shownFor() = 100ms;
        controllerViews().giftPopUp(25, step);
        auto* gift = engine::navigator().currentPage()->findChild<GiftPopUp*>();
        QVERIFY(gift);
        QCOMPARE(gift->accessibleName(), QStringLiteral("Congratulations, you have won 25 coins"));
        // Becomes null when the dialog is deleted, which lets the test wait for its end without
        // touching a dead object.
        QPointer<GiftPopUp> watched = gift;
        if (closedEarlier) {
            engine::navigator().back();
            QTRY_VERIFY(!watched);
        } else {
            QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        }
        QTRY_COMPARE(f.route(), route);
        // Nothing more comes later.
        QTRY_VERIFY(!watched);
        // Where "/" is expected, the compare above can pass at once. With the dialog now deleted,
        // a page opened late on its way out would show here.
        QCOMPARE(f.route(), route);
    }

    // The dialog closes only itself: with a sheet over it when the time is up, the sheet stays.
    void theCoinsWonDialogClosesOnlyItself() {
        ProfileFixture f(profileRoutes(), false);
        GiftPopUp::shownFor() = 100ms;
        // Step 1 has a page to lead to, so an unchanged route at the end means that the dialog did
        // not move on from under the sheet.
        controllerViews().giftPopUp(25, 1);
        QPointer<GiftPopUp> gift = engine::navigator().currentPage()->findChild<GiftPopUp*>();
        engine::detach(nullptr, engine::navigator().showBottomSheet([] { return new SelectGender; }));
        // The sheet is on top now, so this is the sheet's page and no longer the dialog's. A
        // guarded pointer tells later whether it was closed.
        QPointer<QWidget> sheet = engine::navigator().currentPage();
        const QString before = f.route();
        // waiting() turns false when the dialog's time has run out. Checking earlier would prove
        // nothing, since the sheet would still be there in any case.
        QTRY_VERIFY(!gift->waiting()); // its time is up
        QVERIFY(gift);
        QVERIFY(sheet);
        QVERIFY(sheet->findChild<SelectGender*>());
        QCOMPARE(f.route(), before);
    }

    // The profile page: the placeholder without a photo, "Complete information" unless complete,
    // and a row per step that fills the step and opens it.
    void theProfilePage_data() {
        // Undefined stands for a summary without the flag: the test removes the key and puts it
        // back only for a defined value. A missing flag counts as not complete, like 0.
        QTest::addColumn<QJsonValue>("completed");
        QTest::addColumn<bool>("button");
        QTest::newRow("not complete") << QJsonValue(0) << true;
        QTest::newRow("no flag") << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("complete") << QJsonValue(1) << false;
    }
    void theProfilePage() {
        QFETCH(QJsonValue, completed);
        QFETCH(bool, button);
        ProfileFixture f(profileRoutes(), false);
        QJsonObject summary = ProfileFixture::summary();
        summary.remove("profile_completed");
        if (!completed.isUndefined())
            summary.insert("profile_completed", completed);
        f.server.on(QStringLiteral("user/my_profile_short"),
                    ScriptedReply::json(200, ProfileFixture::envelope(true, summary)));
        // Awaited before the page is opened, so the page already finds this row's flag in the
        // summary.
        testing::await(f.drawer->myprofileShort());
        // Requests made before the page opens are counted first, so the compare below sees just
        // the one the page adds.
        const int before = int(f.server.requestsTo(QStringLiteral("user/my_profile")).size());
        Profile* page = open<Profile>(RouteName::profile);
        QVERIFY(page);
        QTRY_COMPARE(int(f.server.requestsTo(QStringLiteral("user/my_profile")).size()), before + 1);
        QTRY_VERIFY(page->findChild<QLabel*>(QStringLiteral("photoPlaceholder")));
        QCOMPARE(page->completeButton() != nullptr, button);
        // Emptied so that the stored text found at the end can only have come from the click on
        // the row.
        f.profile->bioController = QString();
        auto* row = page->findChild<TapFrame*>(QStringLiteral("stepRowInterests"));
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(f.route(), QStringLiteral("/Interests"));
        QCOMPARE(f.profile->bioController.value(), QStringLiteral("I like maths."));
    }

    // Step 1: a picked picture shows at once in place of the stored one and goes with "Next".
    void aPickedPictureShowsAndGoesWithNext() {
        ProfileFixture f(profileRoutes(), false);
        // The directory removes its files when it is destroyed, so it has to live until the
        // picture has been sent.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("me.png"));
        QImage(8, 8, QImage::Format_RGB32).save(path, "PNG");
        // Stands for the user's choice in the file picker. The size is read from the file, so the
        // picture has to be saved first.
        f.picked = PickedFile{path, QFileInfo(path).size()};
        BasicInformation* page = open<BasicInformation>(RouteName::basicInformation);
        QVERIFY(page);
        QCOMPARE(f.profile->firstNameController.value(), QStringLiteral("Noura"));
        QTRY_VERIFY(page->findChild<QLabel*>(QStringLiteral("photoPlaceholder")));
        QTest::mouseClick(page->findChild<TapFrame*>(QStringLiteral("photoButton")), Qt::LeftButton);
        QTRY_VERIFY(page->findChild<QLabel*>(QStringLiteral("photoPicked")));
        // Picking a picture changes the page only; nothing is sent before "Next".
        QVERIFY(f.server.requestsTo(update).isEmpty());
        f.server.on(update, ScriptedReply::json(200, ProfileFixture::saved(0)));
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(f.route(), QStringLiteral("/AlternateData"));
        bool image = false;
        // The save is a multipart form, so its parts are searched for one that is named "image"
        // and typed as a PNG, wherever it stands.
        for (const sandbox::FormPart& part : f.server.requestsTo(update).first().parts())
            image = image || (part.name == u"image" && part.contentType == "image/png");
        QVERIFY(image);
    }

    // Step 1 shows the coins of the photo and the e-mail only when they are not 0, and the level
    // rows only while the home's redirect is not done.
    void theBasicInformationShowsWhatApplies_data() {
        QTest::addColumn<bool>("redirected");
        QTest::newRow("levels shown") << false;
        QTest::newRow("redirect done: no levels") << true;
    }
    void theBasicInformationShowsWhatApplies() {
        QFETCH(bool, redirected);
        ProfileFixture f(profileRoutes(), false);
        // Set before the page is opened, so that the page is built with this row's value.
        homeRedirectDone = redirected;
        BasicInformation* page = open<BasicInformation>(RouteName::basicInformation);
        QCOMPARE(page->findChild<TapFrame*>(QStringLiteral("levelRow1")) != nullptr, !redirected);
        QStringList coins;
        // The coins labels share one object name, and a label may exist but be hidden, so the
        // visible ones are gathered in a list. Two entries of +10 are expected, one for the photo
        // and one for the e-mail.
        for (QLabel* label : page->findChildren<QLabel*>(QStringLiteral("coinsLabel")))
            if (label->isVisibleTo(page))
                coins.append(label->text());
        const QString ten = QStringLiteral("+10") + Translation::translate(QStringLiteral(" coins"));
        QCOMPARE(coins, (QStringList{ten, ten}));
        QCOMPARE(labelText(page, QStringLiteral("completionBand")),
                 QStringLiteral("You have completed 70% of your profile information"));
        // The flag is global and outlives this test, so it goes back to false for the ones that
        // follow.
        homeRedirectDone = false;
    }

    // Step 2: a wrong alternate number is said under the field and nothing is sent; none at all is
    // fine; the country follows the stored one.
    void theAlternateNumberIsCheckedOnlyWhenTyped_data() {
        // Eight digits are valid for Kuwait and seven are not. An empty error means that the
        // number is accepted and the next step opens.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("error");
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("7 digits in Kuwait") << "9988776"
                                            << "Enter Valid Phone Number";
        QTest::newRow("8 digits in Kuwait") << "99887766"
                                            << "";
    }
    void theAlternateNumberIsCheckedOnlyWhenTyped() {
        QFETCH(QString, number);
        QFETCH(QString, error);
        ProfileFixture f(profileRoutes(), false);
        AlternateData* page = open<AlternateData>(RouteName::alternateData);
        QVERIFY(page->countryBox());
        QCOMPARE(page->countryBox()->currentText(), QStringLiteral("State of Kuwait"));
        auto* edit = page->findChild<QLineEdit*>(QStringLiteral("alternateNumber"));
        QTest::keyClicks(edit, number);
        // Scripted for the refused number too, so a request sent by mistake would succeed and show
        // up in the route and in the count.
        f.server.on(update, ScriptedReply::json(200, ProfileFixture::saved(0)));
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        if (error.isEmpty()) {
            QTRY_COMPARE(f.route(), QStringLiteral("/DateOfBirth"));
        } else {
            // Compared straight after the click without waiting, since the number is checked on
            // the page before anything is sent.
            QCOMPARE(labelText(page, QStringLiteral("alternateNumberError")), error);
            QCOMPARE(f.route(), QStringLiteral("/AlternateData"));
        }
        QCOMPARE(f.server.requestsTo(update).size(), error.isEmpty() ? 1 : 0);
    }

    // Step 3: the picker starts on the stored birthday and offers past days only; Cancel keeps the
    // birthday, Confirm takes the day shown.
    void theBirthdayPickerStartsOnTheStoredDay_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancel") << false;
        QTest::newRow("confirm") << true;
    }
    void theBirthdayPickerStartsOnTheStoredDay() {
        QFETCH(bool, confirm);
        ProfileFixture f(profileRoutes(), false);
        DateOfBirth* page = open<DateOfBirth>(RouteName::dateOfBirth);
        QCOMPARE(page->birthdayBox()->text(), QStringLiteral("2005 / 3 / 14"));
        QTest::mouseClick(page->birthdayBox(), Qt::LeftButton);
        DatePickerDialog* picker = nullptr;
        // The assignment sits inside the macro, so the search is repeated until the dialog is
        // there and `picker` holds the last result.
        QTRY_VERIFY((picker = engine::navigator().currentPage()->findChild<DatePickerDialog*>()));
        QCOMPARE(picker->date(), QDate(2005, 3, 14));
        // The year field ends at the year of the latest allowed day, which the next line requires
        // to lie before today.
        QCOMPARE(picker->yearField()->maximum(), DateOfBirth::latestDay().year());
        QVERIFY(DateOfBirth::latestDay() < QDate::currentDate());
        // Changes the year alone, so 14 March stays: Confirm gives 1990-03-14, while Cancel has to
        // leave 2005-03-14 although the picker already showed 1990.
        picker->yearField()->setValue(1990);
        (confirm ? picker->confirmButton() : picker->cancelButton())->click();
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        QTRY_COMPARE(f.profile->birthday.value(),
                     std::optional(confirm ? QDate(1990, 3, 14) : QDate(2005, 3, 14)));
        QTRY_COMPARE(page->birthdayBox()->text(),
                     confirm ? QStringLiteral("1990 / 3 / 14") : QStringLiteral("2005 / 3 / 14"));
    }

    // The gender sheet sets the gender and closes; the box reads it.
    void theGenderSheetSetsTheGender() {
        ProfileFixture f(profileRoutes(), false);
        DateOfBirth* page = open<DateOfBirth>(RouteName::dateOfBirth);
        QCOMPARE(page->genderBox()->accessibleName(), QStringLiteral("Female"));
        QTest::mouseClick(page->genderBox(), Qt::LeftButton);
        SelectGender* sheet = nullptr;
        QTRY_VERIFY((sheet = engine::navigator().currentPage()->findChild<SelectGender*>()));
        // The stored gender is Female, so choosing row 1, which sets the value 1 and reads "Male",
        // is a real change.
        QTest::mouseClick(sheet->row(1), Qt::LeftButton);
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        QCOMPARE(f.profile->gender.value(), 1);
        QCOMPARE(page->genderBox()->accessibleName(), QStringLiteral("Male"));
    }

    // Step 4: the counter follows the text both ways, a long text is sent whole, and the coins
    // label is there only while the step earns coins.
    void theAboutMeCounterFollowsTheText() {
        ProfileFixture f(profileRoutes(), false);
        f.profile->initBio();
        Interests* page = open<Interests>(RouteName::interests);
        QCOMPARE(page->counter()->text(), QStringLiteral("13 / 240 "));
        // 240 is no upper limit: 300 characters are kept and counted, not cut.
        page->bioField()->setPlainText(QString(300, u'x'));
        QCOMPARE(page->counter()->text(), QStringLiteral("300 / 240 "));
        // setPlainText leaves the cursor at the start, where Backspace would delete nothing. From
        // the end it removes one x, so 300 becomes 299.
        page->bioField()->moveCursor(QTextCursor::End);
        QTest::keyClick(page->bioField(), Qt::Key_Backspace);
        QCOMPARE(page->counter()->text(), QStringLiteral("299 / 240 "));
        QCOMPARE(labelText(page, QStringLiteral("coinsLabel")),
                 QStringLiteral("+10") + Translation::translate(QStringLiteral(" coins")) +
                     QStringLiteral(" for more than 240 characters"));
        f.server.on(update, ScriptedReply::json(200, ProfileFixture::saved(0)));
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(f.server.requestsTo(update).size(), 1);
        QCOMPARE(f.jsonBody(update).value("bio").toString().size(), 299);
    }

    // The side menu's photo picks a new one and sends it at once; the picked one shows meanwhile.
    void theSideMenusPhotoSendsANewOne() {
        ProfileFixture f(profileRoutes(), false);
        QJsonObject summary = ProfileFixture::summary();
        summary.insert("image", f.server.url(QStringLiteral("media/user-noura.png")).toString());
        f.server.on(QStringLiteral("user/my_profile_short"),
                    ScriptedReply::json(200, ProfileFixture::envelope(true, summary)));
        testing::await(f.drawer->myprofileShort());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("me.webp.png"));
        QImage(8, 8, QImage::Format_RGB32).save(path, "PNG");
        f.picked = PickedFile{path, QFileInfo(path).size()};
        f.server.on(update, ScriptedReply::json(200, ProfileFixture::saved(0)));
        DrawerPage menu(f.host->window());
        menu.resize(400, 800);
        menu.show();
        TapFrame* photo = nullptr;
        // Retried until the tap area exists, because it need not be there as soon as the menu is
        // shown.
        QTRY_VERIFY((photo = menu.findChild<TapFrame*>(QStringLiteral("drawerPhotoTap"))));
        QTest::mouseClick(photo, Qt::LeftButton);
        QTRY_COMPARE(f.server.requestsTo(update).size(), 1);
        const QList<sandbox::FormPart> parts = f.server.requestsTo(update).first().parts();
        // A single part means that the picture travels alone, without the other profile fields
        // that a step's save would bring.
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().name, QStringLiteral("image"));
        QCOMPARE(f.profile->imagePath.value(), path);
        // Waits for the save to end before the menu, the temporary directory and the fixture it
        // works with are destroyed.
        QTRY_VERIFY(!engine::isBusy());
    }

    // A refused save keeps the step and its texts, with the server's message once.
    void aRefusedStepStaysWithItsTexts() {
        ProfileFixture f(profileRoutes(), false);
        f.profile->initBio();
        Interests* page = open<Interests>(RouteName::interests);
        page->bioField()->setPlainText(QStringLiteral("typed"));
        // The refusal comes with status 200: the false in the envelope says that the save failed,
        // not the HTTP status.
        f.server.on(update,
                    ScriptedReply::json(200, ProfileFixture::envelope(false, QJsonValue(), "Not now")));
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(engine::currentSnackBar(), QStringLiteral("Not now"));
        // The button is enabled again once the save is over, so the checks below see the page's
        // final state.
        QTRY_VERIFY(page->nextButton()->isEnabled());
        QCOMPARE(f.route(), QStringLiteral("/Interests"));
        QCOMPARE(page->bioField()->toPlainText(), QStringLiteral("typed"));
        // The message is in the snack bar, so the page's own failure label has to be empty or
        // absent; otherwise the user would read it twice.
        QCOMPARE(labelText(page, QStringLiteral("saveFailure")), QString());
    }
};

// Makes the application object and runs the slots. Since the class with Q_OBJECT is defined in
// this .cpp, its moc file has to be included after it.
QTEST_MAIN(TestProfilePages)
#include "tst_profile_pages.moc"
