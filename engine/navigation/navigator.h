#pragma once

#include "engine/registry/registry.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QObject;
class QStackedWidget;
class QWidget;
class QWindow;

namespace engine {

// Builds a new page each time its route is entered; the navigator owns the page. It runs with its
// route already current, so arguments() and registry lookups see the new route.
using PageFactory = std::function<QWidget*()>;
// Registers the controllers a page will look up (usually lazily).
using Binding = std::function<void()>;

struct RouteEntry {
    QString path;
    PageFactory page;
    Binding binding;
};

// The stack of pages inside the host's view, with dialogs and bottom sheets as entries of the same
// stack. Every push completes with the result its route is closed with (null when closed without).
class Navigator {
public:
    Navigator();
    ~Navigator();
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    void setRoutes(std::vector<RouteEntry> routes);
    // The route entry whose path matches `name` (equal, or equal but for one trailing "/").
    const RouteEntry* match(const QString& name) const;

    // The application's home page: the stack is cleared and `page` shown under `name`. Controllers
    // first looked up under it stay for the process.
    void setHome(PageFactory page, const QString& name = QStringLiteral("/"));

    // A named route of the table. Ignored when `name` is the current route's name; an unknown name
    // prints a console line and changes nothing.
    [[nodiscard]] QCoro::Task<QVariant> pushNamed(const QString& name, const QVariant& arguments = {});
    // A page object, under the route name "/" + its class name, with an optional binding.
    template <class Page>
    [[nodiscard]] QCoro::Task<QVariant> push(std::function<Page*()> page, const QVariant& arguments = {},
                                             Binding binding = {}) {
        return pushPage(
            pageRouteName<Page>(), [p = std::move(page)]() -> QWidget* { return p(); }, arguments,
            std::move(binding));
    }
    [[nodiscard]] QCoro::Task<QVariant> pushPage(const QString& name, PageFactory page,
                                                 const QVariant& arguments = {}, Binding binding = {});

    // The current page is removed and the named route (or page object) pushed in its place.
    [[nodiscard]] QCoro::Task<QVariant> replaceNamed(const QString& name, const QVariant& arguments = {});
    template <class Page>
    [[nodiscard]] QCoro::Task<QVariant> replace(std::function<Page*()> page, const QVariant& arguments = {},
                                                Binding binding = {}) {
        return replacePage(
            pageRouteName<Page>(), [p = std::move(page)]() -> QWidget* { return p(); }, arguments,
            std::move(binding));
    }
    [[nodiscard]] QCoro::Task<QVariant> replacePage(const QString& name, PageFactory page,
                                                    const QVariant& arguments = {}, Binding binding = {});

    // Every entry is removed and the named route opened.
    [[nodiscard]] QCoro::Task<QVariant> clearAndOpen(const QString& name, const QVariant& arguments = {});

    // Closes the top entry (page, dialog or sheet); its push completes with `result`. Does nothing
    // when only one page is left.
    void back(const QVariant& result = {});
    // Closes pages until the route named `name` is current (all but the first when none is).
    void backUntil(const QString& name);
    // True when a page of the route named `name` is on the stack.
    bool holds(const QString& name) const;

    // Awaitable overlays; they complete with the result of back(result), or null when dismissed.
    // A dismissible one closes on a click outside its content or on Escape; Return presses the
    // content's default button (QPushButton::setDefault) unless another of its buttons has the keyboard.
    [[nodiscard]] QCoro::Task<QVariant> showDialog(PageFactory content, bool dismissible = true);
    [[nodiscard]] QCoro::Task<QVariant> showBottomSheet(PageFactory content, bool dismissible = true);
    bool isOverlayOpen() const;

    // The name and arguments of the top page (dialogs and sheets have none of their own).
    QString currentRoute() const;
    QVariant arguments() const;
    // The widget of the top entry.
    QWidget* currentPage() const;
    int depth() const;

    // Closes everything without running any result continuation twice (tests start clean).
    void reset();

    // Answers a back key (back_keys.h) pressed on `receiver`, a widget of the pages' window:
    // true when it was taken. Every key press of the application comes here first.
    bool answerBackKey(QWidget* receiver, const QKeyEvent& event);
    // Tab and Shift+Tab while a dialog or sheet is on top: they go round its own controls only.
    bool keepTabInOverlay(QWidget* receiver, const QKeyEvent& event);
    // True when the mouse event that reaches `window` is dropped: the second press of a double click
    // (with its double-click and release events, and no other input between the two) when the first
    // one opened the entry now on top, or closed the one it was meant for. Every mouse press, double click
    // and release of the application's windows comes here first.
    bool dropsStrayClick(QWindow* window, const QMouseEvent& event);
    // Other input came (a key, the window's close request): the next press starts a click of its
    // own, whatever it follows.
    void endClickSequence();

    template <class Page> static QString pageRouteName() {
        QString name = typeName(typeid(Page));
        const auto cut = name.lastIndexOf(QStringLiteral("::"));
        return QLatin1Char('/') + (cut < 0 ? name : name.mid(cut + 2));
    }

private:
    struct Entry;
    enum class Kind { Home, Page, Dialog, Sheet };

    [[nodiscard]] QCoro::Task<QVariant> enter(Kind kind, const QString& name, PageFactory page,
                                              const QVariant& arguments, Binding binding, int removeFromTop);
    QStackedWidget* stack();
    void dispose(std::unique_ptr<Entry> entry, const QVariant& result);
    void popTop(const QVariant& result);
    void sync();
    Entry* topPage() const;

    std::vector<RouteEntry> m_routes;
    std::vector<std::unique_ptr<Entry>> m_entries;
    QPointer<QStackedWidget> m_stack;
    QPointer<QObject> m_backKeys; // the application's event filter, owned by the application
    // The last mouse press on the pages' window, and the entry that was on top then.
    struct Press {
        quint64 timestamp = 0;
        QPointF global;
        Qt::MouseButton button = Qt::NoButton;
        RouteId top = 0;
    };
    std::optional<Press> m_lastPress;
    Qt::MouseButtons m_dropping; // presses dropped whose release has not come yet
    RouteId m_nextId = 0;
    bool m_dismissible = true;
};

Navigator& navigator();

} // namespace engine
