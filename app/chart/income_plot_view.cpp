/*
 * Draws one third of the income as a line over a shaded area. Each draw() builds a complete new
 * chart, with its series and axes, puts it in the view and deletes the one before, so no series or
 * label carries over. The value labels are settled afterwards: when the plot area gets its size, a
 * queued slot works out which of them fit and rebuilds that axis's labels if the choice changed.
 */
#include "chart/income_plot_view.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QPointer>

namespace {

class ChartsPlot final : public IncomePlot {
public:
    explicit ChartsPlot(QWidget* parent)
        : m_view(new QChartView(parent)) {
        m_view->setRenderHint(QPainter::Antialiasing);
        m_view->setBackgroundBrush(Qt::white);
        m_view->setFrameShape(QFrame::NoFrame);
    }
    // The parent widget may have deleted the view already; the QPointer is then null and the
    // delete does nothing.
    ~ChartsPlot() override { delete m_view.data(); }

    QWidget* widget() const override { return m_view; }
    void draw(const IncomePlotLook& look) override;

private:
    QPointer<QChartView> m_view;
};

void ChartsPlot::draw(const IncomePlotLook& look) {
    const income_axis::Third& shown = look.shown;
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(look.margins);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(150);
    chart->setAnimationEasingCurve(QEasingCurve::Linear);
    chart->setPlotAreaBackgroundVisible(true);
    chart->setPlotAreaBackgroundPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    chart->setPlotAreaBackgroundBrush(Qt::NoBrush);

    // A little room above the highest value and below the lowest: a label on the range's very edge
    // is not drawn, and the thick line would be cut there.
    const double room = (shown.maxY - shown.minY) * 0.05;
    // With values from 0 to 100 the room is 5, so the axis runs from -5 to 105 and the shading
    // reaches down to -5.
    const double bottom = shown.minY - room;
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    for (const QPointF& p : shown.points) {
        upper->append(p);
        lower->append(p.x(), bottom);
    }
    auto* area = new QAreaSeries(upper, lower);
    QLinearGradient shade(QPointF(0, 0), QPointF(0, 1));
    // Coordinates from 0 to 1 span the area's own bounds, so the shade runs from full colour at
    // its top to clear at its bottom, whatever its size.
    shade.setCoordinateMode(QGradient::ObjectBoundingMode);
    QColor clear = look.line;
    clear.setAlphaF(0);
    shade.setColorAt(0, look.line);
    shade.setColorAt(1, clear);
    area->setBrush(shade);
    area->setPen(Qt::NoPen);
    chart->addSeries(area);
    // The line alone on top: the area's own outline would run along its bottom and sides too.
    auto* trace = new QLineSeries;
    trace->append(shown.points);
    trace->setPen(QPen(look.line, look.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    chart->addSeries(trace);

    const QColor grey(0x82, 0x82, 0x82);
    auto* months = new QCategoryAxis;
    months->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Months lie one unit apart: with minX 4 the labels stand at 4, 5, 6 and so on, and must match
    // the x values of the points.
    for (int i = 0; i < look.months.size(); ++i)
        months->append(look.months[i], shown.minX + i);
    months->setRange(shown.minX, shown.maxX);
    months->setReverse(look.arabic);
    months->setGridLineVisible(false);
    months->setLabelsFont(look.monthFont);
    months->setLabelsColor(grey);
    months->setLineVisible(false);
    auto* values = new QCategoryAxis;
    values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (const income_axis::Label& label : shown.left)
        values->append(label.text, label.at);
    values->setRange(bottom, shown.maxY + room);
    // A label that would overlap the one under it is not drawn: once the plot's height is known,
    // only labels a label's height apart are kept, the highest first.
    QObject::connect(
        chart, &QChart::plotAreaChanged, values,
        [values, left = shown.left](const QRectF& plot) {
            // Before the layout there is no height, and the division below needs one.
            if (plot.height() <= 0)
                return;
            const double labelHeight = QFontMetricsF(values->labelsFont()).height() + 2;
            // Turns the label's height in pixels into axis units: a 20 pixel label on a 220 pixel
            // plot spanning 110 units needs a gap of 10.
            const double gap = labelHeight * (values->max() - values->min()) / plot.height();
            QStringList kept;
            for (const income_axis::Label& label : income_axis::spaced(left, gap))
                kept.append(label.text);
            // New labels can change the plot area and bring this slot back; an unchanged choice
            // stops the round here.
            if (kept == values->categoriesLabels())
                return;
            for (const QString& label : values->categoriesLabels())
                values->remove(label);
            // Appended in the order of `left`, as at first, because QCategoryAxis ignores a
            // category whose value is not above the last one's.
            for (const income_axis::Label& label : left)
                if (kept.contains(label.text))
                    values->append(label.text, label.at);
        },
        Qt::QueuedConnection);
    values->setGridLineVisible(false);
    values->setLabelsFont(look.valueFont);
    values->setLabelsColor(grey);
    values->setLineVisible(false);
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(values, look.arabic ? Qt::AlignRight : Qt::AlignLeft);
    // Attaching works only once the chart holds both the series and the axes; without it the
    // series would not follow the axes' ranges or the reversed direction.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(months);
        series->attachAxis(values);
    }

    // setChart() gives up ownership of the previous chart, so it is deleted here, after the view
    // has let go of it. On the first draw that is the empty chart the view was created with.
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
}

} // namespace

std::unique_ptr<IncomePlot> makeIncomePlot(QWidget* parent) {
    return std::make_unique<ChartsPlot>(parent);
}
