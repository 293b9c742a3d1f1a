#pragma once

#include <QWidget>

// The advertisement carousel while the home loads: four shimmering pages, swipeable.
class HomeAdsLoading : public QWidget {
    Q_OBJECT
public:
    explicit HomeAdsLoading(QWidget* parent = nullptr);
};
