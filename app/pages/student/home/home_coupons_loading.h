#pragma once

#include <QWidget>

// The coupon strip while the home loads: one shimmering band.
class HomeCouponsLoading : public QWidget {
    Q_OBJECT
public:
    explicit HomeCouponsLoading(QWidget* parent = nullptr);
};
