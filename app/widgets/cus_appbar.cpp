/*
 * Builds the bar at the top of inner pages and decides where leaving such a page leads. The
 * constructor turns the options into title, actions, cart button and crumbs, and keeps the
 * untranslated title and the options, from which goBack later picks its route. The role id and the
 * opened-from-link flag are shared application state: goBack refreshes the one and copies the
 * other before it navigates. replaceByRolesHome works from that copy and from the role current at
 * the time it runs.
 */
#include "widgets/cus_appbar.h"

#include "Controller/main_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "utils/helper.h"
#include "utils/translation.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

void replaceByRolesHome(bool linked) {
    if (!linked)
        return;
    if (currentRoleId.value() == 2)
        engine::detach(nullptr, engine::navigator().replaceNamed(RouteName::homePageTeacher));
    else if (currentRoleId.value() == 3)
        engine::detach(nullptr, engine::navigator().replaceNamed(RouteName::home));
}

QString CusAppbar::titleCrumb(const QString& title) {
    return title.left(20);
}

namespace {

// `maxWidthWhenLong` of 0 or less turns the cut off. The length test leaves out the leading space:
// 10 characters are shown whole, 11 get the fixed width. The accessible name keeps the uncut text.
QLabel* crumbLabel(const QString& text, double maxWidthWhenLong, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAccessibleName(text.trimmed());
    styleCrumb(label, QFont::Bold);
    const QString shown = u' ' + text;
    // A crumb longer than 10 characters is held to its share of the width, cut on one line: the
    // trail is one line under the bar.
    if (maxWidthWhenLong > 0 && text.size() > 10) {
        const int width = px(maxWidthWhenLong);
        label->setFixedWidth(width);
        label->setText(elideLines(shown, label->font(), width, 1));
    } else {
        label->setText(shown);
    }
    return label;
}

// The accessible name is a bare slash whatever spacing the visible text has.
QLabel* separator(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(QStringLiteral("/"));
    styleCrumb(label, QFont::Bold);
    return label;
}

} // namespace

CusAppbar::CusAppbar(const QString& title, Options options, QWidget* parent)
    : QWidget(parent)
    , m_titleText(title)
    , m_options(std::move(options)) {
    const double w = kitW();
    const auto [layout, row, back] = barTop(this);
    m_back = back;
    connect(m_back, &QAbstractButton::clicked, this, &CusAppbar::goBack);

    m_title = new QLabel(Translation::translate(title), row);
    m_title->setAccessibleName(m_title->text());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(theme::font(w / screenDivisor(34, 24), QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("color: black;"));
    row->setCentre(m_title);

    for (QWidget* action : m_options.actions)
        row->addAction(action);
    // A missing count and a count of 0 end the same way: no button, and `m_cart` stays null.
    if (m_options.cartCount.value_or(0) > 0) {
        m_cart = new BadgedIconButton(QStringLiteral("assets/images/cart.svg"), {26, 26},
                                      Translation::translate(QStringLiteral("Cart")), row);
        m_cart->badge()->setCount(*m_options.cartCount);
        // Closes the present page first, so the cart opens in its place and not on top of it. The
        // lambda captures nothing and so needs nothing of this bar once back() has run.
        connect(m_cart, &QAbstractButton::clicked, this, [] {
            auto& navigator = engine::navigator();
            navigator.back();
            engine::detach(nullptr, navigator.pushNamed(RouteName::cart));
        });
        row->addAction(m_cart);
    }

    // The crumbs.
    const auto [crumbs, home] = barTrail(this, layout);
    QWidget* trail = crumbs->parentWidget();
    m_home = home;
    const bool teacher = m_options.fromHomeTeacher;
    connect(m_home, &QAbstractButton::clicked, this, [teacher] {
        engine::detach(nullptr, engine::navigator().clearAndOpen(teacher ? RouteName::homePageTeacher
                                                                         : RouteName::home));
    });
    if (!m_options.prePage.isEmpty()) {
        m_crumbs << separator(QStringLiteral("/"), trail)
                 << crumbLabel(Translation::translate(m_options.prePage), w / 5, trail);
    }
    if (!m_options.pre2Page.isEmpty()) {
        m_crumbs << separator(QStringLiteral(" / "), trail)
                 << crumbLabel(Translation::translate(m_options.pre2Page), w / 5.5, trail);
    }
    // Translated first and cut afterwards, so the 20 characters are counted in the language shown.
    // A cut title of 11 to 20 characters is still held to a third of the width by crumbLabel.
    m_crumbs << separator(QStringLiteral(" / "), trail)
             << crumbLabel(titleCrumb(Translation::translate(title)), w / 3, trail);
    for (QLabel* crumb : m_crumbs)
        crumbs->addWidget(crumb);
    crumbs->addStretch(1);

    // An unset option counts as true; only an explicit false leaves the divider out.
    if (m_options.fromHome.value_or(true)) {
        m_divider = new MyDivider(false, false, this);
        layout->addWidget(m_divider);
    }
}

CusAppbar::~CusAppbar() {
    // The flag belongs to the application, not to one bar, so destroying any CusAppbar resets it.
    openedFromLink = false;
}

void CusAppbar::goBack() {
    auto& navigator = engine::navigator();
    // Must come before the navigation: replaceByRolesHome reads the role id to choose the home.
    MainController::refreshCurrentRoleId();
    // Going back may dispose of this bar, which clears the flag.
    const bool linked = openedFromLink;
    // The callback carries the flag by value, so it does not touch this bar, which may be gone by
    // then.
    const auto leave = engine::finalStep([linked] { replaceByRolesHome(linked); });
    // A page may pass its title as a translation key or already translated; both forms match.
    const auto is = [this](const QString& key) {
        return m_titleText == key || m_titleText == Translation::translate(key);
    };
    // These two titles are settled here and return, so the install, favourite and quiz options
    // below have no effect on them.
    if (is(QStringLiteral("Billing")) || is(QStringLiteral("Subscriptions"))) {
        if (m_options.fromHomeTeacher)
            navigator.back();
        else if (m_options.backtohome) {
            if (navigator.currentRoute() != QLatin1String("/home"))
                engine::detach(this, navigator.replaceNamed(RouteName::home));
        } else
            navigator.back();
        return;
    }
    // The first option that is set wins, in the order written.
    if (m_options.frominstall) {
        // The selection is reset while the page is still open; with no handler registered, back
        // only closes the page.
        if (const auto& reset = kitPages().resetBillingSelection)
            reset();
        navigator.back();
    } else if (m_options.fromFav) {
        navigator.back();
    } else if (m_options.fromQuizz) {
        if (const auto& toLecture = kitPages().backFromQuiz)
            toLecture();
        else
            navigator.back();
    } else if (m_options.fromHomeTeacher && m_options.prePage.isEmpty()) {
        // A teacher page without a previous-page crumb clears the stack down to the teacher's
        // home. With such a crumb it falls through to a plain step back.
        engine::detach(this, navigator.clearAndOpen(RouteName::homePageTeacher));
    } else {
        navigator.back();
    }
}
