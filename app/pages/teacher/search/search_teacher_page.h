#pragma once

#include <QWidget>

#include <memory>

class SearchController;
class SearchField;

// The teacher's search of his own courses (route "/SearchTeacherPage"). While a search runs a thin
// line under the field moves, and typing goes on; the page has no loading or empty view.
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

// The teacher pages' inline loading state (objectName "teacherSearchLoading"): a moving line shown
// while a teacher search of `controller` runs. Its room is kept while hidden, so rows do not jump.
QWidget* teacherSearchLoadingLine(const std::shared_ptr<SearchController>& controller, QWidget* parent);
