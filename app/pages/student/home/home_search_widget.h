#pragma once

#include <QWidget>

#include <functional>

// The full-width light grey strip that holds the search bar of the student home.
class HomeSearchWidget : public QWidget {
    Q_OBJECT
public:
    explicit HomeSearchWidget(QWidget* parent = nullptr);

    // Builds the search bar; the search area installs it. Until then the strip holds a plain search
    // button that opens the student search page.
    static std::function<QWidget*()>& searchBarFactory();
};
