#pragma once

#include <QWidget>

// A column of `count` shimmering blocks in the shape of course cards.
class SeeAllCoursesLoading : public QWidget {
    Q_OBJECT

public:
    explicit SeeAllCoursesLoading(int count, QWidget* parent = nullptr);
};
