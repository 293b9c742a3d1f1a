#pragma once

#include <QWidget>

#include <memory>

class SearchController;
class SearchField;

// The student search page (route "/Search"): the courses and teachers that match the query.
class Search : public QWidget {
    Q_OBJECT

public:
    explicit Search(QWidget* parent = nullptr);
    ~Search() override;

    SearchField* field() const { return m_field; }

private:
    void buildBody(QWidget* body);

    std::shared_ptr<SearchController> m_controller;
    SearchField* m_field;
};

// The empty state of the searches: "Result Not Found" over the no-search picture.
QWidget* searchEmptyState(QWidget* parent);
