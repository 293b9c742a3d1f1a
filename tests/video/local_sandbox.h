#pragma once

#include "sandbox/http_front.h"
#include "sandbox/pictures.h"
#include "sandbox/sandbox.h"
#include "sandbox/seed.h"

#include <QTcpServer>

#include <memory>

namespace testing {

// The sandbox on loopback in this process: its origin serves the API, the stand-in player and the
// lecture video files.
struct LocalSandbox {
    sandbox::Seed seed;
    sandbox::Pictures pictures;
    std::unique_ptr<sandbox::Sandbox> api;
    std::unique_ptr<sandbox::HttpFront> front;
    QString origin;

    LocalSandbox() {
        auto* tcp = new QTcpServer; // the front takes it over
        if (!tcp->listen(QHostAddress::LocalHost, 0))
            qFatal("the sandbox cannot listen");
        origin = QStringLiteral("http://127.0.0.1:%1").arg(tcp->serverPort());
        QString error;
        if (!seed.load(QStringLiteral(VASK_SANDBOX_SEED_DIR), origin, &error))
            qFatal("seed: %s", qPrintable(error));
        api = std::make_unique<sandbox::Sandbox>(seed);
        front = std::make_unique<sandbox::HttpFront>(*api, pictures);
        front->bind(tcp);
    }
};

} // namespace testing
