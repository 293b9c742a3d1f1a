// The drawer controller's loads of the contact page and the help centre.
#include "Controller/my_drawer_controller.h"

#include "models/read_rules.h"
#include "services/network_service/envelope.h"
#include "services/network_service/request_sender.h"

#include <QDebug>

#include <exception>

namespace {

// Reads one load's reply into `field` through `read`; the run fails with why when it cannot.
template <class Record, class Read>
void take(engine::LoadStep::Run& run, const RequestSender::Outcome& outcome, QProperty<Record>& field,
          Read read, const char* what) {
    // A failure text takes precedence, so the reply is not looked at and `field` keeps its earlier
    // content.
    if (!outcome.failure.isEmpty()) {
        run.fail(outcome.failure);
        return;
    }
    if (!outcome.reply)
        return; // a status handler took it over
    try {
        // The record is built completely before `field` is touched, so a reader that throws
        // halfway leaves the old content whole.
        Record record = read(envelope::dataOf(outcome.reply));
        // With two loads under way, the earlier one may end last; its record is dropped here so
        // that it cannot replace the newer one.
        if (run.latest())
            field = std::move(record);
        run.succeed();
    } catch (const std::exception& error) {
        qInfo().noquote() << what << "could not be read:" << error.what();
    }
}

} // namespace

QCoro::Task<> MyDrawerController::contactUs() {
    // Holds the controller until the coroutine ends, because `contactLoad` and `contactData` are
    // its members and are used after the wait.
    auto self = shared_from_this();
    std::optional<engine::LoadStep::Run> run = contactLoad.begin();
    auto request = RequestSender::outcomeOf(network.getwithToken(QStringLiteral("contact_us")));
    const RequestSender::Outcome outcome = co_await request;
    take(
        *run, outcome, contactData,
        [](const models::JsonValue& data) { return models::Contactus::fromJson(data); }, "contact_us");
}

// Runs the same way as contactUs, with a state and a field of its own, so one page's failure
// leaves the other alone.
QCoro::Task<> MyDrawerController::getFaqs() {
    auto self = shared_from_this();
    std::optional<engine::LoadStep::Run> run = faqsLoad.begin();
    auto request = RequestSender::outcomeOf(network.getwithToken(QStringLiteral("faqs")));
    const RequestSender::Outcome outcome = co_await request;
    take(
        *run, outcome, faqs,
        [](const models::JsonValue& data) {
            return models::readList<models::faqs::Faqs>(data, QStringLiteral("Faqs"));
        },
        "faqs");
}
