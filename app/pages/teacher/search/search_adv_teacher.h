#pragma once

#include <QWidget>

#include <memory>

class SearchController;
class SearchField;

// The teacher's advanced search, pushed by the filter button of SearchTeacherPage: courses,
// sub-courses and lectures in three tabs. The selected tab stays through searches.
class SearchAdvTeacher : public QWidget {
    Q_OBJECT

public:
    explicit SearchAdvTeacher(QWidget* parent = nullptr);
    ~SearchAdvTeacher() override;

    SearchField* field() const { return m_field; }

private:
    std::shared_ptr<SearchController> m_controller;
    SearchField* m_field;
};
