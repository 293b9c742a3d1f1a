// The teacher's notification centre: the courses, terms, lectures and students she may address,
// and the send, which refuses a notification without a title, a body or a recipient.
#include "sandbox/records.h"
#include "sandbox/router.h"

namespace sandbox {

// Lists whom a teacher can address and accepts her notification. The list route walks her tree
// from courses down to lectures and adds the students from the seed's accounts; the create route
// only checks the body and answers, changing no state.
void addNotifyRoutes(Router& r) {
    r.add("GET", "teacher/notifications/lists", Access::Teacher, [](Call& c) {
        const Seed& seed = c.state.seed();
        QJsonArray courses, terms, lectures, students;
        for (const QJsonObject& course : c.state.teacherTree.coursesOf(c.caller.userId)) {
            courses.append(teacherSideCourse(seed, course, 0));
            for (const QJsonValue& t : course["terms"].toArray()) {
                terms.append(teacherSideSubCourse(t.toObject(), course));
                for (const QJsonValue& lecture : t["lectures"].toArray())
                    lectures.append(teacherSideLecture(lecture.toObject(), t.toObject(), course));
            }
        }
        for (const QJsonValue& a : seed.accounts) {
            // Accounts with any other role are left out of the student list.
            if (a["role_id"].toInt() != 3)
                continue;
            // The account held in the state is preferred, as it may have changed since the seed;
            // the seed's entry is the fallback.
            const QJsonObject* account = c.state.account(a["id"].toInt());
            QJsonObject student = user(seed, account ? *account : a.toObject());
            student.insert("balance", "0");
            students.append(student);
        }
        return ok(QJsonObject{
            {"courses", courses}, {"sub_courses", terms}, {"classes", lectures}, {"students", students}});
    });

    r.add("POST", "teacher/notifications/create", Access::Teacher, [](Call& c) {
        const QJsonObject& body = c.request.body;
        if (body["title"].toString().isEmpty() || body["body"].toString().isEmpty())
            return refuse(c.say("The title and the body are required.", "العنوان والنص مطلوبان."));
        bool addressed = false;
        // Recipients arrive as flat keys such as "course_ids[0]", so the beginning of the key is
        // compared. One such key is enough, and its value is not looked at.
        for (auto it = body.begin(); it != body.end(); ++it)
            for (const char* group : {"course_ids[", "sub_course_ids[", "class_ids[", "student_ids["})
                addressed = addressed || it.key().startsWith(QLatin1String(group));
        if (!addressed)
            return refuse(c.say("Choose at least one recipient.", "اختر مستلمًا واحدًا على الأقل."));
        return ok(QJsonValue::Null, c.say("The notification was sent.", "تم إرسال الإشعار."));
    });
}

} // namespace sandbox
