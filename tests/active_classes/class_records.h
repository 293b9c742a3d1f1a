/*
 * Builds the JSON replies the scripted server hands out. The list and class builders return plain
 * data values, and the envelope wraps one of them in the success, message and data object and
 * turns it into compact bytes. Ids agree between the builders: course 101, lectures 11 and 12 and
 * rooms 3 and 4 appear in the form's lists as well as in the class, so a loaded class can be
 * matched against the lists.
 */
#pragma once

// The records the paid-class suites answer with: the form's lists and one class in full, with two
// sessions, two lectures and its members.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A refusal carries the message "Not now", which the tests compare with the failure the controller
// reports. A null value is sent as "data":null, while an undefined one leaves the key out
// altogether.
QByteArray envelope(const QJsonValue& data, bool success = true) {
    QJsonObject reply{{"success", success}, {"message", success ? "" : "Not now"}};
    if (!data.isUndefined())
        reply.insert("data", data);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

QJsonObject student(const char* first) {
    return {
        {"id", 1}, {"first_name", first}, {"last_name", "Saleh"}, {"phone_code", "965"}, {"phone", "5000"}};
}

// The first session ends at "14:30" and the other times carry seconds, so a load has to read both
// forms. Pass another id, such as 9, to tell a newly loaded class from class 7 held before.
QJsonObject details(int id = 7) {
    return {{"id", id},
            {"name", "Statics night"},
            {"price", "15.000"},
            {"course_id", 101},
            {"qr_url", "http://127.0.0.1/qr.svg"},
            {"course", QJsonObject{{"id", 101},
                                   {"name", QJsonObject{{"en", "Statics"}, {"ar", "الاستاتيكا"}}},
                                   {"description", QJsonObject{}},
                                   {"second_category", QJsonObject{{"media", QJsonArray{}}}},
                                   {"media", QJsonArray{}}}},
            {"lectures", QJsonArray{QJsonObject{{"id", 11}, {"name", "Forces"}},
                                    QJsonObject{{"id", 12}, {"name", "Moments"}}}},
            {"students", QJsonArray{student("Ali")}},
            {"sessions", QJsonArray{QJsonObject{{"id", 41},
                                                {"date", "2027-01-05"},
                                                {"from", "12:30:00"},
                                                {"to", "14:30"},
                                                {"room_id", 3},
                                                {"room_name", "Hall A"},
                                                {"students", QJsonArray{}}},
                                    QJsonObject{{"id", 42},
                                                {"date", "2027-01-07"},
                                                {"from", "09:00:00"},
                                                {"to", "11:00:00"},
                                                {"room_id", 4},
                                                {"room_name", "Hall B"},
                                                {"students", QJsonArray{student("Mona")}}}}}};
}

// Names are objects with an English and an Arabic text here, unlike the plain lecture names inside
// a class. Hall A has no description and Hall B has one with markup, so both cases get parsed.
QJsonObject lists() {
    const QJsonObject forces{{"id", 11}, {"name", QJsonObject{{"en", "Forces"}, {"ar", "القوى"}}}};
    const QJsonObject moments{{"id", 12}, {"name", QJsonObject{{"en", "Moments"}, {"ar", "العزوم"}}}};
    return {{"courses", QJsonArray{QJsonObject{{"id", 101},
                                               {"name", QJsonObject{{"en", "Statics"}, {"ar", "الاستاتيكا"}}},
                                               {"lectures", QJsonArray{forces, moments}},
                                               {"media", QJsonArray{}}}}},
            {"rooms", QJsonArray{QJsonObject{{"id", 3}, {"name", "Hall A"}, {"capacity", 30}},
                                 QJsonObject{{"id", 4},
                                             {"name", "Hall B"},
                                             {"capacity", 12},
                                             {"description", "<p>Second floor</p>"}}}}};
}

} // namespace
