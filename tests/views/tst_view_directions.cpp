// Arabic views lay out right to left, with their back arrows at the right pointing right, and the
// amounts they show read before their currency as every price does; English views stay left to right.

#include "views_fixture.h"

#include "Enums/levels.h"
#include "pages/Auth/login.h"
#include "pages/Initial/initial_settings.h"
#include "pages/student/home/home_status_banner.h"
#include "pages/student/stories/story_page.h"
#include "widgets/levels/change_level_bottom_sheet.h"
#include "widgets/levels/change_level_box.h"

#include <QAbstractButton>
#include <QTest>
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

// Where the gap before the character at `index` of `label`'s text is drawn, from the left, with the
// paragraph running `direction`.
qreal drawnAt(const QLabel* label, qsizetype index, Qt::LayoutDirection direction) {
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    return line.cursorToX(int(index));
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

private slots:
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
};

QTEST_MAIN(TestViewDirections)
#include "tst_view_directions.moc"
