// The teacher's course card: its prices and discount read as decimals, approval, the active class's
// bottom row, the settings button and invisible badge of each place, and what a tap, a key and the
// settings button open.
#include "../network/network_fixture.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "models/read_rules.h"
#include "router/app_wiring.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cards/course_teacher.h"
#include "widgets/cards/teacher_item_settings_request.h"
#include "widgets/kit_support.h"

#include <QAbstractButton>
#include <QLabel>

using testing::StandIn;

// QTest::addColumn and QFETCH find a column's type through Qt's meta-type system, so the three
// optionals used as columns are declared here. The macro specialises a Qt template and so has to
// stand at global scope, before the unnamed namespace opens.
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// The baseline the course tests start from: approved, visible, without attendance and without a
// discount. A test changes just the fields it is about, so altering a value here shifts the
// expectations of several tests, such as the title, the category row and the id 31.
models::courses::Courses course(qint64 id = 31) {
    models::courses::Courses c;
    c.id = id;
    c.name.en = QStringLiteral("Statics (CE 201)");
    c.name.ar = QStringLiteral("الاستاتيكا");
    c.secondCategoryName.en = QStringLiteral("Kuwait University");
    c.secondCategoryName.ar = QStringLiteral("جامعة الكويت");
    c.isApproved = 1;
    c.subscribersCount = 240;
    // An explicit 0 hides the attendance mark; leaving the field unset would show it.
    c.hasAttendance = 0;
    // Set to true because an unset value counts as hidden and would bring up the invisible badge
    // on a card that has settings.
    c.active = true;
    c.price = QStringLiteral("45.000");
    // Wrapped in a JsonValue because this price can arrive as text or as a number; the text "0"
    // stands for no discounted price, so the chip shows 45.00 KD.
    c.priceAfterDiscount = models::JsonValue(QStringLiteral("0"));
    c.discountPercentage = QStringLiteral("0");
    return c;
}

// The baseline active class. Its course name equals the English name of course(), so a test that
// covers both kinds of record can expect one title, while the class's own name goes to a separate
// label.
models::home_teacher::ActiveClass activeClass(qint64 id = 501) {
    models::home_teacher::ActiveClass a;
    a.id = id;
    a.courseName = QStringLiteral("Statics (CE 201)");
    a.name = QStringLiteral("Statics exam night");
    a.secondCategoryName = QStringLiteral("Kuwait University");
    a.currentStudentsNumber = 23;
    a.price = QStringLiteral("15.000");
    // The hour is set as well as the day, yet the card is expected to show the day alone, as
    // 2026/12/20.
    a.date = QDateTime(QDate(2026, 12, 20), QTime(18, 0));
    return a;
}

// A label of the card by name, when it is shown.
QLabel* shown(QWidget* card, const char* name) {
    auto* label = card->findChild<QLabel*>(QString::fromLatin1(name));
    // Visibility is asked relative to the card, so a label hidden inside it counts as absent
    // whatever the state of the board or window around it.
    return label && label->isVisibleTo(card) ? label : nullptr;
}

// A hidden or absent label gives a null string, which compares equal to an empty one. An expected
// "" in the data rows therefore means that the label does not show.
QString textOf(QWidget* card, const char* name) {
    QLabel* label = shown(card, name);
    return label ? label->text() : QString();
}

// The REST fixture with the program's wiring, a stand-in for the active class page and a board to
// put cards on; the hooks of the views still to come record what they were asked.
class CardBoard : public testing::NetworkFixture {
public:
    // The routes let navigation to a class be observed without its real page, and the two hooks
    // turn course taps and settings requests into entries of the lists below. The board is shown
    // before a card is put on it.
    CardBoard() {
        std::vector<engine::RouteEntry> routes;
        for (const char* name : {"/ActiveClassDetails", "/home"}) {
            const QString route = QString::fromLatin1(name);
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        // Both hooks hold a pointer to this fixture and are assigned again by each new one, so
        // they fill the lists of the test that is running.
        kitPages().openTeacherCourse = [this](qint64 id) { openedCourses.append(id); };
        kitPages().teacherItemSettings = [this](const TeacherItemSettingsRequest& r) { requests.append(r); };
        // The expected texts are English, and the language is shared by the whole process. It is
        // therefore set before any card is built, and the destructor puts Arabic back.
        models::setCurrentLanguageCode(QStringLiteral("en"));
        board = std::make_unique<QWidget>();
        board->resize(600, 400);
        board->show();
    }
    ~CardBoard() { models::setCurrentLanguageCode(QStringLiteral("ar")); }

    // Takes a course or an active class, whichever constructor of the card fits. The board becomes
    // the parent and owns the card, so the returned pointer is good while the fixture lives and
    // must not be deleted by the test. Cards put one after another lie at the same spot.
    template <class Record> CourseTeacher* put(Record record, CourseTeacher::Options options = {}) {
        auto* card = new CourseTeacher(std::move(record), options, board.get());
        // A fixed width of 560 on a board 600 wide gives tests a known size to measure against;
        // the height stays the card's own.
        card->setGeometry(10, 10, 560, card->height());
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        card->show();
        return card;
    }

    std::unique_ptr<QWidget> board;
    QList<qint64> openedCourses;
    QList<TeacherItemSettingsRequest> requests;
};

} // namespace

// Each test builds its own CardBoard on the stack, so records, routes and hooks start afresh for
// each data row. A slot ending in _data supplies the rows for the slot of the same name without
// that ending.
class CourseTeacherCard : public QObject {
    Q_OBJECT

private slots:
    // The rows pin which of the three labels appear. The chip carries the amount to pay; the old
    // price appears beside it when a discounted price replaces it, and an empty expectation means
    // the label is hidden.
    void pricesReadAsDecimals_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("afterDiscount"); // "-": absent, "#x": the number x
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("percentage");
        QTest::addColumn<QString>("chip");
        QTest::newRow("100, 80 and 20") << "100"
                                        << "80"
                                        << "20"
                                        << "100.00 KD"
                                        << "(-20.00%)"
                                        << "80.00 KD";
        // A discounted price of "0" is not taken as free: the chip falls back to the full price,
        // and a percentage of 0 is left out.
        QTest::newRow("0 and 0: the price alone") << "45.000"
                                                  << "0"
                                                  << "0"
                                                  << ""
                                                  << ""
                                                  << "45.00 KD";
        QTest::newRow("the same price, no discount") << "40.000"
                                                     << "40.000"
                                                     << "0"
                                                     << ""
                                                     << ""
                                                     << "40.00 KD";
        // With the discounted price absent, the 20 percent is not shown either. This differs from
        // the next row, where the field is present as "0".
        QTest::newRow("no discounted price") << "30"
                                             << "-"
                                             << "20"
                                             << ""
                                             << ""
                                             << "30.00 KD";
        // Here the discounted price is present but zero, so the chip keeps 45.00 KD and nothing is
        // struck out, yet the percentage still shows.
        QTest::newRow("a percentage without a discounted price") << "45"
                                                                 << "0"
                                                                 << "20"
                                                                 << ""
                                                                 << "(-20.00%)"
                                                                 << "45.00 KD";
        // The same field sent as a JSON number has to give the same format as text: 28.5 becomes
        // 28.50 KD, and a fractional percentage also gets two decimals.
        QTest::newRow("the discounted price as a number") << "36.000"
                                                          << "#28.5"
                                                          << "20.5"
                                                          << "36.00 KD"
                                                          << "(-20.50%)"
                                                          << "28.50 KD";
        QTest::newRow("one decimal gets two") << "12.5"
                                              << "-"
                                              << "0"
                                              << ""
                                              << ""
                                              << "12.50 KD";
        // A double holds 2.675 as 2.67499…, and 1.005 as 1.00499…
        QTest::newRow("a half rounds up, as written") << "2.675"
                                                      << "1.005"
                                                      << "10"
                                                      << "2.68 KD"
                                                      << "(-10.00%)"
                                                      << "1.01 KD";
        // Text that cannot be read as a decimal is neither dropped nor turned into 0.00; it passes
        // through with the currency added.
        QTest::newRow("a price that is no number shows as sent") << "free"
                                                                 << "-"
                                                                 << "0"
                                                                 << ""
                                                                 << ""
                                                                 << "free KD";
    }
    void pricesReadAsDecimals() {
        QFETCH(QString, price);
        QFETCH(QString, afterDiscount);
        QFETCH(QString, discount);
        QFETCH(QString, old);
        QFETCH(QString, percentage);
        QFETCH(QString, chip);
        CardBoard f;
        models::courses::Courses c = course();
        c.price = price;
        c.discountPercentage = discount;
        // Turns the column's notation into the field: "-" empties the optional, "#28.5" is parsed
        // as JSON from its second character and gives the number 28.5, and other text is stored as
        // a string. The parse result is dereferenced directly, so what follows # must be valid
        // JSON.
        if (afterDiscount == u"-")
            c.priceAfterDiscount.reset();
        else if (afterDiscount.startsWith(u'#'))
            c.priceAfterDiscount = *models::JsonValue::parse(afterDiscount.mid(1).toUtf8());
        else
            c.priceAfterDiscount = models::JsonValue(afterDiscount);
        CourseTeacher* card = f.put(c);
        QCOMPARE(textOf(card, "courseTeacherOldPrice"), old);
        QCOMPARE(textOf(card, "courseTeacherDiscount"), percentage);
        QCOMPARE(textOf(card, "courseTeacherPrice"), chip);
        // The strike-out is checked just for rows with an old price; for the others the comparison
        // above has already shown that the label is hidden.
        if (QLabel* struck = shown(card, "courseTeacherOldPrice"))
            QVERIFY(struck->font().strikeOut());
        // Building and showing the card must not cause a request the scripted server was not
        // prepared for.
        QVERIFY(f.server.unexpected().isEmpty());
    }

    // A price of any length stays inside the card: cut in its middle, whole in its accessible name.
    void aLongPriceKeepsTheCardsWidth_data() {
        QTest::addColumn<bool>("activeClass");
        QTest::newRow("a course") << false;
        QTest::newRow("an active class") << true;
    }
    // Measures a card with the price 100 first and uses its minimum width as the yardstick for the
    // long price. A label that asked for room for its full text would push that minimum up and
    // widen the card.
    void aLongPriceKeepsTheCardsWidth() {
        QFETCH(bool, activeClass);
        CardBoard f;
        // Twenty digits before the point exceed a 64-bit integer and the exact range of a double,
        // so the accessible name below can match only if the digits are carried as text.
        const QString price = QStringLiteral("99999999999999999999.5555");
        const auto cardOf = [&](const QString& amount) {
            if (activeClass) {
                // Built by hand because the fetched bool activeClass hides the helper function of
                // that name within this test.
                models::home_teacher::ActiveClass active;
                active.id = 5;
                active.price = amount;
                return f.put(active);
            }
            models::courses::Courses c = course();
            c.price = amount;
            // With a discounted price of 15, the long amount moves to the struck-out label and the
            // chip stays short. The course row thus tests the old price, and the active class row
            // tests the chip.
            c.priceAfterDiscount = models::JsonValue(QStringLiteral("15"));
            c.discountPercentage = QStringLiteral("85.00");
            return f.put(c);
        };
        const int ordinary = cardOf(QStringLiteral("100"))->minimumSizeHint().width();
        CourseTeacher* card = cardOf(price);
        // A tenth of kitW() is allowed over the ordinary card, since a shortened price may still
        // be somewhat wider than 100.00 KD.
        QVERIFY(card->minimumSizeHint().width() <= ordinary + kitW() / 10);
        QLabel* chip = shown(card, "courseTeacherPrice");
        QVERIFY(chip);
        QVERIFY(chip->width() <= chip->maximumWidth());
        // The chip's limit must be under 280, half the width that put() gives the card, so that
        // the rest of the row keeps its space.
        QVERIFY(chip->maximumWidth() < 560 / 2);
        if (activeClass) {
            // U+2026 is the ellipsis that marks a cut text. The accessible name keeps the four
            // decimals as sent, without the rounding to two that a shown price gets.
            QVERIFY(chip->text().contains(QChar(0x2026)));
            QCOMPARE(chip->accessibleName(), price + QStringLiteral(" KD"));
        } else {
            QLabel* old = shown(card, "courseTeacherOldPrice");
            QVERIFY(old && old->text().contains(QChar(0x2026)));
            QCOMPARE(old->accessibleName(), price + QStringLiteral(" KD"));
            QCOMPARE(chip->text(), QStringLiteral("15.00 KD"));
        }
    }

    void pricesReadLeftToRightInBothLanguages_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic") << "ar";
    }
    // A right-to-left board would normally mirror a row of labels. The test requires old price,
    // percentage and chip to keep the same order from left to right in both languages.
    void pricesReadLeftToRightInBothLanguages() {
        QFETCH(QString, language);
        CardBoard f;
        // Replaces the English set by the fixture, and has to come before the card is built; so
        // does the board's direction, which the card inherits as its child.
        models::setCurrentLanguageCode(language);
        f.board->setLayoutDirection(language == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
        models::courses::Courses c = course();
        c.price = QStringLiteral("100");
        c.priceAfterDiscount = models::JsonValue(QStringLiteral("80"));
        // A real discount is needed here, because the positions below are read from all three
        // labels without a null check.
        c.discountPercentage = QStringLiteral("20");
        CourseTeacher* card = f.put(c);
        // Lets pending layout work run, so that the positions read next are the final ones.
        QCoreApplication::processEvents();
        const int old = shown(card, "courseTeacherOldPrice")->x();
        const int cut = shown(card, "courseTeacherDiscount")->x();
        const int chip = shown(card, "courseTeacherPrice")->x();
        QVERIFY2(old < cut && cut < chip, qPrintable(QStringLiteral("%1 %2 %3").arg(old).arg(cut).arg(chip)));
        // Shows that the language did take effect: the title follows it while the order of the
        // prices does not.
        QCOMPARE(textOf(card, "courseTeacherTitle"), c.name.translated());
    }

    // Approval and subscriber count may each be absent. An absent approval is treated like 0, so
    // the card is pending and the count stays hidden even when one was sent; an absent count on an
    // approved course reads "0".
    void approvalShowsSubscribersOrPending_data() {
        QTest::addColumn<std::optional<qint64>>("approved");
        QTest::addColumn<std::optional<qint64>>("subscribers");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("pending");
        QTest::newRow("approved") << std::optional<qint64>(1) << std::optional<qint64>(240) << "240" << false;
        QTest::newRow("approved, no count")
            << std::optional<qint64>(1) << std::optional<qint64>() << "0" << false;
        QTest::newRow("not approved") << std::optional<qint64>(0) << std::optional<qint64>(240) << "" << true;
        QTest::newRow("approval missing")
            << std::optional<qint64>() << std::optional<qint64>(9) << "" << true;
    }
    void approvalShowsSubscribersOrPending() {
        QFETCH(std::optional<qint64>, approved);
        QFETCH(std::optional<qint64>, subscribers);
        QFETCH(QString, count);
        QFETCH(bool, pending);
        CardBoard f;
        models::courses::Courses c = course();
        c.isApproved = approved;
        c.subscribersCount = subscribers;
        CourseTeacher* card = f.put(c);
        // The two labels exclude each other in these rows, so both are compared each time: one has
        // its text and the other is hidden.
        QCOMPARE(textOf(card, "courseTeacherSubscribers"), count);
        QCOMPARE(textOf(card, "courseTeacherPending"), pending ? QStringLiteral("Pending") : QString());
    }

    // Only an explicit 0 hides the mark. An absent value shows it, the opposite of approval, where
    // an absent value counts as 0.
    void attendanceShowsUnlessItIsZero_data() {
        QTest::addColumn<std::optional<qint64>>("attendance");
        QTest::addColumn<bool>("shows");
        QTest::newRow("with attendance") << std::optional<qint64>(1) << true;
        QTest::newRow("without") << std::optional<qint64>(0) << false;
        QTest::newRow("missing") << std::optional<qint64>() << true;
    }
    void attendanceShowsUnlessItIsZero() {
        QFETCH(std::optional<qint64>, attendance);
        QFETCH(bool, shows);
        CardBoard f;
        models::courses::Courses c = course();
        c.hasAttendance = attendance;
        CourseTeacher* card = f.put(c);
        QCOMPARE(textOf(card, "courseTeacherAttendance"),
                 shows ? QStringLiteral("Has attendance") : QString());
        // The category must stay whether or not the attendance mark shows. The full text is
        // compared because the label may display a shortened one.
        QCOMPARE(card->findChild<card_parts::CategoryRow*>()->label()->fullText(),
                 QStringLiteral("Kuwait University"));
    }

    // An absent date hides its label instead of leaving a placeholder, and the price follows the
    // same two-decimal format as a course's.
    void anActiveClassShowsItsStudentsDateAndPrice_data() {
        QTest::addColumn<std::optional<QDateTime>>("date");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("shownDate");
        QTest::addColumn<QString>("chip");
        QTest::newRow("dated") << std::optional<QDateTime>(QDateTime(QDate(2026, 12, 20), QTime(18, 0)))
                               << "12.5"
                               << "2026/12/20"
                               << "12.50 KD";
        QTest::newRow("without a date") << std::optional<QDateTime>() << "15.000"
                                        << ""
                                        << "15.00 KD";
    }
    void anActiveClassShowsItsStudentsDateAndPrice() {
        QFETCH(std::optional<QDateTime>, date);
        QFETCH(QString, price);
        QFETCH(QString, shownDate);
        QFETCH(QString, chip);
        CardBoard f;
        models::home_teacher::ActiveClass a = activeClass();
        a.date = date;
        a.price = price;
        CourseTeacher* card = f.put(a);
        // No options were passed to put(), so the card has to set this flag from the type of the
        // record.
        QVERIFY(card->options().isActiveClass);
        QCOMPARE(textOf(card, "courseTeacherTitle"), QStringLiteral("Statics (CE 201)"));
        QCOMPARE(card->findChild<ElidedLabel*>(QStringLiteral("courseTeacherClassName"))->fullText(),
                 QStringLiteral("Statics exam night"));
        // The trailing space belongs to the label's text, and the comparison is exact.
        QCOMPARE(textOf(card, "courseTeacherStudents"), QStringLiteral("23 "));
        QCOMPARE(textOf(card, "courseTeacherDate"), shownDate);
        QCOMPARE(textOf(card, "courseTeacherPrice"), chip);
        // A course's parts are not there.
        QVERIFY(!shown(card, "courseTeacherPending") && !shown(card, "courseTeacherSubscribers"));
    }

    // The settings button follows showSettings alone. The badge needs three things together:
    // settings shown, a course rather than an active class, and a visibility that is not true. A
    // hidden course on the home page therefore carries no badge.
    void settingsAndBadgeFollowThePlace_data() {
        QTest::addColumn<bool>("isActiveClass");
        QTest::addColumn<bool>("showSettings");
        QTest::addColumn<std::optional<bool>>("visible");
        QTest::addColumn<bool>("settings");
        QTest::addColumn<bool>("badge");
        // A typed empty optional, so that the rows stream the type their column was declared with.
        const std::optional<bool> none;
        QTest::newRow("full list, hidden course")
            << false << true << std::optional<bool>(false) << true << true;
        QTest::newRow("full list, visibility missing") << false << true << none << true << true;
        QTest::newRow("full list, visible course")
            << false << true << std::optional<bool>(true) << true << false;
        QTest::newRow("home, hidden course")
            << false << false << std::optional<bool>(false) << false << false;
        QTest::newRow("full list, active class") << true << true << none << true << false;
        QTest::newRow("home, active class") << true << false << none << false << false;
    }
    void settingsAndBadgeFollowThePlace() {
        QFETCH(bool, isActiveClass);
        QFETCH(bool, showSettings);
        QFETCH(std::optional<bool>, visible);
        QFETCH(bool, settings);
        QFETCH(bool, badge);
        CardBoard f;
        CourseTeacher::Options options;
        options.showSettings = showSettings;
        CourseTeacher* card = nullptr;
        if (isActiveClass) {
            card = f.put(activeClass(), options);
        } else {
            models::courses::Courses c = course();
            c.active = visible;
            card = f.put(c, options);
        }
        // A card without settings may have no button at all or a hidden one; both count as not
        // shown.
        QCOMPARE(card->settingsButton() != nullptr && card->settingsButton()->isVisibleTo(card), settings);
        QCOMPARE(shown(card, "courseTeacherInvisible") != nullptr, badge);
        // Goes through the visible labels and buttons at any depth and requires a name that is
        // more than blanks, so a part added to the card without an accessible name fails here
        // under its object name.
        for (QWidget* part : card->findChildren<QWidget*>())
            if (part->isVisibleTo(card) &&
                (qobject_cast<QAbstractButton*>(part) || qobject_cast<QLabel*>(part)))
                QVERIFY2(!part->accessibleName().trimmed().isEmpty(), qPrintable(part->objectName()));
        QCOMPARE(card->accessibleName(), QStringLiteral("Statics (CE 201)"));
    }

    // The place is given by three options. In these rows fromHome is set just for the course on
    // the home page, while the active class there leaves it false.
    void aTapOpensTheItemFromItsPlace_data() {
        QTest::addColumn<bool>("isActiveClass");
        QTest::addColumn<bool>("showSettings");
        QTest::addColumn<bool>("fromHome");
        QTest::addColumn<bool>("currentCourse");
        QTest::newRow("current courses") << false << true << false << true;
        QTest::newRow("home, course") << false << false << true << false;
        QTest::newRow("home, active class") << true << false << false << false;
        QTest::newRow("full list, course") << false << true << false << false;
        QTest::newRow("full list, active class") << true << true << false << false;
    }
    // A tap has two outcomes: an active class navigates to its page, while a course goes through
    // the openTeacherCourse hook and puts the controller's tree into loading. Both also write the
    // shared flag teacherCourseFromSeeAll.
    void aTapOpensTheItemFromItsPlace() {
        QFETCH(bool, isActiveClass);
        QFETCH(bool, showSettings);
        QFETCH(bool, fromHome);
        QFETCH(bool, currentCourse);
        CardBoard f;
        auto teachers = engine::registry().put(std::make_shared<CourseTeacherController>());
        // Starts from loaded, so that a later loading state can only come from the tap, and an
        // active class can be shown to leave it alone.
        teachers->treeLoad = engine::LoadState::loaded();
        // Starts the flag at the opposite of the expected value; otherwise a tap that never wrote
        // it could pass.
        teacherCourseFromSeeAll = !fromHome;
        CourseTeacher::Options options;
        options.showSettings = showSettings;
        options.fromHome = fromHome;
        options.currentCourse = currentCourse;
        CourseTeacher* card = isActiveClass ? f.put(activeClass(501), options) : f.put(course(31), options);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() - 8));
        QCOMPARE(teacherCourseFromSeeAll, fromHome);
        QVERIFY(f.requests.isEmpty());
        if (isActiveClass) {
            // Waits for the route, as navigation may finish after the click returns.
            QTRY_COMPARE(f.route(), QStringLiteral("/ActiveClassDetails"));
            // The page receives the id first and then whether settings are shown, for example 501
            // and true from the full list. The order and the types are both compared.
            QCOMPARE(engine::navigator().arguments().toList(), (QVariantList{qint64(501), showSettings}));
            QVERIFY(f.openedCourses.isEmpty());
            QVERIFY(!teachers->treeLoad.value().isLoading());
        } else {
            QCOMPARE(f.openedCourses, QList<qint64>{31});
            QVERIFY(teachers->treeLoad.value().isLoading());
            // The route is still the start page, since the hook merely records the id and does not
            // navigate.
            QCOMPARE(f.route(), QStringLiteral("/"));
        }
    }

    // The course must open even when no controller is registered, and the tap must not register
    // one as a side effect. It calls open() directly, without a mouse or key event.
    void aCourseTapWithoutTheControllerOpensTheCourse() {
        CardBoard f;
        CourseTeacher* card = f.put(course(44));
        card->open();
        QCOMPARE(f.openedCourses, QList<qint64>{44});
        QVERIFY(!engine::registry().isRegistered<CourseTeacherController>());
    }

    // Return and the keypad's Enter are separate key codes in Qt, so each has its own row.
    void keysTapTheCardButNotThroughItsSettings_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    // The key is sent to the card first and then to its settings button. Qt passes a key event
    // that a widget ignores on to the parent, so a button that let Return through would open the
    // course a second time.
    void keysTapTheCardButNotThroughItsSettings() {
        QFETCH(int, key);
        CardBoard f;
        CourseTeacher::Options options;
        options.showSettings = true;
        CourseTeacher* card = f.put(course(31), options);
        QTest::keyClick(card, Qt::Key(key));
        QCOMPARE(f.openedCourses, QList<qint64>{31});
        QVERIFY(f.requests.isEmpty());
        // The same key on the focused settings button is the button's own.
        QTest::keyClick(card->settingsButton(), Qt::Key(key));
        QCOMPARE(f.openedCourses, QList<qint64>{31});
        // Exactly one request: the key must activate the button, and must do so once.
        QCOMPARE(f.requests.size(), 1);
    }

    // Qt also hands an ignored mouse press to the parent, and a plain label ignores it. The badge
    // therefore has to keep the click to itself, or it would open the course beneath it.
    void theBadgeAndTheSettingsButtonDoNotOpenTheItem() {
        CardBoard f;
        CourseTeacher::Options options;
        options.showSettings = true;
        models::courses::Courses c = course(31);
        // The badge needs both this and showSettings; without them the lookup below gives null.
        c.active = false;
        CourseTeacher* card = f.put(c, options);
        QLabel* badge = shown(card, "courseTeacherInvisible");
        QTest::mouseClick(badge, Qt::LeftButton);
        QVERIFY(f.openedCourses.isEmpty() && f.requests.isEmpty());
        QTest::mouseClick(card->settingsButton(), Qt::LeftButton);
        QVERIFY(f.openedCourses.isEmpty());
        QCOMPARE(f.requests.size(), 1);
    }

    // An active class is sent under the type "ActiveCourse" and counts as visible, although its
    // record is given no visibility here.
    void theSettingsSheetGetsTheItem_data() {
        QTest::addColumn<bool>("isActiveClass");
        QTest::addColumn<bool>("currentCourse");
        QTest::addColumn<std::optional<bool>>("visible");
        QTest::addColumn<QString>("type");
        QTest::newRow("a hidden course of the current courses")
            << false << true << std::optional<bool>(false) << "Course";
        QTest::newRow("a course of the full list") << false << false << std::optional<bool>(true) << "Course";
        QTest::newRow("an active class") << true << false << std::optional<bool>(true) << "ActiveCourse";
    }
    void theSettingsSheetGetsTheItem() {
        QFETCH(bool, isActiveClass);
        QFETCH(bool, currentCourse);
        QFETCH(std::optional<bool>, visible);
        QFETCH(QString, type);
        CardBoard f;
        CourseTeacher::Options options;
        options.showSettings = true;
        options.currentCourse = currentCourse;
        models::courses::Courses c = course(31);
        c.active = visible;
        // The changed course goes into the card only in the course rows; for an active class the
        // visible column is just the expected value.
        CourseTeacher* card = isActiveClass ? f.put(activeClass(501), options) : f.put(c, options);
        card->settingsButton()->click();
        QCOMPARE(f.requests.size(), 1);
        const TeacherItemSettingsRequest& request = f.requests.first();
        QCOMPARE(request.id, qint64(isActiveClass ? 501 : 31));
        QCOMPARE(request.type, type);
        // Compared as an optional, so false, true and absent remain distinct.
        QCOMPARE(request.visible, visible);
        QCOMPARE(request.currentCourse, currentCourse);
        // The whole course travels with a course's request and must equal the one put on the card,
        // including its changed visibility. An active class sends no course data.
        QCOMPARE(request.coursesData.has_value(), !isActiveClass);
        if (!isActiveClass)
            QVERIFY(*request.coursesData == c);
        QVERIFY(f.openedCourses.isEmpty());
    }
};

// With Qt Widgets in use, this main creates a QApplication before the tests run, which widgets
// require. The moc include after it is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(CourseTeacherCard)
#include "tst_course_teacher_card.moc"
