#pragma once

#include "Enums/levels.h"

#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class HomeController;
class SearchController;
class SearchField;

// The search bar of the student home. Closed: the search button and the chips of the chosen first
// and second levels. Open: the close button, the query field and the filter button.
class SearchBar : public QWidget {
    Q_OBJECT

public:
    explicit SearchBar(QWidget* parent = nullptr);
    ~SearchBar() override;

    QProperty<bool> isOpen{false};

    // The search or close button.
    void toggle();
    // The field's search action.
    void submit();
    // The filter button.
    void openAdvanced();
    // A chip: the level sheets, the first level's followed by the second level's.
    [[nodiscard]] QCoro::Task<> chooseLevel(Levels level);

    SearchField* field() const { return m_field; }

private:
    void buildButton(QWidget* host);
    QWidget* chip(Levels level, QWidget* parent);

    std::shared_ptr<SearchController> m_controller;
    std::shared_ptr<HomeController> m_home;
    SearchField* m_field;
};
