/*
 * Turns a list of slide pictures into an endless carousel with a row of page dots laid over it.
 * One number, m_position, counted in pages, drives the view: the timer, the animation and a drag
 * each change it, and place() turns it into the geometry, scale and opacity of the pages. When a
 * turn finishes, settle() folds the number back onto the ring. With fewer than two slides the
 * timer is not started and presses are ignored, so the picture stays still.
 */
#include "pages/student/home/ad_swiper.h"

#include "constants/app_state.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/kit_support.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr QColor dotDark{0x33, 0x35, 0x34};
constexpr QColor dotGrey{0xB3, 0xB3, 0xB3};
constexpr QColor bandGrey{0xF5, 0xF5, 0xF5};

double bandHeight() {
    return kitW() / (isLargeScreen ? 2.6 : 2.1);
}

// The signed distance from `position` to page `page` on a ring of `count` pages.
double ringDistance(int page, double position, int count) {
    // The distance is folded to the shorter way round, so the first and last pages are neighbours.
    // With 5 pages, page 0 seen from position 4 gives fmod(-4, 5) = -4, which is below -2.5, so 5
    // is added and the result is 1: one page ahead. `count` must not be zero.
    double d = std::fmod(page - position, double(count));
    if (d > count / 2.0)
        d -= count;
    if (d < -count / 2.0)
        d += count;
    return d;
}

} // namespace

SelectPage::SelectPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SelectPage"));
    setFixedSize(qMax(1, qRound(kitW() / 14.7)), qMax(1, qRound(kitW() / 69)));
}

void SelectPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(dotDark);
    p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
}

UnSelectPage::UnSelectPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("UnSelectPage"));
    const int side = qMax(1, qRound(kitW() / 69));
    setFixedSize(side, side);
}

void UnSelectPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(dotGrey);
    p.drawEllipse(rect());
}

AdSwiper::AdSwiper(QStringList slides, QWidget* parent)
    : QWidget(parent)
    , m_slides(std::move(slides))
    , m_dots(new QWidget(this))
    , m_timer(new QTimer(this))
    , m_animation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("AdSwiper"));
    setAccessibleName(Translation::translate(QStringLiteral("Advertisements")));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, bandGrey);
    setPalette(colours);
    setFixedHeight(qRound(bandHeight()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    const double w = kitW();
    // m_pages keeps the order of m_slides, because place() finds a page by its number. The pages
    // sit in no layout; place() sets their geometry and looks up the opacity effect given here.
    for (const QString& slide : m_slides) {
        auto* fill = new QWidget;
        fill->setAutoFillBackground(true);
        QPalette grey = fill->palette();
        grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        fill->setPalette(grey);
        auto* page = new AppImage(slide, w, bandHeight(), 15, fill, this);
        page->setAccessibleName(Translation::translate(QStringLiteral("Advertisement")));
        page->setGraphicsEffect(new QGraphicsOpacityEffect(page));
        m_pages.append(page);
    }
    // rebuildDots() works on this layout, so it has to exist before the first call.
    auto* dotRow = new QHBoxLayout(m_dots);
    dotRow->setContentsMargins(0, 0, 0, 0);
    dotRow->setSpacing(0);
    m_dots->setObjectName(QStringLiteral("pageDots"));
    rebuildDots();

    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setPosition(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, &AdSwiper::settle);
    m_timer->setInterval(periodMs);
    connect(m_timer, &QTimer::timeout, this, &AdSwiper::advance);
    if (m_slides.size() > 1)
        m_timer->start();
    place();
}

AdSwiper::~AdSwiper() = default;

int AdSwiper::currentPage() const {
    if (m_slides.isEmpty())
        return 0;
    const double at = m_animation->state() == QAbstractAnimation::Running ? m_target : m_position;
    const int n = pageCount();
    // Rounds to the nearest page and wraps it, negative values too: with 3 pages, -1 gives (-1 % 3
    // + 3) % 3 = 2.
    return ((int(std::lround(at)) % n) + n) % n;
}

bool AdSwiper::isAutoPlaying() const {
    return m_timer->isActive();
}

void AdSwiper::advance() {
    if (m_slides.size() < 2 || m_dragging)
        return;
    // From the page being approached, so a tick during an animation does not fall behind.
    const double from = m_animation->state() == QAbstractAnimation::Running ? m_target : m_position;
    m_animation->stop();
    // Jumps to the end of an interrupted turn: stop() before the end does not emit finished, so
    // settle() has not run for it.
    m_position = from;
    animateTo(std::round(from) + 1, animationMs);
}

void AdSwiper::animateTo(double target, int duration) {
    m_animation->stop();
    m_target = target;
    // A turn may start between two pages, and its target may lie beyond the ring: from page 2 of 3
    // the target is 3, which place() draws as page 0 and settle() later folds to 0.
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(target);
    m_animation->setDuration(qMax(1, duration));
    m_animation->start();
}

void AdSwiper::setPosition(double position) {
    m_position = position;
    place();
}

void AdSwiper::settle() {
    // At rest the position is brought back onto the ring, so it never grows without end.
    const int n = qMax(1, pageCount());
    // The inner fmod can be negative, hence the added n: with 3 pages a target of 3 becomes 0 and
    // -1 becomes 2.
    m_target = std::fmod(std::fmod(m_target, n) + n, n);
    setPosition(m_target);
}

void AdSwiper::place() {
    const int n = pageCount();
    const double w = width() > 0 ? width() : kitW();
    const double h = height();
    for (int i = 0; i < n; ++i) {
        AppImage* page = m_pages[i];
        const double d = ringDistance(i, m_position, n);
        // Scale and opacity fall with the distance, up to one page: 1.0 and 1.0 at the centre,
        // 0.75 and 0.55 half a page away, 0.5 and 0.1 from one page on.
        const double t = std::min(std::abs(d), 1.0);
        const double scale = 1.0 - 0.5 * t;
        const double opacity = 1.0 - 0.9 * t;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const double centreX = w / 2 + (rtl ? -d : d) * w;
        const double pw = w * scale;
        const double ph = h * scale;
        page->setGeometry(qRound(centreX - pw / 2), qRound((h - ph) / 2), qRound(pw), qRound(ph));
        page->setVisible(std::abs(d) < 1.5 || n == 1);
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect()))
            effect->setOpacity(opacity);
    }
    // currentPage() names the target while a turn runs, so the dots change as the turn starts.
    // Comparing with m_shownDot saves rebuilding them on every frame.
    if (currentPage() != m_shownDot)
        rebuildDots();
    m_dots->raise();
}

void AdSwiper::rebuildDots() {
    m_shownDot = currentPage();
    QLayout* row = m_dots->layout();
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const int margin = 4;
    for (int i = 0; i < pageCount(); ++i) {
        QWidget* dot = i == m_shownDot ? static_cast<QWidget*>(new SelectPage(m_dots))
                                       : static_cast<QWidget*>(new UnSelectPage(m_dots));
        dot->setContentsMargins(margin, margin, margin, margin);
        auto* holder = new QWidget(m_dots);
        auto* box = new QHBoxLayout(holder);
        box->setContentsMargins(margin, margin, margin, margin);
        box->addWidget(dot);
        row->addWidget(holder);
    }
    m_dots->adjustSize();
    const int dotsHeight = qMax(16, m_dots->sizeHint().height());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? 0 : width() - m_dots->sizeHint().width();
    m_dots->setGeometry(qMax(0, x), 0, m_dots->sizeHint().width(), dotsHeight);
}

void AdSwiper::resizeEvent(QResizeEvent*) {
    // place() rebuilds the dots only when the current page changed, but their x offset also
    // depends on the width, so they are rebuilt here in any case.
    place();
    rebuildDots();
}

void AdSwiper::mousePressEvent(QMouseEvent* event) {
    if (m_slides.size() < 2)
        return;
    m_dragging = true;
    m_timer->stop();
    // Stopping in the middle of a turn leaves m_position between two pages, and the drag goes on
    // from there.
    m_animation->stop();
    m_dragStartX = event->position().x();
    m_dragStartPosition = m_position;
}

void AdSwiper::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || width() <= 0)
        return;
    const double dx = event->position().x() - m_dragStartX;
    const double sign = layoutDirection() == Qt::RightToLeft ? 1.0 : -1.0;
    // Left to right at width 400, a drag of 100 to the left gives -1 * -100 / 400 = 0.25 page
    // forward.
    m_position = m_dragStartPosition + sign * dx / width();
    place();
}

void AdSwiper::mouseReleaseEvent(QMouseEvent*) {
    if (!m_dragging)
        return;
    m_dragging = false;
    // Goes to the nearest page in 500 ms: from 1.4 back to 1, from 1.6 on to 2.
    animateTo(std::round(m_position), animationMs / 4);
    // A fresh period from the end of the drag.
    m_timer->start();
}
