/*
 * Keeps its own copy of the courses as one JSON array and answers lookups and edits on it by
 * teacher. addSubCourse() and saveCourse() write to that array directly; the other edits go
 * through edit(), which turns an item type into a path of arrays, lets editLists() offer the lists
 * on that path to a callback, and stores the result only when the callback returns true. JSON
 * arrays and objects are values here, so a change to a nested item must be written back level by
 * level. Sub-courses and lectures draw ids from one counter, courses from their own numbering.
 */
#include "sandbox/teacher_tree.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace sandbox {
namespace {

// Both keys hold sub-courses, and lookups and edits try them in this order within each course.
const QString subCourseLists = QStringLiteral("terms|services");
// The constructor gives each lecture these four arrays and addElement() accepts no other name.
// pathOf() spells the same names, so the two must change together.
const QStringList elementLists{QStringLiteral("videos"), QStringLiteral("notes"), QStringLiteral("quizzes"),
                               QStringLiteral("others")};

// The arrays to go down through from a course to the list that holds items of `type`.
std::optional<QStringList> pathOf(const QString& type) {
    // The empty path stands for the list of courses itself: editLists() then hands that list
    // straight to the callback.
    if (type == u"Course")
        return QStringList{};
    if (type == u"SubCourse")
        return QStringList{subCourseLists};
    if (type == u"ClassCourse")
        return QStringList{subCourseLists, QStringLiteral("lectures")};
    const QString element = type == u"Video"       ? QStringLiteral("videos")
                            : type == u"Note"      ? QStringLiteral("notes")
                            : type == u"OtherFile" ? QStringLiteral("others")
                            : type == u"Quizz"     ? QStringLiteral("quizzes")
                                                   : QString();
    // An unknown type gives no path at all, which edit() refuses; an empty path would make it edit
    // the courses instead.
    if (element.isEmpty())
        return std::nullopt;
    return QStringList{subCourseLists, QStringLiteral("lectures"), element};
}

// Goes down the arrays named by `path` ("a|b" tries both) and stops at the first list `change` took.
bool editLists(QJsonArray& list, QStringList path, const std::function<bool(QJsonArray&)>& change) {
    if (path.isEmpty())
        return change(list);
    // `path` is this call's own copy, so taking its first part leaves the caller's intact. For
    // "Video" the levels are "terms|services", then "lectures", then "videos", and the call after
    // that has an empty path.
    const QStringList keys = path.takeFirst().split(u'|');
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject item = list[i].toObject();
        for (const QString& key : keys) {
            QJsonArray child = item[key].toArray();
            if (editLists(child, path, change)) {
                // `child` and `item` are copies, so the change reaches `list` only through these
                // two writes. When the callback refuses, the copies are dropped and the search
                // goes on with the next key or item.
                item[key] = child;
                list[i] = item;
                return true;
            }
        }
    }
    return false;
}

qsizetype indexOf(const QJsonArray& list, int id) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i]["id"].toInt() == id)
            return i;
    return -1;
}

// The largest id anywhere under `value`.
int largestId(const QJsonValue& value) {
    int largest = 0;
    if (value.isArray())
        for (const QJsonValue& item : value.toArray())
            largest = std::max(largest, largestId(item));
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        largest = std::max(largest, object["id"].toInt());
        // Goes into each member whatever its key, so ids of sub-courses, lectures and elements
        // count without their lists being named here.
        for (const QJsonValue& member : object)
            largest = std::max(largest, largestId(member));
    }
    return largest;
}

// Merges `fields` into the item `id` of `list`.
bool mergeInto(QJsonArray& list, int id, const QJsonObject& fields) {
    const qsizetype at = indexOf(list, id);
    if (at < 0)
        return false;
    QJsonObject item = list[at].toObject();
    // The merge is one level deep: a nested object or array in `fields` replaces the old one
    // whole, and keys that `fields` lacks keep their values.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        item[it.key()] = it.value();
    list[at] = item;
    return true;
}

} // namespace

TeacherTree::TeacherTree(const Seed& seed) {
    // Keyed by the lecture's id as text, then by kind: the entry "401" with a "videos" array adds
    // to the videos of lecture 401.
    const QJsonObject extra = seed.teacherTree["elements"].toObject();
    for (const QJsonValue& c : seed.courses) {
        QJsonObject course = c.toObject();
        for (const QString& list : subCourseLists.split(u'|')) {
            QJsonArray subs = course[list].toArray();
            for (qsizetype s = 0; s < subs.size(); ++s) {
                QJsonObject sub = subs[s].toObject();
                QJsonArray lectures = sub["lectures"].toArray();
                for (qsizetype l = 0; l < lectures.size(); ++l) {
                    QJsonObject lecture = lectures[l].toObject();
                    const QJsonObject more = extra[QString::number(lecture["id"].toInt())].toObject();
                    for (const QString& kind : elementLists) {
                        // The lecture's own elements stay first and the extra ones follow. A
                        // lecture with neither still gets an empty array for the kind.
                        QJsonArray items = lecture[kind].toArray();
                        for (const QJsonValue& item : more[kind].toArray())
                            items.append(item);
                        lecture[kind] = items;
                    }
                    lectures[l] = lecture;
                }
                sub["lectures"] = lectures;
                subs[s] = sub;
            }
            course[list] = subs;
        }
        m_courses.append(course);
    }
    // Must come after the merge, so that ids of the added elements count too. A largest id of 1204
    // makes the next one 1205; a largest id of 962 leaves the counter at its starting 1000.
    m_nextId = std::max(m_nextId, largestId(m_courses) + 1);
}

QList<QJsonObject> TeacherTree::coursesOf(int teacherId) const {
    QList<QJsonObject> out;
    for (const QJsonValue& c : m_courses)
        if (c["teacher_id"].toInt() == teacherId)
            out.append(c.toObject());
    return out;
}

std::optional<QJsonObject> TeacherTree::course(int teacherId, int id) const {
    // Searching only coursesOf() makes another teacher's course id come back as none, just like an
    // id that does not exist.
    for (const QJsonObject& c : coursesOf(teacherId))
        if (c["id"].toInt() == id)
            return c;
    return std::nullopt;
}

std::optional<TeacherTree::Found> TeacherTree::subCourse(int teacherId, int id) const {
    // The result holds copies, so changing them does not change the tree. `lecture` stays empty
    // here, and `service` tells which of the two lists held the sub-course.
    for (const QJsonObject& c : coursesOf(teacherId))
        for (const QString& list : subCourseLists.split(u'|'))
            for (const QJsonValue& s : c[list].toArray())
                if (s["id"].toInt() == id)
                    return Found{c, s.toObject(), {}, list == u"services"};
    return std::nullopt;
}

std::optional<TeacherTree::Found> TeacherTree::lecture(int teacherId, int id) const {
    for (const QJsonObject& c : coursesOf(teacherId))
        for (const QString& list : subCourseLists.split(u'|'))
            for (const QJsonValue& s : c[list].toArray())
                for (const QJsonValue& l : s["lectures"].toArray())
                    if (l["id"].toInt() == id)
                        return Found{c, s.toObject(), l.toObject(), list == u"services"};
    return std::nullopt;
}

bool TeacherTree::edit(int teacherId, const QString& type, const ListEdit& change) {
    const std::optional<QStringList> path = pathOf(type);
    if (!path)
        return false;
    // Only the teacher's own courses are walked; they go back to the places they came from.
    QList<qsizetype> places;
    QJsonArray mine;
    for (qsizetype i = 0; i < m_courses.size(); ++i)
        if (m_courses.at(i)["teacher_id"].toInt() == teacherId) {
            places.append(i);
            mine.append(m_courses[i]);
        }
    // `mine` is a copy, so a refused change leaves m_courses as it was, even if the callback had
    // already altered its list.
    if (!editLists(mine, *path, change))
        return false;
    // Other teachers' courses keep their order. With A1, B1, A2, A3 and A1 deleted, `mine` is A2,
    // A3 and the result is A2, B1, A3. Each place takes at most one course, so a callback must not
    // add to the course list: the extra one would be dropped.
    QJsonArray out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < m_courses.size(); ++i) {
        if (!places.contains(i))
            out.append(m_courses[i]);
        else if (next < mine.size())
            out.append(mine[next++]); // a deleted course leaves its last place empty
    }
    m_courses = out;
    return true;
}

bool TeacherTree::reorder(int teacherId, const QString& type, const QList<int>& ids) {
    // An empty `ids` would count as success on the first list reached. A repeated id would lose an
    // item: 30, 20, 20 on the list 10, 20, 30 would end as 10, 20, 20.
    if (ids.isEmpty() || QSet<int>(ids.begin(), ids.end()).size() != ids.size())
        return false;
    return edit(teacherId, type, [&ids](QJsonArray& list) {
        QList<qsizetype> places;
        for (int id : ids) {
            const qsizetype at = indexOf(list, id);
            if (at < 0)
                return false; // every id of one list, or nothing changes
            places.append(at);
        }
        // Sorted places are filled in the order of `ids`. For the list 10, 20, 30, 40 and ids 40,
        // 20 the places 3, 1 become 1, 3, and the list ends as 10, 40, 30, 20.
        std::sort(places.begin(), places.end());
        QJsonArray ordered;
        // The items are collected before any place is overwritten, since indexOf() would otherwise
        // search a half-changed list.
        for (int id : ids)
            ordered.append(list[indexOf(list, id)]);
        for (qsizetype i = 0; i < places.size(); ++i)
            list[places[i]] = ordered[i];
        return true;
    });
}

bool TeacherTree::flip(int teacherId, const QString& type, int id) {
    return edit(teacherId, type, [id](QJsonArray& list) {
        const qsizetype at = indexOf(list, id);
        if (at < 0)
            return false;
        QJsonObject item = list[at].toObject();
        // A missing "active" reads as true, so the first flip of such an item stores false.
        item["active"] = !item["active"].toBool(true);
        list[at] = item;
        return true;
    });
}

bool TeacherTree::remove(int teacherId, const QString& type, int id) {
    return edit(teacherId, type, [id](QJsonArray& list) {
        const qsizetype at = indexOf(list, id);
        if (at < 0)
            return false;
        // Whatever is nested in the item goes with it: removing a course also removes its
        // sub-courses and their lectures.
        list.removeAt(at);
        return true;
    });
}

std::optional<int> TeacherTree::addSubCourse(int teacherId, int courseId, QJsonObject record, bool service) {
    const QString list = service ? QStringLiteral("services") : QStringLiteral("terms");
    for (qsizetype i = 0; i < m_courses.size(); ++i) {
        QJsonObject course = m_courses[i].toObject();
        if (course["teacher_id"].toInt() != teacherId || course["id"].toInt() != courseId)
            continue;
        // Taken only once the course is found, so a failed call uses up no id. It replaces any
        // "id" already in `record`.
        const int id = m_nextId++;
        record["id"] = id;
        QJsonArray subs = course[list].toArray();
        subs.prepend(record);
        course[list] = subs;
        m_courses[i] = course;
        return id;
    }
    return std::nullopt;
}

bool TeacherTree::updateSubCourse(int teacherId, int id, const QJsonObject& fields) {
    return edit(teacherId, QStringLiteral("SubCourse"),
                [id, &fields](QJsonArray& list) { return mergeInto(list, id, fields); });
}

std::optional<int> TeacherTree::addLecture(int teacherId, int subCourseId, QJsonObject record) {
    const int id = m_nextId;
    record["id"] = id;
    // The "SubCourse" path offers lists of sub-courses, so the lecture can go under a service as
    // well as a term.
    const bool added = edit(teacherId, QStringLiteral("SubCourse"), [subCourseId, &record](QJsonArray& list) {
        const qsizetype at = indexOf(list, subCourseId);
        if (at < 0)
            return false;
        QJsonObject sub = list[at].toObject();
        QJsonArray lectures = sub["lectures"].toArray();
        lectures.append(record);
        sub["lectures"] = lectures;
        list[at] = sub;
        return true;
    });
    if (!added)
        return std::nullopt;
    // The counter moves on only after the lecture is stored; until then `id` is just the next free
    // number.
    ++m_nextId;
    return id;
}

bool TeacherTree::updateLecture(int teacherId, int id, const QJsonObject& fields) {
    return edit(teacherId, QStringLiteral("ClassCourse"),
                [id, &fields](QJsonArray& list) { return mergeInto(list, id, fields); });
}

std::optional<int> TeacherTree::saveCourse(int teacherId, std::optional<int> id, const QJsonObject& fields) {
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    if (id) {
        for (qsizetype i = 0; i < m_courses.size(); ++i) {
            QJsonObject course = m_courses[i].toObject();
            if (course["id"].toInt() != *id || course["teacher_id"].toInt() != teacherId)
                continue;
            for (auto it = fields.begin(); it != fields.end(); ++it)
                course.insert(it.key(), it.value());
            // Set after the merge, so an "updated_at" in `fields` cannot replace the time of this
            // save.
            course["updated_at"] = now;
            m_courses[i] = course;
            return *id;
        }
        return std::nullopt;
    }
    // Counts the courses of all teachers, not only this one's: if the largest id is 103, the new
    // course gets 104, and with no courses at all it gets 1.
    int next = 0;
    for (const QJsonValue& c : m_courses)
        next = std::max(next, c["id"].toInt());
    QJsonObject course{
        {"id", ++next},      {"teacher_id", teacherId}, {"semester_id", 1},      {"subscribers_count", 0},
        {"is_approved", 0}, // a new course waits for the administration
        {"for_sale", 1},     {"is_featured", 0},        {"is_recommended", 0},   {"duration", "00:00:00"},
        {"created_at", now}, {"updated_at", now},       {"terms", QJsonArray{}}, {"services", QJsonArray{}}};
    // Comes after the defaults, so a value in `fields`, such as "for_sale", replaces the default
    // of the same key.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        course.insert(it.key(), it.value());
    m_courses.append(course);
    return next;
}

bool TeacherTree::addElement(int teacherId, int lectureId, const QString& kind, const QJsonObject& element) {
    // Without this check an unknown kind would create a new array in the lecture under that name.
    if (!elementLists.contains(kind))
        return false;
    return edit(teacherId, QStringLiteral("ClassCourse"), [&](QJsonArray& lectures) {
        const qsizetype at = indexOf(lectures, lectureId);
        if (at < 0)
            return false;
        QJsonObject lecture = lectures[at].toObject();
        QJsonArray items = lecture[kind].toArray();
        items.append(element);
        lecture[kind] = items;
        lectures[at] = lecture;
        return true;
    });
}

bool TeacherTree::changeElement(int teacherId, const QString& type, int id,
                                const std::function<void(QJsonObject&)>& change) {
    return edit(teacherId, type, [&](QJsonArray& list) {
        const qsizetype at = indexOf(list, id);
        if (at < 0)
            return false;
        QJsonObject item = list[at].toObject();
        // Runs at most once, on a copy that is then stored back. It returns nothing, so the result
        // says only whether the item was found.
        change(item);
        list[at] = item;
        return true;
    });
}

} // namespace sandbox
