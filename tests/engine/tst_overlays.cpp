#include "engine/overlay/overlays.h"

#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"

#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"

#include "support/test_host.h"

#include "engine/host/host.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <array>

namespace {

// A controller's observable state as pages see it.
class Counter : public QObject {
public:
    QProperty<int> count{0};
    QProperty<QString> title{QStringLiteral("Cart")};
    QProperty<QStringList> items;
};

// Records as controllers hold them: one that compares by value, one that does not compare.
struct ComparedRecord {
    QString name;
    QStringList items;
    friend bool operator==(const ComparedRecord&, const ComparedRecord&) = default;
};
struct PlainRecord {
    QString name;
};

} // namespace

class TestOverlays : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_host = std::make_unique<testing::TestHost>();
        engine::attachHost(m_host.get());
        m_host->window()->show();
    }
    void cleanup() {
        engine::resetOverlays();
        m_host.reset();
        QCoreApplication::processEvents();
    }

    void snackBarsReplaceEachOtherAndKeepTheirColour_data() {
        QTest::addColumn<bool>("isError");
        QTest::addColumn<QString>("colour");
        QTest::newRow("error") << true << "#F44336";
        QTest::newRow("success") << false << "#3BE038";
    }
    void snackBarsReplaceEachOtherAndKeepTheirColour() {
        QFETCH(bool, isError);
        QFETCH(QString, colour);
        engine::showSnackBar(QStringLiteral("first"), !isError);
        engine::showSnackBar(QStringLiteral("second"), isError);
        QCOMPARE(engine::currentSnackBar(), QStringLiteral("second"));
        QTRY_COMPARE(visibleNotes().size(), 1);
        QLabel* bar = visibleNotes().constFirst();
        QCOMPARE(bar->accessibleName(), QStringLiteral("second"));
        QVERIFY(bar->styleSheet().contains(colour));
    }

    void emptySnackBarShowsNothing() {
        engine::showSnackBar(QString());
        QVERIFY(engine::currentSnackBar().isEmpty());
        QVERIFY(visibleNotes().isEmpty());
    }

    void busyOverlaySwallowsClicksAndKeysUntilHidden() {
        auto* button = new QPushButton(QStringLiteral("Pay"), m_host->view());
        button->setAccessibleName(QStringLiteral("Pay"));
        auto* field = new QLineEdit(m_host->view());
        field->setAccessibleName(QStringLiteral("Amount"));
        button->show();
        field->show();
        int sent = 0;
        connect(button, &QPushButton::clicked, [&] {
            ++sent;
            engine::showBusy();
        });

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(engine::isBusy());
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClicks(field, QStringLiteral("12"));
        QCOMPARE(sent, 1);
        QVERIFY(field->text().isEmpty());

        engine::hideBusy();
        QVERIFY(!engine::isBusy());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(sent, 2);
    }

    // A sheet opened while the overlay shows (the exit sheet of a close request) takes clicks and
    // keys; what lies under the overlay still takes none.
    void aSheetOpenedAboveTheBusyOverlayTakesItsInput() {
        auto* under = new QPushButton(QStringLiteral("Pay"), m_host->view());
        under->setAccessibleName(QStringLiteral("Pay"));
        under->show();
        int paid = 0;
        connect(under, &QPushButton::clicked, [&] { ++paid; });
        engine::showBusy();
        QPointer<QPushButton> yes;
        int answered = 0;
        engine::detach(this, engine::navigator().showBottomSheet([&] {
            yes = new QPushButton(QStringLiteral("Yes"));
            yes->setAccessibleName(QStringLiteral("Yes"));
            connect(yes, &QPushButton::clicked, [&] { ++answered; });
            return yes.data();
        }));
        QVERIFY(yes);
        QTest::mouseClick(yes, Qt::LeftButton);
        QTest::keyClick(yes, Qt::Key_Space);
        QCOMPARE(answered, 2);
        QTest::mouseClick(under, Qt::LeftButton);
        QCOMPARE(paid, 0);
        engine::navigator().reset();
    }

    void boundPropertyFollowsTheFieldsItReads() {
        Counter counter;
        QLabel label;
        engine::bindProperty(&label, "text", [&] {
            return QStringLiteral("%1 (%2)").arg(counter.title.value()).arg(counter.count.value());
        });
        QCOMPARE(label.text(), QStringLiteral("Cart (0)"));
        counter.count = 3;
        QCOMPARE(label.text(), QStringLiteral("Cart (3)"));
        counter.title = QStringLiteral("Basket");
        QCOMPARE(label.text(), QStringLiteral("Basket (3)"));
    }

    void rebuildRunsAgainOnlyForFieldsItsBuilderRead() {
        Counter counter;
        QWidget outside;
        auto* typed = new QLineEdit(&outside);
        typed->setText(QStringLiteral("kept"));
        auto* list = new QWidget(&outside);
        int builds = 0;
        engine::rebuild(list, [&](QWidget* container) {
            ++builds;
            for (const QString& item : counter.items.value()) {
                auto* row = new QLabel(item, container);
                row->setAccessibleName(item);
                container->layout()->addWidget(row);
            }
        });
        QCOMPARE(builds, 1);
        counter.items = QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QCOMPARE(builds, 2);
        QCOMPARE(list->findChildren<QLabel*>().size(), 2);
        counter.count = 5; // not read by the builder
        QCOMPARE(builds, 2);
        QCOMPARE(typed->text(), QStringLiteral("kept"));
    }

    // The builder reads more fields after a change than before (a list that got longer), and is run
    // again inside that change's notification: the rebuild stands, and follows every field it read.
    void aBuilderThatReadsMoreAfterAChangeIsRebuiltInPlace_data() {
        QTest::addColumn<bool>("watchOnly");
        QTest::newRow("rebuild") << false;
        QTest::newRow("watch") << true;
    }
    void aBuilderThatReadsMoreAfterAChangeIsRebuiltInPlace() {
        QFETCH(bool, watchOnly);
        std::array<QProperty<int>, 24> fields{};
        QProperty<int> shown{0};
        QWidget list;
        int builds = 0;
        int sum = 0;
        const auto build = [&] {
            ++builds;
            sum = 0;
            // Some fields always, the one that changes, then as many more as it says.
            for (int i = 0; i < 4; ++i)
                sum += fields[i].value();
            const int more = shown.value();
            for (int i = 4; i < 4 + more; ++i)
                sum += fields[i].value();
        };
        if (watchOnly)
            engine::watch(&list, build);
        else
            engine::rebuild(&list, [&](QWidget*) { build(); });
        for (int more : {2, 20, 1, 20}) {
            shown = more;
            QCOMPARE(sum, 0);
        }
        QCOMPARE(builds, 5);
        fields[23] = 7; // read since the last change
        QCOMPARE(builds, 6);
        QCOMPARE(sum, 7);
    }

    // A later rebuild fills the container on the next turn, once for several changes, and follows
    // what its builder reads now (here: the count only while there are items).
    void aLaterRebuildWaitsForTheNextTurnAndFollowsWhatItReadsNow() {
        Counter counter;
        QWidget list;
        int builds = 0;
        engine::rebuildLater(&list, [&](QWidget* container) {
            ++builds;
            const QStringList items = counter.items.value();
            if (!items.isEmpty())
                container->layout()->addWidget(new QLabel(QString::number(counter.count.value()), container));
        });
        QCOMPARE(builds, 1);
        counter.count = 1; // not read yet
        counter.items = QStringList{QStringLiteral("a")};
        counter.items = QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QCOMPARE(builds, 1); // inside the changes: nothing yet
        QTRY_COMPARE(builds, 2);
        QCoreApplication::processEvents();
        QCOMPARE(builds, 2); // the two changes, one rebuild
        QCOMPARE(list.findChildren<QLabel*>().size(), 1);
        counter.count = 7; // read now
        QTRY_COMPARE(builds, 3);
        QCOMPARE(list.findChild<QLabel*>()->text(), QStringLiteral("7"));
        QCOMPARE(list.findChildren<QLabel*>().size(), 1); // the old row is gone
    }

    // A field tells its readers of a write only when the value changed, as long as its type
    // compares; a type without == still makes a field, whose every write is a change.
    void anEqualWriteRebuildsNothing() {
        QProperty<ComparedRecord> compared{ComparedRecord{QStringLiteral("a"), {QStringLiteral("x")}}};
        QProperty<PlainRecord> plain{PlainRecord{QStringLiteral("a")}};
        QWidget comparedList;
        QWidget plainList;
        int comparedBuilds = 0;
        int plainBuilds = 0;
        engine::rebuild(&comparedList, [&](QWidget*) {
            ++comparedBuilds;
            (void)compared.value();
        });
        engine::rebuild(&plainList, [&](QWidget*) {
            ++plainBuilds;
            (void)plain.value();
        });
        compared = ComparedRecord{QStringLiteral("a"), {QStringLiteral("x")}}; // equal, not shared
        QCOMPARE(comparedBuilds, 1);
        compared = ComparedRecord{QStringLiteral("a"), {QStringLiteral("y")}};
        QCOMPARE(comparedBuilds, 2);
        plain = PlainRecord{QStringLiteral("a")};
        QCOMPARE(plainBuilds, 2);
    }

private:
    QList<QLabel*> visibleNotes() const {
        QList<QLabel*> shown;
        for (auto* label : m_host->window()->findChildren<QLabel*>())
            if (label->isVisible())
                shown << label;
        return shown;
    }

    std::unique_ptr<testing::TestHost> m_host;
};

QTEST_MAIN(TestOverlays)
#include "tst_overlays.moc"
