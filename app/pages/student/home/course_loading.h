#pragma once

#include <QWidget>

// The package or course strip while the home loads: five shimmering cards in a row.
class CourseLoading : public QWidget {
    Q_OBJECT
public:
    explicit CourseLoading(QWidget* parent = nullptr);
};
