#pragma once

#include <QString>

// Which sign-in request a `postwithtoken` call is; it selects the reaction to status 443.
enum class ApiType { LoginWithPassword, LoginWithOtp };

// "ApiType.LoginWithPassword", "ApiType.LoginWithOtp".
inline QString toString(ApiType type) {
    return type == ApiType::LoginWithPassword ? QStringLiteral("ApiType.LoginWithPassword")
                                              : QStringLiteral("ApiType.LoginWithOtp");
}
