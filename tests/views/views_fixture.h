#pragma once

#include "home/home_fixture.h"

#include "Controller/sign_in_controller.h"
#include "app_controller.h"
#include "binding/sign_in_binding.h"
#include "models/name_model.h"
#include "pages/Auth/auth_routes.h"
#include "services/auth_service.h"

#include <QImage>
#include <QPainter>

namespace testing {

// The home fixture with what the sign-in page and the first-run wizard need besides: the sign-in
// controller and the language, which a test switches as the program does.
class ViewsFixture : public HomeFixture {
public:
    ViewsFixture() {
        locator.registerLazySingleton<NetworkService>([] { return std::make_shared<NetworkService>(); });
        locator.registerLazySingleton<AuthService>([] { return std::make_shared<AuthService>(); });
        second->values.insert(QStringLiteral("lang"), QStringLiteral("en"));
        app = engine::registry().put(std::make_shared<AppController>(preferences), true);
        SignInBinding().dependencies();
    }
    ~ViewsFixture() {
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        models::setCurrentLanguageCode(QStringLiteral("en"));
    }

    // "en" or "ar", through the same call as the language menus.
    void useLanguage(const QString& code) {
        Translation::changeLocale(code);
        QCoreApplication::processEvents(); // the store's write
    }

    std::shared_ptr<AppController> app;
};

// What `widget` paints itself, with its children but without any background, on transparency.
inline QImage paintedAlone(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    widget->render(&painter, {}, {}, QWidget::DrawChildren);
    return image;
}

} // namespace testing
