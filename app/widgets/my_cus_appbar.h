#pragma once

#include "engine/navigation/navigator.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <variant>

class BadgedIconButton;
class IconButton;
class QLabel;
class TapLabel;

// A crumb that opens a fresh page in place of the current one.
struct CrumbPage {
    QString name; // the route name it runs under ("/" and its class name)
    engine::PageFactory page;
};
// A crumb's target: a route name (a text with "/") to return to, or a page to open.
using CrumbTarget = std::variant<QString, CrumbPage>;

// The settings of MyCusAppbar, fixed when a page builds it.
struct MyCusAppbarOptions {
    bool chat = false;
    int numberNotiChat = 0;
    bool fromTeacher = true; // the home icon leads to the teacher home
    bool withInit = false;   // with fromTeacher false: the "/ ..." crumb to the category choice
    int idCourses = 0;       // handed to currentCourseId when a route crumb is tapped
};

// The app bar of the pages deep in a tree of content: back arrow, title, an optional chat button
// with a count, and a trail of crumbs from the home icon down to the current page, each but the
// last leading back to its page.
class MyCusAppbar : public QWidget {
    Q_OBJECT
public:
    using Options = MyCusAppbarOptions;

    MyCusAppbar(QList<CrumbTarget> crumbTargets, const QStringList& crumbTitles, const QString& title,
                Options options = {}, QWidget* parent = nullptr);

    IconButton* backButton() const { return m_back; }
    IconButton* homeButton() const { return m_home; }
    QLabel* titleLabel() const { return m_title; }
    // Null without `chat`.
    BadgedIconButton* chatButton() const { return m_chat; }
    // Null unless fromTeacher is false and withInit set.
    TapLabel* initCrumb() const { return m_init; }
    QList<TapLabel*> crumbs() const { return m_crumbs; }

    // What a tap on the crumb at `index` does.
    void openCrumb(int index);

    // " /  " and the title, cut to its first 12 characters and "..." from 13 characters on.
    static QString crumbText(const QString& title);

private:
    QList<CrumbTarget> m_targets;
    Options m_options;
    IconButton* m_back;
    IconButton* m_home;
    QLabel* m_title;
    BadgedIconButton* m_chat = nullptr;
    TapLabel* m_init = nullptr;
    QList<TapLabel*> m_crumbs;
};
