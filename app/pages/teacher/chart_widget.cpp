/*
 * Shows the teacher's income chart for one third of a year, with arrows that move through the
 * thirds. A step either redraws from the data the controller already holds or asks it for another
 * year, as income_axis decides. draw() brings the year, the back arrow and the plot in line with
 * the controller and m_third. The plot comes from a chart library that may be absent; the title,
 * year and arrows work without it.
 */
#include "pages/teacher/chart_widget.h"

#include "Controller/teacherController/home_teacher_controller.h"
#include "chart/chart_face.h"
#include "engine/async/detach.h"
#include "engine/registry/registry.h"
#include "utils/income_axis.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {

// The theme's primary colour at 70% opacity; setAlphaF() changes a colour in place, hence the copy
// made in a lambda.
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
    // 300 wide gives 200 high; whole-number division rounds down, so 100 gives 66.
    int heightForWidth(int width) const override { return width * 2 / 3; }
    QSize sizeHint() const override { return {px(kitW()), heightForWidth(px(kitW()))}; }
};

// Made without a parent: the layout the caller adds it to gives it one, and with that an owner.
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
    // Set on this small widget alone, so the arrows and the year are ordered by the language as
    // one group.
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
    // Without the library m_plot stays null and the card stays empty; plot() and draw() both check
    // for that.
    if (const ChartFactories* charts = chartLibrary()) {
        m_plot = charts->plot(m_card);
        m_plot->widget()->setAccessibleName(Translation::translate(QStringLiteral("Chart")));
        inCard->addWidget(m_plot->widget());
    }
    column->addWidget(m_card);
    // Made in a shown place (a year's chart in the home): its height is right from the start, so
    // the page around it does not move when it comes.
    if (parent && parent->isVisible())
        m_card->setFixedHeight(m_card->heightForWidth(parent->width() - 2 * px(kitW() / 25)));

    connect(m_back, &QToolButton::clicked, this, &ChartWidget::stepBack);
    connect(m_forward, &QToolButton::clicked, this, &ChartWidget::stepForward);
    // Comes last, because it writes to the labels, the arrows and the plot made above.
    draw();
}

// Defined here and not in the header, where IncomePlot is only declared: the unique_ptr needs the
// full type to delete it.
ChartWidget::~ChartWidget() = default;

QWidget* ChartWidget::plot() const {
    return m_plot ? m_plot->widget() : nullptr;
}

void ChartWidget::stepForward() {
    // The helper returns the third to show and, past the end of the year, the year to load. In
    // that case nothing is drawn here, as the controller still holds the old year's data;
    // otherwise the same data are drawn at the new third.
    const income_axis::Step step = income_axis::forward(m_third, m_controller->year.value());
    m_third = step.third;
    if (step.loadYear)
        engine::detach(m_controller.get(), m_controller->getChart(*step.loadYear));
    else
        draw();
}

void ChartWidget::stepBack() {
    // Stepping back has a lower bound, earliestYear, the same one that disables the back arrow in
    // draw().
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
    // Fixing the height to the width keeps the card's shape at each resize, whatever height the
    // column has to give.
    m_card->setFixedHeight(m_card->heightForWidth(m_card->width()));
}

void ChartWidget::draw() {
    const int year = m_controller->year.value();
    m_year->setText(QString::number(year));
    m_year->setAccessibleName(m_year->text());
    // Off only at the first third of the earliest year; in that year's second third (m_third 1) it
    // is on.
    m_back->setEnabled(m_third > 0 || year > income_axis::earliestYear);
    const income_axis::Third shown = income_axis::third(m_controller->homeData.value().chart, m_third);

    // The year and the back arrow are already up to date by now, so stepping works without a plot
    // too.
    if (!m_plot)
        return;
    IncomePlotLook look;
    look.shown = shown;
    // The keys are translated at each draw, in the order in which the third lists its months.
    for (const QString& key : shown.monthKeys)
        look.months.append(Translation::translate(key));
    look.arabic = kitIsArabic();
    // Room for the label of the range's last month, which sits on the plot's end edge.
    look.margins = look.arabic ? QMargins(px(kitW() / 16), 0, 0, 0) : QMargins(0, 0, px(kitW() / 16), 0);
    look.line = line;
    look.lineWidth = std::max(1.0, kitW() / 80);
    look.monthFont = theme::font(kitW() / 34, QFont::Bold);
    look.valueFont = theme::font(kitW() / 34, QFont::Normal);
    m_plot->draw(look);
}
