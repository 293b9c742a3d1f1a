/*
 * Keeps three process-wide callbacks in function-local statics, which exist from their first use,
 * so a setter may run even during static initialisation. The setters replace a callback; the other
 * functions call it or, while it is empty, print a console line. Nothing here locks, so setting
 * and calling belong on one thread.
 */
#include "services/network_service/status_hooks.h"

#include <QDebug>

namespace {
StatusDialogPresenter& presenter() {
    static StatusDialogPresenter instance;
    return instance;
}
std::function<void()>& sectionsReset() {
    static std::function<void()> instance;
    return instance;
}
std::function<void()>& otpSend() {
    static std::function<void()> instance;
    return instance;
}
} // namespace

void setStatusDialogPresenter(StatusDialogPresenter instance) {
    presenter() = std::move(instance);
}

void presentStatusDialog(int status, const QString& message) {
    // Calling an empty std::function throws std::bad_function_call, hence the test first.
    if (presenter()) {
        presenter()(status, message);
        return;
    }
    qDebug().noquote() << QStringLiteral("status dialog %1: %2").arg(status).arg(message);
}

void setHomeSectionsReset(std::function<void()> reset) {
    sectionsReset() = std::move(reset);
}

void resetHomeSections() {
    if (sectionsReset())
        sectionsReset()();
    else
        qDebug().noquote() << QStringLiteral("no home sections to empty");
}

void setRegisterOtpSend(std::function<void()> send) {
    otpSend() = std::move(send);
}

void registerOtpSend() {
    if (otpSend())
        otpSend()();
    else
        qDebug().noquote() << QStringLiteral("no sign-in controller to send the registration code");
}
