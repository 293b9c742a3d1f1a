#include "Controller/home_controller.h"

// Placeholder bodies until the cart and favourite operations land.
QString HomeController::cartTypeText(int type) {
    switch (type) {
    case 0:
        return QStringLiteral("Package");
    case 1:
        return QStringLiteral("Course");
    case 2:
        return QStringLiteral("SubCourse");
    case 5:
        return QStringLiteral("Attendance");
    case 6:
        return QStringLiteral("SubAttendance");
    default:
        return QStringLiteral("ClassCourse");
    }
}

QCoro::Task<bool> HomeController::addToCartNew(qint64, int, CartAddOptions) {
    co_return false;
}

QCoro::Task<bool> HomeController::removeFromCart(qint64, int, CartRemoveOptions) {
    co_return false;
}

QCoro::Task<> HomeController::favorites(QString, QString, int) {
    co_return;
}
