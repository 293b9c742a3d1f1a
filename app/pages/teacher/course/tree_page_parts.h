#pragma once

#include "Controller/teacherController/course_teacher_controller.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QVBoxLayout;
namespace engine {
class DragList;
}

// Pieces the teacher's course, term and current-courses pages share.
namespace tree_pages {

// The registered course tree controller; one is registered for the process when none is.
std::shared_ptr<CourseTeacherController> courseTeacherController();

// The short title of a course in the breadcrumbs: the part before the first ")", and of that the
// part after the last "(" ("Physics (Grade 10)" gives "Grade 10").
QString shortCourseTitle(const QString& name);

// A duration "hours:minutes[:seconds]" as the page shows it: the hours, the translation of "Hr", a
// blank, the minutes and the translation of "Min"; `spaced` puts a blank before "Hr" too. A text
// without minutes shows as it came; none shows nothing.
QString durationText(const std::optional<QString>& duration, bool spaced);

// One column of the counters row: the value over its caption; a grey box in place of the value
// while `loading`. A value with `onTap` is underlined and opens it.
struct Counter {
    QString value;
    QString captionKey;
    QString objectName;
    std::function<void()> onTap;
};
QWidget* countersRow(const QList<Counter>& counters, bool loading, QWidget* parent);

// A section's heading (a translation key).
QWidget* heading(const QString& key, QWidget* parent);

// `count` loading cards, full width and a sixth of the window high.
QWidget* placeholderCards(int count, QWidget* parent);

// The floating button over the page's bottom right corner ("+" and the translated `key`), laid
// out left to right in both languages; it follows the page's size.
QAbstractButton* floatingButton(const QString& key, const QString& objectName, QWidget* page);

// The height of one card row of the tree pages' lists: three tenths of the window width.
int rowHeight();

// Fills `list` with a row for each card of the first drag list of `cards`, made by `rowOf`, and
// the filler last.
void fillDragList(engine::DragList* list, const TeacherCardList& cards,
                  const std::function<QWidget*(const TeacherCard&)>& rowOf);

} // namespace tree_pages
