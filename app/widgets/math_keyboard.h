#pragma once

#include "utils/math_expression.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class MathField;

// The math input of the equation sheet: a line that shows the TeX being written with its cursor,
// over an on-screen keyboard of the expression kind. Every key is a button named for what it puts
// in; typing works as well (characters go in, the arrows move, Backspace deletes, Enter submits).
// The keyboard only edits the TeX text (utils/tex_expression.h).
class MathKeyboard : public QWidget {
    Q_OBJECT

public:
    explicit MathKeyboard(QWidget* parent = nullptr);

    MathExpression expression() const { return m_expression; }
    // Shows `expression` without signalling a change.
    void setExpression(const MathExpression& expression);

    // The variable keys, in their order on the keyboard.
    static const QStringList& variableKeys();
    // The keys, in the order of the keyboard's rows.
    QList<QAbstractButton*> keys() const { return m_keys; }
    // The key with that accessible name, or null.
    QAbstractButton* key(const QString& accessibleName) const;
    // The line that shows the expression.
    QWidget* field() const;

signals:
    // After every change of the expression (text or cursor).
    void expressionChanged();
    // The submit key (Enter) was pressed.
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void change(const MathExpression& expression);
    // `text` typed in: the characters the keyboard takes, each as its key would put it.
    bool type(const QString& text);
    void addKey(class QGridLayout* grid, int row, int column, const QString& label, const QString& name,
                std::function<void()> action, int span = 1);

    MathExpression m_expression;
    // A command's name is being typed: its letters go in as they are, not kept apart from it.
    bool m_naming = false;
    MathField* m_field;
    QList<QAbstractButton*> m_keys;
};
