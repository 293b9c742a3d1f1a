#pragma once

#include <QAbstractButton>
#include <QColor>

// A tappable category (a chip of the strip, a tile of the level sheet): a rounded box that its
// picture and name sit on. It shows as checked while its category is the chosen one; a tap does
// not toggle that, the chosen index does.
class LevelChoice : public QAbstractButton {
    Q_OBJECT
public:
    LevelChoice(int radius, QWidget* parent = nullptr);
    void setLook(const QColor& fill, const QColor& border);

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override;

private:
    int m_radius;
    QColor m_fill{Qt::white};
    QColor m_border{Qt::lightGray};
};
