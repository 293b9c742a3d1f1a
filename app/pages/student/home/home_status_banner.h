#pragma once

#include "models/home.h"

#include <QColor>
#include <QWidget>

class QLabel;

// The student's debt or instalment state as the server words it: white, rounded, border and text
// in the state's colour. A tap opens the billing tab it concerns. While the server is not live it
// is an empty area of no height that takes no taps.
class HomeStatusBanner : public QWidget {
    Q_OBJECT
public:
    explicit HomeStatusBanner(const models::home::Home& home, QWidget* parent = nullptr);

    // The colour of `color` ("green", "orange", "red"; orange for anything else).
    static QColor colourOf(const QString& color);
    QColor colour() const { return m_colour; }
    // Null while the server is not live.
    QLabel* label() const { return m_label; }
    // The billing tab a tap opens: 1 (debts) when to_debt is 1, else 2 (upcoming).
    int billingTab() const { return m_tab; }
    void onTap();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_colour;
    QLabel* m_label = nullptr;
    int m_tab;
};
