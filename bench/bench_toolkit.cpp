// Push and pop of routes with bindings, and changes of an observable field bound to a label.
// Each figure is printed against a baseline measured in the same run.
#include "engine/async/detach.h"
#include "engine/host/host.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Q_OBJECT in a .cpp file is why bench_toolkit.moc is included at the end.
class BenchController : public engine::Controller {
    Q_OBJECT
};

class BenchHost final : public engine::HostView {
public:
    BenchHost()
        : m_view(new QWidget(&m_window)) {
        auto* layout = new QVBoxLayout(&m_window);
        layout->addWidget(m_view);
        m_window.resize(400, 600);
        m_window.show();
    }
    QWidget* window() const override { return const_cast<QWidget*>(&m_window); }
    QWidget* view() const override { return m_view; }
    engine::BinaryMessenger* messenger() const override { return nullptr; }
    engine::PluginRegistry* plugins() const override { return nullptr; }

private:
    // Must stay declared before m_view: the constructor passes its address as the parent, and as
    // that parent it deletes m_view, so the raw pointer needs no delete.
    QWidget m_window;
    QWidget* m_view;
};

// Microseconds per operation: 5,000,000 ns over 1000 operations gives 5.0.
double perOp(qint64 nanos, int count) {
    return double(nanos) / count / 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BenchHost host;
    engine::attachHost(&host);
    auto& nav = engine::navigator();

    constexpr int Routes = 1000;
    std::vector<engine::RouteEntry> table;
    // The page lambda looks up the controller that the last lambda registers, so each push is
    // timed with its registry work and not just the label.
    for (int i = 0; i < Routes; ++i)
        table.push_back({QStringLiteral("/route%1").arg(i),
                         [] {
                             engine::registry().find<BenchController>();
                             return new QLabel(QStringLiteral("page"));
                         },
                         [] { engine::registry().lazyPut<BenchController>(); }});
    nav.setRoutes(std::move(table));
    nav.setHome([] { return new QLabel(QStringLiteral("home")); });

    // Baseline: building, showing and dropping the same simple page without the navigator.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Routes; ++i) {
        auto* page = new QLabel(QStringLiteral("page"), host.view());
        page->show();
        delete page;
    }
    const qint64 baseline = timer.nsecsElapsed();

    timer.restart();
    // All pushes are issued before the first back(), so the routes pile up instead of being opened
    // and closed one at a time. Nothing here awaits the tasks, hence detach with no owner.
    for (int i = 0; i < Routes; ++i)
        engine::detach(nullptr, nav.pushNamed(QStringLiteral("/route%1").arg(i)));
    for (int i = 0; i < Routes; ++i)
        nav.back();
    // Still inside the timed span, so that events posted by the pushes and pops count towards the
    // figure.
    QCoreApplication::processEvents();
    const qint64 navigation = timer.nsecsElapsed();
    std::printf("push+pop of %d routes with bindings: %.1f us per push and pop, %.2fx the bare page\n",
                Routes, perOp(navigation, Routes),
                double(navigation) / double(std::max<qint64>(baseline, 1)));

    constexpr int Changes = 10000;
    QLabel direct;
    timer.restart();
    for (int i = 0; i < Changes; ++i)
        direct.setText(QString::number(i));
    const qint64 setText = timer.nsecsElapsed();

    // Declared before the label whose binding captures it by reference, so it outlives that
    // binding. It starts at 0 and the loop at 1 because QProperty does not notify when the
    // assigned value equals the current one.
    QProperty<int> field{0};
    QLabel bound;
    engine::bindProperty(&bound, "text", [&] { return QString::number(field.value()); });
    timer.restart();
    for (int i = 1; i <= Changes; ++i)
        field = i;
    const qint64 changes = timer.nsecsElapsed();
    std::printf("%d changes of a bound field: %.2f us per change, %.2fx a direct setText\n", Changes,
                perOp(changes, Changes), double(changes) / double(std::max<qint64>(setText, 1)));
    // No events are processed after the last assignment, so the exit code is 0 only if the binding
    // has already set the label to "10000" by then.
    return bound.text() == QString::number(Changes) ? 0 : 1;
}

#include "bench_toolkit.moc"
