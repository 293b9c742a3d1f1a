#pragma once

#include <QWidget>

#include <memory>

class SearchController;
class SearchField;

// The teacher's search of his own courses (route "/SearchTeacherPage"). While a search runs the
// busy overlay covers the window; the page itself has no loading or empty view.
class SearchTeacherPage : public QWidget {
    Q_OBJECT

public:
    explicit SearchTeacherPage(QWidget* parent = nullptr);
    ~SearchTeacherPage() override;

    SearchField* field() const { return m_field; }

private:
    std::shared_ptr<SearchController> m_controller;
    SearchField* m_field;
};
