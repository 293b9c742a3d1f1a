// Views drawn at the sizes the window gives them: pictures keep their proportions and texts get
// the room they need.

#include "views_fixture.h"

#include "pages/Initial/initial_settings.h"
#include "pages/student/home/home_subscription_widget.h"
#include "widgets/cards/course_widget.h"
#include "widgets/kit_support.h"
#include "widgets/widget_button.h"

#include <QTest>

using namespace testing;

namespace {

// The box around what `image` paints (its pixels that are not transparent).
QRect inkOf(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestViewProportions : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { isLargeScreen = false; }

    // The logo is square, as the splash and the sign-in page draw it.
    void wizardLogoKeepsItsProportions() {
        ViewsFixture f;
        InitialSettings page;
        page.resize(600, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const auto findLogo = [&page]() -> QLabel* {
            for (QLabel* label : page.findChildren<QLabel*>())
                if (label->accessibleName() == u"Vask" && !label->pixmap().isNull())
                    return label;
            return nullptr;
        };
        QLabel* logo = nullptr;
        QTRY_VERIFY((logo = findLogo()));
        const QRect ink = inkOf(logo->pixmap().toImage());
        QVERIFY(!ink.isEmpty());
        QVERIFY2(qAbs(ink.width() - ink.height()) <= 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(ink.width()).arg(ink.height())));
    }

    // At the card's size the name has a third of the card at least, and no text is cut.
    void subscriptionCardGivesItsTextsRoom_data() {
        QTest::addColumn<bool>("large");
        QTest::newRow("narrow window") << false;
        QTest::newRow("large screen") << true;
    }
    void subscriptionCardGivesItsTextsRoom() {
        QFETCH(bool, large);
        ViewsFixture f;
        isLargeScreen = large;
        models::home::MySubscriptions subscription;
        subscription.name.en = QStringLiteral("Engineering Mathematics 1");
        subscription.secondCategoryName.en = QStringLiteral("Kuwait University");
        subscription.modelType = QStringLiteral("Course");
        subscription.modelId = 101;
        HomeSubscriptionWidget card(subscription);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const double w = kitW();
        QCOMPARE(card.size(), QSize(px(w / (large ? 3.2 : 1.9)), px(w / (large ? 10 : 6))));

        auto* name = card.findChild<ElidedLabel*>(QStringLiteral("subscriptionName"));
        QVERIFY(name);
        QVERIFY2(name->width() * 3 >= card.width(),
                 qPrintable(QStringLiteral("name %1 of %2").arg(name->width()).arg(card.width())));
        for (QLabel* label : card.findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue; // a picture
            const QRect place(label->mapTo(&card, QPoint()), label->size());
            QVERIFY2(card.rect().contains(place), qPrintable(label->text()));
            QVERIFY2(label->height() >= label->fontMetrics().height(), qPrintable(label->text()));
            if (!qobject_cast<ElidedLabel*>(label)) // the words beside the arrow show whole
                QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                         qPrintable(label->text()));
        }
    }

    // The heart and the cart of a course card stand whole on their frosted squares, in the middle,
    // so that a light heart is not drawn straight on the picture.
    void cardButtonsSitWholeOnTheirFrost_data() {
        QTest::addColumn<bool>("large");
        QTest::newRow("narrow window") << false;
        QTest::newRow("large screen") << true;
    }
    void cardButtonsSitWholeOnTheirFrost() {
        QFETCH(bool, large);
        ViewsFixture f;
        isLargeScreen = large;
        models::home::Course course;
        course.id = 7;
        course.name.en = QStringLiteral("Statics 101");
        course.price = QStringLiteral("20");
        course.forSale = 1;
        course.isPurchased = 0;
        course.isFavorite = 0;
        models::home::Media media;
        media.url = QStringLiteral("assets/images/Group 1686551347.png");
        course.media = {media};
        CourseWidget card(course, false, false, {.fromHome = true}, {});
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        for (const char* name : {"courseCardHeart", "courseCardCart"}) {
            auto* button = card.findChild<WidgetButton*>(QString::fromLatin1(name));
            QVERIFY(button && button->isVisible());
            // The frost is the button less its shadow (see WidgetButton::paintEvent).
            const QRect frost = button->rect().adjusted(2, 1, -2, -3);
            QWidget* icon = button->findChildren<QWidget*>().last();
            const QRect drawn(icon->mapTo(button, QPoint()), icon->size());
            QVERIFY2(frost.contains(drawn), name);
            QVERIFY2(qAbs(drawn.center().x() - button->rect().center().x()) <= 1, name);
        }
    }
};

QTEST_MAIN(TestViewProportions)
#include "tst_view_proportions.moc"
