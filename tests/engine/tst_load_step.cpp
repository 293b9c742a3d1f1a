// The load step as a table of runs: the state each leaves, the last one asked for winning, one run
// per key, and the quiet runs that show no loading.
#include "engine/async/load_step.h"

#include <QTest>

#include <stdexcept>

namespace {

// How a run ends: it took its reply, it failed with why, or an exception left its scope.
enum class End { Succeed, Fail, Throw, Nothing };

} // namespace

Q_DECLARE_METATYPE(End)

class LoadStepTable : public QObject {
    Q_OBJECT

private slots:
    void aRunSettlesTheStateHoweverItEnds_data() {
        QTest::addColumn<bool>("showsLoading");
        QTest::addColumn<bool>("endsLoading");
        QTest::addColumn<End>("end");
        QTest::addColumn<int>("during");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("failure");
        using P = engine::LoadState::Phase;
        QTest::newRow("taken in") << true << true << End::Succeed << int(P::Loading) << int(P::Loaded) << "";
        QTest::newRow("refused") << true << true << End::Fail << int(P::Loading) << int(P::Failed)
                                 << "Not yours";
        QTest::newRow("an exception")
            << true << true << End::Throw << int(P::Loading) << int(P::Failed) << "Something went wrong";
        QTest::newRow("left without a word")
            << true << true << End::Nothing << int(P::Loading) << int(P::Failed) << "Something went wrong";
        QTest::newRow("a later step ends the loading")
            << true << false << End::Succeed << int(P::Loading) << int(P::Loading) << "";
        QTest::newRow("quiet, after a failure")
            << false << true << End::Succeed << int(P::Idle) << int(P::Loaded) << "";
    }
    void aRunSettlesTheStateHoweverItEnds() {
        QFETCH(bool, showsLoading);
        QFETCH(bool, endsLoading);
        QFETCH(End, end);
        QFETCH(int, during);
        QFETCH(int, after);
        QFETCH(QString, failure);
        engine::LoadStep step(engine::LoadState::failedWith(QStringLiteral("before")));
        try {
            auto run = step.begin(std::nullopt, {.showsLoading = showsLoading, .endsLoading = endsLoading});
            QVERIFY(run);
            QCOMPARE(int(step.state.value().phase), during);
            if (end == End::Succeed)
                run->succeed();
            else if (end == End::Fail)
                run->fail(QStringLiteral("Not yours"));
            else if (end == End::Throw)
                throw std::runtime_error("lost");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(int(step.state.value().phase), after);
        QCOMPARE(step.state.value().failure, failure);
    }

    // Of two runs the one asked for last decides; the older one's end changes nothing.
    void theLastRunAskedForWins() {
        engine::LoadStep step;
        auto first = step.begin();
        auto second = step.begin();
        QVERIFY(!first->latest());
        QVERIFY(second->latest());
        second->fail(QStringLiteral("Refused"));
        second.reset();
        QVERIFY(step.state.value().isFailed());
        first->succeed();
        first.reset();
        QCOMPARE(step.state.value(), engine::LoadState::failedWith(QStringLiteral("Refused")));
    }

    // One run per key at a time; other keys and a key whose run ended start.
    void oneRunPerKey() {
        engine::LoadStep step;
        auto one = step.begin(QStringLiteral("course/1"));
        QVERIFY(one);
        QVERIFY(!step.begin(QStringLiteral("course/1")));
        auto other = step.begin(QStringLiteral("course/2"));
        QVERIFY(other);
        one.reset();
        QVERIFY(step.begin(QStringLiteral("course/1")));
    }
};

QTEST_GUILESS_MAIN(LoadStepTable)
#include "tst_load_step.moc"
