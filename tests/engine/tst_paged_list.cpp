// The paging of a list as a table of scripts: which pages are asked for, which replies are taken,
// the rows held (each id once) and where the list ends.
#include "engine/async/paged_list.h"

#include <QTest>

namespace {

// The tests need no more of a row than its id. It is optional here, so an id that is missing stays
// apart from any number a script gives.
struct Row {
    std::optional<qint64> id;
};

// One step of a script: ask for page 0 again, ask for the next page (`page` when given), or the
// reply of the ask numbered `ask` (in the order asked) with rows of `ids` and the server's total.
struct Step {
    // The kind decides which other fields are read: Refresh reads none, Further reads `page`, and
    // Reply reads `ask`, `ids` and `total`.
    enum Kind { Refresh, Further, Reply } kind;
    // Counts from 0 over the asks that were really given. A step that gave "none" takes no number,
    // so in "one page in flight per list" the ask for page 1 is number 1 although it is the fourth
    // step.
    int ask = -1;
    QList<qint64> ids;
    std::optional<qint64> total;
    std::optional<int> page;
};

Step refresh() {
    return {Step::Refresh};
}
Step further(std::optional<int> page = std::nullopt) {
    return {Step::Further, -1, {}, std::nullopt, page};
}
// Leaving `total` out stands for a server that sends none, which is not the same as a total of 0.
Step reply(int ask, QList<qint64> ids, std::optional<qint64> total = std::nullopt) {
    return {Step::Reply, ask, std::move(ids), total};
}

using Script = QList<Step>;

} // namespace

// Lets a Script travel through QVariant, as a column of the data table and back out with QFETCH.
// The macro specialises a Qt template, so it has to stand at global scope, after the unnamed
// namespace has closed.
Q_DECLARE_METATYPE(Script)

class PagedListTable : public QObject {
    Q_OBJECT

private slots:
    void aListPagesAsTheScriptSays_data() {
        QTest::addColumn<int>("pageSize");
        // Without a total, a list whose pages may come short ends only at an empty page.
        QTest::addColumn<bool>("shortPagesGoOn");
        QTest::addColumn<Script>("script");
        // What each step gave: "ask 1" (the page asked), "none" (nothing to ask), "taken",
        // "dropped".
        QTest::addColumn<QStringList>("outcomes");
        QTest::addColumn<QList<qint64>>("held");
        QTest::addColumn<int>("pagesLoaded");
        QTest::addColumn<bool>("atEnd");

        // Page 1 brings one row where three would fill it, so the last step has nothing left to
        // ask.
        QTest::newRow("a short page ends a list without a total")
            << 3 << false << Script{refresh(), reply(0, {1, 2, 3}), further(), reply(1, {4}), further()}
            << QStringList{"ask 0", "taken", "ask 1", "taken", "none"} << QList<qint64>{1, 2, 3, 4} << 2
            << true;
        // Both pages are full at two rows, so page 2 is asked. Its reply never comes, which is why
        // two pages count as loaded and the end stays open.
        QTest::newRow("whole pages go on without a total")
            << 2 << false << Script{refresh(), reply(0, {1, 2}), further(), reply(1, {3, 4}), further()}
            << QStringList{"ask 0", "taken", "ask 1", "taken", "ask 2"} << QList<qint64>{1, 2, 3, 4} << 2
            << false;
        // Two rows are far below the page size of 25, yet the total of 3 keeps the list going. The
        // third row then reaches it.
        QTest::newRow("the total reached ends it, a short page before it does not")
            << 25 << false << Script{refresh(), reply(0, {1, 2}, 3), further(), reply(1, {3}, 3), further()}
            << QStringList{"ask 0", "taken", "ask 1", "taken", "none"} << QList<qint64>{1, 2, 3} << 2 << true;
        // Four rows held are past the first total of 3, so the list is at its end. Had the later
        // 99 replaced it, atEnd would be false.
        QTest::newRow("the first page's total stands")
            << 2 << false << Script{refresh(), reply(0, {1, 2}, 3), further(), reply(1, {3, 4}, 99)}
            << QStringList{"ask 0", "taken", "ask 1", "taken"} << QList<qint64>{1, 2, 3, 4} << 2 << true;
        // Only 2 of the promised 9 rows came, but the empty page still ends the list, and it
        // counts as a loaded page.
        QTest::newRow("an empty page ends it whatever the total says")
            << 2 << false << Script{refresh(), reply(0, {1, 2}, 9), further(), reply(1, {}, 9), further()}
            << QStringList{"ask 0", "taken", "ask 1", "taken", "none"} << QList<qint64>{1, 2} << 2 << true;
        QTest::newRow("one page in flight per list")
            << 2 << false
            << Script{refresh(), further(), reply(0, {1, 2}), further(), further(), reply(1, {3, 4})}
            << QStringList{"ask 0", "none", "taken", "ask 1", "none", "taken"} << QList<qint64>{1, 2, 3, 4}
            << 2 << false;
        // The asks are numbered 0 (page 0), 1 (page 1) and 2 (the refresh). Reply 1 is dropped,
        // reply 2 replaces the rows 1 and 2 by 7, and one row on a page of two ends the list.
        QTest::newRow("a refresh during a page drops the older replies")
            << 2 << false << Script{refresh(),        reply(0, {1, 2}), further(), refresh(),
                                    reply(1, {3, 4}), reply(2, {7}),    further()}
            << QStringList{"ask 0", "taken", "ask 1", "ask 0", "dropped", "taken", "none"} << QList<qint64>{7}
            << 1 << true;
        // Both asks are for page 0, so the page number alone cannot tell the replies apart: the
        // newer ask wins even though its reply comes first.
        QTest::newRow("a refresh overtaking a refresh")
            << 2 << false << Script{refresh(), refresh(), reply(1, {5, 6}), reply(0, {1, 2})}
            << QStringList{"ask 0", "ask 0", "taken", "dropped"} << QList<qint64>{5, 6} << 1 << false;
        // Of the second reply only id 4 is new, once. The page still counts as whole, because
        // three rows arrived: atEnd stays false, so the length is judged before duplicates are
        // left out.
        QTest::newRow("duplicate ids are held once")
            << 3 << false << Script{refresh(), reply(0, {1, 2, 3}), further(), reply(1, {3, 4, 4})}
            << QStringList{"ask 0", "taken", "ask 1", "taken"} << QList<qint64>{1, 2, 3, 4} << 2 << false;
        QTest::newRow("pages that may come short go on until an empty one")
            << 3 << true << Script{refresh(), reply(0, {1, 2}), further(), reply(1, {3}),
                                   further(), reply(2, {}),     further()}
            << QStringList{"ask 0", "taken", "ask 1", "taken", "ask 2", "taken", "none"}
            << QList<qint64>{1, 2, 3} << 3 << true;
        QTest::newRow("pages that may come short still end at the total")
            << 3 << true << Script{refresh(), reply(0, {1, 2}, 3), further(), reply(1, {3}, 3), further()}
            << QStringList{"ask 0", "taken", "ask 1", "taken", "none"} << QList<qint64>{1, 2, 3} << 2 << true;
        // Only page 0 is loaded, so page 1 would be next. The reply for page 3 changes neither the
        // rows nor the count of pages.
        QTest::newRow("a page that is not the next one is dropped")
            << 2 << false << Script{refresh(), reply(0, {1, 2}), further(3), reply(1, {5, 6})}
            << QStringList{"ask 0", "taken", "ask 3", "dropped"} << QList<qint64>{1, 2} << 1 << false;
    }
    // Plays the script against one list and notes an outcome per step. The asks are kept in the
    // order given, so that a script can answer them late or out of order.
    void aListPagesAsTheScriptSays() {
        QFETCH(int, pageSize);
        QFETCH(bool, shortPagesGoOn);
        QFETCH(Script, script);
        QFETCH(QStringList, outcomes);
        QFETCH(QList<qint64>, held);
        QFETCH(int, pagesLoaded);
        QFETCH(bool, atEnd);
        engine::PagedList<Row> list(pageSize, shortPagesGoOn ? engine::PageTurns::EndWithoutTotal::EmptyPage
                                                             : engine::PageTurns::EndWithoutTotal::ShortPage);
        QList<Row> rows;
        QList<engine::PageTurns::Ask> asks;
        QStringList seen;
        for (const Step& step : script) {
            std::optional<engine::PageTurns::Ask> asked;
            switch (step.kind) {
            case Step::Refresh:
                asked = list.refresh();
                break;
            case Step::Further:
                asked = list.further(step.page);
                break;
            case Step::Reply: {
                QList<Row> arrived;
                for (qint64 id : step.ids)
                    arrived.append(Row{id});
                // A Reply step must name an ask that was given before it, as `at` requires a valid
                // index. The reference holds because nothing is appended to `asks` in this case.
                const engine::PageTurns::Ask& of = asks.at(step.ask);
                seen.append(list.take(of, rows, arrived, step.total) ? QStringLiteral("taken")
                                                                     : QStringLiteral("dropped"));
                // Each reply is settled after it was offered, a dropped one as well.
                list.settle(of);
                // The outcome is already noted. A break would run on to the lines below and add a
                // second outcome, "none", for the same step.
                continue;
            }
            }
            if (asked)
                asks.append(*asked);
            seen.append(asked ? QStringLiteral("ask %1").arg(asked->page) : QStringLiteral("none"));
        }
        // The outcomes come first because a difference here points at the step that went wrong.
        // The checks below see only the state after the last step.
        QCOMPARE(seen, outcomes);
        QList<qint64> ids;
        // A row without an id shows up as -1, which no script uses, so it cannot pass for a held
        // id.
        for (const Row& row : rows)
            ids.append(row.id.value_or(-1));
        QCOMPARE(ids, held);
        QCOMPARE(list.pagesLoaded(), pagesLoaded);
        QCOMPARE(list.atEnd(), atEnd);
    }
};

QTEST_GUILESS_MAIN(PagedListTable)
#include "tst_paged_list.moc"
