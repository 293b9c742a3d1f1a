/*
 * Builds the settings page as a scrolling list of rows that open sheets or further pages through
 * the navigator. build() does the layout: it clears the page and creates everything again, at
 * construction and after a language change, so texts and layout direction are renewed together.
 * Which rows appear is decided afresh on each build from the sign-in state, the role and the
 * drawer the page was opened from. Between builds, a watch keeps the profile row current.
 */
#include "pages/DrawerPages/Setting/setting.h"

#include "Controller/my_drawer_controller.h"
#include "app_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "pages/DrawerPages/Setting/change_biometrics.h"
#include "pages/DrawerPages/Setting/change_language.h"
#include "pages/DrawerPages/Setting/change_password.h"
#include "pages/DrawerPages/Setting/delete_account_bottom_sheet.h"
#include "pages/DrawerPages/Setting/logout_bottom_sheet.h"
#include "pages/DrawerPages/Setting/terms_and_policy.h"
#include "utils/translation.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/setting_item.h"
#include "widgets/theme.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

template <class Sheet> void openSheet() {
    engine::detach(nullptr,
                   engine::navigator().showBottomSheet([] { return new Sheet; })); // ends when it closes
}

// The factory holds copies of title and kind, so it does not depend on this call's arguments when
// the navigator runs it. Callers pass kind 2 for the privacy policy and 1 for the terms.
void openTermsPage(const QString& title, int kind) {
    engine::detach(nullptr, engine::navigator().push<TermsAndPolicy>([title, kind] {
        return new TermsAndPolicy(title, kind);
    })); // the page lives on the stack
}

// First name "Sam", last name "Lee", code "44" and phone "700" give "Sam Lee" and "+44 700".
// Without a phone the number keeps its default, even if a code is present.
SettingItem::Profile profileOf(const models::Shortprofile& summary) {
    SettingItem::Profile profile;
    profile.profileImg = summary.image.value_or(QString());
    profile.name = summary.firstName.value_or(QString()) + u' ' + summary.lastName.value_or(QString());
    if (summary.phone)
        profile.number = u'+' + summary.phoneCode.value_or(QString()) + u' ' + *summary.phone;
    return profile;
}

} // namespace

Setting::Setting(bool fromTeacherDrawer, QWidget* parent)
    : QWidget(parent)
    , m_fromTeacherDrawer(fromTeacherDrawer)
    , m_drawer(engine::registry().find<MyDrawerController>()) {
    setObjectName(QStringLiteral("Setting"));
    // Qt fills the background from the palette's Window colour, so this flag and the palette
    // change below work as a pair.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);
    build();
    // A language chosen in the sheet: the page is drawn again in it, on the next turn (the change is
    // still being told to what the rebuild deletes).
    if (engine::registry().isRegistered<AppController>())
        connect(engine::registry().find<AppController>().get(), &AppController::langChanged, this,
                [this] { QTimer::singleShot(0, this, [this] { build(); }); });
}

// Takes the children down while the page's members still exist; QWidget's destructor would do it
// after they are gone.
Setting::~Setting() {
    engine::deleteChildren(this);
}

// Searched on each call because build() replaces the rows. Pointers returned earlier are invalid
// after a rebuild.
QList<SettingItem*> Setting::rows() const {
    return findChildren<SettingItem*>();
}

// Null when the link was not built, which is the case for a guest or a page opened from the
// teacher drawer.
QAbstractButton* Setting::deleteLink() const {
    return findChild<QAbstractButton*>(QStringLiteral("deleteMyAccount"));
}

// The old content has to go first: a widget holds one layout at a time, and Qt does not install a
// second one over it.
void Setting::build() {
    engine::deleteChildren(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setLayoutDirection(kitDirection());
    setAccessibleName(Translation::translate(QStringLiteral("Settings")));
    layout->addWidget(new CusAppbar(QStringLiteral("Settings"),
                                    CusAppbar::Options{.fromHomeTeacher = m_fromTeacherDrawer}, this));

    const double w = kitW();
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    const int side = px(w / 20);
    column->setContentsMargins(side, px(w / 30), side, px(w / 20));
    column->setSpacing(px(w / 30));

    // A summary with an id counts as signed in. It is read once per build, so a later sign-in or
    // sign-out does not add or remove rows until the next build.
    const bool signedIn = m_drawer->shortprofile.value().id.has_value();
    // Titles go to SettingItem as untranslated keys. Capturing by reference is fine because add is
    // used only during this build, and the taps stored in the rows capture nothing from it.
    const auto add = [&](const char* icon, const char* title, std::function<void()> tap,
                         std::optional<bool> isLogout = std::nullopt) {
        auto* row = new SettingItem(QStringLiteral("assets/images/") + QLatin1String(icon),
                                    QLatin1String(title), std::move(tap), isLogout, body);
        column->addWidget(row);
        return row;
    };

    // A guest gets three rows: language, privacy policy and terms. Signing in adds password,
    // biometrics and logout, making six, and this condition can add the profile row as a seventh.
    // A signed-in user with role id 2 misses the profile row but keeps the other six.
    if (!m_fromTeacherDrawer && signedIn && currentRoleId.value() != 2) {
        auto* profile = new SettingItem(
            QLatin1String(SettingItem::profileIcon), QStringLiteral("Settings"),
            [] { engine::detach(nullptr, engine::navigator().pushNamed(RouteName::profile)); },
            profileOf(m_drawer->shortprofile.value()), body);
        profile->setObjectName(QStringLiteral("profileRow"));
        // The row follows the summary while the page is open.
        engine::watch(profile, [profile, drawer = m_drawer] {
            profile->setProfile(profileOf(drawer->shortprofile.value()));
        });
        column->addWidget(profile);
    }
    add("slang.svg", "Language", [] { openSheet<ChangeLanguage>(); });
    if (signedIn) {
        add("spass.svg", "Change password", [] { openSheet<ChangePassword>(); });
        add("sbiom.svg", "Biometrics", [] { openSheet<ChangeBiometrics>(); });
    }
    add("spolicy.svg", "Privacy Policy", [] { openTermsPage(QStringLiteral("Privacy Policy"), 2); });
    add("sterms.svg", "Terms & Conditions", [] { openTermsPage(QStringLiteral("Terms & Conditions"), 1); });
    if (signedIn)
        add(
            "slogout.svg", "Logout", [] { openSheet<LogoutBottomSheet>(); }, true);
    // Unlike the profile row, the link does not depend on the role.
    if (!m_fromTeacherDrawer && signedIn) {
        column->addSpacing(px(w / 15));
        auto* link = new QPushButton(Translation::translate(QStringLiteral("Delete My account")), body);
        link->setObjectName(QStringLiteral("deleteMyAccount"));
        link->setAccessibleName(link->text());
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setFont(theme::font(w / 24, QFont::Bold));
        link->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                .arg(theme::css(theme::deleteRed)));
        // The link is its own context and the handler uses nothing of the page, so the connection
        // goes with the link on a rebuild.
        connect(link, &QPushButton::clicked, link, [] { openSheet<DeleteAccountBottomSheet>(); });
        column->addWidget(link, 0, Qt::AlignHCenter);
    }
    // Takes up the spare height, so a short list stays at the top of the resizable body.
    column->addStretch(1);
    // Done last because Qt needs the body's layout in place before the body is handed to the
    // scroll area.
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
}
