/*
 * Builds a bar in three layers: a top row with back arrow, title and optional chat button, then a
 * trail of crumbs, then a divider. Each target gets one crumb label whose tap passes its index to
 * openCrumb, which either goes back to a route on the stack or replaces the current page. The
 * back, home, chat and "/ ..." taps navigate on their own and do not pass through openCrumb.
 */
#include "widgets/my_cus_appbar.h"

#include "Controller/main_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "utils/translation.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QString MyCusAppbar::crumbText(const QString& title) {
    return QStringLiteral(" /  ") + (title.size() >= 13 ? title.left(12) + QStringLiteral("...") : title);
}

namespace {
TapLabel* crumb(const QString& text, QWidget* parent) {
    // A name in the other script would turn its line round and put its "/" on the far side, next
    // to the following crumb's: a mark holds each line in the language's direction.
    const bool arabic = kitIsArabic();
    // Qt takes a line's direction from its first strong character, so the mark goes in front:
    // U+200F on an Arabic page, U+200E otherwise. "/ ..." has no strong character and counts as
    // left to right, so it gets the mark on an Arabic page.
    const QString shown =
        text.isRightToLeft() == arabic ? text : (arabic ? QChar(0x200F) : QChar(0x200E)) + text;
    auto* label = new TapLabel(shown, parent);
    // Taken from `text` and not `shown`, which keeps the invisible mark out of the spoken name.
    label->setAccessibleName(text.trimmed());
    styleCrumb(label, QFont::Medium);
    label->setCursor(Qt::PointingHandCursor);
    label->setFocusPolicy(Qt::TabFocus);
    return label;
}
} // namespace

MyCusAppbar::MyCusAppbar(QList<CrumbTarget> crumbTargets, const QStringList& crumbTitles,
                         const QString& title, Options options, QWidget* parent)
    : QWidget(parent)
    , m_targets(std::move(crumbTargets))
    , m_options(options) {
    const double w = kitW();
    const auto [layout, row, back] = barTop(this);
    m_back = back;
    connect(m_back, &QAbstractButton::clicked, this, [] {
        MainController::refreshCurrentRoleId();
        engine::navigator().back();
    });

    auto* label = new ElidedLabel(u' ' + title, row);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(theme::font(w / 20, QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: black;"));
    label->setAccessibleName(title);
    // From 15 characters on the title gets a fixed width, about 300 at w = 390; shorter ones keep
    // their natural size.
    if (title.size() >= 15)
        label->setFixedWidth(px(w / 1.3));
    m_title = label;
    row->setCentre(m_title);

    if (m_options.chat) {
        m_chat = new BadgedIconButton(QStringLiteral("assets/images/chatIcon.svg"), {26, 26},
                                      Translation::translate(QStringLiteral("Chat")), row);
        m_chat->badge()->setCount(m_options.numberNotiChat); // shown also at 0
        connect(m_chat, &QAbstractButton::clicked, this, [] {
            if (const auto& open = kitPages().pushChatPage)
                engine::detach(nullptr, open());
            else
                engine::detach(nullptr, engine::navigator().pushNamed(RouteName::chatPage));
        });
        row->addAction(m_chat);
        row->addActionSpacing(6);
    }

    const auto [crumbs, home] = barTrail(this, layout);
    // The labels need the widget that carries the crumb layout as their parent, not the layout
    // itself.
    QWidget* trail = crumbs->parentWidget();
    const bool teacher = m_options.fromTeacher;
    m_home = home;
    connect(m_home, &QAbstractButton::clicked, this, [teacher] {
        engine::detach(nullptr, engine::navigator().clearAndOpen(teacher ? RouteName::homePageTeacher
                                                                         : RouteName::home));
    });
    if (!m_options.fromTeacher && m_options.withInit) {
        m_init = crumb(QStringLiteral("/ ..."), trail);
        connect(m_init, &TapLabel::clicked, this, [] {
            if (const auto& clear = kitPages().clearCategoryTree)
                clear();
            engine::detach(nullptr, engine::navigator().clearAndOpen(RouteName::initialSettings));
        });
        crumbs->addWidget(m_init);
    }
    // The targets decide the number of crumbs. A missing title comes back from value() as an empty
    // text, and surplus titles are ignored.
    for (int i = 0; i < m_targets.size(); ++i) {
        auto* item = crumb(crumbText(crumbTitles.value(i)), trail);
        connect(item, &TapLabel::clicked, this, [this, i] { openCrumb(i); });
        m_crumbs << item;
        crumbs->addWidget(item);
    }
    crumbs->addStretch(1);
    layout->addWidget(new MyDivider(false, false, this));
}

void MyCusAppbar::openCrumb(int index) {
    // With 3 targets, 0 and 1 lead somewhere and 2 does nothing. An empty list makes the limit -1,
    // as size() is signed, so any index returns here.
    if (index < 0 || index >= m_targets.size() - 1)
        return; // the last crumb is the current page
    auto& navigator = engine::navigator();
    // A copy, so the target does not depend on this bar while the navigation replaces its page.
    const CrumbTarget target = m_targets.at(index);
    if (const auto* route = std::get_if<QString>(&target)) {
        // A text without "/" is no route, and its crumb does nothing when tapped.
        if (!route->contains(u'/'))
            return;
        // Set before going back, so the page returned to finds the new id already in place.
        currentCourseId = m_options.idCourses;
        // Stops at the first page when the target is not on the stack: the window never empties.
        navigator.backUntil(*route);
        return;
    }
    const auto& page = std::get<CrumbPage>(target);
    engine::detach(this, navigator.replacePage(page.name, page.page, {}, kitPages().courseBinding));
}
