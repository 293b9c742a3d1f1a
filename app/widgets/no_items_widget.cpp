/*
 * Builds the placeholder for an empty list once, in the constructor, as a column of picture,
 * title, subtitle and optional button. Font sizes and gaps are fractions of the kit width, while
 * the picture stays at 229 by 229. Nothing is updated later, so new texts need a new widget.
 */
#include "widgets/no_items_widget.h"

#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

namespace {
QLabel* text(const QString& value, double size, int weight, double spacing, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setAccessibleName(value);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = theme::font(size, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    return label;
}
} // namespace

NoItemsWidget::NoItemsWidget(const QString& imageAsset, const QString& title, const QString& subtitle,
                             const QString& buttonText, bool hideButton, std::function<void()> onButton,
                             QWidget* parent)
    : QWidget(parent) {
    // Checked before a child is made. An empty std::function would otherwise throw only when the
    // button is pressed; with the button hidden the action is ignored.
    if (!hideButton && !onButton)
        throw std::invalid_argument("NoItemsWidget: a shown button needs its action");
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);

    auto* image = new QLabel(this);
    // The picture says what the title says.
    image->setAccessibleName(title);
    image->setFixedSize(229, 229);
    image->setPixmap(assetPixmap(imageAsset, {229, 229}, false, devicePixelRatioF()));
    layout->addWidget(image, 0, Qt::AlignHCenter);
    layout->addSpacing(px(w / 30));
    // At a kit width of 360 the title asks for font size 20 and the gaps around it are 12.
    layout->addWidget(text(title, w / 18, QFont::Bold, 0.28, this));
    layout->addSpacing(px(w / 30));
    layout->addWidget(text(subtitle, w / 26, QFont::Normal, 0.27, this));
    layout->addSpacing(px(w / 20));
    if (!hideButton) {
        m_button =
            kitButton(buttonText, theme::darkBlue, Qt::white, {}, w / 9, w / 24, 10, QFont::Medium, this);
        m_button->setFixedWidth(px(w / 2.2));
        connect(m_button, &QAbstractButton::clicked, this, [action = std::move(onButton)] { action(); });
        layout->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    // Matches the stretch at the top, so the spare height is split evenly above and below.
    layout->addStretch(1);
}
