#pragma once

#include <QWidget>

// The teacher strip while the home loads: eight shimmering cards in a row.
class TeachersLoading : public QWidget {
    Q_OBJECT
public:
    explicit TeachersLoading(QWidget* parent = nullptr);
};
