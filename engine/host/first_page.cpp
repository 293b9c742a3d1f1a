/*
 * Holds coroutines back until the first page is shown, through one object for the whole process:
 * its flag lets late callers pass and its signal wakes those waiting.
 */
#include "engine/host/first_page.h"

#include <QObject>

#include <QCoro/QCoroSignal>

namespace engine {

namespace {

class FirstPage : public QObject {
    Q_OBJECT

public:
    bool shown = false;

signals:
    void wasShown();
};

FirstPage& gate() {
    static FirstPage instance;
    return instance;
}

} // namespace

[[nodiscard]] QCoro::Task<> firstPageShown() {
    if (gate().shown)
        co_return;
    auto shown = qCoro(&gate(), &FirstPage::wasShown);
    co_await shown;
}

void markFirstPageShown() {
    if (gate().shown)
        return;
    // Set before the signal, so code woken by it already sees the page as shown.
    gate().shown = true;
    emit gate().wasShown();
}

bool isFirstPageShown() {
    return gate().shown;
}

} // namespace engine

#include "first_page.moc"
