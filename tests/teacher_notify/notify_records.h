/*
 * Builds the JSON that a scripted server answers with: one function wraps any data in the reply
 * envelope, and the others build the four recipient lists it can carry. The functions sit in an
 * unnamed namespace, so each source that includes them gets its own copies.
 */
#pragma once

// The records the notification-centre suites answer with: the teacher's recipient lists.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Undefined data leaves the "data" key out, while QJsonValue::Null writes "data":null. Without a
// message the text follows success, so a refusal says "Not now", which the tests compare with.
QByteArray envelope(const QJsonValue& data, bool success = true, const char* message = nullptr) {
    QJsonObject reply{{"success", success}, {"message", message ? message : (success ? "Sent" : "Not now")}};
    if (!data.isUndefined())
        reply.insert("data", data);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

QJsonObject named(int id, const char* en, const char* ar) {
    return {{"id", id}, {"name", QJsonObject{{"en", en}, {"ar", ar}}}};
}

// A term as the server sends it: its attendance price is always there.
QJsonObject term(int id, const char* en, const char* ar) {
    QJsonObject row = named(id, en, ar);
    row.insert("attendance_price", "0");
    return row;
}

// Id 12 stands before 7 on purpose of order: a list sorted by id would no longer match.
QJsonObject recipientLists() {
    return {{"courses", QJsonArray{named(12, "Mathematics", "الرياضيات"), named(7, "Physics", "الفيزياء")}},
            {"sub_courses", QJsonArray{term(31, "Algebra term", "فصل الجبر")}},
            {"classes", QJsonArray{named(41, "Forces", "القوى")}},
            {"students", QJsonArray{QJsonObject{{"id", 5},
                                                {"first_name", "Sara"},
                                                {"father_name", "Ali"},
                                                {"last_name", "Saleh"},
                                                {"balance", "0"},
                                                {"last_login", "2026-12-01 10:00:00"},
                                                {"created_at", "2026-01-01 10:00:00"},
                                                {"updated_at", "2026-01-01 10:00:00"},
                                                {"media", QJsonArray{}}}}}};
}

} // namespace
