#pragma once

#include "models/home.h"

#include <QFrame>

#include <functional>

// A course package: picture, names, prices, the countdown to its end and the cart button.
// `onChanged` is the hosting page's redraw, run after a cart change.
class PackageWidget : public QFrame {
    Q_OBJECT

public:
    PackageWidget(models::home::Package package, std::function<void()> onChanged, bool fromHome,
                  QWidget* parent = nullptr);
    ~PackageWidget() override;

    const models::home::Package& package() const { return m_package; }

private:
    models::home::Package m_package;
    std::function<void()> m_onChanged;
    bool m_fromHome;
};
