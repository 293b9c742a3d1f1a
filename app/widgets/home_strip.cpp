#include "widgets/home_strip.h"

#include "widgets/app_loading.h"

#include <QHBoxLayout>
#include <QScrollBar>

HomeStrip::HomeStrip(int spacing, QWidget* parent)
    : QScrollArea(parent)
    , m_row(new QWidget(this))
    , m_layout(new QHBoxLayout(m_row)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    m_layout->setContentsMargins(spacing, 0, spacing, 0);
    m_layout->setSpacing(spacing);
    m_layout->addStretch(1);
    setWidget(m_row);
    // After setWidget, which fills the row: the page's ground shows through, and the row, as wide
    // as all its cards, is not filled at every paint.
    m_row->setAutoFillBackground(false);
}

void HomeStrip::addCard(QWidget* card) {
    // Before the closing stretch, so the cards stay packed at the start.
    m_layout->insertWidget(m_layout->count() - 1, card, 0, Qt::AlignTop);
    updateGeometry();
}

int HomeStrip::cardCount() const {
    return m_layout->count() - 1;
}

QSize HomeStrip::sizeHint() const {
    return {QScrollArea::sizeHint().width(), m_row->sizeHint().height()};
}

QSize HomeStrip::minimumSizeHint() const {
    return {0, m_row->sizeHint().height()};
}

HomeStrip* placeholderStrip(int count, double width, double height, double radius, int spacing,
                            QWidget* parent) {
    auto* strip = new HomeStrip(spacing, parent);
    for (int i = 0; i < count; ++i) {
        auto* box = new AppLoading(width, height, radius, {}, strip->cardParent());
        strip->addCard(box);
    }
    return strip;
}
