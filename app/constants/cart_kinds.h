#pragma once

#include <QLatin1StringView>

// The kinds of cart item: the code every caller of the cart operations passes, and the "type"
// the server is sent for it.
struct CartKind {
    static constexpr int package = 0;
    static constexpr int course = 1;
    static constexpr int subCourse = 2; // a sub-course, or an add-on with an id of its own
    static constexpr int lecture = 3;
    static constexpr int attendance = 5;    // sent with the course's id
    static constexpr int subAttendance = 6; // sent with the sub-course's id

    // The server's "type" of `code`; the lecture's code and every code not in the table are sent
    // as "ClassCourse".
    static constexpr QLatin1StringView typeName(int code);
};

namespace cart_kinds {

struct Row {
    int code;
    QLatin1StringView type;
};

inline constexpr QLatin1StringView otherType{"ClassCourse"};

inline constexpr Row table[] = {
    {CartKind::package, QLatin1StringView("Package")},
    {CartKind::course, QLatin1StringView("Course")},
    {CartKind::subCourse, QLatin1StringView("SubCourse")},
    {CartKind::lecture, otherType},
    {CartKind::attendance, QLatin1StringView("Attendance")},
    {CartKind::subAttendance, QLatin1StringView("SubAttendance")},
};

} // namespace cart_kinds

constexpr QLatin1StringView CartKind::typeName(int code) {
    for (const cart_kinds::Row& row : cart_kinds::table)
        if (row.code == code)
            return row.type;
    return cart_kinds::otherType;
}
