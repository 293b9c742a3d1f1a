#pragma once

#include <QAbstractButton>
#include <QColor>

// The back arrow of a coloured app bar: a plain arrow drawn in `colour` (white by default), turned
// in a right-to-left layout. It is marked as its page's back control, so the back keys press it.
class LightBackArrow : public QAbstractButton {
    Q_OBJECT
public:
    explicit LightBackArrow(const QString& accessibleName, QWidget* parent = nullptr,
                            QColor colour = Qt::white);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_colour;
};
