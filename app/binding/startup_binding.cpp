#include "binding/startup_binding.h"

#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "Controller/main_controller.h"
#include "Controller/my_drawer_controller.h"
#include "Controller/profile_controller.h"
#include "Controller/search_controller.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "Controller/wallet_controller.h"
#include "engine/registry/registry.h"

void StartupBinding::dependencies() const {
    registerOrKeep<HomeController>();
    registerOrKeep<HomeTeacherController>();
    registerOrKeep<MyDrawerController>();
    registerOrKeep<ProfileController>();
    registerOrKeep<MainController>();
    engine::Registry& registry = engine::registry();
    // The search keeps its last result for every search field (the home's too), and the friends
    // coupons stay between two checkouts.
    registry.lazyPut<SearchController>(true);
    registry.lazyPut<WalletController>(true);
}
