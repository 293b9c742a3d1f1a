#pragma once

#include <QWidget>

// The divider band, the window's width wide, with its margins above and below.
class MyDivider : public QWidget {
    Q_OBJECT
public:
    explicit MyDivider(bool thin = false, bool compact = false, QWidget* parent = nullptr);
    int bandHeight() const { return m_band; }
    int marginAbove() const { return m_above; }
    int marginBelow() const { return m_below; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_band;
    int m_above;
    int m_below;
};

// The band's height and margins as exact fractions of the window width `w`.
struct DividerMetrics {
    double band;
    double above;
    double below;
};
DividerMetrics dividerMetrics(double w, bool thin, bool compact, bool largeScreen);
