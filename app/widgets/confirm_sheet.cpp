/*
 * Assembles a confirmation sheet from the top down: confirmSheetFrame() makes the column, and the
 * two other functions append to it in the order they are called. Both find the parent for their
 * widgets through the column, so they need the column that the frame returned, or another already
 * installed on a widget.
 */
#include "widgets/confirm_sheet.h"

#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

QVBoxLayout* confirmSheetFrame(QWidget* owner, const QString& title, double titleSize, double gap) {
    const double w = kitW();
    SheetFrame* sheet = fillWithSheet(owner, 30, px(w / 20));
    auto* layout = static_cast<QVBoxLayout*>(sheet->layout());

    auto* label = new QLabel(title, sheet);
    label->setAccessibleName(label->text());
    label->setFont(theme::font(titleSize, QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    layout->addWidget(label);
    layout->addSpacing(px(gap));
    return layout;
}

void addConfirmText(QVBoxLayout* column, const QString& text, double size) {
    auto* label = new QLabel(text, column->parentWidget());
    label->setAccessibleName(label->text());
    label->setWordWrap(true);
    label->setFont(theme::font(size));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
    column->addWidget(label);
    column->addSpacing(px(kitW() / 20));
}

ConfirmButtons addConfirmButtons(QVBoxLayout* column, const QString& confirm, const QColor& confirmColour,
                                 const QString& dismiss, const QColor& dismissColour) {
    const double w = kitW();
    QWidget* sheet = column->parentWidget();
    QAbstractButton* yes =
        kitButton(confirm, confirmColour, Qt::white, {}, w / 8, w / 24, 10, QFont::Normal, sheet);
    column->addWidget(yes);
    column->addSpacing(px(w / 40));
    // The dismiss colour goes in twice, for the label and for the outline, while the confirm
    // button above gets an empty outline colour.
    QAbstractButton* no =
        kitButton(dismiss, Qt::white, dismissColour, dismissColour, w / 8, w / 24, 10, QFont::Normal, sheet);
    column->addWidget(no);
    // Neither button is connected to anything yet; the caller does that with the returned
    // pointers.
    return {yes, no};
}
