#include "root_fixture.h"

#include "engine/host/first_page.h"
#include "widgets/theme.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

QWidget* childNamed(const QWidget* page, const QString& name) {
    for (QWidget* child : page->findChildren<QWidget*>())
        if (child->accessibleName() == name)
            return child;
    return nullptr;
}

// Whether the widget draws any pixel close to `colour`.
bool drawsIn(QWidget* widget, const QColor& colour) {
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 8 && qAbs(c.green() - colour.green()) < 8 &&
                qAbs(c.blue() - colour.blue()) < 8)
                return true;
        }
    return false;
}

} // namespace

// Its own process: the faces are registered once per process.
class TestStartupFaces : public QObject {
    Q_OBJECT

private slots:
    // The splash's lines are drawings at their font sizes, in dark grey; the faces and the Arabic
    // fallback are registered once the splash is on screen.
    void theSplashDrawsItsLinesAndTheFacesFollowItsFirstFrame() {
        QSignalSpy added(qApp, &QGuiApplication::fontDatabaseChanged);
        root::Fixture f;
        f.facesAfterFirstPage = true;
        f.start();
        QWidget* splash = engine::navigator().currentPage();
        QVERIFY(splash);
        QWidget* powered = childNamed(splash, QStringLiteral("Powered by"));
        QWidget* zeph = childNamed(splash, QStringLiteral("ZEPH"));
        QVERIFY(powered && zeph);
        // w / 29.5 and w / 13 as font sizes: the line heights keep their ratio.
        QVERIFY(powered->sizeHint().height() > 0);
        QCOMPARE(qRound(10.0 * zeph->sizeHint().height() / powered->sizeHint().height()), qRound(295.0 / 13));
        QTRY_VERIFY(powered->width() > 0 && zeph->width() > 0);
        QVERIFY(drawsIn(zeph, theme::darkGrey));
        QVERIFY(drawsIn(powered, theme::darkGrey));

        QTRY_VERIFY(engine::isFirstPageShown());
        QTRY_VERIFY_WITH_TIMEOUT(!added.isEmpty(), 5000);
        if (!QFontDatabase::families().contains(QStringLiteral("Nunito")))
            QSKIP("the Nunito files are not fetched (./dev setup)");
        const QStringList styles = QFontDatabase::styles(QStringLiteral("Nunito"));
        QVERIFY(styles.contains(QStringLiteral("Bold")) && styles.contains(QStringLiteral("Regular")));
        if (QFile::exists(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf")))
            QVERIFY(!QFont::substitutes(QStringLiteral("Nunito")).isEmpty());
    }
};

QTEST_MAIN(TestStartupFaces)
#include "tst_startup_faces.moc"
