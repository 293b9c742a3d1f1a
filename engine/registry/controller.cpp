/*
 * Runs onInit() at once and onReady() from a zero timer, each at most once; close() calls
 * onClose() only after a start().
 */
#include "engine/registry/controller.h"

#include <QTimer>

namespace engine {

Controller::Controller() = default;
Controller::~Controller() = default;

void Controller::start() {
    if (m_started)
        return;
    m_started = true;
    onInit();
    QTimer::singleShot(0, this, [this] {
        if (!m_closed)
            onReady();
    });
}

void Controller::close() {
    if (m_closed)
        return;
    m_closed = true;
    if (m_started)
        onClose();
}

} // namespace engine
