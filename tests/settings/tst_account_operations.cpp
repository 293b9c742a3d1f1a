// The drawer controller's account operations against the scripted server: the summary, the legal
// texts, the deletion check and the deletion, the password change, the language and the logout.
#include "settings_fixture.h"

#include "constants/app_state.h"
#include "engine/async/load_state.h"

#include <QJsonArray>

using testing::ScriptedReply;
using testing::SettingsFixture;

namespace {

// Refused is a complete answer whose envelope says no, while Offline is a request that gets no
// answer.
enum class Reply { Success, Refused, Offline };

// Scripts `path` to answer as `reply` says, with `data` for a success.
void script(SettingsFixture& f, const QString& path, Reply reply, const QJsonValue& data) {
    switch (reply) {
    case Reply::Success:
        f.server.on(path, ScriptedReply::json(200, SettingsFixture::envelope(true, data)));
        break;
    case Reply::Refused:
        // The refusal still travels with status 200. Its message is the text that the load test
        // expects back as the failure.
        f.server.on(path,
                    ScriptedReply::json(200, SettingsFixture::envelope(false, QJsonValue(), "Not now")));
        break;
    case Reply::Offline:
        // Going offline takes no path, so it is not limited to the one request. Tests therefore
        // sign in first, while the summary can still be loaded.
        f.goOffline();
        break;
    }
}

} // namespace

// QTest needs Reply as a metatype to keep it in a data column. The macro specializes a template,
// so it stands outside the unnamed namespace and before the first addColumn<Reply>.
Q_DECLARE_METATYPE(Reply)

class AccountOperations : public QObject {
    Q_OBJECT

private slots:
    // The biometric flags belong to the biometrics sheet: a summary load leaves the choice made there.
    void theSummaryLoadLeavesTheBiometricFlags_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("both off") << QVariant(false);
        QTest::newRow("both on") << QVariant(true);
        // An invalid QVariant stands for a flag that was never written.
        QTest::newRow("none stored") << QVariant();
    }
    void theSummaryLoadLeavesTheBiometricFlags() {
        QFETCH(QVariant, stored);
        SettingsFixture f;
        // The flags are stored before the sign-in, so that the summary load has something it could
        // overwrite. Without a valid value nothing is saved, and the keys must still be absent
        // after the load.
        if (stored.isValid()) {
            f.storage->saveToDisk(QStringLiteral("face"), stored);
            f.storage->saveToDisk(QStringLiteral("finger"), stored);
        }
        f.signInWith(SettingsFixture::noura());
        // Proves that the summary really arrived; otherwise untouched flags would show nothing.
        QCOMPARE(f.drawer->shortprofile.value().id, std::optional<qint64>(7));
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("face")), stored);
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("finger")), stored);
        // An absent flag reads as on: with nothing stored the answer is true, with false stored it
        // is false.
        QCOMPARE(f.drawer->biometricFlag(QStringLiteral("face")), stored.isValid() ? stored.toBool() : true);
    }

    void theSummaryKeepsWhatItHadWhenALoadFails_data() {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("refused") << Reply::Refused;
        QTest::newRow("lost connection") << Reply::Offline;
    }
    void theSummaryKeepsWhatItHadWhenALoadFails() {
        QFETCH(Reply, reply);
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        // The failing reply is scripted after the sign-in, so the first load fills in Noura and
        // only the second one fails.
        script(f, QStringLiteral("user/my_profile_short"), reply, QJsonValue());
        testing::await(f.drawer->myprofileShort());
        QCOMPARE(f.drawer->shortprofile.value().firstName, std::optional<QString>(QStringLiteral("Noura")));
    }

    // Each load of the terms page and the deletion sheet: what a success stores, and why a refusal
    // or a lost connection failed, the value held before kept (the deletion answer is cleared).
    void eachLoadEndsInItsState_data() {
        QTest::addColumn<QString>("load");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("held");
        // The phases travel as int, which QTest can store and print without a further metatype
        // declaration.
        const auto loaded = int(engine::LoadState::Phase::Loaded);
        const auto failed = int(engine::LoadState::Phase::Failed);
        for (const char* load : {"terms", "privacy_policy", "user/check_delete_my_account"}) {
            // The name serves twice: as the path to script and as the choice of which load the
            // test runs.
            const QString name = QLatin1String(load);
            // The deletion check yields a yes or no and the other two yield text, so its answer is
            // written as "true" or "false" to share the held column. On a failure the texts keep
            // their earlier value, while the check falls back to "false".
            const bool check = name.startsWith(u"user/");
            QTest::addRow("%s success", load)
                << name << Reply::Success << loaded << QString()
                << (check ? QStringLiteral("true") : QStringLiteral("<p>New</p>"));
            QTest::addRow("%s refused", load)
                << name << Reply::Refused << failed << QStringLiteral("Not now")
                << (check ? QStringLiteral("false") : QStringLiteral("<p>Earlier</p>"));
            QTest::addRow("%s lost connection", load)
                << name << Reply::Offline << failed << QStringLiteral("No Internet connection")
                << (check ? QStringLiteral("false") : QStringLiteral("<p>Earlier</p>"));
        }
    }
    void eachLoadEndsInItsState() {
        QFETCH(QString, load);
        QFETCH(Reply, reply);
        QFETCH(int, phase);
        QFETCH(QString, failure);
        QFETCH(QString, held);
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        // The three ids differ, so a swapped or missing category shows up in the query: they must
        // arrive as 1, 11 and 111 in that order.
        sectionData = models::SelectedSections{models::Name{}, 1};
        unvData = models::SelectedSections{models::Name{}, 11};
        subjectData = models::SelectedSections{models::Name{}, 111};
        f.drawer->termsText = QStringLiteral("<p>Earlier</p>");
        f.drawer->privacyText = QStringLiteral("<p>Earlier</p>");
        // A check answered before: a failing one does not leave its answer standing.
        f.drawer->canDelete = true;
        const bool check = load.startsWith(u"user/");
        // Each load gets the data shape it reads: an object with can_delete for the check, a bare
        // string of markup for the texts.
        script(f, load, reply,
               check ? QJsonValue(QJsonObject{{"can_delete", true}})
                     : QJsonValue(QStringLiteral("<p>New</p>")));
        // Every branch below fills this pair, so the comparisons after them are written once for
        // all three loads.
        engine::LoadState state;
        QString value;
        if (load == u"terms") {
            testing::await(f.drawer->terms());
            state = f.drawer->termsLoad.state.value();
            value = f.drawer->termsText.value();
            // The separate flag must agree with the load state in every row: true after a success,
            // false after a refusal or a lost connection.
            QCOMPARE(f.drawer->termsLoaded.value(), state.isLoaded());
        } else if (load == u"privacy_policy") {
            testing::await(f.drawer->privacyPolicy());
            state = f.drawer->privacyLoad.state.value();
            value = f.drawer->privacyText.value();
            // The terms page's other load is its own.
            QCOMPARE(f.drawer->termsLoad.state.value().phase, engine::LoadState::Phase::Idle);
        } else {
            testing::await(f.drawer->checkIfAccountCanBeDelete());
            state = f.drawer->deleteCheck.state.value();
            value = f.drawer->canDelete.value() ? QStringLiteral("true") : QStringLiteral("false");
        }
        QCOMPARE(int(state.phase), phase);
        QCOMPARE(state.failure, failure);
        QCOMPARE(value, held);
        // With the connection cut there is no request at the server to count. Otherwise exactly
        // one must have arrived, and for the two texts its query must carry the chosen categories.
        if (reply != Reply::Offline) {
            const QList<testing::RecordedRequest> sent = f.server.requestsTo(load);
            QCOMPARE(sent.size(), 1);
            if (!check)
                QCOMPARE(sent.first().rawQuery,
                         QByteArray("first_category_id=1&second_category_id=11&third_category_id=111"));
        }
    }

    // The deletion: only a server that took it wipes the session and starts over, the profile
    // wizard reset; a refusal or a lost connection leaves the student signed in.
    void theDeletionWipesTheSessionOnlyWhenTheServerTookIt_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("wiped");
        QTest::newRow("accepted") << Reply::Success << true;
        QTest::newRow("refused") << Reply::Refused << false;
        QTest::newRow("lost connection") << Reply::Offline << false;
    }
    void theDeletionWipesTheSessionOnlyWhenTheServerTookIt() {
        QFETCH(Reply, reply);
        QFETCH(bool, wiped);
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        // A saved password is planted so that its removal, or its survival, can be seen
        // afterwards.
        f.putSecret(AuthService::savedPasswordEntry, QStringLiteral("student123"));
        // Counts how often the deletion calls the profile reset: once when accepted, not at all
        // otherwise.
        int resets = 0;
        setProfileReset([&resets] { ++resets; });
        script(f, QStringLiteral("user/delete_my_account"), reply, QJsonValue());
        testing::await(f.drawer->deleteMyAccount());
        // Each trace of the session is compared with wiped instead of being checked in separate
        // branches. The accepted row thus demands a null token, an empty session token, no saved
        // password, one reset and the splash route; the other two rows demand the opposite of
        // each.
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("token")).isNull(), wiped);
        QCOMPARE(sessionToken.value().isEmpty(), wiped);
        QCOMPARE(f.secret(AuthService::savedPasswordEntry).has_value(), !wiped);
        QCOMPARE(resets, wiped ? 1 : 0);
        QCOMPARE(f.route() == RouteName::splash, wiped);
        // The busy state must have ended in all three outcomes, failures included.
        QVERIFY(!engine::isBusy());
        setProfileReset({});
    }

    // The password change: what the form refuses sends nothing; the server's answer decides the
    // rest; a saved password follows the change, and none is saved when the student kept none.
    void thePasswordChangeOutcomes_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirm");
        // An empty value means that the student kept no password before the change.
        QTest::addColumn<QString>("saved");
        QTest::addColumn<Reply>("reply");
        // An empty string in a position means that the field has no error.
        QTest::addColumn<QStringList>("errors"); // old, new, repeat
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("savedAfter"); // "-" for none
        const QStringList none{QString(), QString(), QString()};
        const QString required = QStringLiteral("The Password field is required");
        // Two empty entries match each other, so the repeat field gets no error of its own and
        // only the two required messages appear.
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "" << Reply::Success << QStringList{required, required, QString()}
                                   << false << false << "-";
        // The two entries differ only in the case of the first letter, so the comparison has to be
        // case-sensitive.
        QTest::newRow("mismatch") << "old1pass"
                                  << "new1pass"
                                  << "New1pass"
                                  << "" << Reply::Success
                                  << QStringList{QString(), QString(),
                                                 QStringLiteral("The Password doesn`t match")}
                                  << false << false << "-";
        // "abcdef" is exactly six characters long and fails only for want of a digit. The repeat
        // matches, so its position stays empty.
        QTest::newRow("weak new")
            << "old1pass"
            << "abcdef"
            << "abcdef"
            << "" << Reply::Success
            << QStringList{QString(),
                           QStringLiteral("Password should contain digit and at least 6 characters"),
                           QString()}
            << false << false << "-";
        // The old password is the one in force: only its presence is checked.
        QTest::newRow("old under an older rule") << "abc"
                                                 << "new1pass"
                                                 << "new1pass"
                                                 << "" << Reply::Success << none << true << true << "-";
        // The form can't know that the old password is wrong, so the request goes out and the
        // refusal comes from the server. The saved password must then stay as it was.
        QTest::newRow("wrong old") << "wrong1"
                                   << "new1pass"
                                   << "new1pass"
                                   << "old1pass" << Reply::Refused << none << true << false << "old1pass";
        // Here sent is true although no answer came: it tells that the form let the request
        // through, not that the server received it.
        QTest::newRow("lost connection")
            << "old1pass"
            << "new1pass"
            << "new1pass"
            << "old1pass" << Reply::Offline << none << true << false << "old1pass";
        QTest::newRow("accepted, a password saved")
            << "old1pass"
            << "new1pass"
            << "new1pass"
            << "old1pass" << Reply::Success << none << true << true << "new1pass";
        // A successful change must not create a saved entry where there was none.
        QTest::newRow("accepted, none saved") << "old1pass"
                                              << "new1pass"
                                              << "new1pass"
                                              << "" << Reply::Success << none << true << true << "-";
    }
    void thePasswordChangeOutcomes() {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirm);
        QFETCH(QString, saved);
        QFETCH(Reply, reply);
        QFETCH(QStringList, errors);
        QFETCH(bool, sent);
        QFETCH(bool, changed);
        QFETCH(QString, savedAfter);
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        // The saved password lives in two places, the secret store and the savedPassword global.
        // Both are set here, because the end of the test checks that they still agree.
        if (!saved.isEmpty()) {
            f.putSecret(AuthService::savedPasswordEntry, saved);
            savedPassword = saved;
        }
        const QJsonObject user = QJsonObject{{"id", 7}, {"first_name", "Noura"}, {"role_id", 3}};
        script(f, QStringLiteral("user/change_password"), reply, user);
        const MyDrawerController::PasswordChange result =
            testing::await(f.drawer->changePassword(oldPassword, newPassword, confirm));
        QCOMPARE((QStringList{result.oldError, result.newError, result.confirmError}), errors);
        QCOMPARE(result.sent, sent);
        QCOMPARE(result.changed, changed);
        // A failure text belongs only to a change that was sent and not made. For "wrong old" both
        // sides are false, so a text is required; for "all empty" nothing was sent, so it must be
        // empty and the field errors carry the reason.
        QCOMPARE(result.failure.isEmpty(), changed || !sent);
        if (reply == Reply::Offline)
            QCOMPARE(result.failure, QStringLiteral("No Internet connection"));
        if (reply != Reply::Offline) {
            // A count of zero means little while a stray request could still be on its way, hence
            // the fence before the requests are read.
            testing::fence(f.server);
            const QList<testing::RecordedRequest> requests =
                f.server.requestsTo(QStringLiteral("user/change_password"));
            QCOMPARE(requests.size(), sent ? 1 : 0);
            // Rows stopped by the form have an empty list, and first() must not be called on one.
            if (sent) {
                const QJsonObject body = QJsonDocument::fromJson(requests.first().body).object();
                QCOMPARE(body.value("old_password").toString(), oldPassword);
                QCOMPARE(body.value("new_password").toString(), newPassword);
            }
        }
        const std::optional<QString> after = f.secret(AuthService::savedPasswordEntry);
        // The dash stands for an absent entry, which keeps it distinct from an entry holding an
        // empty string.
        QCOMPARE(after.value_or(QStringLiteral("-")), savedAfter);
        // The global has no absent state, so "-" in the table corresponds to an empty string here.
        QCOMPARE(savedPassword.value(), savedAfter == u"-" ? QString() : savedAfter);
        QVERIFY(!engine::isBusy());
        // The running flag must be down again on every way out, including a form that sent nothing
        // and a lost connection.
        QVERIFY(!f.drawer->passwordChangeRunning().value());
    }

    // The language: a guest sends its guest token, or no token at all when it has none (never a
    // made-up one); a signed-in user asks by GET. The locale changes however the server answers.
    void theLanguageChangeTellsTheServerAsWhoIsLooking_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("guestToken");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // The expected body is kept as JSON text and parsed before it is compared, so spacing and
        // key order don't matter.
        QTest::newRow("guest with a token")
            << false << "G-42"
            << "guest/change_language" << QByteArray(R"({"fcm_token":"G-42"})");
        QTest::newRow("guest without a token") << false << ""
                                               << "guest/change_language" << QByteArray("{}");
        // The signed-in path has no guest prefix. The empty body column switches off the body
        // comparison for this row.
        QTest::newRow("signed in") << true << ""
                                   << "change_language" << QByteArray();
    }
    void theLanguageChangeTellsTheServerAsWhoIsLooking() {
        QFETCH(bool, signedIn);
        QFETCH(QString, guestToken);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        SettingsFixture f;
        // A guest is simply the fixture without a sign-in; the guest token is written to storage
        // only in the row that has one.
        if (signedIn)
            f.signInWith(SettingsFixture::noura());
        if (!guestToken.isEmpty())
            f.storage->saveToDisk(QStringLiteral("guestToken"), guestToken);
        f.server.on(path, ScriptedReply::json(200, SettingsFixture::envelope(true, QJsonValue())));
        testing::await(f.drawer->chooseLanguage(QStringLiteral("ar")));
        // The choice must reach four places: the storage, the second store, the controller's own
        // answer and the locale in force.
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("lang")).toString(), QStringLiteral("ar"));
        QCOMPARE(f.second->value(QStringLiteral("lang")).toString(), QStringLiteral("ar"));
        QCOMPARE(f.drawer->chosenLanguage(), QStringLiteral("ar"));
        QCOMPARE(Translation::currentLocale()->language(), QLocale::Arabic);
        const QList<testing::RecordedRequest> sent = f.server.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        // The request that announces the change must already carry the new language in its header,
        // not the one used before.
        QCOMPARE(sent.first().header("locale"), QByteArray("ar"));
        if (!body.isEmpty())
            QCOMPARE(QJsonDocument::fromJson(sent.first().body), QJsonDocument::fromJson(body));
    }

    // Logout: the session's credentials leave the keyring, the device number and the biometric
    // flags stay, and the start page opens, whether or not the server heard of it.
    void theLogoutWipesTheSessionEvenOffline_data() {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("answered") << Reply::Success;
        QTest::newRow("lost connection") << Reply::Offline;
    }
    void theLogoutWipesTheSessionEvenOffline() {
        QFETCH(Reply, reply);
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        // Three entries with different fates are stored: the device number and the face flag must
        // outlive the logout, while myId must go.
        f.storage->saveToDisk(QStringLiteral("device_number"), QStringLiteral("D-1"));
        f.storage->saveToDisk(QStringLiteral("face"), false);
        f.storage->saveToDisk(QStringLiteral("myId"), 7);
        // The keyring is read only after the pending writes are flushed. Finding the token there
        // first gives the later check its meaning, since its absence is then the logout's doing.
        QVERIFY(testing::await(f.storage->flush()));
        QCOMPARE(f.secret(QStringLiteral("token")), std::optional<QString>(QStringLiteral("S-7")));
        script(f, QStringLiteral("logout"), reply, QJsonValue());
        testing::await(f.drawer->logOut());
        // The logout's removals are flushed too before the keyring is read again.
        QVERIFY(testing::await(f.storage->flush()));
        QCOMPARE(f.secret(QStringLiteral("token")), std::nullopt);
        QVERIFY(f.storage->getFromDisk(QStringLiteral("myId")).isNull());
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("device_number")).toString(), QStringLiteral("D-1"));
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("face")), QVariant(false));
        // This test never stored the finger flag, yet it must read true after the logout, the same
        // value biometricFlag gives for an absent face flag.
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("finger")), QVariant(true));
        QVERIFY(sessionToken.value().isEmpty());
        // The splash route is required in both rows, so a lost connection can't keep the user on
        // the old page.
        QCOMPARE(f.route(), QString(RouteName::splash));
        QVERIFY(!engine::isBusy());
    }
};

// The generated main runs each private slot, once per row where a partner ending in _data exists,
// and each run builds its own fixture. The moc file is included below because the Q_OBJECT class
// is defined in this source and not in a header.
QTEST_MAIN(AccountOperations)
#include "tst_account_operations.moc"
