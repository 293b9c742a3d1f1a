#pragma once

#include <QWidget>

// The course page's placeholder while its course loads: grey boxes of the header and of six cards,
// the back icon drawn on the header (it does not take taps).
class CourseDetailsLoading : public QWidget {
    Q_OBJECT

public:
    explicit CourseDetailsLoading(QWidget* parent = nullptr);
};
