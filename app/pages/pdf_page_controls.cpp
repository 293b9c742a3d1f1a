#include "pages/pdf_page_controls.h"

#include "constants/app_state.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/page_number_picker.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The page indicator: "current / count" in bold on a rounded, half-transparent grey box.
class PageIndicator : public QAbstractButton {
public:
    explicit PageIndicator(QWidget* parent)
        : QAbstractButton(parent) {
        setObjectName(QStringLiteral("pageIndicator"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(theme::font(qMax(14.0, kitW() / 32), QFont::Bold));
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // Room for the widest indicator of this document, so the row does not jump between pages.
        return {metrics.horizontalAdvance(m_widest) + 24, metrics.height() + 12};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    void setWidest(const QString& widest) {
        m_widest = widest;
        updateGeometry();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor box(Qt::gray);
        box.setAlphaF(0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(box);
        painter.drawRoundedRect(rect(), height() / 4.0, height() / 4.0);
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, text());
        if (hasFocus()) {
            painter.setPen(QPen(theme::primary, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 4, 4);
        }
    }

private:
    QString m_widest = QStringLiteral("0 / 0");
};

IconButton* pageButton(const char* asset, const char* name, QWidget* parent) {
    auto* button = new IconButton(QStringLiteral("assets/images/") + QString::fromLatin1(asset), {28, 28},
                                  Translation::translate(QString::fromLatin1(name)), false, parent);
    button->setObjectName(QString::fromLatin1(asset).section(u'.', 0, 0));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFixedSize(44, 44);
    return button;
}

} // namespace

PdfPageControls::PdfPageControls(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pdfControls"));
    const double w = kitW();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, shadowHeight + 4, 0, 6);
    column->setSpacing(4);

    m_picker = new PageNumberPicker(this);
    column->addWidget(m_picker, 0, Qt::AlignHCenter);

    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("pdfButtonRow"));
    m_row->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(w / 40));
    m_first = pageButton("ic_first_page.svg", "First page", m_row);
    m_previous = pageButton("ic_previous_page.svg", "Previous page", m_row);
    m_indicator = new PageIndicator(m_row);
    m_next = pageButton("ic_next_page.svg", "Next page", m_row);
    m_last = pageButton("ic_last_page.svg", "Last page", m_row);
    row->addStretch(1);
    for (QWidget* control :
         {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous),
          static_cast<QWidget*>(m_indicator), static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_last)})
        row->addWidget(control, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addWidget(m_row);
    if (isLargeScreen)
        column->addSpacing(px(w / 30));
}

void PdfPageControls::showPages(int current, int count, bool arrows, int selected) {
    const QString shown = QStringLiteral("%1 / %2").arg(current).arg(count);
    m_indicator->setText(shown);
    m_indicator->setAccessibleName(shown);
    const QString widest = QString::number(qMax(count, 1)) + QStringLiteral(" / ") + QString::number(count);
    static_cast<PageIndicator*>(m_indicator)->setWidest(widest.size() > shown.size() ? widest : shown);
    for (IconButton* button : {m_first, m_previous, m_next, m_last})
        button->setVisible(arrows);
    m_picker->setVisible(!arrows);
    m_picker->setRange(qMax(count, 1));
    m_picker->setValue(selected);
}

void PdfPageControls::paintEvent(QPaintEvent*) {
    // White, with a soft grey shadow along the top edge.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QLinearGradient shadow(0, 0, 0, shadowHeight);
    shadow.setColorAt(0, QColor(0, 0, 0, 60));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(QRect(0, 0, width(), shadowHeight), shadow);
}
