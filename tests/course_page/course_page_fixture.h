#pragma once

#include "../course/course_fixture.h"

#include "widgets/kit_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

namespace testing {

// The course fixture with a registered HomeController, the routes a course page leaves to and a
// shown board to put views on.
class CoursePageFixture : public CourseFixture {
public:
    CoursePageFixture() {
        home = registerOrKeep<HomeController>();
        board = std::make_unique<QWidget>();
        board->resize(600, 900);
        board->show();
        addonsListAddToCart = QList<models::course_details::AddOn>();
        for (QProperty<bool>* flag :
             {&fromHome, &fromFav, &fromSubscription, &fromSearchPage, &fromSearchPur})
            *flag = false;
    }
    ~CoursePageFixture() { board.reset(); }

    static QByteArray cartData(int count) {
        return "{\"cart_count\":" + QByteArray::number(count) +
               ",\"add_package_id\":null,\"remove_package_id\":null,\"add_package_courses_ids\":[],"
               "\"remove_package_courses_ids\":[]}";
    }
    // Both cart requests answer `success`; the home reload that may follow is refused.
    void scriptCart(bool success) {
        const QByteArray reply = courseEnvelope(success ? cartData(3) : QByteArray("null"), success);
        server.on(QStringLiteral("cart/add"), ScriptedReply::json(200, reply));
        server.on(QStringLiteral("cart/remove"), ScriptedReply::json(200, reply));
        server.on(QStringLiteral("home"), ScriptedReply::json(200, courseEnvelope("null", false)));
    }
    static QJsonObject bodyOf(const RecordedRequest& request) {
        return QJsonDocument::fromJson(request.body).object();
    }
    // Holds `shape` as the course page's record, as a load would.
    void holdCourse(const CourseShape& shape) {
        course->courseDetails =
            models::course_details::CourseDetails::fromJson(*models::JsonValue::parse(courseData(shape)));
    }

    std::shared_ptr<HomeController> home;
    std::unique_ptr<QWidget> board;
};

// A visible child of `view` by object name.
template <class T = QWidget> T* part(QWidget* view, const char* name) {
    T* found = view->findChild<T*>(QString::fromLatin1(name));
    return found && found->isVisibleTo(view) ? found : nullptr;
}

} // namespace testing
