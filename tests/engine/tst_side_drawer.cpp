// The side drawer over a page: where its panel sits in either direction and as the page resizes,
// what closes it (and what must not), where the focus goes, and a content built anew at each open.
#include "engine/overlay/side_drawer.h"

#include "engine/async/detach.h"
#include "engine/host/host.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"

#include "support/test_host.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using engine::navigator;

namespace {

// The page the drawer lies over: a menu button that has the focus, and a back handler that counts.
struct Page {
    // The pointers are borrowed from the page that the home builder makes in init(), and are
    // renewed before each test.
    QWidget* widget = nullptr;
    QPushButton* menu = nullptr;
    int backs = 0;
};

// The drawer's content: a label and two buttons.
QWidget* menuContent(int* builds) {
    ++*builds;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(new QLabel(QStringLiteral("Menu"), content));
    column->addWidget(new QPushButton(QStringLiteral("First"), content));
    column->addWidget(new QPushButton(QStringLiteral("Second"), content));
    column->addStretch(1);
    return content;
}

} // namespace

class TestSideDrawer : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestHost> m_host;
    Page m_page;
    int m_builds = 0;
    engine::SideDrawer* m_drawer = nullptr;

    // Asks the window and not the application, so the answer does not depend on the window being
    // the active one.
    QWidget* focused() const { return m_host->window()->focusWidget(); }

private slots:
    // The host has to be attached and shown before setHome, which builds the page into it. The
    // drawer comes last, because it needs the finished page.
    void init() {
        m_host = std::make_unique<testing::TestHost>();
        engine::attachHost(m_host.get());
        m_host->window()->resize(600, 800);
        m_host->window()->show();
        m_page = Page{};
        m_builds = 0;
        navigator().setHome([this] {
            m_page.widget = new QWidget;
            m_page.menu = new QPushButton(QStringLiteral("Open menu"), m_page.widget);
            engine::setBackHandler(m_page.widget, [this] { ++m_page.backs; });
            return m_page.widget;
        });
        // The builder above must have run within setHome, since the next lines use the pointers it
        // fills.
        QVERIFY(m_page.widget);
        // The button has the focus before the drawer opens, which is what lets the tests check
        // that closing gives it back.
        m_page.menu->setFocus();
        // The last argument is the panel's share of the page's width: a page 600 wide gets a panel
        // of 420.
        m_drawer = new engine::SideDrawer(
            m_page.widget, [this] { return menuContent(&m_builds); }, 0.7);
        // The page may take its size only on a later turn, and the geometry checks need the final
        // one.
        QTRY_COMPARE(m_page.widget->size(), m_host->view()->size());
    }
    // The navigator and the registry let go of their pages and controllers while the host still
    // exists; what that leaves pending runs at the end.
    void cleanup() {
        navigator().reset();
        engine::registry().reset();
        m_host.reset();
        QCoreApplication::processEvents();
    }

    void itOpensAtTheStartSideAndFollowsThePage_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right: on the left") << Qt::LeftToRight;
        QTest::newRow("right to left: on the right") << Qt::RightToLeft;
    }
    void itOpensAtTheStartSideAndFollowsThePage() {
        QFETCH(Qt::LayoutDirection, direction);
        QWidget* page = m_page.widget;
        page->setLayoutDirection(direction);
        QVERIFY(!m_drawer->isOpen());
        QVERIFY(!m_drawer->veil()->isVisible());

        m_drawer->open();
        QVERIFY(m_drawer->isOpen());
        QVERIFY(m_drawer->veil()->isVisible());
        // Measured against the page as it is at each call, so the same checks serve before and
        // after the resize.
        const auto expectPanel = [&] {
            QCOMPARE(m_drawer->veil()->geometry(), page->rect());
            const QRect panel = m_drawer->panel()->geometry();
            QCOMPARE(panel.width(), qRound(page->width() * 0.7));
            QCOMPARE(panel.height(), page->height());
            // Right to left, a page 600 wide and a panel of 420 put the left edge at 180, so the
            // panel ends flush with the right side.
            QCOMPARE(panel.left(), direction == Qt::LeftToRight ? 0 : page->width() - panel.width());
        };
        expectPanel();
        // The focus went to the panel's first control.
        auto* first = m_drawer->content()->findChildren<QPushButton*>().value(0);
        QCOMPARE(focused(), first);

        // The drawer stays open meanwhile: veil and panel must follow the page without being
        // opened again.
        m_host->window()->resize(500, 700);
        QTRY_COMPARE(page->size(), m_host->view()->size());
        expectPanel();

        m_drawer->close();
        QVERIFY(!m_drawer->isOpen());
        QCOMPARE(focused(), m_page.menu);
    }

    void whatClosesItAndWhatDoesNot_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("closes");
        QTest::newRow("a click on the veil") << "veil click" << true;
        QTest::newRow("Escape in the panel") << "Escape" << true;
        QTest::newRow("Alt+Left in the panel") << "Alt+Left" << true;
        QTest::newRow("a click in the panel") << "panel click" << false;
        QTest::newRow("a key that does not go back") << "Tab" << false;
    }
    // The keys go to the control that has the focus inside the panel, so they have to find their
    // way from there to the drawer.
    void whatClosesItAndWhatDoesNot() {
        QFETCH(QString, action);
        QFETCH(bool, closes);
        m_drawer->open();
        QWidget* veil = m_drawer->veil();
        QWidget* inside = focused();
        QVERIFY(m_drawer->panel()->isAncestorOf(inside));
        if (action == u"veil click") {
            // Five pixels from the right edge lies clear of the panel, which covers the left 70
            // percent here: on a veil 600 wide the click is at 595 and the panel ends at 419.
            QTest::mouseClick(veil, Qt::LeftButton, {}, QPoint(veil->width() - 5, veil->height() / 2));
        } else if (action == u"panel click") {
            // A plain label does not take the press itself, so it passes up through the parents.
            // It must not end up counting as a click on the veil.
            QTest::mouseClick(m_drawer->content()->findChild<QLabel*>(), Qt::LeftButton, {}, QPoint(2, 2));
        } else if (action == u"Escape") {
            QTest::keyClick(inside, Qt::Key_Escape);
        } else if (action == u"Alt+Left") {
            QTest::keyClick(inside, Qt::Key_Left, Qt::AltModifier);
        } else {
            QTest::keyClick(inside, Qt::Key_Tab);
        }
        QCOMPARE(m_drawer->isOpen(), !closes);
        // The key closed the drawer only: the page's own back handling did not run.
        QCOMPARE(m_page.backs, 0);
        // What follows concerns a closed drawer only.
        if (!closes)
            return;
        QCOMPARE(focused(), m_page.menu);
        // Closed, the back keys are the page's again.
        QTest::keyClick(m_page.menu, Qt::Key_Escape);
        QCOMPARE(m_page.backs, 1);
    }

    // A sheet opened over the page takes the back key; a page pushed over it keeps the drawer open
    // under it.
    void aSheetOrAPageOverThePageKeepsItOpen() {
        m_drawer->open();
        auto* sheetButton = new QPushButton(QStringLiteral("In the sheet"));
        // The result is detached because the test itself closes the sheet further down; waiting
        // here would never get that far.
        engine::detach(nullptr, navigator().showBottomSheet([sheetButton] { return sheetButton; }));
        QVERIFY(navigator().isOverlayOpen());
        // The focus is now where the sheet put it. One Escape takes away one layer: the sheet
        // goes, the drawer stays.
        QTest::keyClick(focused(), Qt::Key_Escape);
        QVERIFY(!navigator().isOverlayOpen());
        QVERIFY(m_drawer->isOpen());

        engine::detach(nullptr, navigator().pushPage(QStringLiteral("/Next"),
                                                     [] { return new QLabel(QStringLiteral("next")); }));
        // Being open and being visible are separate here: the veil is hidden together with the
        // covered page, while the drawer keeps its state.
        QVERIFY(!m_drawer->veil()->isVisible());
        QVERIFY(m_drawer->isOpen());
        navigator().back();
        QVERIFY(m_drawer->veil()->isVisible());
        // Neither the Escape in the sheet nor the way back from the pushed page reached the page's
        // own handler.
        QCOMPARE(m_page.backs, 0);
    }

    void theContentIsBuiltAnewAtEachOpen() {
        QVERIFY(!m_drawer->content());
        m_drawer->open();
        // A QPointer turns null once its widget is destroyed, which is how the wait below notices
        // that the old content is gone.
        QPointer<QWidget> first = m_drawer->content();
        QVERIFY(first);
        m_drawer->open(); // already open: nothing is built
        QCOMPARE(m_builds, 1);
        m_drawer->close();
        // The drawer gives up its content at once on closing, while the widget itself may be
        // deleted a little later, hence the wait on the next line.
        QVERIFY(!m_drawer->content());
        QTRY_VERIFY(!first);

        m_drawer->open();
        QCOMPARE(m_builds, 2);
        QVERIFY(m_drawer->content());
        QVERIFY(m_drawer->panel()->isAncestorOf(m_drawer->content()));
        // Each build brings one label, so a second one would mean that old content was left in the
        // panel.
        QCOMPARE(m_drawer->panel()->findChildren<QLabel*>().size(), 1);
    }
};

QTEST_MAIN(TestSideDrawer)
#include "tst_side_drawer.moc"
