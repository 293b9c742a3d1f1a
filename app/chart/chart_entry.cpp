/*
 * Hands out one static table, so the returned pointer stays valid after the call.
 */
#include "chart/chart_face.h"
#include "chart/income_plot_view.h"

// The library's one exported symbol.
extern "C" __attribute__((visibility("default"))) const ChartFactories* vaskChart() {
    static const ChartFactories factories{.abi = ChartAbi, .plot = makeIncomePlot};
    return &factories;
}
