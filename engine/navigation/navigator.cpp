/*
 * Keeps pages, dialogs and sheets as one stack in m_entries and makes the widgets, the registry's
 * current route and the keyboard focus follow it. What opens something goes through enter(), what
 * closes something through popTop(), and both call sync() to bring the screen in line. Each entry
 * carries a ResultState that dispose() completes, which is how the task handed to the opener gets
 * its value. An event filter on the application, installed by stack(), lets the navigator answer
 * keys and drop clicks before the widgets see them.
 */
#include "engine/navigation/navigator.h"

#include "engine/async/detach.h"
#include "engine/host/host.h"
#include "engine/navigation/back_keys.h"
#include "engine/overlay/cover_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyleHints>
#include <QVBoxLayout>
#include <QWindow>

#include <coroutine>
#include <optional>

namespace engine {

namespace {

// The result of one entry, shared by the entry and the coroutine that waits for it, so it outlives
// whichever goes first. It has room for a single waiter.
struct ResultState {
    std::optional<QVariant> value;
    std::coroutine_handle<> waiter;

    void complete(const QVariant& result) {
        // The first result stands; later calls change nothing and resume nobody.
        if (value)
            return;
        value = result;
        if (auto h = std::exchange(waiter, {})) {
            // Resume on a later turn so the awaiting code never runs inside a navigation step.
            if (auto* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [h] { h.resume(); }, Qt::QueuedConnection);
            else
                h.resume();
        }
    }
};

class ResultAwaiter {
public:
    explicit ResultAwaiter(std::shared_ptr<ResultState> state)
        : m_state(std::move(state)) {}
    // True when the entry was closed before anyone waited: the coroutine then goes on without
    // suspending.
    bool await_ready() const noexcept { return m_state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> h) noexcept { m_state->waiter = h; }
    // The value is there by now: either await_ready() saw it or complete() set it before resuming.
    QVariant await_resume() const { return *m_state->value; }

private:
    std::shared_ptr<ResultState> m_state;
};

// Turns a state into a task. A null state stands for a navigation that did not happen and gives an
// empty QVariant at once, so callers can await either case alike.
[[nodiscard]] QCoro::Task<QVariant> awaitResult(std::shared_ptr<ResultState> state) {
    if (!state)
        co_return QVariant();
    ResultAwaiter awaiter(std::move(state));
    co_return co_await awaiter;
}

// The dimmed layer of a dialog or a sheet; the content sits centred (dialog) or at the bottom (sheet).
class Barrier : public DimmedCover {
public:
    Barrier(QWidget* over, QWidget* content, bool sheet, bool dismissible, std::function<void()> dismiss)
        : DimmedCover(over, std::move(dismiss), dismissible) {
        setContent(content);
        setAccessibleName(sheet ? QStringLiteral("Bottom sheet") : QStringLiteral("Dialog"));
        setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch(1);
        if (sheet) {
            layout->addWidget(content);
        } else {
            // Centred between stretches rather than by alignment: the column then asks a content
            // whose texts wrap for its height at its own width, not at the window's.
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->addStretch(1);
            row->addWidget(content);
            row->addStretch(1);
            layout->addLayout(row);
            layout->addStretch(1);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Plain Escape on a dismissible top overlay is answered by the application's filter before
        // it gets here. Escape with a modifier, such as Shift, is no back key there and can still
        // close the layer here.
        if (event->key() == Qt::Key_Escape && isDismissible()) {
            event->accept();
            dismiss();
            return;
        }
        // Return presses the content's default button, unless another button has the keyboard.
        QWidget* focus = QApplication::focusWidget();
        const bool onButton = focus && isAncestorOf(focus) && qobject_cast<QAbstractButton*>(focus);
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !onButton) {
            for (QPushButton* button : findChildren<QPushButton*>())
                if (button->isDefault() && button->isEnabled() && button->isVisibleTo(this)) {
                    event->accept();
                    button->click();
                    return;
                }
        }
        DimmedCover::keyPressEvent(event);
    }
};

// Hands every key press of the application to the navigator first (answerBackKey), and every
// mouse button event of its windows (dropsStrayClick), before any widget sees it.
class BackKeyFilter : public QObject {
public:
    BackKeyFilter(Navigator& navigator, QObject* parent)
        : QObject(parent)
        , m_navigator(navigator) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // A key press between two clicks means they are not one double click. This runs before
            // the widget test because a key reaches the window object first and the focused widget
            // after it.
            m_navigator.endClickSequence();
            if (!watched->isWidgetType())
                return false;
            auto* receiver = static_cast<QWidget*>(watched);
            const auto& key = *static_cast<QKeyEvent*>(event);
            // The order matters: Enter on a focused button and Tab inside an overlay are settled
            // before the back keys. True consumes the event, so the widget does not see it.
            if (pressedByEnter(receiver, key))
                return true;
            if (m_navigator.keepTabInOverlay(receiver, key))
                return true;
            return m_navigator.answerBackKey(receiver, key);
        }
        case QEvent::Close: // the window's close request, which may open the exit sheet
            if (watched->isWindowType())
                m_navigator.endClickSequence();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            // Once per click, as the window receives it, not again for each widget it passes through.
            return watched->isWindowType() && m_navigator.dropsStrayClick(static_cast<QWindow*>(watched),
                                                                          *static_cast<QMouseEvent*>(event));
        default:
            return false;
        }
    }

private:
    // Enter and Return press the focused button, as Space does: what desktop users expect of every
    // button, not only of a dialog's default one. A check box or radio button keeps Space alone.
    static bool pressedByEnter(QWidget* receiver, const QKeyEvent& key) {
        // Repeats of a held key are left out, so that holding Enter presses the button once.
        if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) ||
            (key.modifiers() & ~Qt::KeypadModifier) || key.isAutoRepeat())
            return false;
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        // Qt offers an unanswered key to the parents in turn, and the filter sees each of them.
        // Requiring the receiver to be the button itself limits this to the first delivery.
        if (!button || button != receiver || !button->isEnabled() || !button->isVisible() ||
            qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            return false;
        button->click();
        return true;
    }

    Navigator& m_navigator;
};

// "/item" and "/item/" match each other whichever of them is the route's path; "/item" and
// "/item//" do not, as the sizes differ by two.
bool matches(const QString& path, const QString& name) {
    if (path == name)
        return true;
    // One trailing "/" on either side is tolerated, no more.
    if (name.size() == path.size() + 1 && name.endsWith(QLatin1Char('/')) && name.startsWith(path))
        return true;
    return path.size() == name.size() + 1 && path.endsWith(QLatin1Char('/')) && path.startsWith(name);
}

} // namespace

// One level of the stack. `widget` turns null by itself when something else destroys the widget,
// such as its parent, so users test it first. `id` names the entry to the registry and to
// callbacks that may run after the entry is gone.
struct Navigator::Entry {
    RouteId id = 0;
    Kind kind = Kind::Page;
    QString name;
    QVariant arguments;
    QPointer<QWidget> widget; // the page, or the barrier of a dialog or sheet
    bool dismissible = true;  // a dialog or sheet that a click outside or a back key closes
    std::shared_ptr<ResultState> result = std::make_shared<ResultState>();
};

Navigator& navigator() {
    static Navigator instance;
    return instance;
}

Navigator::Navigator() = default;

Navigator::~Navigator() {
    // Process exit: pages go with the host's view; only forget them.
    m_entries.clear();
}

void Navigator::setRoutes(std::vector<RouteEntry> routes) {
    m_routes = std::move(routes);
}

// The first matching route wins, so the order given to setRoutes() counts. The pointer refers into
// m_routes and is good until the routes are set again.
const RouteEntry* Navigator::match(const QString& name) const {
    for (const auto& route : m_routes)
        if (matches(route.path, name))
            return &route;
    return nullptr;
}

// Gives the widget that holds the pages, making it on first use. An existing one is kept while its
// parent is the host's view, or while there is no view at all; with another view a new one is made
// and added to that view's layout.
QStackedWidget* Navigator::stack() {
    QWidget* view = host() ? host()->view() : nullptr;
    if (m_stack && m_stack->parentWidget() == view)
        return m_stack;
    if (m_stack && !view)
        return m_stack;
    // Installed once and owned by the application; without an application yet, a later call that
    // makes a stack tries again.
    if (!m_backKeys && qApp) {
        m_backKeys = new BackKeyFilter(*this, qApp);
        qApp->installEventFilter(m_backKeys);
    }
    m_stack = new QStackedWidget(view);
    m_stack->setAccessibleName(QStringLiteral("Pages"));
    if (view) {
        if (!view->layout()) {
            auto* layout = new QVBoxLayout(view);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        view->layout()->addWidget(m_stack);
    }
    return m_stack;
}

// The nearest page or home from the top, skipping dialogs and sheets. currentRoute() and
// arguments() use it, so they keep describing the page while an overlay is open above it.
Navigator::Entry* Navigator::topPage() const {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if ((*it)->kind == Kind::Page || (*it)->kind == Kind::Home)
            return it->get();
    return nullptr;
}

QString Navigator::currentRoute() const {
    auto* page = topPage();
    return page ? page->name : QString();
}

QVariant Navigator::arguments() const {
    auto* page = topPage();
    return page ? page->arguments : QVariant();
}

QWidget* Navigator::currentPage() const {
    // The top entry's widget whatever its kind: with a dialog or sheet open this is its barrier,
    // not the page below.
    return m_entries.empty() ? nullptr : m_entries.back()->widget.data();
}

int Navigator::depth() const {
    return int(m_entries.size());
}

bool Navigator::isOverlayOpen() const {
    return !m_entries.empty() &&
           (m_entries.back()->kind == Kind::Dialog || m_entries.back()->kind == Kind::Sheet);
}

// Brings the registry, the visible page, the overlays and the focus in line with m_entries. It
// changes no entries, so it can run after any change to the stack.
void Navigator::sync() {
    if (m_entries.empty()) {
        registry().setCurrentRoute(0, false);
        return;
    }
    const auto& top = m_entries.back();
    registry().setCurrentRoute(top->id, top->kind == Kind::Page);
    Entry* page = topPage();
    // A page still being built, or one that failed to build, is not in the stack widget and is
    // passed over.
    if (page && page->widget && m_stack && m_stack->indexOf(page->widget) >= 0)
        m_stack->setCurrentWidget(page->widget);
    // Overlays above the top page show; those under a page pushed over them wait hidden.
    bool abovePage = false;
    // With Home, Sheet, Page, Dialog from the bottom, Page is the top page: the sheet is hidden
    // and the dialog shown. Raising in stack order leaves the newest overlay in front.
    for (const auto& entry : m_entries) {
        if (entry.get() == page) {
            abovePage = true;
            continue;
        }
        if ((entry->kind == Kind::Dialog || entry->kind == Kind::Sheet) && entry->widget) {
            entry->widget->setVisible(abovePage);
            if (abovePage)
                entry->widget->raise();
        }
    }
    if (top->widget && (top->kind == Kind::Dialog || top->kind == Kind::Sheet)) {
        // A control the content focused (a field to type in) keeps it; else the layer takes it.
        QWidget* held = top->widget->focusWidget();
        if (held && held != top->widget && top->widget->isAncestorOf(held) && held->isVisibleTo(top->widget))
            held->setFocus();
        else
            top->widget->setFocus();
    }
}

// Ends an entry that has already left m_entries. The result comes last, after the registry and the
// widget are dealt with; a waiting coroutine is resumed on a later turn of the event loop.
void Navigator::dispose(std::unique_ptr<Entry> entry, const QVariant& result) {
    registry().disposeRoute(entry->id);
    if (entry->widget) {
        if (m_stack)
            m_stack->removeWidget(entry->widget);
        entry->widget->hide();
        // The page may be closing itself from one of its own slots.
        entry->widget->deleteLater();
    }
    entry->result->complete(result);
}

// Closes the top entry; the stack must not be empty. The entry is moved out first, so that sync()
// sees the one below as the top and shows it before the old widget is hidden.
void Navigator::popTop(const QVariant& result) {
    auto entry = std::move(m_entries.back());
    m_entries.pop_back();
    sync();
    dispose(std::move(entry), result);
}

// The single way in for all kinds. This is a plain function, not a coroutine: the navigation is
// complete when it returns, and the task only waits for the entry's result. `removeFromTop` counts
// entries, overlays included, and those are closed with an empty result before the new one opens.
QCoro::Task<QVariant> Navigator::enter(Kind kind, const QString& name, PageFactory page,
                                       const QVariant& arguments, Binding binding, int removeFromTop) {
    // Pushing the route that is already current does nothing, so a repeated push does not stack
    // the page twice. Replacing it has removeFromTop above 0 and does rebuild it.
    if (kind == Kind::Page && removeFromTop == 0 && !m_entries.empty() && name == currentRoute())
        return awaitResult(nullptr);
    if (kind == Kind::Home)
        removeFromTop = int(m_entries.size());
    for (int i = 0; i < removeFromTop && !m_entries.empty(); ++i)
        popTop(QVariant());

    // The entry goes on the stack before its page is built, so that currentRoute() and arguments()
    // already answer for the new page inside `binding` and `page`.
    auto entry = std::make_unique<Entry>();
    entry->id = ++m_nextId;
    entry->kind = kind;
    entry->name = name;
    entry->arguments = arguments;
    // Stays valid as the vector grows, because the vector holds pointers and the entry itself does
    // not move.
    Entry* raw = entry.get();
    m_entries.push_back(std::move(entry));
    registry().setCurrentRoute(raw->id, kind == Kind::Page);

    QWidget* widget = nullptr;
    QString failure;
    try {
        if (binding) {
            // Ends before page() is called, so it covers only what `binding` does. A page passes
            // its own id; other kinds pass 0.
            Registry::BindingScope scope(registry(), kind == Kind::Page ? raw->id : 0);
            binding();
        }
        widget = page ? page() : nullptr;
        if (!widget)
            failure = QStringLiteral("no page was built");
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    // An exception or a null widget takes the new entry off again and returns an empty result.
    // Entries removed above do not come back.
    if (!failure.isEmpty()) {
        qWarning().noquote() << "Navigator: could not open" << name << "-" << failure;
        auto failed = std::move(m_entries.back());
        m_entries.pop_back();
        sync();
        dispose(std::move(failed), QVariant());
        return awaitResult(nullptr);
    }

    if (kind == Kind::Page || kind == Kind::Home) {
        raw->widget = widget;
        stack()->addWidget(widget);
    } else {
        const RouteId id = raw->id;
        raw->dismissible = m_dismissible;
        // The callback holds the id, not the entry: if the overlay is already closed, or something
        // else lies on top of it, the ids differ and nothing is popped.
        auto* barrier = new Barrier(overlayParent(), widget, kind == Kind::Sheet, m_dismissible, [this, id] {
            if (!m_entries.empty() && m_entries.back()->id == id)
                popTop(QVariant());
        });
        raw->widget = barrier;
        barrier->show();
    }
    sync();
    return awaitResult(raw->result);
}

void Navigator::setHome(PageFactory page, const QString& name) {
    // Kind::Home makes enter() close everything first. Nobody waits for a home's result, so its
    // task is detached.
    detach(nullptr, enter(Kind::Home, name, std::move(page), QVariant(), {}, 0));
}

QCoro::Task<QVariant> Navigator::pushNamed(const QString& name, const QVariant& arguments) {
    // Looked up before anything is changed: an unknown name leaves the stack as it is and gives an
    // empty result at once.
    const RouteEntry* route = match(name);
    if (!route) {
        qWarning().noquote() << "Navigator: no route named" << name;
        return awaitResult(nullptr);
    }
    return enter(Kind::Page, name, route->page, arguments, route->binding, 0);
}

QCoro::Task<QVariant> Navigator::pushPage(const QString& name, PageFactory page, const QVariant& arguments,
                                          Binding binding) {
    return enter(Kind::Page, name, std::move(page), arguments, std::move(binding), 0);
}

QCoro::Task<QVariant> Navigator::replaceNamed(const QString& name, const QVariant& arguments) {
    const RouteEntry* route = match(name);
    if (!route) {
        qWarning().noquote() << "Navigator: no route named" << name;
        return awaitResult(nullptr);
    }
    // Takes off just the top entry, which is the overlay if one is open. On an empty stack this is
    // a plain push.
    return enter(Kind::Page, name, route->page, arguments, route->binding, m_entries.empty() ? 0 : 1);
}

QCoro::Task<QVariant> Navigator::replacePage(const QString& name, PageFactory page, const QVariant& arguments,
                                             Binding binding) {
    return enter(Kind::Page, name, std::move(page), arguments, std::move(binding), m_entries.empty() ? 0 : 1);
}

QCoro::Task<QVariant> Navigator::clearAndOpen(const QString& name, const QVariant& arguments) {
    const RouteEntry* route = match(name);
    if (!route) {
        qWarning().noquote() << "Navigator: no route named" << name;
        return awaitResult(nullptr);
    }
    // Home goes as well, so the new page is the only entry and back() will not close it.
    return enter(Kind::Page, name, route->page, arguments, route->binding, int(m_entries.size()));
}

void Navigator::back(const QVariant& result) {
    if (m_entries.empty())
        return;
    // The last page stays, as there would be nothing to show under it. An overlay may go even when
    // it is the only entry.
    if (!isOverlayOpen() && m_entries.size() == 1)
        return;
    popTop(result);
}

// From Home, A, B and a dialog, backUntil("A") closes the dialog and B. Without a match it stops
// at the bottom entry. Names are compared exactly, without the tolerance for a trailing "/" that
// routes have.
void Navigator::backUntil(const QString& name) {
    while (m_entries.size() > 1) {
        const auto& top = m_entries.back();
        if ((top->kind == Kind::Page || top->kind == Kind::Home) && top->name == name)
            return;
        popTop(QVariant());
    }
}

bool Navigator::holds(const QString& name) const {
    for (const auto& entry : m_entries)
        if ((entry->kind == Kind::Page || entry->kind == Kind::Home) && entry->name == name)
            return true;
    return false;
}

// True means the key is used up; false lets it travel on to the widgets. Keys of other windows are
// left alone.
bool Navigator::answerBackKey(QWidget* receiver, const QKeyEvent& event) {
    if (!m_stack || m_entries.empty() || receiver->window() != m_stack->window())
        return false;
    // The key goes to the focus widget first, then up its parents while none takes it.
    QWidget* focus = QApplication::focusWidget();
    // When a text field passes Backspace up, the receiver is a parent of it. Testing the focused
    // field instead keeps the key from being taken as going back.
    if (!isBackKey(event, focus && receiver->isAncestorOf(focus) ? focus : receiver))
        return false;
    Entry& top = *m_entries.back();
    if (top.kind == Kind::Dialog || top.kind == Kind::Sheet) {
        // One that stays until answered may take the key itself.
        if (!top.dismissible)
            return false;
        // A held key closes one overlay, not the page under it as well.
        if (!event.isAutoRepeat())
            popTop(QVariant());
        return true;
    }
    // A held key clicks the arrow once: its repeats are swallowed. On a page without an arrow they
    // go on to the widgets and do not run the handler again.
    if (event.isAutoRepeat())
        return backControlOf(top.widget) != nullptr;
    return goBackOn(top.widget);
}

bool Navigator::keepTabInOverlay(QWidget* receiver, const QKeyEvent& event) {
    const bool forward = event.key() == Qt::Key_Tab && !(event.modifiers() & Qt::ShiftModifier);
    const bool backward = event.key() == Qt::Key_Backtab ||
                          (event.key() == Qt::Key_Tab && (event.modifiers() & Qt::ShiftModifier));
    // Ctrl+Tab and Alt+Tab are not focus moves and pass through.
    if ((!forward && !backward) || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (!m_stack || m_entries.empty() || receiver->window() != m_stack->window())
        return false;
    const Entry& top = *m_entries.back();
    QWidget* overlay = top.widget;
    if (!overlay || (top.kind != Kind::Dialog && top.kind != Kind::Sheet))
        return false;
    // Tab walks the open dialog or sheet round and round; the page under it is out of reach.
    QList<QWidget*> stops;
    for (QWidget* w = overlay->nextInFocusChain(); w && w != overlay; w = w->nextInFocusChain())
        if (overlay->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            stops.append(w);
    // With nothing to focus the key is still consumed, or it would move the focus to the page
    // below.
    if (stops.isEmpty())
        return true;
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    const qsizetype count = stops.size();
    // With three stops, forward from 2 gives (2 + 1) % 3 = 0 and backward from 0 gives (0 + 2) % 3
    // = 2. When the focus is on none of them, forward starts at the first and backward at the
    // last.
    const qsizetype next = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
    stops.at(next)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Forgets the last press, so that the next one cannot count as the second half of a double click.
void Navigator::endClickSequence() {
    m_lastPress.reset();
}

// Drops the second click of a double click when the first one changed the top entry. If a press on
// entry 3 opens entry 4 and another follows at the same spot within the interval, that press would
// land on something the user had not aimed at. A double click that stays on one entry passes.
bool Navigator::dropsStrayClick(QWindow* window, const QMouseEvent& event) {
    if (!m_stack || m_entries.empty() || window != m_stack->window()->windowHandle())
        return false;
    const Qt::MouseButton button = event.button();
    switch (event.type()) {
    case QEvent::MouseButtonPress: {
        // The toolkit's own test of a double click: the same button, soon enough, close enough.
        const QStyleHints* hints = QGuiApplication::styleHints();
        const RouteId top = m_entries.back()->id;
        const bool second =
            m_lastPress && m_lastPress->button == button && event.timestamp() >= m_lastPress->timestamp &&
            event.timestamp() - m_lastPress->timestamp < quint64(hints->mouseDoubleClickInterval()) &&
            (event.globalPosition() - m_lastPress->global).manhattanLength() <=
                hints->mouseDoubleClickDistance();
        const bool stray = second && m_lastPress->top != top;
        // Remembered even for a dropped press, now with the new top: a third quick click on that
        // entry passes.
        m_lastPress = Press{event.timestamp(), event.globalPosition(), button, top};
        if (stray)
            m_dropping |= button;
        return stray;
    }
    case QEvent::MouseButtonDblClick:
        return m_dropping.testFlag(button);
    case QEvent::MouseButtonRelease:
        // A release is dropped only if its press was, so widgets get both or neither; clearing the
        // button here ends the dropping.
        if (!m_dropping.testFlag(button))
            return false;
        m_dropping &= ~Qt::MouseButtons(button);
        return true;
    default:
        return false;
    }
}

QCoro::Task<QVariant> Navigator::showDialog(PageFactory content, bool dismissible) {
    // enter() takes no parameter for this and reads the member when it builds the barrier, so it
    // is set before the call.
    m_dismissible = dismissible;
    return enter(Kind::Dialog, QString(), std::move(content), QVariant(), {}, 0);
}

QCoro::Task<QVariant> Navigator::showBottomSheet(PageFactory content, bool dismissible) {
    m_dismissible = dismissible;
    return enter(Kind::Sheet, QString(), std::move(content), QVariant(), {}, 0);
}

// Closes everything, home included, and each entry's waiter gets an empty result.
void Navigator::reset() {
    while (!m_entries.empty())
        popTop(QVariant());
    // Needed when the stack was empty from the start, since no popTop() has then told the
    // registry.
    registry().setCurrentRoute(0, false);
}

} // namespace engine
