// Arabic views lay out right to left, with their back arrows at the right pointing right, and the
// amounts they show read before their currency as every price does; English views stay left to right.
// The money pages (cart, add-ons, checkout, terms, payment, paid) are opened as the program opens
// them, against the sandbox's seed.

#include "views_fixture.h"

#include "page_tour.h"

#include "Enums/levels.h"
#include "engine/navigation/back_keys.h"
#include "pages/Auth/login.h"
#include "pages/Initial/initial_settings.h"
#include "pages/student/home/home_status_banner.h"
#include "pages/student/stories/story_page.h"
#include "widgets/custom_dialog.h"
#include "widgets/levels/change_level_bottom_sheet.h"
#include "widgets/levels/change_level_box.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

using namespace testing;

namespace {

// Whether the arrow `button` paints points right: its head, where the strokes meet, stands on the
// side its ink leans to.
bool pointsRight(QWidget* button) {
    const QImage image = paintedAlone(button);
    double inkX = 0;
    double ink = 0;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const int alpha = qAlpha(image.pixel(x, y)); alpha > 0) {
                inkX += double(x) * alpha;
                ink += alpha;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (ink == 0) {
        qWarning() << "the arrow paints nothing";
        return false;
    }
    return inkX / ink > (left + right) / 2.0;
}

// Where the gap before the character at `index` of `text` is drawn in `font`, from the left, with
// the paragraph running `direction`.
qreal drawnAt(const QString& text, const QFont& font, qsizetype index, Qt::LayoutDirection direction) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    return line.cursorToX(int(index));
}

qreal drawnAt(const QLabel* label, qsizetype index, Qt::LayoutDirection direction) {
    return drawnAt(label->text(), label->font(), index, direction);
}

// The money pages of the page tour, by the name of the view that takes the language's direction.
struct MoneyPage {
    const char* tourName;
    const char* view;
};
constexpr MoneyPage moneyPages[] = {
    {"cart_full", "Cart"},
    {"cart_empty", "Cart"},
    {"add_ons_basket", "addationBasket"},
    {"added_to_cart", "continueShopping"},
    {"checkout", "Confirmation"},
    {"terms_dialog", "cartTermsDialog"},
    {"payment_web_view", "WebViewContainer"},
    {"paid_dialog", "SuccessfullyPaidDialogWidget"},
};

// The amounts that stand at the end of their rows, apart from what they are the amount of.
const QHash<QString, QStringList>& amountsAtTheEnd() {
    static const QHash<QString, QStringList> names{
        {QStringLiteral("cart_full"),
         {QStringLiteral("debtTotal"), QStringLiteral("pricePill"), QStringLiteral("subTotal"),
          QStringLiteral("totalLine")}},
        {QStringLiteral("add_ons_basket"), {QStringLiteral("addOn0")}},
        {QStringLiteral("checkout"), {QStringLiteral("amountToPay")}},
    };
    return names;
}

const tour::Page* tourPage(const QString& name) {
    for (const tour::Page& page : tour::pages())
        if (page.name == name)
            return &page;
    return nullptr;
}

bool scrolled(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(up))
            return true;
    return false;
}

// The text a label or a button shows, and the direction its paragraph runs as Qt lays it out: a
// label's from its own first letter, a button's from the button.
std::optional<std::pair<QString, Qt::LayoutDirection>> shownText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        QString text = label->text();
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        return std::pair{text, text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return std::pair{button->text(), button->layoutDirection()};
    return std::nullopt;
}

// The texts under `view` whose amount is drawn right of its "KD", or one line's amount after another
// line's currency; each with where they are drawn.
QStringList currencyBeforeAmount(QWidget* view) {
    static const QRegularExpression amount(QStringLiteral("([0-9][0-9.,]*)\\s*(?:\\x{2069}\\s*)?KD"));
    QStringList found;
    for (QWidget* widget : view->findChildren<QWidget*>()) {
        const auto shown = widget->isVisible() ? shownText(widget) : std::nullopt;
        if (!shown)
            continue;
        const auto& [text, direction] = *shown;
        for (const QString& line : text.split(u'\n')) {
            for (auto it = amount.globalMatch(line); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                // Inside each run: its ends are drawn where the runs meet.
                const qreal figure = drawnAt(line, widget->font(),
                                             match.capturedStart(1) + match.capturedLength(1) / 2, direction);
                const qreal currency = drawnAt(line, widget->font(), match.capturedEnd(0) - 1, direction);
                if (figure >= currency)
                    found << QStringLiteral("%1 \"%2\" (amount at %3, KD at %4)")
                                 .arg(widget->objectName(), line)
                                 .arg(figure)
                                 .arg(currency);
            }
        }
    }
    return found;
}

struct Shown {
    QWidget* view = nullptr;        // what takes the language's direction
    QWidget* back = nullptr;        // its back arrow, if any
    QList<QWidget*> tiles;          // its first two tiles, in their order, if any
    QLabel* amount = nullptr;       // a text with an amount in KD, if any
    std::unique_ptr<QWidget> owner; // deletes it all
};

models::home::Storys pictureStory() {
    models::home::Storys s;
    s.id = 1;
    s.name = QStringLiteral("Statics");
    s.url = QStringLiteral("http://127.0.0.1:9/story-1");
    s.thumb = QString();
    s.isVideo = 0;
    s.isLive = 0;
    s.isVimeo = 0;
    return s;
}

void showAt(QWidget* widget, QSize size) {
    widget->resize(size);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
}

Shown build(const QString& view, ViewsFixture& f) {
    Shown shown;
    if (view == u"sign-in") {
        auto* page = new Login;
        shown.owner.reset(page);
        showAt(page, {600, 900});
        shown.view = page;
        shown.back = page->findChild<QWidget*>(QStringLiteral("backButton"));
    } else if (view == u"first-run wizard") {
        // The second step: the back arrow and the universities of the first level.
        auto* page = new InitialSettings(false, 1);
        shown.owner.reset(page);
        showAt(page, {600, 900});
        QWidget* steps = page->findChild<QWidget*>(QStringLiteral("wizardSteps"));
        const auto tiles = [steps] {
            QList<QWidget*> out;
            for (QAbstractButton* b : steps->findChildren<QAbstractButton*>())
                if (b->isVisible())
                    out << b;
            return out;
        };
        if (!QTest::qWaitFor([&] { return tiles().size() >= 2; }, 10000))
            return shown;
        shown.view = page;
        shown.back = page->findChild<QWidget*>(QStringLiteral("wizardBack"));
        shown.tiles = tiles().mid(0, 2);
    } else if (view == u"level sheet") {
        auto load = f.home->getSections();
        await(std::move(load));
        f.home->firstLevelIndex = 0;
        auto* sheet = new ChangeLevelBottomSheet(Levels::level2);
        shown.owner.reset(sheet);
        showAt(sheet, {sheet->width(), 500});
        shown.view = sheet;
        const QList<ChangeLevelBox*> boxes = sheet->findChildren<ChangeLevelBox*>();
        for (ChangeLevelBox* box : boxes.mid(0, 2))
            shown.tiles << box;
    } else if (view == u"story header") {
        models::home::Home record;
        record.stories = {pictureStory()};
        f.home->homeData = record;
        auto* page = new StoryPage(pictureStory(), 0);
        shown.owner.reset(page);
        showAt(page, {600, 900});
        shown.view = page->findChild<QWidget*>(QStringLiteral("storyHeader"));
        shown.back = page->findChild<QWidget*>(QStringLiteral("storyBack"));
    } else if (view == u"debt banner") {
        models::home::Home home;
        home.status = QStringLiteral("You have a debt of ");
        home.amount = QStringLiteral("12.500");
        home.color = QStringLiteral("orange");
        auto* banner = new HomeStatusBanner(home);
        shown.owner.reset(banner);
        showAt(banner, {600, 80});
        shown.amount = banner->label();
    }
    return shown;
}

} // namespace

class TestViewDirections : public QObject {
    Q_OBJECT

    std::unique_ptr<tour::World> world; // for the money pages, made for the first of them

private slots:
    void cleanupTestCase() { world.reset(); }

    void viewsFollowTheLanguagesDirection_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("language");
        for (const char* view : {"sign-in", "first-run wizard", "level sheet", "story header", "debt banner"})
            for (const char* language : {"en", "ar"}) {
                const QByteArray name = QByteArray(view) + ", " + language;
                QTest::newRow(name.constData()) << QString::fromLatin1(view) << QString::fromLatin1(language);
            }
    }
    void viewsFollowTheLanguagesDirection() {
        QFETCH(QString, view);
        QFETCH(QString, language);
        ViewsFixture f;
        f.useLanguage(language);
        const bool rtl = language == u"ar";
        const Shown shown = build(view, f);

        if (view != u"debt banner") {
            QVERIFY(shown.view);
            QCOMPARE(shown.view->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        }
        if (shown.back) {
            const QPoint centre = shown.back->mapTo(shown.view->window(), shown.back->rect().center());
            const QPoint viewCentre = shown.view->mapTo(shown.view->window(), shown.view->rect().center());
            QVERIFY2(rtl ? centre.x() > viewCentre.x() : centre.x() < viewCentre.x(),
                     "the back arrow stands on the side the text starts from");
            QCOMPARE(pointsRight(shown.back), rtl);
        } else {
            QVERIFY(view == u"level sheet" || view == u"debt banner");
        }
        if (view == u"first-run wizard" || view == u"level sheet") {
            QCOMPARE(shown.tiles.size(), 2);
            const int first = shown.tiles[0]->mapTo(shown.view, QPoint()).x();
            const int second = shown.tiles[1]->mapTo(shown.view, QPoint()).x();
            QVERIFY2(rtl ? first > second : first < second, "the tiles run in the reading direction");
        }
        if (view == u"debt banner") {
            QVERIFY(shown.amount);
            const QString text = shown.amount->text();
            const qsizetype amount = text.indexOf(QStringLiteral("12.500"));
            const qsizetype currency = text.lastIndexOf(QStringLiteral("KD"));
            QVERIFY(amount >= 0 && currency > amount);
            // Whichever way the paragraph runs, the amount is drawn left of its currency.
            for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
                QVERIFY2(drawnAt(shown.amount, amount + 2, direction) <
                             drawnAt(shown.amount, currency + 1, direction),
                         qPrintable(text));
        }
    }

    void moneyPagesFollowTheLanguagesDirection_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("viewName");
        QTest::addColumn<bool>("arabic");
        for (const MoneyPage& page : moneyPages)
            for (const bool arabic : {false, true})
                QTest::addRow("%s, %s", page.tourName, arabic ? "ar" : "en")
                    << QString::fromLatin1(page.tourName) << QString::fromLatin1(page.view) << arabic;
    }
    void moneyPagesFollowTheLanguagesDirection() {
        QFETCH(QString, page);
        QFETCH(QString, viewName);
        QFETCH(bool, arabic);
        if (!world)
            world = std::make_unique<tour::World>();
        QVERIFY2(world->failure().isEmpty(), qPrintable(world->failure()));
        const tour::Page* shown = tourPage(page);
        QVERIFY(shown);
        QWidget* window = world->show(*shown, arabic);
        QVERIFY2(window, qPrintable(world->failure()));
        QWidget* view = window->findChild<QWidget*>(viewName);
        QVERIFY2(view && view->isVisible(), qPrintable(viewName));
        QCOMPARE(view->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        const int viewCentre = view->mapTo(window, view->rect().center()).x();
        const auto onTheStartSide = [&](QWidget* w) {
            const int centre = w->mapTo(window, w->rect().center()).x();
            return arabic ? centre > viewCentre : centre < viewCentre;
        };

        // The back arrow, where a page has one, on the side the text starts from, pointing back.
        for (QAbstractButton* back : view->findChildren<QAbstractButton*>()) {
            if (!back->isVisible() || !engine::isBackControl(back) || !back->text().isEmpty())
                continue; // a worded way back ("Cancel") has no arrow
            QVERIFY2(onTheStartSide(back), "the back arrow stands on the side the text starts from");
            QCOMPARE(pointsRight(back), arabic);
        }
        // The amounts at the other end of their rows.
        for (const QString& name : amountsAtTheEnd().value(page)) {
            QWidget* amount = nullptr;
            for (QWidget* w : view->findChildren<QWidget*>(name))
                if (w->isVisible() && !amount)
                    amount = w;
            QVERIFY2(amount, qPrintable(name));
            QVERIFY2(!onTheStartSide(amount),
                     qPrintable(name + QStringLiteral(" stands at the end of its row")));
        }
        // Every amount read before its currency, whichever way its text runs.
        const QStringList misread = currencyBeforeAmount(view);
        QVERIFY2(misread.isEmpty(), qPrintable(misread.join(u'\n')));
        // Nothing outside a scrolled list is cut by the window's edges ("Clear" at the bar's end).
        const QRect room = window->rect();
        for (QWidget* w : view->findChildren<QWidget*>()) {
            if (!w->isVisible() || scrolled(w) || w->width() == 0)
                continue;
            const QRect at(w->mapTo(window, QPoint()), w->size());
            QVERIFY2(at.left() >= room.left() && at.right() <= room.right(),
                     qPrintable(QStringLiteral("%1 (%2) spans %3 to %4")
                                    .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
                                    .arg(at.left())
                                    .arg(at.right())));
        }
        // A dialog's card hides the page under it, and its circle covers none of its texts.
        if (auto* dialog = qobject_cast<CustomDialog*>(
                view->parentWidget() ? view->parentWidget()->parentWidget() : nullptr)) {
            const QImage card = paintedAlone(dialog->card());
            const QRegion inside = dialog->card()->mask();
            int seeThrough = 0;
            for (int y = 0; y < card.height(); ++y)
                for (int x = 0; x < card.width(); ++x)
                    if (inside.contains(QPoint(x, y)) && qAlpha(card.pixel(x, y)) < 255)
                        ++seeThrough;
            QCOMPARE(seeThrough, 0);
            QVERIFY(dialog->circleView());
            QWidget* circle = dialog->circleView()->parentWidget();
            const QRect round(circle->mapTo(window, QPoint()), circle->size());
            for (QLabel* text : view->findChildren<QLabel*>()) {
                const QRect at(text->mapTo(window, QPoint()), text->size());
                QVERIFY2(!text->isVisible() || !at.intersects(round),
                         qPrintable(text->text() + QStringLiteral(" is under the dialog's circle")));
            }
        }
    }
};

QTEST_MAIN(TestViewDirections)
#include "tst_view_directions.moc"
