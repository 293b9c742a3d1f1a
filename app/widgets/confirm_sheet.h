#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;
class QVBoxLayout;
class QWidget;

// The frame the confirmation sheets share: a rounded sheet filling `owner`, its bold dark title of
// `titleSize` and a gap of `gap` under it. Returns the sheet's column, for what follows the title.
QVBoxLayout* confirmSheetFrame(QWidget* owner, const QString& title, double titleSize, double gap);

// A wrapped grey line under a confirmation sheet's title, and the gap before its buttons.
void addConfirmText(QVBoxLayout* column, const QString& text, double size);

struct ConfirmButtons {
    QAbstractButton* confirm;
    QAbstractButton* dismiss;
};

// A confirmation sheet's two buttons, one over the other: `confirm` filled with `confirmColour`,
// `dismiss` white and outlined in `dismissColour`.
ConfirmButtons addConfirmButtons(QVBoxLayout* column, const QString& confirm, const QColor& confirmColour,
                                 const QString& dismiss, const QColor& dismissColour);
