#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QPointer>

#include <functional>

// A frosted square button: what lies behind it blurred, white at 65 % opacity over that, rounded
// corners and a soft shadow, the child view centred in an inner box. A tap anywhere on it runs the
// action.
class WidgetButton : public QAbstractButton {
    Q_OBJECT
public:
    // Takes ownership of `child`. The accessible name is the child's, or `accessibleName` when given.
    WidgetButton(std::function<void()> action, QWidget* child, QMargins innerMargin = {},
                 const QString& accessibleName = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // The views behind the button, bottom first (a picture, a wash over it), that the frost blurs.
    // None of them may contain the button. Without any, the frost tints what is behind unblurred.
    void setBackdrop(QList<QWidget*> layers);
    // The blurred backdrop as drawn under the frost, in the button's coordinates (null without one).
    QImage blurredBackdrop() const;
    // A layer now shows something else (a picture has loaded): the frost blurs it again.
    void refreshBackdrop();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_side;
    QList<QPointer<QWidget>> m_backdrop;
    // The last blur and where the layers stood for it: a list scrolled moves the button with its
    // picture, which needs no new blur.
    mutable QImage m_blurred;
    mutable QList<QPoint> m_blurredAt;
};
