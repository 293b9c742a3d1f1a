/*
 * Holds the program's single ControllerViews, created with its callbacks unset.
 */
#include "Controller/controller_views.h"

ControllerViews& controllerViews() {
    static ControllerViews views;
    return views;
}
