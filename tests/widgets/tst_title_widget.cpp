/*
 * Checks the section title row: which parts it holds for a set of options, which help text belongs
 * to a title, and where its button, title and add icon lead. Option sets are written as lists of
 * words that a helper turns into TitleWidget::Options, and a second helper reads the built row
 * back as a list of part names, so each table row pairs words with words. Navigation is checked on
 * the shared navigator after a click, with a fresh fixture for each test function and data row.
 */
#include "kit_fixture.h"

#include "widgets/help_bottom_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/title_widget.h"

#include <QHBoxLayout>

using engine::navigator;

namespace {

// The row's views from left to right, by what they are.
QStringList order(TitleWidget& row) {
    QStringList parts;
    auto* layout = row.layout();
    // Walks the layout and not the child list, because the layout's index gives the order on
    // screen and child order need not match it.
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* view = layout->itemAt(i)->widget();
        // Spacers and nested layouts have no widget of their own and are passed over.
        if (!view)
            continue;
        // Parts are recognised by pointer. An accessor that returns null for an absent part cannot
        // match, since view is not null here, and the button's text is read only once the button
        // itself has matched.
        if (view == row.titleLabel())
            parts << QStringLiteral("title");
        else if (view == row.addButton())
            parts << QStringLiteral("add");
        else if (view == row.descriptionHelp())
            parts << QStringLiteral("description help");
        else if (view == row.sectionHelp())
            parts << QStringLiteral("section help");
        else if (view == row.button())
            parts << QStringLiteral("button:") + row.button()->text();
    }
    return parts;
}

// Turns words into fields, starting from the defaults of Options. The words are matched exactly,
// case included, and one that matches nothing changes nothing.
TitleWidget::Options options(std::initializer_list<QString> flags) {
    TitleWidget::Options o;
    for (const QString& flag : flags) {
        if (flag == QLatin1String("fromCart"))
            o.fromCart = true;
        else if (flag == QLatin1String("fromHome"))
            o.fromHome = true;
        else if (flag == QLatin1String("teacher"))
            o.teacher = true;
        else if (flag == QLatin1String("isCourse"))
            o.isCourse = true;
        else if (flag == QLatin1String("isCourseActive"))
            o.isCourseActive = true;
        else if (flag == QLatin1String("empty"))
            o.empty = true;
        else if (flag == QLatin1String("isSubscription"))
            o.isSubscription = true;
        else if (flag == QLatin1String("withdes"))
            o.withdes = true;
        else if (flag.startsWith(QLatin1String("description=")))
            o.description = flag.mid(12);
    }
    return o;
}

} // namespace

// Lets QtTest carry the options through its table columns as a QVariant. The macro has to stand
// outside every namespace and before the first addColumn that uses the type.
Q_DECLARE_METATYPE(TitleWidget::Options)

class TestTitleWidget : public QObject {
    Q_OBJECT

    std::unique_ptr<kit::Fixture> fixture;

private slots:
    void init() { fixture = std::make_unique<kit::Fixture>(); }
    void cleanup() { fixture.reset(); }

    void rowHoldsItsPartsInOrder_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<TitleWidget::Options>("options");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("home courses") << "Courses" << options({"isCourse", "fromHome"})
                                      << QStringList{"title", "section help", "button:See All"};
        // fromCart wins over the flags that would otherwise ask for a button. The section help is
        // missing here because fromHome is not set; a later row sets both and gets the icon.
        QTest::newRow("compact: no button whatever else")
            << "Courses" << options({"fromCart", "isCourseActive", "empty", "isCourse"})
            << QStringList{"title"};
        // The same fromHome flag that brings the section help for a student brings none once
        // teacher is set.
        QTest::newRow("teacher side has no section help")
            << "My Courses" << options({"teacher", "fromHome"}) << QStringList{"title", "button:See All"};
        // With nothing to list, the button changes from "See All" to creating a class, and the add
        // icon appears beside the title.
        QTest::newRow("teacher home without paid classes")
            << "Active Class" << options({"teacher", "isCourseActive", "fromHome", "empty"})
            << QStringList{"title", "add", "button:+ New active class"};
        QTest::newRow("teacher home without courses")
            << "My Courses" << options({"teacher", "fromHome", "empty", "isCourse"})
            << QStringList{"title", "button:+New course"};
        QTest::newRow("description help before section help")
            << "Lectures" << options({"fromCart", "fromHome", "withdes", "description=Held weekly"})
            << QStringList{"title", "description help", "section help"};
        // Both are needed for the first help icon: the withdes flag and a description that is not
        // empty.
        QTest::newRow("withdes with an empty description: no help icon")
            << "Lectures" << options({"fromCart", "withdes"}) << QStringList{"title"};
    }
    void rowHoldsItsPartsInOrder() {
        QFETCH(QString, title);
        // From here on the local variable hides the helper function of the same name, so option
        // words can be turned into options only in the table slot.
        QFETCH(TitleWidget::Options, options);
        QFETCH(QStringList, parts);
        TitleWidget row(title, options);
        QCOMPARE(order(row), parts);
        QVERIFY2(kit::unnamed(&row).isEmpty(), qPrintable(kit::unnamed(&row).join(u' ')));
    }

    void sectionDescriptionByTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("key");
        // Two titles share one text: "Courses" and "Recommended Courses" both lead to the
        // recommended courses description.
        QTest::newRow("Courses") << "Courses" << false << "Recommended Courses des";
        QTest::newRow("Recommended Courses") << "Recommended Courses" << false << "Recommended Courses des";
        QTest::newRow("Teachers' Guide") << "Teachers' Guide" << false << "Teachers' Guide des";
        QTest::newRow("Previous Debts") << "Previous Debts" << false << "Previous Debts des";
        QTest::newRow("Sub-Courses") << "Sub-Courses" << false << "Sub-Courses des";
        QTest::newRow("Lectures") << "Lectures" << false << "Lectures des";
        QTest::newRow("Services, no row in the tables") << "Services" << false << "Services des";
        QTest::newRow("My Subscriptions")
            << "My Subscriptions" << false
            << "In this section you will find all course material that you have "
               "already subscribed in";
        // The title arrives already translated, so the lookup has to compare it with the section
        // names in the current language and not only with the English ones.
        QTest::newRow("translated title matches")
            << QString::fromUtf8("الكورسات") << true << "Recommended Courses des";
        QTest::newRow("unknown title") << "Attendance" << false << "";
    }
    void sectionDescriptionByTitle() {
        QFETCH(QString, title);
        QFETCH(bool, arabic);
        QFETCH(QString, key);
        // The locale must be set before either side of the comparison is worked out, because both
        // depend on it.
        if (arabic)
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        // The expected text goes through the same translation, so the check holds in either
        // language, and also for a key that has no entry in the tables. An empty key stands for a
        // title without a description.
        QCOMPARE(TitleWidget::sectionDescription(title),
                 key.isEmpty() ? QString() : Translation::translate(key));
    }

    void sectionHelpOpensTheDescriptionAsHtml() {
        TitleWidget row(QStringLiteral("Teachers' Guide"), options({"fromHome"}));
        row.sectionHelp()->click();
        QVERIFY(navigator().isOverlayOpen());
        auto* sheet = navigator().currentPage()->findChild<HelpBottomSheet*>();
        QVERIFY(sheet);
        // No title label and a rich-text body are the signs that the sheet was opened in its HTML
        // mode.
        QVERIFY(!sheet->titleLabel());
        QCOMPARE(sheet->bodyLabel()->textFormat(), Qt::RichText);
        QCOMPARE(sheet->bodyLabel()->text(), Translation::translate(QStringLiteral("Teachers' Guide des")));
    }

    void buttonOpensTheRightPage_data() {
        QTest::addColumn<TitleWidget::Options>("options");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariant>("arguments");
        QTest::newRow("subscriptions")
            << options({"isSubscription", "fromHome"}) << "/Subscriptions" << QVariant();
        QTest::newRow("teacher list") << options({"teacher"}) << "/SeeAllTeacher" << QVariant();
        // The creation pages expect an argument list holding true, while the list pages get no
        // arguments at all, shown as an invalid QVariant.
        QTest::newRow("teacher, empty courses")
            << options({"teacher", "empty", "isCourse"}) << "/NewCourse" << QVariant(QVariantList{true});
        QTest::newRow("teacher, empty paid classes") << options({"teacher", "empty", "isCourseActive"})
                                                     << "/NewActiveCourse" << QVariant(QVariantList{true});
    }
    void buttonOpensTheRightPage() {
        QFETCH(TitleWidget::Options, options);
        QFETCH(QString, route);
        QFETCH(QVariant, arguments);
        // The title is the same for every row, so the route can only have been chosen by the
        // options.
        TitleWidget row(QStringLiteral("My Courses"), options);
        row.button()->click();
        kit::settle();
        QCOMPARE(navigator().currentRoute(), route);
        QCOMPARE(navigator().arguments(), arguments);
    }

    void studentSeeAllRunsSetStateWhenClosed() {
        int refreshed = 0;
        QString openedTitle;
        // Takes the place of opening the list page. It is not a coroutine itself but hands on the
        // navigator's task, so the title is recorded during the click, and the task ends only when
        // the page is closed.
        kitPages().pushSeeAll = [&](QString title, std::optional<bool>, bool) -> QCoro::Task<QVariant> {
            openedTitle = title;
            return navigator().pushNamed(QStringLiteral("/SeeAll"));
        };
        auto o = options({"isCourse", "fromHome"});
        // Assigned separately because a callback cannot be written as an option word, and before
        // the row is built from these options.
        o.setState = [&] { ++refreshed; };
        TitleWidget row(QStringLiteral("Courses"), o);
        row.button()->click();
        QCOMPARE(openedTitle, QStringLiteral("Courses"));
        // Still zero while the page is open: the refresh belongs to its closing. It is polled
        // after back(), since the waiting code may resume only from the event loop.
        QCOMPARE(refreshed, 0);
        navigator().back();
        QTRY_COMPARE(refreshed, 1);
    }

    void paidClassTitleAndAddButtonOpenTheForm() {
        TitleWidget row(QStringLiteral("Active Class"), options({"teacher", "isCourseActive"}));
        row.addButton()->click();
        kit::settle();
        QCOMPARE(navigator().currentRoute(), QStringLiteral("/NewActiveCourse"));
        // Leaves the form again, so that the second route check depends on the tap on the title
        // and not on the page opened by the add icon.
        navigator().back();
        // The cast relies on the title being a TapLabel for these options. The signal is emitted
        // directly, which tests what the tap leads to and not the mouse handling.
        emit static_cast<TapLabel*>(row.titleLabel())->clicked();
        kit::settle();
        QCOMPARE(navigator().currentRoute(), QStringLiteral("/NewActiveCourse"));
    }
};

QTEST_MAIN(TestTitleWidget)
#include "tst_title_widget.moc"
