/*
 * Pairs each route name with a factory that makes a fresh page on every call; the login route
 * takes the caller's binding, the others an empty one.
 */
#include "pages/Auth/auth_routes.h"

#include "constants/route_names.h"
#include "pages/Auth/login.h"
#include "pages/Auth/new_account.h"
#include "pages/Auth/sign_up_form.h"
#include "pages/Auth/verification.h"

std::vector<engine::RouteEntry> authRoutes(engine::Binding signInBinding) {
    return {
        {RouteName::verification, [] { return new Verification; }, {}},
        {RouteName::signup, [] { return new NewAccount; }, {}},
        {RouteName::signUpForm, [] { return new SignUpForm; }, {}},
        {RouteName::login, [] { return new Login; }, std::move(signInBinding)},
    };
}
