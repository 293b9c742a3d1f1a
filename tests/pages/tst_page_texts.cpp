// Every page of the page tour, in English and in Arabic, with the sandbox's seed data: no label or
// button shows its text cut off, every control a person can press or type into has a name for
// screen readers, and none asks for more room than the window has (which made the window grow past
// the screen's shape).
#include "page_tour.h"
#include "support/hook_census.h"
#include "text_audit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWidget>

namespace {

// The shown widgets, outside scrolled content, whose least size is more than the window's, outermost
// first: where the growth comes from.
QStringList tooLarge(QWidget* window) {
    const QSize room(tour::windowWidth, tour::windowHeight);
    QStringList found;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        bool scrolled = false;
        for (QWidget* up = widget->parentWidget(); up && !scrolled; up = up->parentWidget())
            scrolled = qobject_cast<QAbstractScrollArea*>(up) != nullptr;
        const QSize least = widget->minimumSizeHint().expandedTo(widget->minimumSize());
        if (!scrolled && (least.width() > room.width() || least.height() > room.height()))
            found << QStringLiteral("%1 (%2) needs %3 x %4")
                         .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
                         .arg(least.width())
                         .arg(least.height());
    }
    return found;
}

} // namespace

namespace {

// The pages checked for English left in Arabic, each with the name of its view (a dialog's is drawn
// over another page): those a payment goes through, from the cart to the paid dialog, and the first
// ones a new user meets.
const QHash<QString, QString> arabicPages{
    {QStringLiteral("cart_full"), QStringLiteral("Cart")},
    {QStringLiteral("cart_empty"), QStringLiteral("Cart")},
    {QStringLiteral("add_ons_basket"), QStringLiteral("addationBasket")},
    {QStringLiteral("added_to_cart"), QStringLiteral("continueShopping")},
    {QStringLiteral("checkout"), QStringLiteral("Confirmation")},
    {QStringLiteral("terms_dialog"), QStringLiteral("cartTermsDialog")},
    {QStringLiteral("payment_web_view"), QStringLiteral("WebViewContainer")},
    {QStringLiteral("paid_dialog"), QStringLiteral("SuccessfullyPaidDialogWidget")},
    {QStringLiteral("wizard_levels"), QStringLiteral("InitialSettings")},
    {QStringLiteral("login"), QStringLiteral("Login")},
};

// The texts in Latin letters an Arabic page shows on purpose, and why.
const QList<std::pair<QString, QString>>& latinOnPurpose() {
    static const QList<std::pair<QString, QString>> texts{
        {QStringLiteral("KD"), QStringLiteral("the currency: the tables give it no Arabic")},
        {QStringLiteral("CE"), QStringLiteral("a course code inside the seed's Arabic course names")},
        {QStringLiteral("Currently registered"),
         QStringLiteral("a coupon card's count line is not translated")},
        {QStringLiteral("Paid successfully"), QStringLiteral("the paid dialog's title is not translated")},
        {QStringLiteral("Go to Subscriptions"), QStringLiteral("the paid dialog's button is not translated")},
        {QStringLiteral("OTP"), QStringLiteral("the sign-in link's Arabic text holds it")},
        {QStringLiteral("coins"),
         QStringLiteral("the paid dialog's coins line is looked up whole, and no table holds it")},
    };
    return texts;
}

// `text` without the texts shown on purpose, each where no other letter touches it.
QString withoutLatinOnPurpose(QString text) {
    for (const auto& [shown, why] : latinOnPurpose())
        text.replace(QRegularExpression(QStringLiteral("(?<![A-Za-z])") + QRegularExpression::escape(shown) +
                                        QStringLiteral("(?![A-Za-z])")),
                     QStringLiteral(" "));
    return text;
}

// The views whose text is data in Latin letters whatever the language, and why.
const QHash<QString, QString>& latinViews() {
    static const QHash<QString, QString> views{
        {QStringLiteral("couponCode"), QStringLiteral("a coupon's code, typed as the server gives it")},
    };
    return views;
}

// What a person reads on `widget`, when it shows text: a label's, a button's, a field's (and its
// placeholder), a text browser's.
QStringList readable(const QWidget* widget) {
    const auto plain = [](const QString& text, Qt::TextFormat format) {
        if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument document;
            document.setHtml(text);
            return document.toPlainText();
        }
        return text;
    };
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return {plain(label->text(), label->textFormat())};
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return {button->text()};
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return {field->text(), field->placeholderText()};
    if (const auto* browser = qobject_cast<const QTextBrowser*>(widget))
        return {browser->toPlainText()};
    return {};
}

// Whether some face of the machine has a glyph for `c`: one none has is drawn as a box.
bool drawable(char32_t c, const QFont& font) {
    static QHash<char32_t, bool> known;
    if (const auto it = known.constFind(c); it != known.cend())
        return *it;
    bool found = QFontMetrics(font).inFontUcs4(c);
    for (const QString& family : QFontDatabase::families()) {
        if (found)
            break;
        found = QFontMetrics(QFont(family)).inFontUcs4(c);
    }
    known.insert(c, found);
    return found;
}

// One row per page of the tour and language.
void tourRows() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("arabic");
    for (int i = 0; i < tour::pages().size(); ++i)
        for (const bool arabic : {false, true})
            QTest::addRow("%s %s", qPrintable(tour::pages()[i].name), arabic ? "ar" : "en") << i << arabic;
}

} // namespace

class TestPageTexts : public QObject {
    Q_OBJECT

    std::unique_ptr<tour::World> world;

private slots:
    void initTestCase() {
        world = std::make_unique<tour::World>();
        QVERIFY2(world->failure().isEmpty(), qPrintable(world->failure()));
    }
    void cleanupTestCase() { world.reset(); }

    void everyTextFitsAndEveryControlIsNamed_data() { tourRows(); }
    void everyTextFitsAndEveryControlIsNamed() {
        QFETCH(int, page);
        QFETCH(bool, arabic);
        const tour::Page& shown = tour::pages()[page];
        QWidget* window = world->show(shown, arabic);
        QVERIFY2(window, qPrintable(shown.name + QStringLiteral(": ") + world->failure()));
        QStringList found;
        for (const tour::Finding& finding : tour::audit(window))
            found << shown.name + (arabic ? QStringLiteral(" (ar): ") : QStringLiteral(" (en): ")) +
                         finding.describe();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // The way to pay, in Arabic: no English word but those shown on purpose, and no character that
    // no face can draw.
    void pagesSpeakArabic_data() {
        QTest::addColumn<int>("page");
        for (int i = 0; i < tour::pages().size(); ++i)
            if (arabicPages.contains(tour::pages()[i].name))
                QTest::addRow("%s", qPrintable(tour::pages()[i].name)) << i;
    }
    void pagesSpeakArabic() {
        QFETCH(int, page);
        const tour::Page& shown = tour::pages()[page];
        QWidget* window = world->show(shown, true);
        QVERIFY2(window, qPrintable(shown.name + QStringLiteral(": ") + world->failure()));
        QWidget* view = window->findChild<QWidget*>(arabicPages.value(shown.name));
        QVERIFY2(view && view->isVisible(), qPrintable(arabicPages.value(shown.name)));
        static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]+"));
        QStringList found;
        for (QWidget* widget : view->findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            const bool latin = latinViews().contains(widget->objectName());
            for (const QString& text : readable(widget)) {
                for (auto it = latinWord.globalMatch(withoutLatinOnPurpose(text)); it.hasNext() && !latin;)
                    found << QStringLiteral("%1: \"%2\" in \"%3\"")
                                 .arg(widget->objectName(), it.next().captured(), text);
                for (const char32_t c : text.toUcs4())
                    if (QChar::isPrint(c) && !QChar::isSpace(c) && !drawable(c, widget->font()))
                        found << QStringLiteral("%1: U+%2 has no face, in \"%3\"")
                                     .arg(widget->objectName())
                                     .arg(uint(c), 4, 16, QLatin1Char('0'))
                                     .arg(text);
            }
        }
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // A hook the wiring leaves empty opens nothing: no page may call one as it opens and loads.
    void noPageCallsAnEmptyHook_data() {
        QTest::addColumn<int>("page");
        for (int i = 0; i < tour::pages().size(); ++i)
            QTest::addRow("%s", qPrintable(tour::pages()[i].name)) << i;
    }
    void noPageCallsAnEmptyHook() {
        QFETCH(int, page);
        const tour::Page& shown = tour::pages()[page];
        const auto calls = std::make_shared<QStringList>();
        QStringList empty;
        world->setAfterStart([calls, &empty] {
            empty = testing::emptyHooks();
            testing::recordEmptyHooks(calls);
        });
        QWidget* window = world->show(shown, false);
        world->setAfterStart({});
        QVERIFY2(window, qPrintable(shown.name + QStringLiteral(": ") + world->failure()));
        if (page == 0)
            qInfo().noquote() << "empty after the wiring:" << empty.join(u' ');
        calls->removeDuplicates();
        QVERIFY2(calls->isEmpty(), qPrintable(shown.name + QStringLiteral(" calls ") + calls->join(u' ')));
    }

    void everyPageKeepsTheWindowsSize_data() { tourRows(); }
    void everyPageKeepsTheWindowsSize() {
        QFETCH(int, page);
        QFETCH(bool, arabic);
        const tour::Page& shown = tour::pages()[page];
        QWidget* window = world->show(shown, arabic);
        QVERIFY2(window, qPrintable(shown.name + QStringLiteral(": ") + world->failure()));
        QVERIFY2(window->size() == QSize(tour::windowWidth, tour::windowHeight),
                 qPrintable(QStringLiteral("%1 x %2:\n").arg(window->width()).arg(window->height()) +
                            tooLarge(window).join(u'\n')));
    }
};

QTEST_MAIN(TestPageTexts)
#include "tst_page_texts.moc"
