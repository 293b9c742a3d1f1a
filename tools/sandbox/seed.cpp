/*
 * Loads the sandbox's starting data from a folder of JSON files and builds lookup tables by id.
 * Each file is parsed, and its "$HOST" strings are rewritten to the given origin before the result
 * is stored in its member. Seed::load() stops at the first file that fails, and index() runs once
 * all of them are in place.
 */
#include "sandbox/seed.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace sandbox {
namespace {

// Walks the value recursively and rebuilds arrays and objects, since reading a QJson element gives
// a copy. "$HOST/media/a.png" becomes the origin plus "/media/a.png", as mid(5) drops the five
// characters of the marker. A marker further inside a string, object keys, numbers, booleans and
// null stay as they are.
QJsonValue withOrigin(const QJsonValue& value, const QString& origin) {
    if (value.isString()) {
        const QString text = value.toString();
        return text.startsWith(QLatin1String("$HOST")) ? QJsonValue(origin + text.mid(5)) : value;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.append(withOrigin(v, origin));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), withOrigin(it.value(), origin));
        return out;
    }
    return value;
}

// `out` is written only on success and `error` only on failure, where it names the file and, for
// bad JSON, the offset.
bool readFile(const QDir& dir, const QString& name, const QString& origin, QJsonValue* out, QString* error) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1: %2 at offset %3")
                     .arg(file.fileName(), parse.errorString(), QString::number(parse.offset));
        return false;
    }
    *out = withOrigin(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), origin);
    return true;
}

} // namespace

// After false the seed should be discarded: a failure in comments.json or help.json comes when
// other members are already filled, and the tables are not built.
bool Seed::load(const QString& folder, const QString& origin, QString* error) {
    m_origin = origin;
    const QDir dir(folder);
    struct File {
        const char* name;
        QJsonValue value;
    };
    // The positions matter: the assignments below pick files by number, so files[4] must stay
    // courses.json. A new entry belongs at the end, with its own assignment.
    File files[] = {{"app.json", {}},      {"categories.json", {}},    {"accounts.json", {}},
                    {"teachers.json", {}}, {"courses.json", {}},       {"packages.json", {}},
                    {"coupons.json", {}},  {"stories.json", {}},       {"notifications.json", {}},
                    {"pictures.json", {}}, {"conversations.json", {}}, {"teacher_tree.json", {}}};
    for (File& f : files)
        if (!readFile(dir, QString::fromLatin1(f.name), origin, &f.value, error))
            return false;
    // toObject() and toArray() give an empty result for the other kind, so a file with the wrong
    // top-level type loads as empty.
    app = files[0].value.toObject();
    categories = files[1].value.toArray();
    accounts = files[2].value.toArray();
    teachers = files[3].value.toArray();
    courses = files[4].value.toArray();
    packages = files[5].value.toArray();
    coupons = files[6].value.toArray();
    stories = files[7].value.toArray();
    notifications = files[8].value.toObject();
    pictures = files[9].value.toObject();
    QJsonValue threads;
    if (!readFile(dir, QStringLiteral("comments.json"), origin, &threads, error))
        return false;
    comments = threads.toObject();
    conversations = files[10].value.toArray();
    teacherTree = files[11].value.toObject();
    QJsonValue helpPages;
    if (!readFile(dir, QStringLiteral("help.json"), origin, &helpPages, error))
        return false;
    help = helpPages.toObject();
    index();
    return true;
}

// Needs the origin that load() stores. The key is not looked up in `pictures`: "a" simply gives
// the origin plus "/media/a.png".
QString Seed::pictureUrl(const QString& key) const {
    return m_origin + QStringLiteral("/media/") + key + QStringLiteral(".png");
}

// The tables hold copies, so a later change to the arrays does not reach them.
void Seed::index() {
    for (const QJsonValue& v : std::as_const(teachers))
        m_teachers.insert(v["id"].toInt(), v.toObject());
    for (const QJsonValue& v : std::as_const(packages))
        m_packages.insert(v["id"].toInt(), v.toObject());
    for (const QJsonValue& v : std::as_const(courses)) {
        const QJsonObject course = v.toObject();
        const int courseId = course["id"].toInt();
        m_courses.insert(courseId, course);
        // Terms and services share the sub-course tables, so their ids must differ across both
        // lists and all courses; m_services marks which ones are services. For course 7 with term
        // 70 holding lecture 701, m_lectureSubCourse maps 701 to 70 and m_subCourseCourse maps 70
        // to 7, which leads from a lecture to its course.
        for (const char* list : {"terms", "services"}) {
            const bool service = qstrcmp(list, "services") == 0;
            for (const QJsonValue& s : course[QLatin1String(list)].toArray()) {
                const int subId = s["id"].toInt();
                m_subCourses.insert(subId, s.toObject());
                m_subCourseCourse.insert(subId, courseId);
                if (service)
                    m_services.insert(subId, true);
                for (const QJsonValue& l : s["lectures"].toArray()) {
                    m_lectures.insert(l["id"].toInt(), l.toObject());
                    m_lectureSubCourse.insert(l["id"].toInt(), subId);
                }
            }
        }
    }
}

} // namespace sandbox
