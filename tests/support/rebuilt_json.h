#pragma once

#include "models/json_value.h"

namespace testing {

// The same value built in code, as a record's writer or a request body builds one (not read from a
// decoded text).
inline models::JsonValue rebuilt(const models::JsonValue& v) {
    using models::JsonValue;
    if (v.isArray()) {
        JsonValue::Array elements;
        for (const JsonValue& e : v.array())
            elements.append(rebuilt(e));
        return JsonValue(std::move(elements));
    }
    if (v.isObject()) {
        JsonValue::Object members;
        for (const JsonValue::Member& m : v.object())
            members.append({m.first, rebuilt(m.second)});
        return JsonValue(std::move(members));
    }
    if (v.isText())
        return JsonValue(QString(v.text().data(), v.text().size()));
    return v;
}

} // namespace testing
