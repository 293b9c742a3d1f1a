#include "root_fixture.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QTest>

// Its own process: the faces are registered once per process.
class TestStartupFaces : public QObject {
    Q_OBJECT

private slots:
    // The splash waits for its one face; the others and the Arabic fallback follow once it is shown.
    void theSplashFaceComesFirstAndTheOthersOnceItIsShown() {
        warmUpFontConfiguration();
        root::Fixture f;
        f.start();
        if (!QFontDatabase::families().contains(QStringLiteral("Nunito")))
            QSKIP("the Nunito files are not fetched (./dev setup)");
        const auto styles = [] { return QFontDatabase::styles(QStringLiteral("Nunito")); };
        QVERIFY(styles().contains(QStringLiteral("Bold")));
        QTRY_VERIFY(styles().contains(QStringLiteral("Regular")));
        if (QFile::exists(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf")))
            QVERIFY(!QFont::substitutes(QStringLiteral("Nunito")).isEmpty());
    }
};

QTEST_MAIN(TestStartupFaces)
#include "tst_startup_faces.moc"
