#pragma once

#include "utils/income_axis.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QStringList>

#include <memory>

class QWidget;

// What the income plot draws of one third, as the chart around it decides it.
struct IncomePlotLook {
    income_axis::Third shown;
    QStringList months;  // the labels under the points, in the user's language
    bool arabic = false; // read from the right, with the values on that side
    QMargins margins;    // room for the last month's label on the end edge
    QColor line;
    double lineWidth = 1;
    QFont monthFont;
    QFont valueFont;
};

// The plot of the teacher's income chart, made by VaskChart.
class IncomePlot {
public:
    virtual ~IncomePlot() = default;
    // The view, parented to the widget the factory was given; it goes with this object.
    virtual QWidget* widget() const = 0;
    // Replaces what the plot shows.
    virtual void draw(const IncomePlotLook& look) = 0;
};

// What the VaskChart library hands back: the only Qt Charts code of the program, kept out of App
// because Qt Charts and the OpenGL libraries it links cost the start milliseconds that only a
// teacher's home needs.
struct ChartFactories {
    // Bumped whenever this layout or IncomePlotLook changes: App refuses a library built from other sources.
    int abi;
    std::unique_ptr<IncomePlot> (*plot)(QWidget* parent);
};

inline constexpr int ChartAbi = 1;
inline constexpr auto ChartSymbol = "vaskChart";
using ChartEntryPoint = const ChartFactories* (*)();

// The VaskChart library's factories, loaded from App's own folder on first use (null, with one console
// line, when it cannot be loaded); later calls give the same answer without trying again.
const ChartFactories* chartLibrary();
