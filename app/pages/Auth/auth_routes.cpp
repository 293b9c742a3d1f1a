#include "pages/Auth/auth_routes.h"

#include "Controller/sign_in_controller.h"
#include "pages/Auth/login.h"
#include "pages/Auth/new_account.h"
#include "pages/Auth/sign_up_form.h"
#include "pages/Auth/verification.h"

std::vector<engine::RouteEntry> authRoutes(engine::Binding signInBinding) {
    return {
        {QStringLiteral("/Verification"), [] { return new Verification; }, {}},
        {QStringLiteral("/Signup"), [] { return new NewAccount; }, {}},
        {QStringLiteral("/SignUpForm"), [] { return new SignUpForm; }, {}},
        {QStringLiteral("/Login"), [] { return new Login; }, std::move(signInBinding)},
    };
}

void registerSignInControllerLazily() {
    engine::registry().lazyPut<SignInController>();
}
