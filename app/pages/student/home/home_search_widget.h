#pragma once

#include <QWidget>

// The full-width light grey strip that holds the search bar of the student home.
class HomeSearchWidget : public QWidget {
    Q_OBJECT
public:
    // Holds KitPages::searchBar; while that is unset, a plain search button that opens the student
    // search page.
    explicit HomeSearchWidget(QWidget* parent = nullptr);
};
