/*
 * Turns a GET reply into an observable field for a controller: it opens a run of the step, awaits
 * the request, checks the envelope, parses the record and marks the run succeeded only once the
 * field holds the value.
 */
#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/load_step.h"
#include "services/network_service/envelope.h"

#include <QDebug>

#include <exception>
#include <optional>

template <class T>
QCoro::Task<bool> SendingController::loadRecord(engine::LoadStep& step, QString path, QProperty<T>& field) {
    auto self = shared_from_this();
    std::optional<engine::LoadStep::Run> run = step.begin();
    auto request = RequestSender::outcomeOf(network.getwithToken(path));
    const RequestSender::Outcome outcome = co_await request;
    if (!outcome.failure.isEmpty())
        run->fail(outcome.failure);
    if (!run->latest() || !outcome.reply || !envelope::succeeded(outcome.reply))
        co_return false;
    try {
        // Parsed into a local first, so that a fromJson that throws leaves the field's previous
        // value untouched.
        T record = T::fromJson(envelope::dataOf(outcome.reply));
        field = std::move(record);
    } catch (const std::exception& error) {
        qInfo().noquote() << path << "did not read:" << error.what();
        co_return false; // the run fails with the general text
    }
    run->succeed();
    co_return true;
}
