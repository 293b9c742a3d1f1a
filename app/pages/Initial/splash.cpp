#include "pages/Initial/splash.h"

Splash::Splash(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Splash"));
    setAccessibleName(QStringLiteral("Splash"));
    setAutoFillBackground(true);
}
