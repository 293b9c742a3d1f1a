/*
 * Shows a sliding window of numbers around the current one, reusing cells that are made once in
 * the constructor. setRange and setValue clamp their input and call place, which relabels the
 * cells. Taps and keys go through choose, which emits chosen and leaves the value alone, so the
 * picker stays where it is until the owner calls setValue. A value above the old maximum needs
 * setRange first, or it is cut down to that maximum.
 */
#include "widgets/page_number_picker.h"

#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace {

// One number of the picker; the selected one sits in a grey circle.
class PickerCell : public QAbstractButton {
public:
    PickerCell(QSize size, QWidget* parent)
        : QAbstractButton(parent)
        , m_size(size) {
        setFixedSize(size);
        // The picker itself takes the keyboard.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(theme::font(size.height() * 0.45, QFont::Bold));
    }
    void setSelected(bool selected) {
        m_selected = selected;
        update();
    }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_selected) {
            // In a cell of 36 by 24 the circle is 22 across, which leaves a pixel free above and
            // below for its smoothed edge.
            const int diameter = qMin(width(), height()) - 2;
            QRect circle(0, 0, diameter, diameter);
            circle.moveCenter(rect().center());
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme::shimmerBase);
            painter.drawEllipse(circle);
        }
        // Set again for the text: the circle left the painter without a pen, and the number would
        // not be drawn.
        painter.setPen(m_selected ? theme::primary : theme::darkGrey);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QSize m_size;
    bool m_selected = false;
};

} // namespace

PageNumberPicker::PageNumberPicker(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pagePicker"));
    setAccessibleName(Translation::translate(QStringLiteral("Page picker")));
    setFocusPolicy(Qt::StrongFocus);
    // Numbers grow from left to right in both languages.
    setLayoutDirection(Qt::LeftToRight);
    const double w = kitW();
    const QSize cell(px(w / 10), px(w / 15));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    for (int i = 0; i < shownCount; ++i) {
        auto* button = new PickerCell(cell, this);
        // The number is read at the moment of the click, because place gives the same cell other
        // numbers over time.
        connect(button, &QAbstractButton::clicked, this, [this, button] { choose(button->text().toInt()); });
        QSizePolicy policy = button->sizePolicy();
        // A hidden cell keeps its room, so the selected number stays in the middle at either end
        // of the range.
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        row->addWidget(button);
        m_cells.append(button);
    }
    place();
}

void PageNumberPicker::setRange(int maximum) {
    m_maximum = qMax(1, maximum);
    m_value = qBound(1, m_value, m_maximum);
    place();
}

void PageNumberPicker::setValue(int value) {
    m_value = qBound(1, value, m_maximum);
    place();
}

QList<int> PageNumberPicker::shownNumbers() const {
    QList<int> numbers;
    for (QAbstractButton* cell : m_cells)
        if (!cell->text().isEmpty())
            numbers.append(cell->text().toInt());
    return numbers;
}

QAbstractButton* PageNumberPicker::cellOf(int number) const {
    // An empty text converts to 0, so without the first check a search for 0 would find a blank
    // cell.
    for (QAbstractButton* cell : m_cells)
        if (!cell->text().isEmpty() && cell->text().toInt() == number)
            return cell;
    return nullptr;
}

void PageNumberPicker::place() {
    // The selected number in the middle; cells past either end of the range stay empty.
    for (int i = 0; i < m_cells.size(); ++i) {
        auto* cell = static_cast<PickerCell*>(m_cells[i]);
        // With value 1 and maximum 3 the cells get -1, 0, 1, 2 and 3; the first two are out of
        // range and hidden.
        const int number = m_value - shownCount / 2 + i;
        const bool inRange = number >= 1 && number <= m_maximum;
        const QString shown = inRange ? QString::number(number) : QString();
        cell->setText(shown);
        cell->setAccessibleName(shown);
        cell->setVisible(inRange);
        cell->setSelected(number == m_value);
    }
    setAccessibleDescription(QString::number(m_value));
}

void PageNumberPicker::choose(int number) {
    // Drops numbers outside the range, such as 0 from the left arrow at 1. The number already
    // selected is emitted again.
    if (number >= 1 && number <= m_maximum)
        emit chosen(number);
}

void PageNumberPicker::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        choose(m_value - 1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Up:
        choose(m_value + 1);
        return;
    case Qt::Key_Home:
        choose(1);
        return;
    case Qt::Key_End:
        choose(m_maximum);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PageNumberPicker::paintEvent(QPaintEvent*) {
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(theme::primary, 1, Qt::DotLine));
    // One pixel less in width and height, or the right and bottom lines would fall outside the
    // widget.
    painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 4, 4);
}
