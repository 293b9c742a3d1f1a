#pragma once

#include <QWidget>

// The first page of the client and the page of the route "/Splash".
class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(QWidget* parent = nullptr);
};
