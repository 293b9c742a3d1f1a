#pragma once

#include <QWidget>

// The teacher page while its record loads: blocks in the page's layout.
class TeacherDetailsLoading : public QWidget {
    Q_OBJECT

public:
    explicit TeacherDetailsLoading(QWidget* parent = nullptr);
};
