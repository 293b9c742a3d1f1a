/*
 * Assembles a page's top bar from shared parts: barTop supplies the row with the back button,
 * barTrail the line below with the home button. Both buttons do the same thing, going one page
 * back, and the trail is a single label rather than separate links.
 */
#include "widgets/global_appbar.h"

#include "engine/navigation/navigator.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The titles "Courses" and "Algebra" give " /  Courses /  Algebra"; an empty list gives an empty
// text.
QString GlobalAppbar::trailText(const QStringList& crumbTitles) {
    QString text;
    for (const QString& title : crumbTitles)
        text += QStringLiteral(" /  ") + title;
    return text;
}

GlobalAppbar::GlobalAppbar(const QStringList& crumbTitles, const QString& title, QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    const auto [layout, row, back] = barTop(this);
    m_back = back;
    connect(m_back, &QAbstractButton::clicked, this, [] { engine::navigator().back(); });

    // From 15 characters on, a title gets a lighter weight and a fixed width of about 77 percent
    // of the kit width; one of 14 stays bold and unfixed.
    const bool long_ = title.size() >= 15;
    auto* label = new ElidedLabel(u' ' + title, row);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(theme::font(w / 20, long_ ? QFont::Medium : QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: black;"));
    label->setAccessibleName(title);
    if (long_)
        label->setFixedWidth(px(w / 1.3));
    m_title = label;
    row->setCentre(m_title);
    // The label's text starts with a space even for an empty title, so visibility is decided by
    // the title itself.
    m_title->setVisible(!title.isEmpty());

    const auto [crumbs, home] = barTrail(this, layout);
    // The home icon here only closes the page.
    m_home = home;
    connect(m_home, &QAbstractButton::clicked, this, [] { engine::navigator().back(); });
    auto* text = new ElidedLabel(trailText(crumbTitles), crumbs->parentWidget());
    styleCrumb(text, QFont::Medium);
    m_trail = text;
    crumbs->addWidget(m_trail, 1);
    layout->addWidget(new MyDivider(false, false, this));
}
