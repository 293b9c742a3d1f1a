#include "pages/teacher/chart_widget.h"

#include "Controller/teacherController/home_teacher_controller.h"
#include "engine/async/detach.h"
#include "engine/registry/registry.h"
#include "utils/income_axis.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAreaSeries>
#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineSeries>
#include <QToolButton>

namespace {

const QColor line = [] {
    QColor c = theme::primary;
    c.setAlphaF(0.7);
    return c;
}();

// A card three units wide for every two high.
class AspectCard : public QWidget {
public:
    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 2 / 3; }
    QSize sizeHint() const override { return {px(kitW()), heightForWidth(px(kitW()))}; }
};

QToolButton* arrow(const QString& glyph, const QString& name) {
    auto* button = new QToolButton;
    button->setText(glyph);
    button->setFont(theme::font(kitW() / 16, QFont::Bold));
    button->setAutoRaise(true);
    button->setAccessibleName(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ChartWidget::ChartWidget(QWidget* parent)
    : QWidget(parent)
    , m_controller(engine::registry().find<HomeTeacherController>()) {
    setObjectName(QStringLiteral("incomeChart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(kitW() / 25), 0, px(kitW() / 25), 0);
    auto* header = new QHBoxLayout;
    m_title = new QLabel(Translation::translate(QStringLiteral("Chart")));
    m_title->setFont(theme::font(kitW() / 24, QFont::Bold));
    m_title->setAccessibleName(m_title->text());
    header->addWidget(m_title);
    header->addStretch();
    // The arrows and the year follow the language: in Arabic the back arrow stands on the right and
    // points right, where the earlier months are.
    auto* steps = new QWidget;
    steps->setLayoutDirection(kitDirection());
    auto* stepRow = new QHBoxLayout(steps);
    stepRow->setContentsMargins(0, 0, 0, 0);
    const QString left = QStringLiteral("\u2039"), right = QStringLiteral("\u203A");
    m_back = arrow(kitIsArabic() ? right : left, Translation::translate(QStringLiteral("Previous")));
    m_forward = arrow(kitIsArabic() ? left : right, Translation::translate(QStringLiteral("Next")));
    m_year = new QLabel;
    m_year->setObjectName(QStringLiteral("chartYear"));
    m_year->setFont(theme::font(kitW() / 28, QFont::DemiBold));
    stepRow->addWidget(m_back);
    stepRow->addWidget(m_year);
    stepRow->addSpacing(8);
    stepRow->addWidget(m_forward);
    header->addWidget(steps);
    column->addLayout(header);

    m_card = new AspectCard;
    m_card->setObjectName(QStringLiteral("chartCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("#chartCard { background: white; border-radius: 18px; }"));
    auto* inCard = new QVBoxLayout(m_card);
    inCard->setContentsMargins(6, 6, 6, 6);
    m_view = new QChartView;
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setBackgroundBrush(Qt::white);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setAccessibleName(Translation::translate(QStringLiteral("Chart")));
    inCard->addWidget(m_view);
    column->addWidget(m_card);
    // Made in a shown place (a year's chart in the home): its height is right from the start, so
    // the page around it does not move when it comes.
    if (parent && parent->isVisible())
        m_card->setFixedHeight(m_card->heightForWidth(parent->width() - 2 * px(kitW() / 25)));

    connect(m_back, &QToolButton::clicked, this, &ChartWidget::stepBack);
    connect(m_forward, &QToolButton::clicked, this, &ChartWidget::stepForward);
    draw();
}

ChartWidget::~ChartWidget() = default;

QChart* ChartWidget::chart() const {
    return m_view->chart();
}

void ChartWidget::stepForward() {
    const income_axis::Step step = income_axis::forward(m_third, m_controller->year.value());
    m_third = step.third;
    if (step.loadYear)
        engine::detach(m_controller.get(), m_controller->getChart(*step.loadYear));
    else
        draw();
}

void ChartWidget::stepBack() {
    const income_axis::Step step =
        income_axis::back(m_third, m_controller->year.value(), income_axis::earliestYear);
    m_third = step.third;
    if (step.loadYear)
        engine::detach(m_controller.get(), m_controller->getChart(*step.loadYear));
    else
        draw();
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_card->setFixedHeight(m_card->heightForWidth(m_card->width()));
}

void ChartWidget::draw() {
    const int year = m_controller->year.value();
    m_year->setText(QString::number(year));
    m_year->setAccessibleName(m_year->text());
    m_back->setEnabled(m_third > 0 || year > income_axis::earliestYear);
    const income_axis::Third shown = income_axis::third(m_controller->homeData.value().chart, m_third);

    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    // Room for the label of the range's last month, which sits on the plot's end edge.
    chart->setMargins(kitIsArabic() ? QMargins(px(kitW() / 16), 0, 0, 0)
                                    : QMargins(0, 0, px(kitW() / 16), 0));
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(150);
    chart->setAnimationEasingCurve(QEasingCurve::Linear);
    chart->setPlotAreaBackgroundVisible(true);
    chart->setPlotAreaBackgroundPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    chart->setPlotAreaBackgroundBrush(Qt::NoBrush);

    // A little room above the highest value and below the lowest: a label on the range's very edge
    // is not drawn, and the thick line would be cut there.
    const double room = (shown.maxY - shown.minY) * 0.05;
    const double bottom = shown.minY - room;
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    for (const QPointF& p : shown.points) {
        upper->append(p);
        lower->append(p.x(), bottom);
    }
    auto* area = new QAreaSeries(upper, lower);
    QLinearGradient shade(QPointF(0, 0), QPointF(0, 1));
    shade.setCoordinateMode(QGradient::ObjectBoundingMode);
    QColor clear = line;
    clear.setAlphaF(0);
    shade.setColorAt(0, line);
    shade.setColorAt(1, clear);
    area->setBrush(shade);
    area->setPen(Qt::NoPen);
    chart->addSeries(area);
    // The line alone on top: the area's own outline would run along its bottom and sides too.
    auto* trace = new QLineSeries;
    trace->append(shown.points);
    trace->setPen(QPen(line, std::max(1.0, kitW() / 80), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    chart->addSeries(trace);

    const QColor grey(0x82, 0x82, 0x82);
    auto* months = new QCategoryAxis;
    months->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int i = 0; i < shown.monthKeys.size(); ++i)
        months->append(Translation::translate(shown.monthKeys[i]), shown.minX + i);
    months->setRange(shown.minX, shown.maxX);
    // Arabic reads the months from the right, with the values on that side.
    const bool arabic = kitIsArabic();
    months->setReverse(arabic);
    months->setGridLineVisible(false);
    months->setLabelsFont(theme::font(kitW() / 34, QFont::Bold));
    months->setLabelsColor(grey);
    months->setLineVisible(false);
    auto* values = new QCategoryAxis;
    values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (const income_axis::Label& label : shown.left)
        values->append(label.text, label.at);
    values->setRange(bottom, shown.maxY + room);
    // A label that would overlap the one under it is not drawn: once the plot's height is known,
    // only labels a label's height apart are kept, the highest first.
    connect(
        chart, &QChart::plotAreaChanged, values,
        [values, left = shown.left](const QRectF& plot) {
            if (plot.height() <= 0)
                return;
            const double labelHeight = QFontMetricsF(values->labelsFont()).height() + 2;
            const double gap = labelHeight * (values->max() - values->min()) / plot.height();
            QStringList kept;
            for (const income_axis::Label& label : income_axis::spaced(left, gap))
                kept.append(label.text);
            if (kept == values->categoriesLabels())
                return;
            for (const QString& label : values->categoriesLabels())
                values->remove(label);
            for (const income_axis::Label& label : left)
                if (kept.contains(label.text))
                    values->append(label.text, label.at);
        },
        Qt::QueuedConnection);
    values->setGridLineVisible(false);
    values->setLabelsFont(theme::font(kitW() / 34, QFont::Normal));
    values->setLabelsColor(grey);
    values->setLineVisible(false);
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(values, arabic ? Qt::AlignRight : Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(months);
        series->attachAxis(values);
    }

    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
}
