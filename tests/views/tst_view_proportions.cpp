// Views drawn at the sizes the window gives them: pictures keep their proportions and texts get
// the room they need.

#include "views_fixture.h"

#include "pages/Initial/initial_settings.h"
#include "pages/student/home/home_subscription_widget.h"
#include "widgets/app_image.h"
#include "widgets/cards/course_widget.h"
#include "widgets/kit_support.h"
#include "widgets/widget_button.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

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

// A course card whose picture is `picture`, shown once the picture has loaded.
struct PictureCard {
    explicit PictureCard(const QImage& picture) {
        const QString file = folder.filePath(QStringLiteral("picture.png"));
        picture.save(file);
        models::home::Course course;
        course.id = 7;
        course.name.en = QStringLiteral("Statics 101");
        course.price = QStringLiteral("20");
        course.forSale = 1;
        course.isPurchased = 0;
        course.isFavorite = 0;
        models::home::Media media;
        media.url = QUrl::fromLocalFile(file).toString();
        course.media = {media};
        card = std::make_unique<CourseWidget>(course, false, false, CourseCardPlace{.fromHome = true},
                                              std::function<void()>{});
        card->show();
    }
    bool loaded() const {
        auto* image = card->findChild<AppImage*>(QStringLiteral("courseCardImage"));
        return image && image->state() == AppImage::State::Loaded;
    }
    WidgetButton* heart() const { return card->findChild<WidgetButton*>(QStringLiteral("courseCardHeart")); }
    // What the card shows where `part` of it stands.
    QImage seen(QWidget* part) const {
        QImage image(part->size(), QImage::Format_RGB32);
        card->render(&image, {}, QRegion(QRect(part->mapTo(card.get(), QPoint()), part->size())));
        return image;
    }

    QTemporaryDir folder;
    std::unique_ptr<CourseWidget> card;
};

// The relative luminance of a colour, and the contrast of two colours, as WCAG defines them.
double luminance(QRgb colour) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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

    // Stripes of the picture do not show through the heart's frost: it blurs what is behind it.
    void cardHeartFrostBlursThePicture() {
        ViewsFixture f;
        QImage stripes(400, 400, QImage::Format_RGB32);
        for (int x = 0; x < stripes.width(); ++x)
            for (int y = 0; y < stripes.height(); ++y)
                stripes.setPixel(x, y, (x / 4) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        PictureCard shown(stripes);
        QVERIFY(QTest::qWaitForWindowExposed(shown.card.get()));
        QTRY_VERIFY(shown.loaded());
        WidgetButton* heart = shown.heart();
        QVERIFY(heart);
        const QImage drawn = shown.seen(heart);
        // A row across the frost above the heart drawing, clear of the rounded corners.
        QWidget* icon = heart->findChildren<QWidget*>().last();
        const int y = (icon->mapTo(heart, QPoint()).y() + 2) / 2;
        int lightest = 0, darkest = 255;
        for (int x = 12; x < heart->width() - 12; ++x) {
            const int grey = qGray(drawn.pixel(x, y));
            lightest = std::max(lightest, grey);
            darkest = std::min(darkest, grey);
        }
        QVERIFY2(lightest - darkest <= 16, qPrintable(QStringLiteral("%1 to %2").arg(darkest).arg(lightest)));
    }

    // The plain heart stands out from its frost on a light picture as on a dark one.
    void cardHeartStandsOutOnAnyPicture_data() {
        QTest::addColumn<QColor>("picture");
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("light grey") << QColor(0xDD, 0xDD, 0xDD);
        QTest::newRow("black") << QColor(Qt::black);
    }
    void cardHeartStandsOutOnAnyPicture() {
        QFETCH(QColor, picture);
        ViewsFixture f;
        QImage plain(400, 400, QImage::Format_RGB32);
        plain.fill(picture);
        PictureCard shown(plain);
        QVERIFY(QTest::qWaitForWindowExposed(shown.card.get()));
        QTRY_VERIFY(shown.loaded());
        WidgetButton* heart = shown.heart();
        QVERIFY(heart);
        const QImage drawn = shown.seen(heart);
        QWidget* icon = heart->findChildren<QWidget*>().last();
        const QRect inside(icon->mapTo(heart, QPoint()), icon->size());
        const QRgb frost = drawn.pixel(heart->width() / 2, inside.top() / 2 + 1);
        double strongest = 1;
        for (int x = inside.left(); x <= inside.right(); ++x)
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                strongest = std::max(strongest, contrast(drawn.pixel(x, y), frost));
        QVERIFY2(strongest >= 3, qPrintable(QString::number(strongest)));
    }
};

QTEST_MAIN(TestViewProportions)
#include "tst_view_proportions.moc"
