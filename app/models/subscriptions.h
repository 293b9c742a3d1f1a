#pragma once

#include "models/json_value.h"
#include "models/search.h"

#include <QList>

#include <optional>

// What the student has subscribed to, as the tabs of the subscriptions page.
namespace models::subscriptions {

struct SubscriptionsModel {
    std::optional<QList<search::Course>> courses;
    std::optional<QList<search::Lecture>> subCourses;
    std::optional<QList<search::Lecture>> services;
    std::optional<QList<search::Lecture>> lectures;

    static SubscriptionsModel fromJson(const JsonValue& json);
    JsonValue toJson() const;
    friend bool operator==(const SubscriptionsModel&, const SubscriptionsModel&) = default;
};

} // namespace models::subscriptions
