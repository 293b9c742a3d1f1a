// The addresses the contact page builds from the server's texts: the WhatsApp link, the website,
// the e-mail, the office coordinates and their map page.
#include "utils/contact_links.h"

#include <QTest>

using contact_links::Coordinates;

Q_DECLARE_METATYPE(std::optional<QUrl>)

class TestContactLinks : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the test of the same name and repeats that test for each row.
    // The first row drops the plus, blanks and brackets of "+965 (2222) 3333" and leaves
    // 96522223333.
    void whatsappKeepsTheDigitsOnly_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("link"); // empty: no link
        const QString base = QStringLiteral("https://api.whatsapp.com/send?phone=");
        QTest::newRow("blanks and brackets") << "+965 (2222) 3333" << base + "96522223333";
        QTest::newRow("dashes") << " +965-9999-1234 " << base + "96599991234";
        QTest::newRow("bracketed code") << "(+965) 6000 7000" << base + "96560007000";
        // Arabic-Indic digits count as digits and must come out as ASCII ones, not be dropped or
        // percent-encoded.
        QTest::newRow("Arabic digits") << QStringLiteral("+٩٦٥ ٦٠٠٠") << base + "9656000";
        // The ampersand and the letters fall away, so the text cannot add a second parameter to
        // the query.
        QTest::newRow("a query smuggled in") << "965&text=hi" << base + "965";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks") << "   "
                                << "";
        // Once the signs are removed no digit is left, which has to mean no link, not a link with
        // an empty number.
        QTest::newRow("signs and brackets only") << "+-() "
                                                 << "";
        QTest::newRow("words") << "call us"
                               << "";
    }
    void whatsappKeepsTheDigitsOnly() {
        QFETCH(QString, phone);
        QFETCH(QString, link);
        const std::optional<QUrl> built = contact_links::whatsappLink(phone);
        // An empty expected text stands for "no link", so this line checks presence in both
        // directions. A mismatch returns from the test, and the comparison below runs only for a
        // link that was expected.
        QCOMPARE(built.has_value(), !link.isEmpty());
        if (built)
            QCOMPARE(built->toString(QUrl::FullyEncoded), link);
    }

    void websiteIsPrefixedOnlyWithoutAScheme_data() {
        QTest::addColumn<QString>("website");
        QTest::addColumn<QString>("link"); // empty: no link
        QTest::newRow("bare host") << "www.vask.example"
                                   << "https://www.vask.example";
        QTest::newRow("https kept, not doubled") << "https://vask.example/about"
                                                 << "https://vask.example/about";
        QTest::newRow("http kept") << "http://vask.example"
                                   << "http://vask.example";
        // The scheme must be recognised in any case, or a second one would be put in front. QUrl
        // writes schemes in lower case, hence the expected text.
        QTest::newRow("scheme in capitals") << "HTTPS://vask.example"
                                            << "https://vask.example";
        QTest::newRow("blanks around") << "  vask.example/x  "
                                       << "https://vask.example/x";
        // This one has a scheme, so it is not prefixed, but it is not a web scheme either and
        // gives no link.
        QTest::newRow("another scheme") << "ftp://vask.example"
                                        << "";
        QTest::newRow("a script") << "javascript:alert(1)"
                                  << "";
        QTest::newRow("scheme without host") << "https://"
                                             << "";
        QTest::newRow("brackets") << "(vask.example)"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks") << "   "
                                << "";
    }
    void websiteIsPrefixedOnlyWithoutAScheme() {
        QFETCH(QString, website);
        QFETCH(QString, link);
        const std::optional<QUrl> built = contact_links::websiteLink(website);
        QCOMPARE(built.has_value(), !link.isEmpty());
        // toString() without options gives the readable form, so the expected texts are written
        // without percent escapes.
        if (built)
            QCOMPARE(built->toString(), link);
    }

    // Blanks around the address are trimmed, whereas anything that would make it more than a
    // single address gives no link.
    void mailIsOnePlainAddress_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("link"); // empty: no link
        QTest::newRow("plain") << "support@vask.example"
                               << "mailto:support@vask.example";
        QTest::newRow("blanks around") << " a.b+c@vask.example "
                                       << "mailto:a.b+c@vask.example";
        QTest::newRow("a blank inside") << "a b@vask.example"
                                        << "";
        // In a mailto link a question mark starts header fields such as the subject, so it may not
        // come from the text.
        QTest::newRow("a query added") << "a@vask.example?subject=x"
                                       << "";
        // A comma separates recipients in a mailto link; accepting it would address two people.
        QTest::newRow("two addresses") << "a@vask.example,b@vask.example"
                                       << "";
        QTest::newRow("brackets") << "<a@vask.example>"
                                  << "";
        QTest::newRow("no domain") << "a@"
                                   << "";
        QTest::newRow("no at") << "vask.example"
                               << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void mailIsOnePlainAddress() {
        QFETCH(QString, email);
        QFETCH(QString, link);
        const std::optional<QUrl> built = contact_links::mailLink(email);
        QCOMPARE(built.has_value(), !link.isEmpty());
        if (built)
            QCOMPARE(built->toString(), link);
    }

    // The last two columns count only where `read` is true; rejected rows fill them with zeros
    // that are not compared.
    void coordinatesAreReadStrictly_data() {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("decimals") << "29.3759"
                                  << "47.9774" << true << 29.3759 << 47.9774;
        QTest::newRow("signs") << "+29.5"
                               << "-47.25" << true << 29.5 << -47.25;
        // Both limits are inclusive: 90 degrees of latitude and 180 of longitude, with either
        // sign.
        QTest::newRow("the edges") << "-90"
                                   << "180" << true << -90.0 << 180.0;
        QTest::newRow("no leading digit") << ".5"
                                          << "-.5" << true << 0.5 << -0.5;
        QTest::newRow("blanks around") << " 29.1 "
                                       << "\t47.2" << true << 29.1 << 47.2;
        // The longitude is valid here, so one bad half is enough to reject the pair.
        QTest::newRow("latitude beyond the pole") << "90.0001"
                                                  << "0" << false << 0.0 << 0.0;
        QTest::newRow("longitude beyond the date line") << "0"
                                                        << "-180.5" << false << 0.0 << 0.0;
        QTest::newRow("decimal comma") << "29,37"
                                       << "47" << false << 0.0 << 0.0;
        // As a number this would be 10 and within range, so it is the notation that gets rejected.
        QTest::newRow("exponent") << "1e1"
                                  << "2" << false << 0.0 << 0.0;
        QTest::newRow("brackets") << "(29.3)"
                                  << "47" << false << 0.0 << 0.0;
        QTest::newRow("a sign alone") << "-"
                                      << "5" << false << 0.0 << 0.0;
        QTest::newRow("two signs") << "+-5"
                                   << "5" << false << 0.0 << 0.0;
        // NaN compares false with both limits, so a check for "below -90 or above 90" alone would
        // let it through.
        QTest::newRow("not a number") << "nan"
                                      << "0" << false << 0.0 << 0.0;
        QTest::newRow("infinite") << "0"
                                  << "inf" << false << 0.0 << 0.0;
        // Read as hexadecimal this would be 26, a possible latitude, so the range cannot catch it.
        QTest::newRow("hexadecimal") << "0x1A"
                                     << "0" << false << 0.0 << 0.0;
        QTest::newRow("a blank inside") << "29. 3"
                                        << "47" << false << 0.0 << 0.0;
        QTest::newRow("empty") << ""
                               << "" << false << 0.0 << 0.0;
    }
    void coordinatesAreReadStrictly() {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(bool, read);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        const std::optional<Coordinates> place = contact_links::coordinatesOf(lat, lon);
        QCOMPARE(place.has_value(), read);
        if (place)
            QCOMPARE(*place, (Coordinates{latitude, longitude}));
    }

    // The position appears twice: mlat and mlon set the marker, and the fragment sets the zoom
    // level and the centre of the view. Both use six decimals, so 29.3759 becomes 29.375900, and
    // the minus sign of the longitude must survive in each.
    void theMapPageMarksThePlace() {
        const QUrl link = contact_links::mapLink({29.3759, -47.9774});
        QCOMPARE(
            link.toString(),
            QStringLiteral("https://www.openstreetmap.org/?mlat=29.375900&mlon=-47.977400#map=15/29.375900/"
                           "-47.977400"));
    }
};

// Runs with a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(TestContactLinks)
#include "tst_contact_links.moc"
