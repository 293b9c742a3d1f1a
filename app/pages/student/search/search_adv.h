#pragma once

#include <QWidget>

#include <memory>

class SearchController;
class SearchField;

// The student's advanced search (route "/SearchAdv"): the student result in four tabs, courses,
// teachers, sub-courses and lectures. The tabs are built anew after every search, on "Courses".
class SearchAdv : public QWidget {
    Q_OBJECT

public:
    explicit SearchAdv(QWidget* parent = nullptr);
    ~SearchAdv() override;

    SearchField* field() const { return m_field; }

private:
    void buildBody(QWidget* body);

    std::shared_ptr<SearchController> m_controller;
    SearchField* m_field;
};
