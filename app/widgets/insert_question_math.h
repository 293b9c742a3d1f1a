#pragma once

#include "widgets/equation_place.h"

#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class MathKeyboard;
class TexLabel;

// The equation sheet: the math input over its keyboard, the expression's preview and "Insert". It
// edits the state of its place as it goes (so what was typed is there when it opens again) and
// writes the field only on "Insert": the TeX, or an empty text for an empty expression. A state
// still empty starts from the field's equation, so an equation loaded with a question is edited,
// not replaced.
class InsertQuestionMath : public QWidget {
    Q_OBJECT

public:
    explicit InsertQuestionMath(EquationPlace place, QWidget* parent = nullptr);

    MathKeyboard* keyboard() const { return m_keyboard; }
    QAbstractButton* insertButton() const { return m_insert; }
    QLabel* titleLabel() const { return m_title; }
    // The text the preview draws.
    QString previewTex() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPreview();
    void expressionChanged();
    void insert();

    EquationPlace m_place;
    QLabel* m_title;
    MathKeyboard* m_keyboard;
    QHBoxLayout* m_previewRow;
    TexLabel* m_preview = nullptr;
    QAbstractButton* m_insert;
};
