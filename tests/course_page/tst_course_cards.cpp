// The cards of a course page's lists: what a lecture, a term and a service card show for each state
// of the item, and what their cart toggles send and change.
#include "course_page_fixture.h"

#include "widgets/course/add_ons_course_widget.h"
#include "widgets/course/lecture_card.h"
#include "widgets/course/sub_course_widget.h"
#include "widgets/kit_support.h"

#include <QLabel>

using testing::CoursePageFixture;
using testing::CourseShape;
using testing::part;

namespace {

// A lecture with fixed ids, notes and duration, where only the price and the sale, purchase and
// cart states vary. The id 1000 is what a cart request has to carry, and the 2 notes and 45
// minutes are expected again on the card.
models::course_details::SubCourseLecture lecture(const QString& price, int forSale, int purchased,
                                                 int inCart = 0) {
    models::course_details::SubCourseLecture l;
    l.id = 1000;
    l.courseId = 7;
    l.subCourseId = 100;
    l.name.en = QStringLiteral("Vectors");
    l.name.ar = QStringLiteral("المتجهات");
    l.price = price;
    l.duration = QStringLiteral("00:45:00");
    l.notesCount = 2;
    l.forSale = forSale;
    l.isPurchased = purchased;
    l.inCart = inCart;
    return l;
}

// Goes through part, so a label that exists but is hidden reads the same as a missing one. A
// visible label without text gives an empty string instead, which keeps the two cases apart.
QString textOf(QWidget* view, const char* name) {
    auto* label = part<QLabel>(view, name);
    return label ? label->text() : QStringLiteral("<none>");
}

// Uses the same marker for a missing toggle, so a table can state in one column either the icon or
// that there is none.
QString toggleAsset(IconButton* toggle) {
    return toggle ? toggle->asset() : QStringLiteral("<none>");
}

// A term that can be bought: for sale, not bought, not in the cart, neither locked nor blocked and
// without attendance. Tests change single fields from there. An empty reduced price leaves the
// field unset instead of storing an empty text.
models::course_details::SubCourse term(const QString& price, const QString& after,
                                       const QString& percentage) {
    models::course_details::SubCourse s;
    s.id = 100;
    s.courseId = 7;
    s.name.en = QStringLiteral("Term 1");
    s.price = price;
    if (!after.isEmpty())
        s.priceAfterDiscount = after;
    s.discountPercentage = percentage;
    s.forSale = 1;
    s.isPurchased = 0;
    s.inCart = 0;
    s.isLocked = 0;
    s.isBlocked = 0;
    s.hasAttendance = 0;
    s.lecturesCount = 3;
    return s;
}

} // namespace

// Each slot builds a card straight from an item on the fixture's board, without a course page
// around it. Display tests read the visible parts; tap tests also hold the item in the course
// controller, because the cart result is written there and not only on the card. The cards are
// locals declared after the fixture, so they are gone before its board is.
class CourseCards : public QObject {
    Q_OBJECT

private slots:
    // Label and toggle are judged separately, since a card may show a price without offering the
    // cart.
    void aLectureCardShowsItsPriceStateAndToggle_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("forSale");
        QTest::addColumn<int>("purchased");
        QTest::addColumn<int>("inCart");
        QTest::addColumn<bool>("parentInCart");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("toggle");
        QTest::newRow("for sale") << "2.000" << 1 << 0 << 0 << false << "2.000 KD"
                                  << "assets/images/cart.svg";
        QTest::newRow("in the cart") << "2.000" << 1 << 0 << 1 << false << "2.000 KD"
                                     << "assets/images/cartfill.svg";
        // A zero price wins over being for sale, so the card reads Free and has no toggle.
        QTest::newRow("free though for sale") << "0.00" << 1 << 0 << 0 << false << "Free"
                                              << "<none>";
        QTest::newRow("not for sale") << "2.000" << 0 << 0 << 0 << false << "Not Available"
                                      << "<none>";
        // Being bought hides the price only while the lecture is still for sale. The next row is
        // bought as well, but there for_sale is 0 and the card says Not Available, just as for a
        // lecture nobody bought.
        QTest::newRow("bought, still for sale") << "2.000" << 1 << 1 << 0 << false << "<none>"
                                                << "<none>";
        QTest::newRow("bought, not for sale") << "2.000" << 0 << 1 << 0 << false << "Not Available"
                                              << "<none>";
        // The term in the cart already covers the lecture. Its price stays, but the toggle goes,
        // even though the lecture is itself marked as in the cart.
        QTest::newRow("its term in the cart") << "2.000" << 1 << 0 << 1 << true << "2.000 KD"
                                              << "<none>";
        // A price that cannot be read as a number gives neither a label nor a toggle, so the raw
        // text is not shown.
        QTest::newRow("price not a number") << "soon" << 1 << 0 << 0 << false << "<none>"
                                            << "<none>";
    }
    void aLectureCardShowsItsPriceStateAndToggle() {
        QFETCH(QString, price);
        QFETCH(int, forSale);
        QFETCH(int, purchased);
        QFETCH(int, inCart);
        QFETCH(bool, parentInCart);
        QFETCH(QString, label);
        QFETCH(QString, toggle);
        CoursePageFixture f;
        LectureCardInputs inputs;
        inputs.lecture = lecture(price, forSale, purchased, inCart);
        inputs.parentInCart = parentInCart;
        // Positions count from 0 and are shown from 1, so 2 must read as 3.
        inputs.position = 2;
        LectureItem card(inputs, f.board.get());
        card.show();
        QCOMPARE(textOf(&card, "lecturePrice"), label);
        QCOMPARE(toggleAsset(card.cartToggle()), toggle);
        QCOMPARE(textOf(&card, "lecturePosition"), QStringLiteral("3"));
        // Notes and duration do not depend on the sale state, so they are expected in each row,
        // bought or not.
        QCOMPARE(textOf(&card, "lectureNotes"), QStringLiteral("2 Notes"));
        QCOMPARE(textOf(&card, "lectureDuration"), QStringLiteral("00:45:00"));
        // The course's blocked state is left at its default here; the next test sets it and
        // expects the lock.
        QVERIFY(!part(&card, "lockIcon"));
    }

    void aLectureOfALockedCourseShowsTheLockAndAMirroredArrowInArabic() {
        CoursePageFixture f;
        LectureCardInputs inputs;
        inputs.lecture = lecture(QStringLiteral("2.000"), 1, 0);
        // The block belongs to the course. The lecture itself is for sale and carries no lock of
        // its own, so the icon can only come from this input.
        inputs.courseBlocked = 1;
        inputs.position = 0;
        LectureItem card(inputs, f.board.get());
        // Set on the card alone, so the arrow has to follow the card's own direction and not an
        // application-wide one.
        card.setLayoutDirection(Qt::RightToLeft);
        card.show();
        QVERIFY(part(&card, "lockIcon"));
        QVERIFY(part<IconButton>(&card, "lectureArrow")->isMirrored());
    }

    void aLectureCartTapGoesThroughTheCartAndMarksTheCoursePage_data() {
        QTest::addColumn<int>("inCart");
        QTest::addColumn<bool>("success");
        // Whether the lecture sits in a service of the course or in a term; this picks the list
        // whose mark is checked after the tap.
        QTest::addColumn<bool>("service");
        QTest::addColumn<int>("after");
        QTest::newRow("add") << 0 << true << false << 1;
        QTest::newRow("add to a service") << 0 << true << true << 1;
        QTest::newRow("add refused") << 0 << false << false << 0;
        QTest::newRow("remove") << 1 << true << false << 0;
        QTest::newRow("remove refused") << 1 << false << false << 1;
    }
    void aLectureCartTapGoesThroughTheCartAndMarksTheCoursePage() {
        QFETCH(int, inCart);
        QFETCH(bool, success);
        QFETCH(bool, service);
        QFETCH(int, after);
        CoursePageFixture f;
        f.signIn(QStringLiteral("T-1"));
        CourseShape shape;
        // The service row writes into the first service, so the held course must have one.
        shape.services = 1;
        f.holdCourse(shape);
        // The lecture held at position 0 of its list, in the state the row gives.
        auto held = f.course->courseDetails.value();
        // Refers into the local copy of the record, so changes made through it reach the
        // controller only when the copy is stored again below.
        auto& list = service ? held.services : held.subCourses;
        models::course_details::SubCourseLecture l = lecture(QStringLiteral("2.000"), 1, 0, inCart);
        // Replaces the group's lectures with this single one, so that index 0 is surely the
        // lecture the card shows.
        list[0].classes = {l};
        // Has to happen before the tap, which marks the record the controller holds at that time.
        f.course->courseDetails = held;
        f.scriptCart(success);
        int redraws = 0;
        LectureCardInputs inputs;
        // The card gets its own copy of the lecture. The check at the end reads the controller's
        // copy, so a change to the card alone would not pass.
        inputs.lecture = l;
        inputs.service = service;
        // Together with the service flag this tells the card which group of the course its lecture
        // belongs to: here the first service or the first term.
        inputs.groupPosition = 0;
        inputs.onChanged = [&redraws] { ++redraws; };
        LectureItem card(inputs, f.board.get());
        card.show();
        testing::await(card.cartTap());
        // The state before the tap decides the request: a lecture already in the cart is removed,
        // any other is added.
        const auto requests =
            f.server.requestsTo(inCart ? QStringLiteral("cart/remove") : QStringLiteral("cart/add"));
        QCOMPARE(requests.size(), 1);
        const QJsonObject body = CoursePageFixture::bodyOf(requests.first());
        // The type stays ClassCourse when the lecture belongs to a service; only the place of the
        // mark differs.
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("ClassCourse"));
        QCOMPARE(body.value(QStringLiteral("id")).toInt(), 1000);
        const auto now = f.course->courseDetails.value();
        // After a refusal the old mark is expected: a refused add stays at 0 and a refused removal
        // at 1.
        QCOMPARE((service ? now.services : now.subCourses)[0].classes[0].inCart,
                 std::optional<qint64>(after));
        // The owner is told once per tap, whether the server agreed or not.
        QCOMPARE(redraws, 1);
    }

    void aTermCardShowsItsPrices_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("percentage");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<bool>("toggle");
        // The card prints the amounts as the record writes them, 15 KD and (-25%), without the two
        // decimals the add-to-cart bar adds.
        QTest::newRow("discounted") << "20"
                                    << "15"
                                    << "25"
                                    << "15 KD"
                                    << "20 KD"
                                    << "(-25%)" << true;
        // A reduced price of 15 is present, but the percentage of 0 rules it out: the tag stays at
        // 20 KD and neither the old price nor the discount shows.
        QTest::newRow("discount of 0") << "20"
                                       << "15"
                                       << "0"
                                       << "20 KD"
                                       << "<none>"
                                       << "<none>" << true;
        QTest::newRow("free") << "0.00"
                              << ""
                              << "0"
                              << "Free"
                              << "<none>"
                              << "<none>" << false;
    }
    void aTermCardShowsItsPrices() {
        QFETCH(QString, price);
        QFETCH(QString, after);
        QFETCH(QString, percentage);
        QFETCH(QString, tag);
        QFETCH(QString, old);
        QFETCH(QString, discount);
        QFETCH(bool, toggle);
        CoursePageFixture f;
        // The course is neither bought nor in the cart, so only the term's own price can take the
        // toggle away.
        SubCourseWidget card(term(price, after, percentage), false, {}, false, false, f.board.get());
        card.show();
        QCOMPARE(textOf(&card, "subCoursePrice"), tag);
        QCOMPARE(textOf(&card, "subCourseOldPrice"), old);
        QCOMPARE(textOf(&card, "subCourseDiscount"), discount);
        QCOMPARE(card.cartToggle() != nullptr, toggle);
        // The old price has to be struck through wherever it shows. The null test comes first, so
        // rows without an old price pass without touching the label.
        QVERIFY(part<QLabel>(&card, "subCourseOldPrice") == nullptr ||
                part<QLabel>(&card, "subCourseOldPrice")->font().strikeOut());
    }

    void aTermCardHidesItsToggleWhenTheCourseIsBoughtOrInTheCart_data() {
        QTest::addColumn<bool>("coursePurchased");
        QTest::addColumn<bool>("courseInCart");
        QTest::addColumn<int>("forSale");
        QTest::addColumn<bool>("toggle");
        // Whether the number of lectures shows; it is tied to the purchase of the course and not
        // to the cart.
        QTest::addColumn<bool>("count");
        QTest::addColumn<QString>("tag");
        QTest::newRow("buyable") << false << false << 1 << true << true << "10 KD";
        // With the whole course in the cart a single term can no longer be added, but its price
        // and lecture count stay.
        QTest::newRow("course in the cart") << false << true << 1 << false << true << "10 KD";
        // Buying the course removes both the toggle and the lecture count, while the price tag
        // remains.
        QTest::newRow("course bought") << true << false << 1 << false << false << "10 KD";
        QTest::newRow("not for sale") << false << false << 0 << false << true << "Not Available";
    }
    void aTermCardHidesItsToggleWhenTheCourseIsBoughtOrInTheCart() {
        QFETCH(bool, coursePurchased);
        QFETCH(bool, courseInCart);
        QFETCH(int, forSale);
        QFETCH(bool, toggle);
        QFETCH(bool, count);
        QFETCH(QString, tag);
        CoursePageFixture f;
        auto sub = term(QStringLiteral("10"), QString(), QStringLiteral("0"));
        // Overrides the helper's value of 1, so the last row can show that a term not for sale
        // loses its toggle even when the course could be bought.
        sub.forSale = forSale;
        SubCourseWidget card(sub, coursePurchased, {}, false, courseInCart, f.board.get());
        card.show();
        QCOMPARE(card.cartToggle() != nullptr, toggle);
        QCOMPARE(part(&card, "subCourseLectures") != nullptr, count);
        QCOMPARE(textOf(&card, "subCoursePrice"), tag);
    }

    void aTermCartTapAddsRemovesOrOpensTheAttendanceBasket_data() {
        QTest::addColumn<int>("inCart");
        QTest::addColumn<int>("hasAttendance");
        QTest::addColumn<int>("locked");
        // The one cart path that must be called; empty means that neither may be.
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("basket");
        QTest::newRow("add") << 0 << 0 << 0 << "cart/add" << 1 << false;
        QTest::newRow("remove") << 1 << 0 << 0 << "cart/remove" << 0 << false;
        // The tap opens the basket instead of sending anything, so the term's mark stays at 0
        // until the basket does its part.
        QTest::newRow("with attendance") << 0 << 1 << 0 << "" << 0 << true;
        // A locked term answers the tap with neither a request nor a basket.
        QTest::newRow("locked") << 0 << 0 << 1 << "" << 0 << false;
    }
    void aTermCartTapAddsRemovesOrOpensTheAttendanceBasket() {
        QFETCH(int, inCart);
        QFETCH(int, hasAttendance);
        QFETCH(int, locked);
        QFETCH(QString, request);
        QFETCH(int, after);
        QFETCH(bool, basket);
        CoursePageFixture f;
        f.signIn(QStringLiteral("T-1"));
        f.holdCourse(CourseShape{});
        auto held = f.course->courseDetails.value();
        // The first term is changed in a local copy that then goes both to the controller and to
        // the card, so the two start from the same state.
        held.subCourses[0].inCart = inCart;
        held.subCourses[0].hasAttendance = hasAttendance;
        held.subCourses[0].isLocked = locked;
        f.course->courseDetails = held;
        // Both requests would succeed, so a missing request in the last two rows is the card's
        // choice and not a failure.
        f.scriptCart(true);
        int baskets = 0;
        // Counts how often the basket is asked for and returns a simple page named after the
        // term's id.
        kitPages().attendanceBasket = [&baskets](const models::course_details::SubCourse& sub,
                                                 std::function<void()>) -> QWidget* {
            ++baskets;
            return new testing::StandIn(QStringLiteral("basket:") + QString::number(sub.id.value_or(0)));
        };
        int redraws = 0;
        SubCourseWidget card(
            held.subCourses[0], false, [&redraws] { ++redraws; }, false, false, f.board.get());
        card.show();
        testing::await(card.cartTap());
        // Checks both paths in each row: the expected one is called once and the other not at all,
        // which would reveal an add sent in place of a removal.
        for (const QString& path : {QStringLiteral("cart/add"), QStringLiteral("cart/remove")})
            QCOMPARE(f.server.requestsTo(path).size(), path == request ? 1 : 0);
        // Rows without a request have no body to read, and first() must not be called on an empty
        // list.
        if (!request.isEmpty())
            QCOMPARE(CoursePageFixture::bodyOf(f.server.requestsTo(request).first())
                         .value(QStringLiteral("type"))
                         .toString(),
                     QStringLiteral("SubCourse"));
        QCOMPARE(f.course->courseDetails.value().subCourses[0].inCart, std::optional<qint64>(after));
        // Polled, because the basket may open after the tap has returned.
        QTRY_COMPARE(baskets, basket ? 1 : 0);
        // Expected in all rows, also where the tap only opened the basket or the term was locked.
        QCOMPARE(redraws, 1);
    }

    void aServiceCardTogglesByItsIdOrAsTheCoursesAttendance_data() {
        // An id of 0 marks the service that stands for the course's attendance. It has no id to
        // send, so the request carries the type Attendance and the course's id 7; a service with
        // id 200 is sent as a SubCourse under its own id.
        QTest::addColumn<qint64>("serviceId");
        QTest::addColumn<int>("inCart");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("sentId");
        // The mark on the held service after the answer; a refused add leaves it at 0.
        QTest::addColumn<int>("after");
        QTest::newRow("own id, add") << qint64(200) << 0 << true << "cart/add"
                                     << "SubCourse" << 200 << 1;
        QTest::newRow("own id, remove") << qint64(200) << 1 << true << "cart/remove"
                                        << "SubCourse" << 200 << 0;
        QTest::newRow("attendance, add") << qint64(0) << 0 << true << "cart/add"
                                         << "Attendance" << 7 << 1;
        QTest::newRow("attendance, remove") << qint64(0) << 1 << true << "cart/remove"
                                            << "Attendance" << 7 << 0;
        QTest::newRow("attendance, refused") << qint64(0) << 0 << false << "cart/add"
                                             << "Attendance" << 7 << 0;
        QTest::newRow("own id, refused") << qint64(200) << 0 << false << "cart/add"
                                         << "SubCourse" << 200 << 0;
    }
    void aServiceCardTogglesByItsIdOrAsTheCoursesAttendance() {
        QFETCH(qint64, serviceId);
        QFETCH(int, inCart);
        QFETCH(bool, success);
        QFETCH(QString, request);
        QFETCH(QString, type);
        QFETCH(int, sentId);
        QFETCH(int, after);
        CoursePageFixture f;
        f.signIn(QStringLiteral("T-1"));
        f.holdCourse(CourseShape{});
        auto held = f.course->courseDetails.value();
        // Set in the copy before it is stored, so that the controller's service and the card's
        // agree on the id when the tap looks for what to mark.
        held.services[0].id = serviceId;
        held.services[0].inCart = inCart;
        f.course->courseDetails = held;
        f.scriptCart(success);
        int redraws = 0;
        AddOnsCourseWidget card(
            held.services[0], [&redraws] { ++redraws; }, true, f.board.get());
        card.show();
        // The toggle must be there in each row, also for the service with id 0, or the tap would
        // not match anything a user can press.
        QVERIFY(card.cartToggle());
        testing::await(card.cartTap());
        const auto sent = f.server.requestsTo(request);
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = CoursePageFixture::bodyOf(sent.first());
        QCOMPARE(body.value(QStringLiteral("type")).toString(), type);
        QCOMPARE(body.value(QStringLiteral("id")).toInt(), sentId);
        QCOMPARE(f.course->courseDetails.value().services[0].inCart, std::optional<qint64>(after));
        QCOMPARE(redraws, 1);
        // The help follows the same split as the request: attendance has its fixed help text,
        // another service shows the text from its own record.
        QCOMPARE(card.helpText(), serviceId == 0 ? helpInfoAttend() : QStringLiteral("<p>Extra</p>"));
    }

    void aBoughtServiceShowsOnlyItsNameAndSubscribed() {
        CoursePageFixture f;
        f.holdCourse(CourseShape{});
        // A copy is changed and handed to the card, while the controller's record still says not
        // bought. The card therefore has to go by the service it was given.
        auto service = f.course->courseDetails.value().services[0];
        service.isPurchased = 1;
        AddOnsCourseWidget card(service, {}, false, f.board.get());
        card.show();
        QCOMPARE(textOf(&card, "serviceSubscribed"), QStringLiteral("Subscribed"));
        QVERIFY(!card.cartToggle());
        QVERIFY(!card.helpButton());
        // The price must be missing or hidden; a label left visible with no text would fail here.
        QVERIFY(!part(&card, "servicePrice"));
    }
};

QTEST_MAIN(CourseCards)
#include "tst_course_cards.moc"
