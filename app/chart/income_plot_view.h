#pragma once

#include "chart/chart_face.h"

// The plot on a Qt Charts view: an area shaded under the line of the third's months.
std::unique_ptr<IncomePlot> makeIncomePlot(QWidget* parent);
