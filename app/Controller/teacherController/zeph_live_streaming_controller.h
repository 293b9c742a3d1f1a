#pragma once

#include "engine/registry/controller.h"

#include <QProperty>
#include <QString>

// The live broadcast of a lecture. Nothing starts until a broadcast page uses it.
class ZephLiveStreamingController : public engine::Controller {
    Q_OBJECT

public:
    ZephLiveStreamingController();
    ~ZephLiveStreamingController() override;

    // Seconds shown before the broadcast starts.
    QProperty<int> countDown{5};
    // Seconds on air.
    QProperty<int> elapsedSeconds{0};
    QProperty<QString> statusText;
    QProperty<bool> isStreaming{false};
    QProperty<bool> isCountingDown{false};
};
