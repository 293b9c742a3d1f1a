#include "root_fixture.h"

#include "widgets/app_fonts.h"
#include "widgets/face_line.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QTest>

// Its own process: the faces are registered once per process.
class TestStartupFaces : public QObject {
    Q_OBJECT

private slots:
    // The splash draws its lines from the face file; the faces and the Arabic fallback are registered
    // once it is shown.
    void theSplashDrawsFromTheFaceFileAndTheFacesFollow() {
        if (firstPageFace().isEmpty())
            QSKIP("the Nunito files are not fetched (./dev setup)");
        QVERIFY(firstPageFace().endsWith(QStringLiteral("-700-normal.woff")));
        warmUpFontConfiguration();
        root::Fixture f;
        f.start();
        QWidget* splash = engine::navigator().currentPage();
        QVERIFY(splash);
        QStringList lines;
        for (const FaceLine* line : splash->findChildren<FaceLine*>())
            lines << line->accessibleName();
        QCOMPARE(lines, (QStringList{QStringLiteral("Powered by"), QStringLiteral("ZEPH")}));

        const auto styles = [] { return QFontDatabase::styles(QStringLiteral("Nunito")); };
        QTRY_VERIFY_WITH_TIMEOUT(styles().contains(QStringLiteral("Regular")), 5000);
        QVERIFY(styles().contains(QStringLiteral("Bold")));
        if (QFile::exists(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf")))
            QVERIFY(!QFont::substitutes(QStringLiteral("Nunito")).isEmpty());
    }
};

QTEST_MAIN(TestStartupFaces)
#include "tst_startup_faces.moc"
