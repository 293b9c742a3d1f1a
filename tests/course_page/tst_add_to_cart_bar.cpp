// The add-to-cart bar's three variants (course, term, lecture): what each shows for the record the
// course controller holds, and what its cart and heart buttons send and change.
#include "course_page_fixture.h"

#include "widgets/cart/bottom_floating_widget.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"

#include <QLabel>

using testing::await;
using testing::courseEnvelope;
using testing::CoursePageFixture;
using testing::ScriptedReply;

namespace {

// Builds a course with id 7 named Algebra. The members text is spliced in straight after the name,
// so it has to start with a comma or be empty. A key that is left out stays unset in the record,
// which the row without a purchase state depends on.
models::course_details::CourseDetails course(const QByteArray& members) {
    return models::course_details::CourseDetails::fromJson(*models::JsonValue::parse(
        "{\"id\":7,\"media\":[],\"name\":{\"en\":\"Algebra\",\"ar\":\"الجبر\"}" + members + "}"));
}

// A missing label reads as an empty string, so an empty expectation in the tables covers both no
// label and a label without text. Visibility is not looked at.
QString textOf(QWidget* bar, const char* name) {
    auto* label = bar->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// Gives an empty string when the bar has no cart button, since qobject_cast passes null through.
// An empty icon in a table therefore means that no cart button is expected.
QString iconOf(BottomFloatingWidget* bar) {
    auto* icon = qobject_cast<IconButton*>(bar->cartButton());
    return icon ? icon->asset() : QString();
}

// Plays the page that hosts a bar: it owns the two flags the bar reads and turns, and counts the
// bar's change callbacks. The widget is declared last so that it is destroyed first, while the
// flags and the counter it refers to still exist. The callback captures this, so a Bar must stay
// where it was made.
struct Bar {
    QProperty<bool> inCart{false};
    QProperty<bool> favourite{false};
    int changes = 0;
    std::unique_ptr<BottomFloatingWidget> widget;

    // Builds the bar on the fixture's board and shows it unless it has already decided its own
    // visibility. The tests declare their Bar after the fixture, so the widget goes before the
    // board does. The controller's records have to be in place before this call, as the tests read
    // the labels straight after it.
    BottomFloatingWidget* make(BottomFloatingWidget::Options options, QWidget* board) {
        widget.reset();
        widget = std::make_unique<BottomFloatingWidget>(
            inCart, favourite, [this] { ++changes; }, options, board);
        // As a host's layout does: a bar that hid itself stays hidden.
        if (!widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
            widget->show();
        return widget.get();
    }
};

// Options of a bar whose host states its visibility. With fromSub and fromLec left alone this
// gives the course variant; tests set one of them to get a term or a lecture.
BottomFloatingWidget::Options coursePage() {
    BottomFloatingWidget::Options o;
    o.visible = true;
    return o;
}

} // namespace

// Each slot makes its own fixture, puts the records into the course controller, clears or sets the
// loading flag and only then builds the bar. After that it either reads labels by object name or
// awaits a tap and compares the sent request with the flags.
class AddToCartBar : public QObject {
    Q_OBJECT

private slots:
    // The four text columns are the exact label texts, and cart tells whether a cart button exists
    // at all. The heart button is expected in each row, whatever the price or purchase state.
    void theCourseVariantShowsThePriceItCanBeBoughtAt_data() {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("off");
        QTest::addColumn<bool>("cart");
        // The state in which a course can be bought. Of the rows that use it, only the free one
        // has no cart button.
        const QByteArray sale = ",\"for_sale\":1,\"is_purchased\":0";
        // A price of zero wins over being for sale: the title is empty, the price reads Free and
        // there is nothing to put in the cart.
        QTest::newRow("free") << QByteArray(",\"price\":\"0.00\"" + sale) << ""
                              << "Free"
                              << ""
                              << "" << false;
        QTest::newRow("not for sale")
            << QByteArray(",\"price\":\"10\",\"for_sale\":0,\"is_purchased\":0") << "Subscribe Algebra"
            << "Not Available"
            << ""
            << "" << false;
        // The price is formatted to two decimals, 12.5 becoming 12.50, but a for_sale of 2 does
        // not bring the cart button that 1 does.
        QTest::newRow("for sale 2 shows its price only")
            << QByteArray(",\"price\":\"12.5\",\"for_sale\":2,\"is_purchased\":0") << "Subscribe Algebra"
            << "12.50 KD"
            << ""
            << "" << false;
        // An absent is_purchased is not taken as 0. The course is for sale, yet without a known
        // purchase state the cart button is missing.
        QTest::newRow("no purchase state")
            << QByteArray(",\"price\":\"10\",\"for_sale\":1") << "Subscribe Algebra"
            << "10.00 KD"
            << ""
            << "" << false;
        // With a percentage above zero the reduced price takes the main place and the full one
        // moves to the old price: 10 and 8 at 20% read 8.00 KD, 10.00 KD and (-20.00%).
        QTest::newRow("discounted")
            << QByteArray(",\"price\":\"10\",\"price_after_discount\":\"8\",\"discount_percentage\":\"20\"" +
                          sale)
            << "Subscribe Algebra"
            << "8.00 KD"
            << "10.00 KD"
            << "(-20.00%)" << true;
        // The percentage decides, not the reduced price: price_after_discount is 8 here, but at 0%
        // the bar keeps 10.00 KD and shows no old price.
        QTest::newRow("a discount of 0")
            << QByteArray(",\"price\":\"10\",\"price_after_discount\":\"8\",\"discount_percentage\":\"0\"" +
                          sale)
            << "Subscribe Algebra"
            << "10.00 KD"
            << ""
            << "" << true;
        // Guards against comparing the percentage with the text "0": it has to be judged by its
        // numeric value.
        QTest::newRow("a discount of 0.00 is none either")
            << QByteArray(
                   ",\"price\":\"10\",\"price_after_discount\":\"8\",\"discount_percentage\":\"0.00\"" + sale)
            << "Subscribe Algebra"
            << "10.00 KD"
            << ""
            << "" << true;
        // A bought course keeps its title and price and loses only the cart button.
        QTest::newRow("bought") << QByteArray(",\"price\":\"10\",\"for_sale\":1,\"is_purchased\":1")
                                << "Subscribe Algebra"
                                << "10.00 KD"
                                << ""
                                << "" << false;
    }
    void theCourseVariantShowsThePriceItCanBeBoughtAt() {
        QFETCH(QByteArray, members);
        QFETCH(QString, title);
        QFETCH(QString, price);
        QFETCH(QString, old);
        QFETCH(QString, off);
        QFETCH(bool, cart);
        CoursePageFixture f;
        f.course->courseDetails = course(members);
        // The bar shows nothing while this flag is set, so it has to be cleared before the bar is
        // made.
        f.course->courseDetailsLoading = false;
        Bar bar;
        BottomFloatingWidget* w = bar.make(coursePage(), f.board.get());
        QCOMPARE(w->variant(), BottomFloatingWidget::Course);
        QCOMPARE(textOf(w, "barTitle"), title);
        QCOMPARE(textOf(w, "barPrice"), price);
        QCOMPARE(textOf(w, "barOldPrice"), old);
        QCOMPARE(textOf(w, "barDiscount"), off);
        QCOMPARE(w->cartButton() != nullptr, cart);
        QVERIFY(w->heartButton());
    }

    // The course page hands its own visibility; the term and lecture pages none, so their titles end
    // with "only"; nothing shows while the page loads, but the lecture's bar ignores `visible`.
    void whenTheBarShowsAndWhatItsTitleSays_data() {
        QTest::addColumn<bool>("lecture");
        QTest::addColumn<int>("visible"); // -1: not given
        QTest::addColumn<bool>("loading");
        // An empty title also means that the bar must be hidden; the test derives the expected
        // visibility from it.
        QTest::addColumn<QString>("title");
        QTest::newRow("course page") << false << 1 << false << "Subscribe Algebra";
        QTest::newRow("course page hides it") << false << 0 << false << "";
        QTest::newRow("loading") << false << 1 << true << "";
        QTest::newRow("lecture page") << true << -1 << false << "Subscribe Limits Only";
        // The word Only depends on whether a visibility was given, not on its value. Given as
        // false, the lecture's bar still shows, but its title loses the suffix.
        QTest::newRow("lecture, visible false") << true << 0 << false << "Subscribe Limits";
        // Loading hides the lecture's bar too, although it ignores the visibility option.
        QTest::newRow("lecture while loading") << true << -1 << true << "";
    }
    void whenTheBarShowsAndWhatItsTitleSays() {
        QFETCH(bool, lecture);
        QFETCH(int, visible);
        QFETCH(bool, loading);
        QFETCH(QString, title);
        CoursePageFixture f;
        // Both the course and the lecture are held in each row, so fromLec alone decides which of
        // the two names the title uses.
        f.course->courseDetails = course(",\"price\":\"10\",\"for_sale\":1,\"is_purchased\":0");
        models::lecture_details::LectureDetailsModel page;
        page.lecture.id = 408;
        page.lecture.name = models::Name{QStringLiteral("النهايات"), QStringLiteral("Limits")};
        page.lecture.price = QStringLiteral("3.000");
        page.lecture.forSale = 1;
        page.lecture.isPurchased = 0;
        f.course->lectureData = page;
        f.course->courseDetailsLoading = loading;
        BottomFloatingWidget::Options o;
        o.fromLec = lecture;
        // For -1 the option is left untouched, which is a different case from setting it to false.
        if (visible >= 0)
            o.visible = visible == 1;
        Bar bar;
        BottomFloatingWidget* w = bar.make(o, f.board.get());
        QCOMPARE(w->isVisible(), !title.isEmpty());
        // A bar that shows must also ask for some height. For a hidden one the visibility makes
        // the left side false, whatever its size hint says.
        QCOMPARE(w->sizeHint().height() > 0 && w->isVisible(), !title.isEmpty());
        QCOMPARE(textOf(w, "barTitle"), title);
    }

    // A term reads its course's price for the title and its course's sale state for the cart button,
    // and the mark of its page record for the icon.
    void theTermVariantReadsItsCourseWhereItMust_data() {
        // Empty members mean that no course record is held at all, not a course without a price.
        QTest::addColumn<QByteArray>("courseMembers");
        QTest::addColumn<int>("pageInCart");
        QTest::addColumn<bool>("title");
        QTest::addColumn<QString>("icon");
        // Without its course the term has no title and no cart button, but its price still shows,
        // because that comes from the term's own record.
        QTest::newRow("no course held") << QByteArray() << 0 << false << "";
        // The two readings part here: the course's price is enough for the title, while its
        // for_sale of 0 takes the cart button away.
        QTest::newRow("a paid course not for sale")
            << QByteArray(",\"price\":\"30\",\"for_sale\":0") << 0 << true << "";
        QTest::newRow("a paid course for sale")
            << QByteArray(",\"price\":\"30\",\"for_sale\":1") << 0 << true << "assets/images/cartIcon.svg";
        // Only the term page's own mark differs from the row above, and that alone swaps the icon
        // for the filled one.
        QTest::newRow("in the cart") << QByteArray(",\"price\":\"30\",\"for_sale\":1") << 1 << true
                                     << "assets/images/cartfill.svg";
    }
    void theTermVariantReadsItsCourseWhereItMust() {
        QFETCH(QByteArray, courseMembers);
        QFETCH(int, pageInCart);
        QFETCH(bool, title);
        QFETCH(QString, icon);
        CoursePageFixture f;
        if (!courseMembers.isEmpty())
            f.course->courseDetails = course(courseMembers);
        auto page = models::sub_course_details::SubCourseDetails::fromJson(
            *models::JsonValue::parse(testing::subCourseData(101, 7, "Algebra", 0, 0, 2)));
        page.inCart = pageInCart;
        f.course->subCourseDetails = page;
        f.course->courseDetailsLoading = false;
        // The visibility is not given, as on a term page, which is why the expected title ends
        // with Only.
        BottomFloatingWidget::Options o;
        o.itemKind = BottomFloatingWidget::SubCourse;
        o.fromSub = true;
        Bar bar;
        BottomFloatingWidget* w = bar.make(o, f.board.get());
        QCOMPARE(w->variant(), BottomFloatingWidget::SubCourse);
        QCOMPARE(textOf(w, "barTitle"), title ? QStringLiteral("Subscribe Term 1 Only") : QString());
        // The term's own 10.00 is expected in each row, also where the course costs 30, so the
        // price label must not take the course's price.
        QCOMPARE(textOf(w, "barPrice"), QStringLiteral("10.00 KD"));
        QCOMPARE(iconOf(w), icon);
    }

    // What a tap of the cart button sends, and what it changes once the server answered.
    void theCartButtonSendsTheVariantsItem_data() {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<int>("inCart");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        // What the host's in-cart flag must hold after the answer. In the refused rows this equals
        // the state before the tap.
        QTest::addColumn<bool>("flag");
        QTest::newRow("course added") << "course" << 0 << true << "cart/add"
                                      << "Course" << true;
        QTest::newRow("course removed") << "course" << 1 << true << "cart/remove"
                                        << "Course" << false;
        QTest::newRow("course removal refused") << "course" << 1 << false << "cart/remove"
                                                << "Course" << true;
        QTest::newRow("term added") << "term" << 0 << true << "cart/add"
                                    << "SubCourse" << true;
        QTest::newRow("term add refused") << "term" << 0 << false << "cart/add"
                                          << "SubCourse" << false;
        QTest::newRow("term removed") << "term" << 1 << true << "cart/remove"
                                      << "SubCourse" << false;
        // A lecture goes to the cart under the type ClassCourse, a term under SubCourse and a
        // course under Course.
        QTest::newRow("lecture added") << "lecture" << 0 << true << "cart/add"
                                       << "ClassCourse" << true;
    }
    void theCartButtonSendsTheVariantsItem() {
        QFETCH(QString, variant);
        QFETCH(int, inCart);
        QFETCH(bool, success);
        QFETCH(QString, path);
        QFETCH(QString, type);
        QFETCH(bool, flag);
        CoursePageFixture f;
        f.signIn(QStringLiteral("T-1"));
        sessionToken = QStringLiteral("T-1");
        f.scriptCart(success);
        // The same mark goes into the course, the term and the lecture, so whichever record the
        // variant reads agrees with the row.
        const QByteArray mark = QByteArray::number(inCart);
        f.course->courseDetails =
            course(",\"price\":\"10\",\"for_sale\":1,\"is_purchased\":0,\"in_cart\":" + mark);
        auto page = models::sub_course_details::SubCourseDetails::fromJson(
            *models::JsonValue::parse(testing::subCourseData(101, 7, "Algebra", 0, 0, 2)));
        page.inCart = inCart;
        f.course->subCourseDetails = page;
        models::lecture_details::LectureDetailsModel lecture;
        lecture.lecture.id = 408;
        lecture.lecture.price = QStringLiteral("3.000");
        lecture.lecture.forSale = 1;
        lecture.lecture.isPurchased = 0;
        lecture.lecture.inCart = inCart;
        f.course->lectureData = lecture;
        f.course->courseDetailsLoading = false;
        BottomFloatingWidget::Options o = coursePage();
        // At most one of these two is true; with neither, the bar is the course variant.
        o.fromSub = variant == u"term";
        o.fromLec = variant == u"lecture";
        Bar bar;
        // The flag starts in step with the records. A refused removal therefore starts at true and
        // has to end at true, which shows that the bar does not turn the flag before the server
        // agrees.
        bar.inCart = inCart == 1;
        BottomFloatingWidget* w = bar.make(o, f.board.get());
        QVERIFY(w->cartButton());
        // Waits for the whole tap, answer included, so the request and the flag can be compared
        // directly afterwards.
        await(w->cartTap());
        const QList<testing::RecordedRequest> sent = f.server.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(f.bodyOf(sent.first()).value("type").toString(), type);
        QCOMPARE(bar.inCart.value(), flag);
        // The host is told once per tap, also when the server refused and the flag did not move.
        QCOMPARE(bar.changes, 1);
    }

    // A course with add-ons and a term with attendance open their chooser, which sends the add itself.
    void anItemWithExtrasOpensItsChooser_data() {
        QTest::addColumn<bool>("term");
        QTest::newRow("course with add-ons") << false;
        QTest::newRow("term with attendance") << true;
    }
    void anItemWithExtrasOpensItsChooser() {
        QFETCH(bool, term);
        CoursePageFixture f;
        f.scriptCart(true);
        QStringList opened;
        // Both hooks only log which chooser was asked for and return an empty widget, so the test
        // sees the choice without depending on a real chooser.
        kitPages().addOnBasket = [&](const AddOnBasketRequest&) {
            opened.append(QStringLiteral("add-ons"));
            return new QWidget;
        };
        kitPages().termPageAttendanceBasket = [&](const models::sub_course_details::SubCourse& s,
                                                  std::function<void()>) {
            opened.append(QStringLiteral("attendance %1").arg(s.id.value_or(0)));
            return new QWidget;
        };
        // This course has an add-on in both rows. The term's row thus also shows that a term's tap
        // does not open the add-on chooser of its course.
        f.course->courseDetails = course(",\"price\":\"10\",\"for_sale\":1,\"is_purchased\":0,\"in_cart\":0,"
                                         "\"add_ons\":[{\"id\":41,\"price\":\"5\",\"name\":{\"en\":\"Lab\","
                                         "\"ar\":\"مختبر\"}}]");
        // The fifth argument is 1 here and 0 in the other tests; it makes this a term with
        // attendance, whose id 101 turns up in the log.
        f.course->subCourseDetails = models::sub_course_details::SubCourseDetails::fromJson(
            *models::JsonValue::parse(testing::subCourseData(101, 7, "Algebra", 0, 1, 2)));
        f.course->courseDetailsLoading = false;
        BottomFloatingWidget::Options o = coursePage();
        o.fromSub = term;
        Bar bar;
        await(bar.make(o, f.board.get())->cartTap());
        // Polled, since the chooser may open only after the awaited tap has returned. Comparing
        // the whole list also catches a second chooser.
        QTRY_COMPARE(opened,
                     QStringList{term ? QStringLiteral("attendance 101") : QStringLiteral("add-ons")});
        // The cart requests are scripted to succeed, so an empty log shows that the tap itself
        // sent nothing and left the add to the chooser.
        QVERIFY(f.server.requests().isEmpty());
    }

    // A guest is sent to sign in by the heart; a signed-in heart shows what the server holds.
    void theHeartFollowsTheServer_data() {
        QTest::addColumn<bool>("guest");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("favourite");
        // The scripted success plays no part for a guest: no favourites request may go out and the
        // heart stays off.
        QTest::newRow("guest") << true << true << false;
        QTest::newRow("taken") << false << true << true;
        QTest::newRow("refused") << false << false << false;
    }
    void theHeartFollowsTheServer() {
        QFETCH(bool, guest);
        QFETCH(bool, success);
        QFETCH(bool, favourite);
        CoursePageFixture f;
        // Registers the sign-in route with a simple page, so that the guest's tap has somewhere to
        // land and the navigator can name it.
        std::vector<engine::RouteEntry> routes;
        routes.push_back(
            {QStringLiteral("/Login"), [] { return new testing::StandIn(QStringLiteral("/Login")); }, {}});
        engine::navigator().setRoutes(std::move(routes));
        if (!guest) {
            f.signIn(QStringLiteral("T-1"));
            sessionToken = QStringLiteral("T-1");
        }
        // The row decides only how the favourites request is answered; the course list's request
        // succeeds with an empty list in all rows.
        f.server.on(QStringLiteral("favorites"), ScriptedReply::json(200, courseEnvelope("null", success)));
        f.server.on(QStringLiteral("courses"),
                    ScriptedReply::json(200, courseEnvelope("{\"courses\":[],\"total_courses\":0}")));
        f.course->courseDetails = course(",\"price\":\"10\",\"for_sale\":1,\"is_purchased\":0");
        f.course->courseDetailsLoading = false;
        Bar bar;
        await(bar.make(coursePage(), f.board.get())->heartTap());
        QCOMPARE(bar.favourite.value(), favourite);
        QCOMPARE(f.server.requestsTo(QStringLiteral("favorites")).size(), guest ? 0 : 1);
        // The guest's navigation is polled because it may finish after the tap. For a signed-in
        // user the body is compared as a whole, with the id sent as the text "7" and not as a
        // number.
        if (guest)
            QTRY_COMPARE(engine::navigator().currentRoute(), QStringLiteral("/Login"));
        else
            QCOMPARE(f.bodyOf(f.server.requestsTo(QStringLiteral("favorites")).value(0)),
                     QJsonObject({{"type", "course"}, {"id", "7"}}));
    }

    // The course's other copies (the home, the teacher page, the course list) take the state the
    // heart turned to, and keep it when their reloads are refused.
    void theHeartTurnsEveryCopyOfTheCourse_data() {
        QTest::addColumn<bool>("before");
        QTest::newRow("made a favourite") << false;
        QTest::newRow("no longer a favourite") << true;
    }
    void theHeartTurnsEveryCopyOfTheCourse() {
        QFETCH(bool, before);
        CoursePageFixture f;
        f.signIn(QStringLiteral("T-1"));
        sessionToken = QStringLiteral("T-1");
        f.server.on(QStringLiteral("favorites"), ScriptedReply::json(200, courseEnvelope("{}")));
        // Refused reloads cannot bring fresh records, so a changed copy can only have been changed
        // by the tap.
        for (const char* path : {"home", "teachers/3", "courses"})
            f.server.on(QString::fromLatin1(path), ScriptedReply::json(200, courseEnvelope("null", false)));
        // One copy, with the id 7 of the bar's course, is placed in all three holders; the
        // matching id is what ties them to the tapped course.
        models::home::Course copy;
        copy.id = 7;
        copy.isFavorite = before ? 1 : 0;
        models::home::Home home;
        home.courses = {copy};
        f.home->homeData = home;
        models::teachers_details::TeachersDetails teacher;
        // Gives the teacher's reload its path, teachers/3, which the test waits for before it
        // reads the copies.
        teacher.id = 3;
        teacher.courses = {copy};
        f.home->teachersDetails = teacher;
        models::all_courses::AllCourses list;
        list.courses = {copy};
        f.course->allCourses = list;
        f.course->courseDetails = course(",\"price\":\"10\",\"for_sale\":1,\"is_purchased\":0");
        f.course->courseDetailsLoading = false;
        Bar bar;
        // The heart turns from the flag's present value, so the flag has to start out agreeing
        // with the copies.
        bar.favourite = before;
        await(bar.make(coursePage(), f.board.get())->heartTap());
        QCOMPARE(bar.favourite.value(), !before);
        // The reloads were refused; what the copies say is what the tap wrote.
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("teachers/3")).size(), 1);
        // Typed as an optional like the record's field, so the comparison also fails if the mark
        // was cleared instead of set to 0 or 1.
        const std::optional<qint64> after = before ? 0 : 1;
        QCOMPARE(f.home->homeData.value().courses.first().isFavorite, after);
        QCOMPARE(f.home->teachersDetails.value().courses.first().isFavorite, after);
        QCOMPARE(f.course->allCourses.value().courses.first().isFavorite, after);
    }
};

// Widgets need a full application object, so this is not the GUI-less main.
QTEST_MAIN(AddToCartBar)
#include "tst_add_to_cart_bar.moc"
