/*
 * Keeps each hook in a function-local static, created empty on first call; callers assign through
 * the returned reference.
 */
#include "widgets/cards/card_hooks.h"

namespace card_hooks {

std::function<QWidget*(const CoursePage&)>& courseDetails() {
    static std::function<QWidget*(const CoursePage&)> hook;
    return hook;
}

std::function<QWidget*(const AddOnBasket&)>& addationBasket() {
    static std::function<QWidget*(const AddOnBasket&)> hook;
    return hook;
}

} // namespace card_hooks
