#pragma once

#include "sandbox/seed.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace sandbox {

// The teachers' course trees as the teacher's side edits them during a run: a copy of the seed's
// courses with the elements that teacher_tree.json adds to their lectures, which the order,
// visibility and delete requests change. The student's side keeps reading the seed itself.
class TeacherTree {
public:
    TeacherTree() = default;
    explicit TeacherTree(const Seed& seed);

    // A sub-course or lecture with the records it hangs from.
    struct Found {
        QJsonObject course;
        QJsonObject subCourse;
        QJsonObject lecture;
        bool service = false;
    };

    // The teacher's courses, in his order.
    QList<QJsonObject> coursesOf(int teacherId) const;
    std::optional<QJsonObject> course(int teacherId, int id) const;
    std::optional<Found> subCourse(int teacherId, int id) const;
    std::optional<Found> lecture(int teacherId, int id) const;

    // Each change takes the API's item type ("Course", "SubCourse", "ClassCourse", "Video", "Note",
    // "OtherFile", "Quizz"); false when the teacher has no such item.
    // The items named by `ids` take the places they hold in one list of the teacher, in that order.
    bool reorder(int teacherId, const QString& type, const QList<int>& ids);
    // Flips "active" (an item without one is shown).
    bool flip(int teacherId, const QString& type, int id);
    bool remove(int teacherId, const QString& type, int id);
    // The course form: `fields` go into the teacher's course `id`, or without an id into a new course
    // of his (last in his order) with the next free id. The course's id; none when he has no course `id`.
    std::optional<int> saveCourse(int teacherId, std::optional<int> id, const QJsonObject& fields);

    // The forms' writes. A new term (or a service) goes first in its course's list, a new lecture
    // last in its term's; each takes a new id, which comes back. An update merges `fields` into the
    // record; false when the teacher has no such item.
    std::optional<int> addSubCourse(int teacherId, int courseId, QJsonObject record, bool service);
    bool updateSubCourse(int teacherId, int id, const QJsonObject& fields);
    std::optional<int> addLecture(int teacherId, int subCourseId, QJsonObject record);
    bool updateLecture(int teacherId, int id, const QJsonObject& fields);
    // Appends `element` to the list `kind` ("videos", "notes", "others") of the teacher's lecture.
    bool addElement(int teacherId, int lectureId, const QString& kind, const QJsonObject& element);
    // Changes the element of `type` ("Video", "Note", "OtherFile") with that id in place.
    bool changeElement(int teacherId, const QString& type, int id,
                       const std::function<void(QJsonObject&)>& change);

private:
    using ListEdit = std::function<bool(QJsonArray&)>;
    bool edit(int teacherId, const QString& type, const ListEdit& change);

    QJsonArray m_courses;
    int m_nextId = 1000;
};

} // namespace sandbox
