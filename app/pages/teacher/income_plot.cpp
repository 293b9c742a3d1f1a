/*
 * Loads the chart library from the program's own folder and hands out its table of factories, or
 * null after a warning when it cannot be used.
 */
#include "chart/chart_face.h"

#include "engine/host/own_library.h"

#include <QDebug>

namespace {

const ChartFactories* load() {
    QString error;
    const auto entry = reinterpret_cast<ChartEntryPoint>(
        engine::loadLibrarySymbol(engine::ownFolder(), QStringLiteral("VaskChart"), ChartSymbol, error));
    const ChartFactories* factories = entry ? entry() : nullptr;
    if (entry && (!factories || factories->abi != ChartAbi || !factories->plot)) {
        factories = nullptr;
        error = QStringLiteral("it was built from other sources");
    }
    if (!factories)
        qWarning().noquote() << QStringLiteral(
                                    "chart: cannot load VaskChart, the income chart is not drawn: ") +
                                    error;
    return factories;
}

} // namespace

const ChartFactories* chartLibrary() {
    // Loaded on the first call. A failure is kept too, so later calls return null without another
    // try or warning.
    static const ChartFactories* const factories = load();
    return factories;
}
