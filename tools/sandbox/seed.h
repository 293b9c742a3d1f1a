#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace sandbox {

// The seed data of one run, read from the JSON files of a seed folder. Every text that starts with
// "$HOST" is rewritten to the sandbox's own origin, so links and pictures point back at it.
struct Seed {
    QJsonObject app;
    QJsonArray categories;
    QJsonArray accounts;
    QJsonArray teachers;
    QJsonArray courses;
    QJsonArray packages;
    QJsonArray coupons;
    QJsonArray stories;
    QJsonObject notifications;
    QJsonObject pictures;
    // Comment threads by lecture id: each a list of comments, the root first.
    QJsonObject comments;
    // The lecture conversations the run starts with (routes_chat.cpp).
    QJsonArray conversations;
    // What the teacher's side adds (teacher_tree.cpp): "elements" by lecture id, "subscribers".
    QJsonObject teacherTree;
    // The contact page's channels and offices ("contact_us") and the help centre's questions ("faqs").
    QJsonObject help;

    // Reads every file; on failure returns false and says which file and why.
    bool load(const QString& folder, const QString& origin, QString* error);

    QJsonObject course(int id) const { return m_courses.value(id); }
    QJsonObject teacher(int id) const { return m_teachers.value(id); }
    QJsonObject package(int id) const { return m_packages.value(id); }
    // Terms and services are both sub-courses; each knows the course it belongs to.
    QJsonObject subCourse(int id) const { return m_subCourses.value(id); }
    int courseOfSubCourse(int id) const { return m_subCourseCourse.value(id); }
    bool isService(int subCourseId) const { return m_services.contains(subCourseId); }
    QJsonObject lecture(int id) const { return m_lectures.value(id); }
    int subCourseOfLecture(int id) const { return m_lectureSubCourse.value(id); }
    QString origin() const { return m_origin; }
    // The address of a generated picture: "<origin>/media/<key>.png".
    QString pictureUrl(const QString& key) const;

private:
    void index();

    QString m_origin;
    QHash<int, QJsonObject> m_courses, m_teachers, m_packages, m_subCourses, m_lectures;
    QHash<int, int> m_subCourseCourse, m_lectureSubCourse;
    QHash<int, bool> m_services;
};

} // namespace sandbox
