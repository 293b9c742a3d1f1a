// Every page of the page tour, in English and in Arabic, with the sandbox's seed data: no label or
// button shows its text cut off, every control a person can press or type into has a name for
// screen readers, and none asks for more room than the window has (which made the window grow past
// the screen's shape). In Arabic, no page shows English but what is shown on purpose or comes from
// the server, and every page reads right to left.
#include "page_tour.h"
#include "support/hook_census.h"
#include "text_audit.h"

#include "engine/navigation/navigator.h"
#include "engine/overlay/cover_widget.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <functional>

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
        {QStringLiteral("QR"),
         QStringLiteral("the Arabic tables name the code by its Latin letters (رمز QR)")},
        {QStringLiteral("coins"),
         QStringLiteral("the paid dialog's coins line is looked up whole, and no table holds it")},
        {QStringLiteral("VASK"), QStringLiteral("the product's name, as its logo writes it")},
        {QStringLiteral("Vask"), QStringLiteral("the product's name, as its logo writes it")},
        {QStringLiteral("ZEPH"), QStringLiteral("the maker's name under the splash's logo")},
        {QStringLiteral("x"), QStringLiteral("a variable of an equation, inside an Arabic question")},
        {QStringLiteral("Gb"),
         QStringLiteral("the unit of an upload's largest size, as the upload sheets write it")},
        {QStringLiteral("Mb"),
         QStringLiteral("the unit of an upload's largest size, as the upload sheets write it")},
        {QStringLiteral("Week 4 recording.mp4"),
         QStringLiteral("the name of the teacher's file, as his disk has it")},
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
        {QStringLiteral("languageEnglish"),
         QStringLiteral("the language sheet names each language in its own words")},
        {QStringLiteral("elementSheetTitle"),
         QStringLiteral("the edit sheet's title is \"Video\" or \"Notes\" as it stands")},
        {QStringLiteral("englishName"),
         QStringLiteral("the edit sheet's name labels hold the kind's word as it stands")},
        {QStringLiteral("arabicName"),
         QStringLiteral("the edit sheet's name labels hold the kind's word as it stands")},
        {QStringLiteral("nameCaption"),
         QStringLiteral("the edit sheet's name labels hold the kind's word as it stands")},
        {QStringLiteral("introName"), QStringLiteral("the intro's file name, as its address ends")},
        {QStringLiteral("introFrame"), QStringLiteral("the intro's file name, as its address ends")},
        {QStringLiteral("CouponWidget"), QStringLiteral("a coupon's card is named by its code")},
        {QStringLiteral("payLink"),
         QStringLiteral("the teacher's pay link, a web address that stays as it is")},
        {QStringLiteral("productTitle"),
         QStringLiteral("the store's listing of the product, in the store's own words")},
        {QStringLiteral("productDescription"),
         QStringLiteral("the store's listing of the product, in the store's own words")},
        {QStringLiteral("chosenFile"), QStringLiteral("the stored file's name, as its address ends")},
        {QStringLiteral("chosenFileName"), QStringLiteral("the stored file's name, as its address ends")},
        {QStringLiteral("DatePickerDialog"),
         QStringLiteral("the date pickers open in English, month names and all")},
        {QStringLiteral("notificationDate"),
         QStringLiteral("a notice's date is written in English in either language")},
        {QStringLiteral("questionEquationField"), QStringLiteral("an equation, typed in TeX")},
        {QStringLiteral("answerEquation"), QStringLiteral("an equation, written in TeX")},
        {QStringLiteral("extensionHint"),
         QStringLiteral("the file types an upload takes, named by their extensions")},
        {QStringLiteral("boldButton"),
         QStringLiteral("the editor's formatting buttons show the letter they set")},
        {QStringLiteral("italicButton"),
         QStringLiteral("the editor's formatting buttons show the letter they set")},
        {QStringLiteral("underlineButton"),
         QStringLiteral("the editor's formatting buttons show the letter they set")},
        {QStringLiteral("colourButton"),
         QStringLiteral("the editor's formatting buttons show the letter they set")},
    };
    return views;
}

// The views that show the English half of what the teacher wrote in either language, and why:
// their text is the teacher's wherever the page repeats it (a row's name, its delete button's).
const QHash<QString, QString>& englishHalves() {
    static const QHash<QString, QString> views{
        {QStringLiteral("questionText"),
         QStringLiteral("the quiz editor's question rows show the question's English text")},
        {QStringLiteral("answerText"),
         QStringLiteral("the question editor's answer rows show the answer's English text")},
    };
    return views;
}

// The views that stay left to right in Arabic, everything inside them too, and why.
const QHash<QString, QString>& leftToRightViews() {
    static const QHash<QString, QString> views{
        {QStringLiteral("focusRing"),
         QStringLiteral("the keyboard's focus ring: a frame, drawn round what it marks")},
    };
    return views;
}

// Every text of the seed that `keep` takes, each once; a name given in both languages gives its
// English half only when `withEnglishHalves` (an Arabic page shows the Arabic one).
QSet<QString> seedTexts(bool withEnglishHalves, const std::function<bool(const QString&)>& keep) {
    QSet<QString> found;
    std::function<void(const QJsonValue&)> walk = [&](const QJsonValue& value) {
        if (value.isString()) {
            const QString text = value.toString().trimmed();
            if (text.size() > 1 && keep(text))
                found.insert(text);
        } else if (value.isArray()) {
            for (const QJsonValue& item : value.toArray())
                walk(item);
        } else if (value.isObject()) {
            const QJsonObject object = value.toObject();
            const bool bilingual = object.contains(QStringLiteral("ar"));
            for (auto it = object.begin(); it != object.end(); ++it)
                if (withEnglishHalves || !(bilingual && it.key() == u"en"))
                    walk(it.value());
        }
    };
    const QDir seed(QStringLiteral(VASK_SANDBOX_SEED_DIR));
    for (const QString& name : seed.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(seed.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        walk(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    }
    return found;
}

// The server's texts in Latin letters, whatever the language asked for: every text of the seed
// but the English half of a name given in both languages (which an Arabic page shows in Arabic).
// Longest first, so that a longer text goes before a text inside it.
const QStringList& serverTexts() {
    static const QStringList texts = [] {
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        const QSet<QString> found =
            seedTexts(false, [](const QString& text) { return text.contains(latin); });
        QStringList list(found.cbegin(), found.cend());
        std::sort(list.begin(), list.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return list;
    }();
    return texts;
}

// Every text of the seed, in either language: what a person wrote (a chat message) may hold a
// character, an emoji, that the machine has no face for, and it is theirs to choose.
const QStringList& serverValues() {
    static const QStringList texts = [] {
        const QSet<QString> found = seedTexts(true, [](const QString&) { return true; });
        return QStringList(found.cbegin(), found.cend());
    }();
    return texts;
}

// Whether `c` of `text` is inside one of the server's values that `text` shows.
bool fromTheServer(char32_t c, const QString& text) {
    const QString character = QString::fromUcs4(&c, 1);
    return std::any_of(serverValues().cbegin(), serverValues().cend(), [&](const QString& value) {
        return value.contains(character) && text.contains(value);
    });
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
    // What is in a field is the person's own (or the form's English half): only its hint is ours.
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return {field->isReadOnly() ? field->text() : QString(), field->placeholderText()};
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return {edit->isReadOnly() ? edit->toPlainText() : QString(), edit->placeholderText()};
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
        return {box->currentText()};
    if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts;
    }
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

// The pages that still show English or keep a part left to right in Arabic, and what: each row is
// a fault to mend (a row that passes fails the check, so that it is taken out).
const QHash<QString, QString>& stillEnglish() {
    static const QHash<QString, QString> pages{};
    return pages;
}

// What an Arabic page shows in English (its texts and its accessible names), which characters no
// face can draw, and which of its widgets are laid out left to right.
QStringList arabicFindings(QWidget* window) {
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]+"));
    const auto inLeftToRightView = [](const QWidget* widget) {
        for (const QWidget* up = widget; up; up = up->parentWidget())
            if (leftToRightViews().contains(up->objectName()))
                return true;
        return false;
    };
    // The window's frame around the pages (the navigator's stack) is no page: it is not looked at.
    const QWidget* page = engine::navigator().currentPage();
    const QWidget* stack = nullptr;
    for (const QStackedWidget* pages : window->findChildren<QStackedWidget*>())
        if (pages->isAncestorOf(page) || pages->accessibleName() == u"Pages")
            stack = stack ? stack : pages;
    QStringList teachers;
    for (const QWidget* widget : window->findChildren<QWidget*>())
        if (widget->isVisible() && englishHalves().contains(widget->objectName())) {
            const QStringList texts = readable(widget) << widget->accessibleName();
            for (const QString& text : texts)
                if (!text.trimmed().isEmpty())
                    teachers << text.trimmed();
        }
    QStringList found;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Nor are the floating helpers outside the window's tree of widgets (the focus ring).
        if (!widget->isVisible() || (page && widget->isAncestorOf(page)) || !window->isAncestorOf(widget) ||
            (stack && widget->isAncestorOf(stack)))
            continue;
        // Nor is the dimmed layer of a sheet under the top one (a sheet opened over a sheet): the
        // navigator's frame too; the sheet it holds is looked at.
        if (dynamic_cast<const engine::DimmedCover*>(widget))
            continue;
        const QString name = widget->objectName().isEmpty()
                                 ? QString::fromLatin1(widget->metaObject()->className())
                                 : widget->objectName();
        QList<const QWidget*> chain;
        for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
            chain << w;
        // Only where the order turns: a widget inside a left-to-right one follows it.
        const QWidget* up = widget->parentWidget();
        const bool turns =
            !up || up->isAncestorOf(page) || up == window || up->layoutDirection() == Qt::RightToLeft;
        // A widget set left to right on purpose (an amount before its "KD", an equation, a picker)
        // is left as it is: what is wrong is a page or a part that never took the language's order.
        if (widget->layoutDirection() != Qt::RightToLeft && turns &&
            !widget->testAttribute(Qt::WA_SetLayoutDirection) && !inLeftToRightView(widget))
            found << QStringLiteral("%1 (%2 in %3): left to right")
                         .arg(name, QString::fromLatin1(widget->metaObject()->className()),
                              up ? QString::fromLatin1(up->metaObject()->className()) : QString());

        if (std::any_of(chain.cbegin(), chain.cend(), [](const QWidget* w) {
                return latinViews().contains(w->objectName()) ||
                       latinViews().contains(QString::fromLatin1(w->metaObject()->className()));
            }))
            continue;
        const QStringList texts = readable(widget) << widget->accessibleName();
        for (const QString& text : texts) {
            QString left = text;
            for (const QString& server : serverTexts())
                if (left.contains(server))
                    left.replace(server, QStringLiteral(" "));
            for (const QString& written : teachers)
                left.replace(written, QStringLiteral(" "));
            // A server's text cut short to its room: the part before the ellipsis begins one.
            static const QRegularExpression cut(QStringLiteral("([A-Za-z][^\\n]*?)\\s*(\u2026|\\.\\.\\.)"));
            for (auto it = cut.globalMatch(left); it.hasNext();) {
                const QString shown = it.next().captured(1);
                const auto begins = [&](const QString& whole) { return whole.startsWith(shown.trimmed()); };
                if (std::any_of(serverTexts().cbegin(), serverTexts().cend(), begins) ||
                    std::any_of(latinOnPurpose().cbegin(), latinOnPurpose().cend(),
                                [&](const auto& onPurpose) { return begins(onPurpose.first); }))
                    left.replace(shown, QStringLiteral(" "));
            }
            for (auto it = latinWord.globalMatch(withoutLatinOnPurpose(left)); it.hasNext();)
                found << QStringLiteral("%1: \"%2\" in \"%3\"").arg(name, it.next().captured(), text);
            for (const char32_t c : left.toUcs4())
                if (QChar::isPrint(c) && !QChar::isSpace(c) && !drawable(c, widget->font()) &&
                    !fromTheServer(c, text))
                    found << QStringLiteral("%1: U+%2 has no face, in \"%3\"")
                                 .arg(name)
                                 .arg(uint(c), 4, 16, QLatin1Char('0'))
                                 .arg(text);
        }
    }
    found.removeDuplicates();
    return found;
}

// The requests of one opening that ask the same thing twice: the same method, path, query and body,
// with no change (a request other than a read) sent in between.
QStringList repeatedRequests(const QJsonArray& requests) {
    QHash<QString, int> asked;
    QStringList twice;
    int changes = 0;
    for (const QJsonValue& entry : requests) {
        const QString path = entry[QStringLiteral("path")].toString();
        // Files and pictures are not the API's (a player reads its file in ranges).
        if (path.startsWith(u'/') && !path.startsWith(QStringLiteral("/public/api/")))
            continue;
        const QString method = entry[QStringLiteral("method")].toString();
        const QString query = entry[QStringLiteral("query")].toString();
        const QString request =
            method + u' ' + path + (query.isEmpty() ? QString() : u'?' + query) + u' ' +
            QString::fromUtf8(
                QJsonDocument(entry[QStringLiteral("body")].toObject()).toJson(QJsonDocument::Compact));
        const QString key = QString::number(changes) + u' ' + request;
        if (++asked[key] == 2)
            twice << key;
        if (method != u"GET")
            ++changes;
    }
    QStringList found;
    for (const QString& key : twice)
        found << QStringLiteral("%1 times: %2").arg(asked.value(key)).arg(key.section(u' ', 1));
    return found;
}

// Why `window` is not the tour's size after a page was shown; empty when it is.
QString sizeFault(QWidget* window) {
    if (window->size() == QSize(tour::windowWidth, tour::windowHeight))
        return {};
    return QStringLiteral("%1 x %2:\n").arg(window->width()).arg(window->height()) +
           tooLarge(window).join(u'\n');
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
    // What the later checks report, by page (and language): taken while the first check has the
    // page open, so that the tour is not opened once per check; a row run alone opens its own.
    QHash<int, QStringList> arabicSeen;
    QHash<int, QStringList> repeatsSeen;
    QHash<QPair<int, bool>, QString> sizeSeen;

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
        sizeSeen.insert({page, arabic}, sizeFault(window));
        if (arabic)
            arabicSeen.insert(page, arabicFindings(window));
        else
            repeatsSeen.insert(page, repeatedRequests(world->requests()));
        QStringList found;
        for (const tour::Finding& finding : tour::audit(window))
            found << shown.name + (arabic ? QStringLiteral(" (ar): ") : QStringLiteral(" (en): ")) +
                         finding.describe();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // Every page in Arabic: no English word but those shown on purpose and the server's own, no
    // character that no face can draw, and right to left but for the views kept left to right.
    // The pages are looked at while the check above has them open; a row run alone opens its own.
    void pagesSpeakArabic_data() {
        QTest::addColumn<int>("page");
        for (int i = 0; i < tour::pages().size(); ++i)
            QTest::addRow("%s", qPrintable(tour::pages()[i].name)) << i;
    }
    void pagesSpeakArabic() {
        QFETCH(int, page);
        const tour::Page& shown = tour::pages()[page];
        if (!arabicSeen.contains(page)) {
            QWidget* window = world->show(shown, true);
            QVERIFY2(window, qPrintable(shown.name + QStringLiteral(": ") + world->failure()));
            arabicSeen.insert(page, arabicFindings(window));
        }
        const QStringList found = arabicSeen.value(page);
        if (const auto known = stillEnglish().constFind(shown.name); known != stillEnglish().cend())
            QEXPECT_FAIL("", qPrintable(*known), Continue);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // One opening of a page (the start-up that leads to it included) asks the server for each thing
    // once: the same method, path, query and body twice is a second trigger of one need. A change
    // sent in between (a POST: an answer, a cart change) makes a read after it a new need.
    void noPageAsksTheSameTwice_data() {
        QTest::addColumn<int>("page");
        for (int i = 0; i < tour::pages().size(); ++i)
            QTest::addRow("%s", qPrintable(tour::pages()[i].name)) << i;
    }
    void noPageAsksTheSameTwice() {
        QFETCH(int, page);
        const tour::Page& shown = tour::pages()[page];
        if (!repeatsSeen.contains(page)) {
            QWidget* window = world->show(shown, false);
            QVERIFY2(window, qPrintable(shown.name + QStringLiteral(": ") + world->failure()));
            repeatsSeen.insert(page, repeatedRequests(world->requests()));
        }
        const QStringList found = repeatsSeen.value(page);
        QVERIFY2(found.isEmpty(), qPrintable(shown.name + QStringLiteral(":\n") + found.join(u'\n')));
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
        if (!sizeSeen.contains({page, arabic})) {
            QWidget* window = world->show(shown, arabic);
            QVERIFY2(window, qPrintable(shown.name + QStringLiteral(": ") + world->failure()));
            sizeSeen.insert({page, arabic}, sizeFault(window));
        }
        const QString fault = sizeSeen.value({page, arabic});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(TestPageTexts)
#include "tst_page_texts.moc"
