#pragma once

// Every page built so far, each opened the way the program opens it, against the sandbox's seed
// data served on loopback from this process. The shots tool draws each page from this one table
// and tst_page_texts checks each, so that a page added here is both drawn and checked.

#include <QJsonArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace tour {

// The window the pages are drawn in: a desktop screen's window shape (the program keeps
// 920:1380), at the smallest size that still counts as wide.
inline constexpr int windowWidth = 600;
inline constexpr int windowHeight = 900;

// Who looks at the page: a first start (no choice of levels yet), a guest with the seed student's
// levels, the seed student (Noura) or the seed teacher (Ahmad), signed in.
enum class Visitor { FirstRun, Guest, Student, Teacher };

struct Page {
    QString name; // the picture's file name and the test row
    Visitor visitor;
    // Opens the page as the program does: a route, a hook, a tap.
    std::function<void()> open;
    // What a person does on the loaded page before looking (types a search, taps a tile); each
    // step waits for the page to settle again.
    QList<std::function<void(QWidget* page)>> steps = {};
};

// The pages, in the order of a person's first walk through the program.
const QList<Page>& pages();

// A client against the in-process sandbox, afresh for each page: new stores, controllers, routes
// and wiring, the sandbox's state back to its seed.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Opens `page` in Arabic or English and waits until it has loaded (no placeholder, spinner or
    // picture still loading). The page shown, or nullptr with failure() saying why.
    QWidget* show(const Page& page, bool arabic);
    QString failure() const;
    // The program's window, `windowWidth` by `windowHeight`.
    QWidget* window() const;
    // What the sandbox was asked for the last show(), in order, from the start-up on, or from the
    // end of the page's preparation (a cart filled through the client) when it has one: one object
    // per request with its "method", "path", "query" and "body" (tools/sandbox/sandbox.cpp).
    QJsonArray requests() const;
    // Runs in each show() right after the program started (its routes and wiring are in place).
    void setAfterStart(std::function<void()> step);

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};

} // namespace tour
