// The teacher's paid classes: what the class form offers (his courses with their lectures, the
// centre's rooms), one class in full with its sessions and members, and the form's create, update
// and session delete, which change the classes the teacher home lists.
#include "sandbox/records.h"
#include "sandbox/router.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <map>

namespace sandbox {
namespace {

// A missing text, or a value that is not an object, gives an empty string.
QString in(const Call& c, const QJsonValue& bilingual) {
    return bilingual[c.arabic() ? "ar" : "en"].toString();
}

// The lectures of a course's terms, in order.
QJsonArray lecturesOf(const QJsonObject& course) {
    // Flattens the terms into one list, term by term; a course without terms gives an empty list.
    QJsonArray out;
    for (const QJsonValue& term : course["terms"].toArray())
        for (const QJsonValue& lecture : term["lectures"].toArray())
            out.append(lecture);
    return out;
}

// An unknown id gives an empty object, which wrongClass takes as the sign that the room does not
// exist.
QJsonObject roomOf(const Seed& seed, int id) {
    for (const QJsonValue& room : seed.teacherTree["rooms"].toArray())
        if (room["id"].toInt() == id)
            return room.toObject();
    return {};
}

// Works on its own copy of the course, so the caller's object stays as it was.
QJsonObject emptyCourseParts(QJsonObject course) {
    course.insert("description", QJsonObject{});
    course.insert("second_category", QJsonObject{{"media", QJsonArray{}}});
    course.insert("media", QJsonArray{});
    return course;
}

// One class in full, as the details and members pages read it.
QJsonObject classDetails(const Call& c, const QJsonObject& a) {
    const Seed& seed = c.state.seed();
    const QJsonObject course = seed.course(a["course_id"].toInt());
    QJsonArray lectures;
    // The outer loop runs over the class's own ids, so the lectures come out in the class's order.
    // An id that the course does not hold is left out.
    for (const QJsonValue& id : a["lectures"].toArray())
        for (const QJsonValue& lecture : lecturesOf(course))
            if (lecture["id"].toInt() == id.toInt())
                lectures.append(QJsonObject{{"id", id}, {"name", in(c, lecture["name"])}});
    QJsonArray sessions;
    for (const QJsonValue& s : a["sessions"].toArray()) {
        QJsonObject session = s.toObject();
        // A kept session holds only the room's id. The name is looked up on each read, so it
        // follows the language of whoever asks.
        session.insert("room_name", in(c, roomOf(seed, s["room_id"].toInt())["name"]));
        session.insert("active", true);
        session.insert("active_class_id", a["id"]);
        sessions.append(session);
    }
    // The seed's classes name their code's picture, which the sandbox draws; a class made in this
    // run shows the same one.
    const QString qrPicture = a["picture"].toString(QStringLiteral("qr-class"));
    return {{"id", a["id"]},
            {"name", in(c, a["name"])},
            {"price", a["price"]},
            {"course_id", a["course_id"]},
            {"qr_url", seed.pictureUrl(qrPicture)},
            {"active", true},
            {"current_students_number", a["current_students_number"]},
            {"course", emptyCourseParts(QJsonObject{{"id", course["id"]}, {"name", course["name"]}})},
            {"lectures", lectures},
            {"students", a["students"].toArray()},
            {"sessions", sessions}};
}

// A missing or unreadable parameter gives 0.
int queryId(const Call& c, const char* key) {
    return c.request.queryValue(QString::fromLatin1(key)).toInt();
}

// The same answer serves a class that does not exist, one that was deleted and one that belongs to
// another teacher.
Reply notYours(const Call& c) {
    return refuse(c.say("This class is not one of yours.", "هذه الحصة ليست من حصصك."));
}

// The sessions of a form body by their number: "session[i][date]" and the others.
std::map<int, QJsonObject> sessionsOf(const QJsonObject& body) {
    // For "session[0][date]" the first capture is "0" and the second is "date". The anchors keep
    // out keys that only contain such a part.
    static const QRegularExpression key(QStringLiteral(R"(^session\[(\d+)\]\[(\w+)\]$)"));
    // The map sorts by number, so session 2 comes before session 10, which the text order of the
    // body's keys would not give. Gaps in the numbering do no harm.
    std::map<int, QJsonObject> out;
    for (auto it = body.begin(); it != body.end(); ++it) {
        const QRegularExpressionMatch m = key.match(it.key());
        if (m.hasMatch())
            out[m.captured(1).toInt()].insert(m.captured(2), it.value());
    }
    return out;
}

// The form calls them "class_ids", but the values are kept as the class's lecture ids. With
// "class_ids[1]" = "12" and "class_ids[0]" = "40" the result is [40, 12]: the index sets the
// order.
QJsonArray lectureIdsOf(const QJsonObject& body) {
    static const QRegularExpression key(QStringLiteral(R"(^class_ids\[(\d+)\]$)"));
    std::map<int, int> ids;
    for (auto it = body.begin(); it != body.end(); ++it) {
        const QRegularExpressionMatch m = key.match(it.key());
        if (m.hasMatch())
            ids[m.captured(1).toInt()] = it.value().toString().toInt();
    }
    QJsonArray out;
    for (const auto& [at, id] : ids)
        out.append(id);
    return out;
}

// Why the body's class cannot be kept, in the caller's language; empty when it can.
QString wrongClass(const Call& c, const QJsonObject& body, bool update) {
    // The checks stop at the first problem, so the caller sees one message at a time. Create and
    // update both call this before they change the state or use up a new id, so a refused form
    // leaves nothing behind.
    if (body["name"].toString().trimmed().isEmpty())
        return c.say("The class name is required.", "اسم الحصة مطلوب.");
    bool number = false;
    // The form's fields are read as text. A price sent as a JSON number would read as an empty
    // string and be refused.
    body["price"].toString().toDouble(&number);
    if (!number)
        return c.say("The price is not a number.", "السعر ليس رقماً.");
    // The course is looked up among the caller's own, so another teacher's course id is refused
    // like an unknown one.
    if (!c.state.teacherTree.course(c.caller.userId, body["course_id"].toString().toInt()))
        return c.say("Choose one of your courses.", "اختر إحدى دوراتك.");
    const std::map<int, QJsonObject> sessions = sessionsOf(body);
    if (sessions.empty())
        return c.say("Add at least one session.", "أضف حصة واحدة على الأقل.");
    // The two forms send times differently: "09:30:00" when creating, "09:30" when updating.
    // Parsing is strict, so the format of one is refused by the other; keptSessions brings both to
    // the same shape.
    const QString time = update ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss");
    for (const auto& [at, s] : sessions) {
        const QTime from = QTime::fromString(s["from"].toString(), time);
        const QTime to = QTime::fromString(s["to"].toString(), time);
        if (!QDate::fromString(s["date"].toString(), Qt::ISODate).isValid() || !from.isValid() ||
            !to.isValid())
            return c.say("A session has no valid day or time.", "إحدى الحصص بلا يوم أو وقت صحيح.");
        // Equal times are refused too, and so is a session that runs past midnight: 23:00 to 01:00
        // fails because only the times of day are compared.
        if (!(from < to))
            return c.say("A session ends before it starts.", "إحدى الحصص تنتهي قبل أن تبدأ.");
        if (roomOf(c.state.seed(), s["room_id"].toString().toInt()).isEmpty())
            return c.say("Choose a room for every session.", "اختر قاعة لكل حصة.");
    }
    return {};
}

// The sessions of the body as the class keeps them ("HH:mm:ss" times); those of `held` keep their
// members.
QJsonArray keptSessions(Call& c, const QJsonObject& body, const QJsonArray& held) {
    // The result replaces the class's whole list, so a held session that the body does not name is
    // dropped.
    QJsonArray out;
    for (const auto& [at, s] : sessionsOf(body)) {
        const int id = s["id"].toString().toInt();
        QJsonObject session;
        // A missing or unreadable id reads as 0 and must not match anything; such a session is
        // treated as new.
        for (const QJsonValue& old : held)
            if (id && old["id"].toInt() == id)
                session = old.toObject();
        // A session whose id is not among the held ones gets a fresh number from the shared
        // counter instead of the number that was sent, so a form cannot pick its own ids.
        if (session.isEmpty()) {
            session.insert("id", ++c.state.lastSessionId);
            session.insert("students", QJsonArray{});
        }
        // "09:30" has five characters and becomes "09:30:00"; a time that already has seconds
        // passes unchanged.
        const auto seconds = [](const QString& t) { return t.size() == 5 ? t + QStringLiteral(":00") : t; };
        // These inserts overwrite the form's fields only, so a held session keeps its id and its
        // students.
        session.insert("date", s["date"].toString());
        session.insert("from", seconds(s["from"].toString()));
        session.insert("to", seconds(s["to"].toString()));
        session.insert("room_id", s["room_id"].toString().toInt());
        out.append(session);
    }
    return out;
}

// The form has one name field. Storing it under both languages lets `in` find a name whichever
// language the reader uses.
QJsonObject bilingualText(const QString& text) {
    return {{"en", text}, {"ar", text}};
}

} // namespace

void addActiveClassRoutes(Router& r) {
    r.add("GET", "teacher/active_classes/lists", Access::Teacher, [](Call& c) {
        QJsonArray courses;
        for (const QJsonObject& course : c.state.teacherTree.coursesOf(c.caller.userId)) {
            // Course and lecture names are passed on as stored, while the room names below are
            // picked in the caller's language.
            QJsonArray lectures;
            for (const QJsonValue& lecture : lecturesOf(course))
                lectures.append(QJsonObject{{"id", lecture["id"]}, {"name", lecture["name"]}});
            courses.append(QJsonObject{{"id", course["id"]},
                                       {"name", course["name"]},
                                       {"lectures", lectures},
                                       {"media", QJsonArray{}}});
        }
        QJsonArray rooms;
        for (const QJsonValue& room : c.state.seed().teacherTree["rooms"].toArray()) {
            QJsonObject row{
                {"id", room["id"]}, {"name", in(c, room["name"])}, {"capacity", room["capacity"]}};
            // A room without a bilingual description sends an explicit null instead of leaving the
            // key out. Both branches are wrapped so that they have the same type.
            row.insert("description", room["description"].isObject() ? QJsonValue(in(c, room["description"]))
                                                                     : QJsonValue(QJsonValue::Null));
            rooms.append(row);
        }
        return ok(QJsonObject{{"courses", courses}, {"rooms", rooms}});
    });

    r.add("GET", "teacher/active_class", Access::Teacher, [](Call& c) {
        const int id = queryId(c, "active_class_id");
        // Deletions are kept as a set of ids beside the class lists, so a class still found in the
        // list has to be checked against that set.
        if (!c.state.deletedActiveClasses.contains(id))
            for (const QJsonValue& a : c.state.activeClassesOf(c.caller.userId))
                if (a["id"].toInt() == id)
                    return ok(classDetails(c, a.toObject()));
        return notYours(c);
    });

    r.add("POST", "teacher/active_classes/create", Access::Teacher, [](Call& c) {
        const QJsonObject& body = c.request.body;
        if (const QString wrong = wrongClass(c, body, false); !wrong.isEmpty())
            return refuse(wrong);
        // Nothing is held yet, so each session gets a new id and an empty student list. wrongClass
        // has made sure there is at least one, which the calls to first() below rely on.
        const QJsonArray sessions = keptSessions(c, body, {});
        QJsonArray classes = c.state.activeClassesOf(c.caller.userId);
        // The new class goes to the front of the list. Its "date" comes from the session with the
        // lowest form index, not the earliest day, and reads like "2026-03-01 09:30:00".
        classes.prepend(QJsonObject{
            {"id", ++c.state.lastActiveClassId},
            {"name", bilingualText(body["name"].toString())},
            {"course_id", body["course_id"].toString().toInt()},
            {"price", body["price"].toString()},
            {"date", sessions.first()["date"].toString() + u' ' + sessions.first()["from"].toString()},
            {"current_students_number", 0},
            {"lectures", lectureIdsOf(body)},
            {"students", QJsonArray{}},
            {"sessions", sessions}});
        c.state.setActiveClasses(c.caller.userId, classes);
        return ok(QJsonValue::Null, c.say("The class was created.", "تم إنشاء الحصة."));
    });

    r.add("POST", "teacher/active_classes/update", Access::Teacher, [](Call& c) {
        const QJsonObject& body = c.request.body;
        const int id = body["active_class_id"].toString().toInt();
        QJsonArray classes = c.state.activeClassesOf(c.caller.userId);
        for (qsizetype i = 0; i < classes.size(); ++i) {
            QJsonObject a = classes[i].toObject();
            if (a["id"].toInt() != id || c.state.deletedActiveClasses.contains(id))
                continue;
            // The form is checked only once the class is found, so a foreign or unknown id gets
            // the "not yours" reply whatever else the form holds.
            if (const QString wrong = wrongClass(c, body, true); !wrong.isEmpty())
                return refuse(wrong);
            // `a` starts as the stored class, so what the form does not carry, such as its
            // students and their number, is kept.
            a.insert("name", bilingualText(body["name"].toString()));
            a.insert("price", body["price"].toString());
            a.insert("course_id", body["course_id"].toString().toInt());
            a.insert("lectures", lectureIdsOf(body));
            a.insert("sessions", keptSessions(c, body, a["sessions"].toArray()));
            // Both `a` and `classes` are copies; without writing them back the update would be
            // lost.
            classes[i] = a;
            c.state.setActiveClasses(c.caller.userId, classes);
            return ok(QJsonValue::Null, c.say("The class was updated.", "تم تعديل الحصة."));
        }
        return notYours(c);
    });

    r.add("GET", "teacher/active_classes/session/delete", Access::Teacher, [](Call& c) {
        const int id = queryId(c, "session_id");
        QJsonArray classes = c.state.activeClassesOf(c.caller.userId);
        // The request names only the session, so all of the caller's classes are searched for it.
        for (qsizetype i = 0; i < classes.size(); ++i) {
            QJsonObject a = classes[i].toObject();
            QJsonArray sessions = a["sessions"].toArray();
            for (qsizetype s = 0; s < sessions.size(); ++s) {
                if (sessions.at(s).toObject()["id"].toInt() != id)
                    continue;
                // Keeps the rule that wrongClass sets for the form: a class has at least one
                // session.
                if (sessions.size() == 1)
                    return refuse(
                        c.say("A class keeps at least one session.", "تبقى للحصة جلسة واحدة على الأقل."));
                sessions.removeAt(s);
                a.insert("sessions", sessions);
                classes[i] = a;
                c.state.setActiveClasses(c.caller.userId, classes);
                return ok(QJsonValue::Null, c.say("The session was deleted.", "تم حذف الجلسة."));
            }
        }
        return refuse(c.say("This session is not one of yours.", "هذه الجلسة ليست من جلساتك."));
    });
}

} // namespace sandbox
