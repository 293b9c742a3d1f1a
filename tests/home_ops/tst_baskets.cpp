// The two baskets (the course's add-ons, a term's attendance) against a scripted server: what they
// show, what their help sheets say, which add-ons can be ticked, what "Confirm" sends and when the
// opener hears of it, and their close icons.
#include "engine/async/detach.h"
#include "home_ops_fixture.h"

#include "widgets/cart/addation_basket.h"
#include "widgets/cart/attendens_basket.h"
#include "widgets/help_bottom_sheet.h"
#include "widgets/kit_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>

using testing::HomeOpsFixture;
using testing::ScriptedReply;

namespace {

models::course_details::AddOn addOn(qint64 id, std::optional<qint64> forSale,
                                    const QString& description = {}) {
    models::course_details::AddOn a;
    a.id = id;
    a.courseId = HomeOpsFixture::id;
    a.name.en = QStringLiteral("Lab %1").arg(id);
    a.name.ar = a.name.en;
    if (!description.isEmpty())
        a.description.en = a.description.ar = description;
    a.price = QStringLiteral("5.000");
    a.forSale = forSale;
    // As a stale mark would be: the basket alone decides what can go.
    a.isSelected = true;
    return a;
}

models::course_details::SubCourse term(std::optional<double> attendancePrice) {
    models::course_details::SubCourse s;
    s.id = 101;
    s.courseId = HomeOpsFixture::id;
    s.hasAttendance = 1;
    s.attendancePrice = attendancePrice;
    return s;
}

// Opens the basket `kind` ("add-ons" from the home, "course page", "attendance") over the page.
QFrame* openBasket(const QString& kind, const QList<models::course_details::AddOn>& addOns,
                   std::function<void()> done) {
    engine::detach(nullptr, engine::navigator().showDialog([kind, addOns, done]() -> QWidget* {
        if (kind == u"attendance")
            return new AttendensBasket(term(6.0), std::nullopt, done);
        return new AddationBasket(HomeOpsFixture::id, addOns, BasketPlace{true}, kind == u"course page",
                                  done);
    }));
    QWidget* top = engine::navigator().currentPage();
    QList<QFrame*> frames = top->findChildren<QFrame*>();
    frames.prepend(qobject_cast<QFrame*>(top));
    for (QFrame* frame : frames)
        if (qobject_cast<AddationBasket*>(frame) || qobject_cast<AttendensBasket*>(frame))
            return frame;
    return nullptr;
}

QStringList labelTexts(QWidget* view) {
    QStringList texts;
    for (const QLabel* label : view->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

IconButton* iconOf(QWidget* view, const QString& asset) {
    for (IconButton* button : view->findChildren<IconButton*>())
        if (button->asset() == asset)
            return button;
    return nullptr;
}

// The label that reads an amount ("… KD").
QLabel* amountOf(QWidget* view) {
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->text().endsWith(QStringLiteral(" KD")))
            return label;
    return nullptr;
}

QAbstractButton* confirmOf(QFrame* basket) {
    if (auto* a = qobject_cast<AddationBasket*>(basket))
        return a->confirmButton();
    return qobject_cast<AttendensBasket*>(basket)->confirmButton();
}

QStringList addsSent(const HomeOpsFixture& f) {
    QStringList out;
    for (const auto& r : f.server.requestsTo(QStringLiteral("cart/add")))
        out.append(f.bodyOf(r).value("type").toString() + u' ' +
                   QString::number(f.bodyOf(r).value("id").toInteger()));
    return out;
}

} // namespace

class Baskets : public QObject {
    Q_OBJECT

private slots:
    // Each basket's heading, line, price and button, and the close icon at the heading's end.
    void eachBasketReadsItsOwnTexts_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("button");
        QTest::newRow("add-ons") << "add-ons"
                                 << "+5.000 KD"
                                 << "Confirm";
        QTest::newRow("attendance") << "attendance"
                                    << "6.00 KD"
                                    << "confirm";
    }
    void eachBasketReadsItsOwnTexts() {
        QFETCH(QString, kind);
        QFETCH(QString, price);
        QFETCH(QString, button);
        HomeOpsFixture f;
        f.signInAsStudent();
        QFrame* basket = openBasket(kind, {addOn(41, 1)}, {});
        QVERIFY(basket);
        const QStringList texts = labelTexts(basket);
        QVERIFY2(texts.contains(QStringLiteral("Choose Add-Ons")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(
                     QStringLiteral("You can choose the additions you want from here or from the basket")),
                 qPrintable(texts.join(u'|')));
        QLabel* amount = amountOf(basket);
        QVERIFY(amount);
        QCOMPARE(amount->text(), price);
        QCOMPARE(amount->accessibleName(), price);
        QCOMPARE(confirmOf(basket)->text(), button);
        IconButton* close = iconOf(basket, QStringLiteral("assets/images/close_small.svg"));
        QVERIFY(close);
        QCOMPARE(close->accessibleName(), QStringLiteral("Close"));
        QVERIFY(addOnBasketOpen);
        close->click();
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        QTRY_VERIFY(!addOnBasketOpen);
        QVERIFY(f.server.requestsTo(QStringLiteral("cart/add")).isEmpty());
    }

    // The help icon's sheet: the add-on's own description as HTML, the attendance explanation for
    // the attendance offer and the attendance basket.
    void theHelpSheetExplainsTheChoice_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shown");
        QTest::newRow("add-on with a description")
            << "add-ons" << qint64(41) << "<p>Weekly <b>lab</b> hours</p>"
            << "Weekly lab hours";
        QTest::newRow("add-on without one") << "add-ons" << qint64(41) << QString() << "Lab 41";
        QTest::newRow("the course's attendance")
            << "add-ons" << qint64(0) << "<p>Extra</p>" << helpInfoAttend();
        QTest::newRow("the term's attendance") << "attendance" << qint64(0) << QString() << helpInfoAttend();
    }
    void theHelpSheetExplainsTheChoice() {
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        QFETCH(QString, description);
        QFETCH(QString, shown);
        HomeOpsFixture f;
        f.signInAsStudent();
        QFrame* basket = openBasket(kind, {addOn(id, 1, description)}, {});
        QVERIFY(basket);
        IconButton* help = iconOf(basket, QStringLiteral("assets/images/help.svg"));
        QVERIFY(help);
        help->click();
        HelpBottomSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = f.top<HelpBottomSheet>()) != nullptr);
        QCOMPARE(sheet->titleLabel(), nullptr);
        QCOMPARE(sheet->bodyLabel()->textFormat(), Qt::RichText);
        QCOMPARE(sheet->bodyLabel()->accessibleName(), shown);
    }

    // From the home only an add-on the server sells (for_sale 1) has a box and goes into the cart;
    // the course page's basket offers every add-on of its course.
    void onlyAnAddOnForSaleGoesInFromTheHome_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<bool>>("boxes");
        QTest::addColumn<QStringList>("adds");
        QTest::newRow("home") << "add-ons" << QList<bool>{true, false, false}
                              << QStringList{"Course 7", "SubCourse 41"};
        QTest::newRow("course page") << "course page" << QList<bool>{true, true, true}
                                     << QStringList{"Course 7", "SubCourse 41", "SubCourse 42",
                                                    "SubCourse 43"};
    }
    void onlyAnAddOnForSaleGoesInFromTheHome() {
        QFETCH(QString, kind);
        QFETCH(QList<bool>, boxes);
        QFETCH(QStringList, adds);
        HomeOpsFixture f;
        f.signInAsStudent();
        f.seedCopies(0);
        f.server.on(QStringLiteral("cart/add"), HomeOpsFixture::cartReply(1));
        auto* basket = qobject_cast<AddationBasket*>(
            openBasket(kind, {addOn(41, 1), addOn(42, 0), addOn(43, std::nullopt)}, {}));
        QVERIFY(basket);
        QList<bool> shown;
        for (QCheckBox* box : basket->tickBoxes())
            shown.append(box != nullptr);
        QCOMPARE(shown, boxes);
        basket->confirmButton()->click();
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("cart/add")).size(), adds.size());
        QTRY_VERIFY(!engine::isBusy());
        QCOMPARE(addsSent(f), adds);
    }

    // The opener hears of an add the server answered, taken or refused; after a failed request the
    // basket stays open, its opener as it was, and the snack bar says why.
    void theOpenerHearsOfAnAnsweredAddOnly_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("heard");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("snack"); // the server's own message of a refusal
        for (const char* kind : {"add-ons", "attendance"}) {
            QTest::addRow("%s taken", kind) << kind << "taken" << 1 << false << "";
            QTest::addRow("%s refused", kind) << kind << "refused" << 1 << true << "m";
            QTest::addRow("%s failed", kind) << kind << "failed" << 0 << true << "No Internet connection";
        }
    }
    void theOpenerHearsOfAnAnsweredAddOnly() {
        QFETCH(QString, kind);
        QFETCH(QString, reply);
        QFETCH(int, heard);
        QFETCH(bool, open);
        QFETCH(QString, snack);
        HomeOpsFixture f;
        f.signInAsStudent();
        f.seedCopies(0);
        if (reply == u"failed")
            // The client resends once: both connections close without a reply.
            f.server.on(QStringLiteral("cart/add"),
                        QList<ScriptedReply>{ScriptedReply::dropped(), ScriptedReply::dropped()});
        else
            f.server.on(QStringLiteral("cart/add"), HomeOpsFixture::cartReply(1, {}, reply == u"taken"));
        int calls = 0;
        QFrame* basket = openBasket(kind, {}, [&calls] { ++calls; });
        QVERIFY(basket);
        QAbstractButton* confirm = confirmOf(basket);
        confirm->click();
        QTRY_VERIFY(!engine::isBusy());
        // A basket left open takes the press again once its add has ended.
        QTRY_VERIFY(!open || confirm->isEnabled());
        QTRY_COMPARE(calls, heard);
        QTRY_COMPARE(f.top<AddationBasket>() || f.top<AttendensBasket>(), open);
        QCOMPARE(engine::currentSnackBar(), snack);
    }
};

QTEST_MAIN(Baskets)
#include "tst_baskets.moc"
