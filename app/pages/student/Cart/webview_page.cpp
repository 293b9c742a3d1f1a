/*
 * Shows the payment gateway's page in an embedded web view and learns from its addresses whether
 * the payment went through. Each reported address goes to onAddress(), which updates the bar's way
 * out and, at the first one that completes(), raises m_succeeded and runs succeed(). That closes
 * this page, then the confirmation page if it is on show, and opens the paid dialog. The
 * destructor passes m_succeeded to CartController, so leaving early is reported too. Permission
 * questions run as coroutines that may outlast the page and check for it before they answer.
 */
#include "pages/student/Cart/webview_page.h"

#include "Controller/cart_controller.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "media/media_face.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/light_back_arrow.h"
#include "widgets/successfully_paid_dialog_widget.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

QString translated(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

// A white alert card of wrapped lines, each read out as it shows.
class AlertCard : public QFrame {
protected:
    explicit AlertCard(const QString& name)
        : w(kitW()) {
        setObjectName(name);
        setFixedWidth(px(w * 0.8));
        // The selector names the card because QLabel is a QFrame as well: a plain QFrame rule
        // would also give each line its own white, rounded background.
        setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border-radius: 16px; }").arg(name));
        column = new QVBoxLayout(this);
        column->setContentsMargins(px(w / 20), px(w / 20), px(w / 20), px(w / 20));
    }
    void add(const QString& text, int weight) {
        auto* label = new QLabel(text, this);
        label->setAccessibleName(text);
        label->setWordWrap(true);
        label->setFont(theme::font(w / 28, weight));
        column->addWidget(label);
    }
    const double w;
    QVBoxLayout* column;
};

// The platform's failure as an alert: what it is and what it said, and "Continue".
class ErrorAlert : public AlertCard {
public:
    // The caller passes the message already translated; the code is shown as it comes.
    ErrorAlert(const QString& code, const QString& message)
        : AlertCard(QStringLiteral("paymentError")) {
        add(translated("Error"), QFont::Bold);
        add(QStringLiteral("Code: ") + code, QFont::Normal);
        add(QStringLiteral("Message: ") + message, QFont::Normal);
        QAbstractButton* ok = kitButton(translated("Continue"), theme::darkBlue, Qt::white, {}, w / 10,
                                        w / 28, 10, QFont::Bold, this);
        ok->setObjectName(QStringLiteral("paymentErrorContinue"));
        connect(ok, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
        column->addWidget(ok);
    }
};

// The page's question about a permission; it closes with true (Allow) or false (Deny).
class PermissionAlert : public AlertCard {
public:
    explicit PermissionAlert(const QString& kind)
        : AlertCard(QStringLiteral("permissionAlert")) {
        add(QStringLiteral("WebView permission requested"), QFont::Bold);
        add(QStringLiteral("WebView has requested permission '") + kind + u'\'', QFont::Normal);
        auto* buttons = new QHBoxLayout;
        // Deny is built first and so stands before Allow in the row.
        for (const bool allow : {false, true}) {
            QAbstractButton* button = kitButton(
                allow ? QStringLiteral("Allow") : QStringLiteral("Deny"), allow ? theme::darkBlue : Qt::white,
                allow ? Qt::white : theme::darkBlue, theme::darkBlue, w / 10, w / 28, 10, QFont::Bold, this);
            button->setObjectName(allow ? QStringLiteral("permissionAllow")
                                        : QStringLiteral("permissionDeny"));
            // The value given to back() becomes the dialog's result, which askPermission() awaits.
            // The lambda copies allow, as the loop variable is gone by the time of a click.
            connect(button, &QAbstractButton::clicked, this, [allow] { engine::navigator().back(allow); });
            buttons->addWidget(button);
        }
        column->addLayout(buttons);
    }
};

} // namespace

// The case counts: "completed" matches, "Completed" does not.
bool WebViewContainer::completes(const QString& address) {
    return address.contains(QStringLiteral("completed"), Qt::CaseSensitive);
}

// Lowered first, so either name is found in whatever case the address has it. An empty address, as
// before the first load, gives false and so the Cancel button.
bool WebViewContainer::offersBackArrow(const QString& address) {
    const QString lower = address.toLower();
    return lower.contains(QStringLiteral("upayments")) || lower.contains(QStringLiteral("nbkpayment"));
}

// The arguments are moved into the members, so the body must read m_title and m_paymentLink, not
// the parameters. The bar is built before the web view, so there is a way out even when no view
// can be made.
WebViewContainer::WebViewContainer(QString paymentLink, QString title, models::cart::Order paid,
                                   QWidget* parent)
    : QWidget(parent)
    , m_paymentLink(std::move(paymentLink))
    , m_title(std::move(title))
    , m_paid(std::move(paid)) {
    setObjectName(QStringLiteral("WebViewContainer"));
    setLayoutDirection(kitDirection());
    // The title is a key ("processing"); a gateway's name shows as it is.
    const QString shownTitle = Translation::translate(m_title).toUpper();
    setAccessibleName(shownTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const double w = kitW();
    auto* bar = new BarRow(56, this);
    bar->setObjectName(QStringLiteral("paymentBar"));
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Window, theme::primary);
    bar->setPalette(colours);
    auto* heading = new QLabel(shownTitle, bar);
    heading->setObjectName(QStringLiteral("paymentTitle"));
    heading->setAccessibleName(heading->text());
    QFont font = theme::font(w / 20, QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    heading->setFont(font);
    QPalette white = heading->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    heading->setPalette(white);
    bar->setCentre(heading);
    auto* leading = new QWidget(bar);
    leading->setObjectName(QStringLiteral("paymentWayOut"));
    // Room for either way out: the bar places its leading view once.
    const QFontMetrics cancelText(theme::font(w / 28, QFont::Bold));
    // The 28 covers the Cancel button's padding of 12 on either side and leaves 4 over: a text 60
    // wide gives 88. The minimum of 40 keeps room for the arrow when the word is short.
    leading->setFixedSize(std::max(40, cancelText.horizontalAdvance(translated("Cancel")) + 28), 40);
    bar->setLeading(leading);
    // buildLeading() reads currentUrl, so the way out is built again when the address changes.
    engine::rebuild(leading, [this](QWidget* container) { buildLeading(container); });
    layout->addWidget(bar);

    auto* body = new QWidget(this);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_progress = new QProgressBar(body);
    m_progress->setObjectName(QStringLiteral("paymentProgress"));
    m_progress->setAccessibleName(translated("Loading"));
    // A range of 0 to 0 makes QProgressBar show a busy bar without a percentage, as the view
    // reports only that it is loading, not how far it is.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: transparent; }"
                                             "QProgressBar::chunk { background: %1; }")
                                  .arg(theme::css(theme::primary)));
    m_progress->hide();
    stack->addWidget(m_progress);
    layout->addWidget(body, 1);

    // Null in two cases: no maker is set, or the maker could not make a view. m_view then stays
    // null for the page's whole life, which is why later uses check it.
    m_view = paymentWebViewFactory() ? paymentWebViewFactory()(body) : nullptr;
    if (!m_view) {
        // After the first frame, as an alert over the page, which stays (its way out with it).
        QTimer::singleShot(0, this, [this] { showViewError(); });
        stack->addStretch(1);
        return;
    }
    QWidget* view = m_view->widget();
    view->setAccessibleName(shownTitle);
    stack->addWidget(view, 1);
    // The signals are connected before load() at the end, so that the first address and the first
    // loading change are not missed.
    connect(m_view.get(), &PaymentWebView::urlChanged, this, [this](const QUrl& url) { onAddress(url); });
    connect(
        m_view.get(), &PaymentWebView::permissionRequested, this,
        [this](int id, const QUrl&, const QString& kind) { engine::detach(this, askPermission(id, kind)); });
    connect(m_view.get(), &PaymentWebView::loadingChanged, this, [this](bool on) {
        loading = on;
        m_progress->setVisible(on);
    });
    m_view->load(QUrl(m_paymentLink));
}

WebViewContainer::~WebViewContainer() {
    // Taking down the web view may still emit signals; cut off first, they cannot reach a page
    // that is half destroyed.
    if (m_view)
        disconnect(m_view.get(), nullptr, this, nullptr);
    // The web view (its page before its profile) before the widgets it lives in.
    m_view.reset();
    // What the payment changed comes from the server, whether it went through or not: the order
    // was placed before the gateway's page opened. Left without success, it did not go through.
    if (engine::registry().isRegistered<CartController>())
        engine::registry().find<CartController>()->paymentPageLeft(m_succeeded);
    engine::deleteChildren(this);
}

bool WebViewContainer::showsBackArrow() const {
    return offersBackArrow(currentUrl.value());
}

// The cast is unchecked: the container has to come with a QVBoxLayout. currentUrl is read here
// rather than handed in, so that the rebuild follows it.
void WebViewContainer::buildLeading(QWidget* container) {
    auto* row = static_cast<QVBoxLayout*>(container->layout());
    row->setContentsMargins(0, 0, 0, 0);
    if (offersBackArrow(currentUrl.value())) {
        auto* arrow = new LightBackArrow(translated("Back"), container);
        arrow->setObjectName(QStringLiteral("paymentBack"));
        m_wayOut = arrow;
    } else {
        auto* cancel = new QPushButton(translated("Cancel"), container);
        cancel->setObjectName(QStringLiteral("paymentCancel"));
        cancel->setAccessibleName(cancel->text());
        cancel->setFlat(true);
        cancel->setCursor(Qt::PointingHandCursor);
        cancel->setFont(theme::font(kitW() / 28, QFont::Bold));
        cancel->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; padding: 0 12px; }"));
        engine::markBackControl(cancel);
        m_wayOut = cancel;
    }
    connect(m_wayOut, &QAbstractButton::clicked, this, [this] { leave(); });
    // The arrow keeps its own size at the leading edge; Cancel, added without an alignment, fills
    // the whole slot and can be tapped anywhere in it.
    if (qobject_cast<LightBackArrow*>(m_wayOut))
        row->addWidget(m_wayOut, 0, Qt::AlignLeading | Qt::AlignVCenter);
    else
        row->addWidget(m_wayOut);
}

// The address is stored before the test, so currentUrl is up to date for the completing address as
// well. A later report of it stops at m_succeeded and opens no second dialog.
void WebViewContainer::onAddress(const QUrl& address) {
    const QString text = address.toString();
    currentUrl = text;
    if (!completes(text) || m_succeeded)
        return;
    // The gateway came back to its return address: the server has taken the payment. Once, however
    // often the address is reported again.
    m_succeeded = true;
    // The flag must be up before this call: succeed() leaves the page, and the destructor then
    // reports the flag to the controller.
    succeed();
}

void WebViewContainer::succeed() {
    // A copy, because m_paid goes with the page in leave(). From there on, this function may use
    // only locals and the navigator, no members.
    const models::cart::Order paid = m_paid;
    leave(); // this page is gone after it
    // The checkout it was paid from has nothing left to pay: it closes with it.
    engine::Navigator& navigator = engine::navigator();
    // With an overlay open, back() would close that instead of the confirmation page, so the page
    // is left as it is.
    if (navigator.currentRoute() == RouteName::confirmation && !navigator.isOverlayOpen())
        navigator.back();
    // Detached with no owner, since this page is gone; the dialog's maker holds its own copy of
    // the order.
    engine::detach(nullptr, engine::navigator().showDialog(
                                [paid] { return successfullyPaidDialog(false, paid); }, true));
}

// If the completing address arrives while a permission alert is open, the first back() closes the
// alert and the next one this page. If another page is on top and no overlay is open, nothing is
// closed.
void WebViewContainer::leave() {
    engine::Navigator& navigator = engine::navigator();
    // Only this page: an alert over it goes first.
    while (navigator.currentPage() != this && navigator.isOverlayOpen())
        navigator.back();
    if (navigator.currentPage() == this)
        navigator.back();
}

// kind is taken by value so that the coroutine keeps its own copy; a reference to the signal's
// argument could dangle once the coroutine waits.
QCoro::Task<> WebViewContainer::askPermission(int id, QString kind) {
    QPointer<WebViewContainer> self(this);
    auto asking = engine::navigator().showDialog([kind] { return new PermissionAlert(kind); });
    // The page may be closed during this wait, so members are reached only through self
    // afterwards. Without the QPointer, a late answer would touch a destroyed page.
    const QVariant answer = co_await asking;
    // An alert closed without a choice refuses, as Deny does.
    if (self && self->m_view)
        self->m_view->answerPermission(id, answer.isValid() && answer.toBool());
}

// Runs from a timer after the constructor, by which time the student may have left or something
// else may cover the page; the alert is then dropped.
void WebViewContainer::showViewError() {
    if (engine::navigator().currentPage() != this)
        return;
    // The alert captures nothing from the page and has no owner, so it does not depend on the page
    // staying open.
    engine::detach(nullptr, engine::navigator().showDialog([] {
        return new ErrorAlert(QStringLiteral("web-view"),
                              translated("The payment page cannot be shown here"));
    }));
}
