#pragma once

#include "models/json_value.h"

#include <QString>

#include <utility>

// What a request operation gives back to its caller.
class ApiResponse {
public:
    enum class Kind {
        Decoded,   // the reply's JSON, in practice the envelope {"success", "message", "data"}
        Handled,   // a status handler took the reply over (403, 410, 411, 420, 443): do not read it
        Status407, // `postwithtoken` only: status 407, body not read
        Failed,    // `postWithFormData` only: no usable reply; error() says why
        Dropped,   // it came for a controller that is gone (closed or deleted): nobody reads it
    };

    // No reply (what a task holds before it completes).
    ApiResponse() = default;

    static ApiResponse decoded(int status, models::JsonValue json) {
        return ApiResponse(Kind::Decoded, status, std::move(json), {});
    }
    static ApiResponse handled(int status) { return ApiResponse(Kind::Handled, status, {}, {}); }
    static ApiResponse status407() { return ApiResponse(Kind::Status407, 407, {}, {}); }
    static ApiResponse failed(QString error) { return ApiResponse(Kind::Failed, 0, {}, std::move(error)); }
    static ApiResponse dropped() { return ApiResponse(Kind::Dropped, 0, {}, {}); }

    Kind kind() const { return m_kind; }
    // True for a decoded reply, the only kind a caller reads further.
    explicit operator bool() const { return m_kind == Kind::Decoded; }
    bool isHandled() const { return m_kind == Kind::Handled; }
    bool is407() const { return m_kind == Kind::Status407; }
    bool isFailed() const { return m_kind == Kind::Failed; }
    bool isDropped() const { return m_kind == Kind::Dropped; }

    // The HTTP status of the reply; 0 when none came.
    int statusCode() const { return m_status; }
    // The decoded reply; null unless decoded.
    const models::JsonValue& json() const { return m_json; }
    // A member of the decoded envelope ("data", "cart_count"), or nullptr.
    const models::JsonValue* member(QStringView key) const { return m_json.member(key); }
    const QString& error() const { return m_error; }

private:
    ApiResponse(Kind kind, int status, models::JsonValue json, QString error)
        : m_kind(kind)
        , m_status(status)
        , m_json(std::move(json))
        , m_error(std::move(error)) {}

    Kind m_kind = Kind::Failed;
    int m_status = 0;
    models::JsonValue m_json;
    QString m_error;
};
