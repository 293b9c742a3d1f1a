// The contact page against a scripted server: its placeholder, its rows and what each opens, the
// office cards, a failed load's retry and the teacher drawer's form.
#include "account_pages_fixture.h"

#include "engine/async/detach.h"
#include "pages/DrawerPages/contact_us.h"
#include "widgets/app_loading.h"
#include "widgets/cus_appbar.h"
#include "widgets/google_map_widget.h"
#include "widgets/kit_pages.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using testing::AccountPagesFixture;
using testing::ScriptedReply;

namespace {

// Builds the whole reply body by splicing both arguments in as raw text: `website` lands inside a
// JSON string, so it must need no escaping, while `locations` must itself be a complete JSON
// array. The numbers are deliberately uneven: the first two carry a plus, spaces, brackets or a
// dash, and the third holds only two spaces.
QByteArray contact(const QByteArray& website, const QByteArray& locations) {
    return R"({"success":true,"message":"","data":{"email":"support@vask.example","website":")" + website +
           R"(","phone1":"+965 (2222) 3333","phone2":"+965 9999-1234","phone3":"  ","locations":)" +
           locations + "}}";
}

// The order matters: the card test expects the names in this same sequence, Kuwait City and then
// Salmiya.
const QByteArray twoOffices =
    R"([{"id":1,"name":"Kuwait City","lat":"29.3759","long":"47.9774"},{"id":2,"name":"Salmiya","lat":"29.3339","long":"48.0761"}])";

// The reply arrives asynchronously, so the tests poll this with QTRY_VERIFY before they look at
// any row or card.
bool loaded() {
    return AccountPagesFixture::find<QWidget>(QStringLiteral("contactUsList")) != nullptr;
}

// Filters on isHidden(), which reports a card hidden explicitly, rather than on isVisible(), which
// would also be false whenever a parent is not on screen. The page is dereferenced unchecked, so
// call this only once one is open.
QList<GoogleMapWidget*> shownCards() {
    QList<GoogleMapWidget*> shown;
    for (GoogleMapWidget* card : AccountPagesFixture::page()->findChildren<GoogleMapWidget*>())
        if (!card->isHidden())
            shown.append(card);
    return shown;
}

} // namespace

// QTest runs each test slot once for every row its matching _data slot adds, and each run builds
// its own fixture, signs in and scripts the server before it opens the page.
class TestContactPage : public QObject {
    Q_OBJECT

private slots:
    // Each row opens its own address: the e-mail in the mail program, the website and the numbers
    // as https addresses; a blank number has no row.
    void eachRowOpensItsAddress_data() {
        QTest::addColumn<QByteArray>("website");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("address");
        QTest::newRow("e-mail") << QByteArray("vask.example") << "contactEmail"
                                << "mailto:support@vask.example";
        QTest::newRow("website without a scheme") << QByteArray("www.vask.example") << "contactWebsite"
                                                  << "https://www.vask.example";
        QTest::newRow("website with its scheme")
            << QByteArray("https://vask.example/about") << "contactWebsite"
            << "https://vask.example/about";
        // Only the digits survive in the link: "+965 (2222) 3333" becomes 96522223333, the country
        // code included.
        QTest::newRow("first number") << QByteArray("vask.example") << "contactPhone1"
                                      << "https://api.whatsapp.com/send?phone=96522223333";
        QTest::newRow("second number") << QByteArray("vask.example") << "contactPhone2"
                                       << "https://api.whatsapp.com/send?phone=96599991234";
    }
    void eachRowOpensItsAddress() {
        QFETCH(QByteArray, website);
        QFETCH(QString, row);
        QFETCH(QString, address);
        AccountPagesFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        // The reply has to be scripted before the page is pushed, because opening the page is what
        // sends the request.
        f.server.on(QStringLiteral("contact_us"), ScriptedReply::json(200, contact(website, twoOffices)));
        // Detached rather than awaited, so control returns here before the reply is handled and
        // the placeholder can still be seen.
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/ContactUs")));
        // The first frame already shows the placeholder.
        QVERIFY(f.find<QWidget>(QStringLiteral("ContactUsLoading")));
        QTRY_VERIFY(loaded());
        QVERIFY(!f.find<QWidget>(QStringLiteral("ContactUsLoading")));
        // The third number is two spaces, so this fails if the page tests only for an empty string
        // without trimming.
        QVERIFY(!f.find<ContactRow>(QStringLiteral("contactPhone3")));
        auto* tapped = f.find<ContactRow>(row);
        QVERIFY(tapped);
        QVERIFY(!tapped->accessibleName().isEmpty());
        QVERIFY(tapped->isEnabled());
        tapped->click();
        // Comparing the whole list also proves that one click opened exactly one address.
        QCOMPARE(f.opened, QStringList{address});
    }

    // Each office with readable coordinates has its card, in the order received; one whose
    // coordinates are out of range or not numbers has none; "Open in maps" opens the map page.
    void officesWithReadableCoordinatesHaveACard_data() {
        QTest::addColumn<QByteArray>("locations");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("two") << twoOffices << QStringList{"Kuwait City", "Salmiya"};
        QTest::newRow("none") << QByteArray("[]") << QStringList{};
        // North fails on range, since 91 is beyond the 90 degree limit of latitude; Comma fails on
        // "29,3", which is no number with a decimal point; Missing has no coordinates at all. Good
        // shows that explicit signs, "-29.5" and "+47.25", are accepted.
        QTest::newRow("out of range and unreadable")
            << QByteArray(
                   R"([{"id":1,"name":"North","lat":"91","long":"47"},{"id":2,"name":"Comma","lat":"29,3","long":"47"},)"
                   R"({"id":3,"name":"Good","lat":"-29.5","long":"+47.25"},{"id":4,"name":"Missing"}])")
            << QStringList{"Good"};
    }
    void officesWithReadableCoordinatesHaveACard() {
        QFETCH(QByteArray, locations);
        QFETCH(QStringList, cards);
        AccountPagesFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        f.server.on(QStringLiteral("contact_us"),
                    ScriptedReply::json(200, contact("vask.example", locations)));
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/ContactUs")));
        QTRY_VERIFY(loaded());
        // The locations section is expected even in the "none" row, where it holds no card.
        QVERIFY(f.find<QWidget>(QStringLiteral("contactLocations")));
        QStringList names;
        for (GoogleMapWidget* card : shownCards())
            names.append(card->accessibleName());
        QCOMPARE(names, cards);
        // With no cards, first() below would be called on an empty list, which Qt does not allow.
        if (cards.isEmpty())
            return;
        shownCards().first()->openButton()->click();
        QCOMPARE(f.opened.size(), 1);
        // Only the start of the address is compared, so the way the coordinates are written after
        // it is not pinned down.
        QVERIFY(f.opened.first().startsWith(QStringLiteral("https://www.openstreetmap.org/?mlat=")));
    }

    // A failed load ends the placeholder with why and a retry; the retry loads again and shows the rows.
    void aFailedLoadSaysWhyAndRetries_data() {
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("why");
        QTest::newRow("refused") << false << "Try later";
        QTest::newRow("lost connection") << true << "No Internet connection";
    }
    void aFailedLoadSaysWhyAndRetries() {
        QFETCH(bool, lost);
        QFETCH(QString, why);
        AccountPagesFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        // The two failures take different paths: a refusal is a normal 200 reply with success
        // false, whose own message is shown, while a dropped connection carries no message and the
        // text comes from the client.
        const ScriptedReply failed =
            lost ? ScriptedReply::dropped()
                 : ScriptedReply::json(200, R"({"success":false,"message":"Try later","data":null})");
        f.server.on(QStringLiteral("contact_us"), failed);
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/ContactUs")));
        QTRY_VERIFY(f.find<QLabel>(QStringLiteral("contactUsError")));
        QCOMPARE(f.find<QLabel>(QStringLiteral("contactUsError"))->text(), why);
        QVERIFY(!f.find<QWidget>(QStringLiteral("ContactUsLoading")));
        // Counted before the retry so that the later check measures the click alone: exactly one
        // more request, however many the first load made.
        const qsizetype asked = f.server.requestsTo(QStringLiteral("contact_us")).size();
        // The good reply must be in place before the click, or the retry would meet the failing
        // one again.
        f.server.on(QStringLiteral("contact_us"),
                    ScriptedReply::json(200, contact("vask.example", twoOffices)));
        f.find<QAbstractButton>(QStringLiteral("contactUsRetry"))->click();
        QTRY_VERIFY(loaded());
        QCOMPARE(f.server.requestsTo(QStringLiteral("contact_us")).size(), asked + 1);
        QCOMPARE(shownCards().size(), 2);
    }

    // The teacher's drawer opens the teacher form, whose back arrow leads to the teacher home; the
    // route's form goes back to the page below.
    void theTeacherFormGoesBackToTheTeacherHome() {
        AccountPagesFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        f.server.on(QStringLiteral("contact_us"),
                    ScriptedReply::json(200, contact("vask.example", twoOffices)));
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/home")));
        QVERIFY(kitPages().openContactUs);
        // The true argument marks the page as opened from the teacher's drawer, which
        // fromTeacherDrawer() reads back below.
        kitPages().openContactUs(true);
        QTRY_VERIFY(loaded());
        // The cast gives null if some other page is on top, so the check below guards the calls
        // that follow.
        auto* page = qobject_cast<ContactUs*>(f.page());
        QVERIFY(page && page->fromTeacherDrawer());
        page->findChild<CusAppbar*>()->goBack();
        QTRY_COMPARE(engine::navigator().currentRoute(), QStringLiteral("/HomePageTeacher"));

        // Continues from the teacher home reached above, which is now the page below the form. The
        // final route is therefore the same as before, but this time it is reached by going back
        // one page.
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/ContactUs")));
        QTRY_VERIFY(loaded());
        QVERIFY(!qobject_cast<ContactUs*>(f.page())->fromTeacherDrawer());
        f.page()->findChild<CusAppbar*>()->goBack();
        QTRY_COMPARE(engine::navigator().currentRoute(), QStringLiteral("/HomePageTeacher"));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestContactPage)
#include "tst_contact_page.moc"
