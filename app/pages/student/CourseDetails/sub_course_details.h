#pragma once

#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class CourseController;

// The student's page of one sub-course (a term of a course): a breadcrumb back to the course, the
// attendance card once the term is bought, and the add-to-cart bar while it is not. It does not
// list the term's lectures; they only decide whether it says "no content". Reached by the route
// "/SubCourseDetails", which passes no argument: the opener stores the id in currentSubCourseId.
class SubCourseDetails : public QWidget {
    Q_OBJECT
public:
    explicit SubCourseDetails(std::optional<qint64> id = std::nullopt, QWidget* parent = nullptr);
    ~SubCourseDetails() override;

    // The breadcrumb's name of the course: the text inside the first pair of parentheses of
    // `courseName` ("Algebra (Grade 10) 2024" → "Grade 10"), or the whole name without one.
    static QString shortCourseName(const QString& courseName);

    // Set from the reply after a load; the add-to-cart bar shows and changes them.
    QProperty<bool> inCart{false};
    QProperty<bool> isFavorite{false};

private:
    [[nodiscard]] QCoro::Task<> load();
    void buildBar(QWidget* container);
    void buildBody(QWidget* container);
    void buildFloating(QWidget* container);

    std::optional<qint64> m_id;
    std::shared_ptr<CourseController> m_course;
};

// The loading placeholder of the sub-course page's body.
class SubCourseDetailsLoading : public QWidget {
    Q_OBJECT
public:
    explicit SubCourseDetailsLoading(QWidget* parent = nullptr);
};
