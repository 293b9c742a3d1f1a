// Views drawn at the sizes the window gives them: pictures keep their proportions and texts get
// the room they need.

#include "views_fixture.h"

#include "pages/Initial/initial_settings.h"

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
};

QTEST_MAIN(TestViewProportions)
#include "tst_view_proportions.moc"
