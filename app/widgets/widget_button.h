#pragma once

#include <QAbstractButton>
#include <QMargins>

#include <functional>

// A frosted square button: white at 65 % opacity with rounded corners and a soft shadow, the child
// view centred in an inner box. A tap anywhere on it runs the action.
class WidgetButton : public QAbstractButton {
    Q_OBJECT
public:
    // Takes ownership of `child`. The accessible name is the child's, or `accessibleName` when given.
    WidgetButton(std::function<void()> action, QWidget* child, QMargins innerMargin = {},
                 const QString& accessibleName = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_side;
};
