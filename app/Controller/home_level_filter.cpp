#include "Controller/home_controller.h"

// Placeholder bodies until the level filter lands.
void HomeController::onchangeLevelFilter(Levels, int) {}

QCoro::Task<> HomeController::onChangeFirstLevelValue(int) {
    co_return;
}

QCoro::Task<> HomeController::onChangeSecondLevelValue(int) {
    co_return;
}

QCoro::Task<> HomeController::onChangeThirdLevelValue(int) {
    co_return;
}
