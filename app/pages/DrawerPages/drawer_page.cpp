/*
 * Builds the student's side menu from the summary profile and a few global flags. The constructor
 * makes one scrolling body and registers build() for it, which lays out from the top the photo,
 * the name or a login button, the status, the grid of entries and the server's banner. Three
 * values read at the start of a build decide what appears: whether the summary has an id, whether
 * the server is live and whether the home redirect is done. Most taps push a route; the photo
 * starts an upload and the banner opens a web link.
 */
#include "pages/DrawerPages/drawer_page.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/profile_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "utils/safe_links.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/drawer_item.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/tap_frame.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Used by the tap handlers, which do not wait for the pushed route or use its result. Without an
// argument the route gets an invalid QVariant; the status pill is the one caller that passes a
// value, the billing tab.
void pushRoute(QLatin1StringView route, const QVariant& argument = {}) {
    engine::detach(nullptr, engine::navigator().pushNamed(route, argument)); // the page lives on the stack
}

// Matches the exact lower-case words: "Green", any other word and an absent colour all end in the
// orange of the last line.
QColor statusColour(const std::optional<QString>& color) {
    if (color == u"green")
        return QColor(0x27, 0xAE, 0x60);
    if (color == u"red")
        return QColor(Qt::red);
    return QColor(0xF8, 0x8B, 0x25);
}

// U+2066 opens a left-to-right isolate and U+2069 closes it, so the two must stay paired. A code
// of "44" and a number of "700" give "+44 700"; with both absent only the plus sign and the space
// remain.
QString phoneLine(const models::Shortprofile& profile) {
    // Always read left to right, also inside an Arabic line.
    return QChar(0x2066) + u'+' + profile.phoneCode.value_or(QString()) + u' ' +
           profile.phone.value_or(QString()) + QChar(0x2069);
}

QLabel* textLabel(const QString& text, double size, int weight, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    label->setAlignment(Qt::AlignCenter);
    // A long name or status takes more lines instead of forcing the menu wider.
    label->setWordWrap(true);
    label->setFont(theme::font(size, weight));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(colour)));
    return label;
}

// One cell of the grid before it becomes a DrawerItem. It owns nothing: the title and the icon
// point at string literals and the route is a view, so whatever is put here must outlive the taps.
struct Entry {
    const char* title;
    const char* icon;
    QLatin1StringView route;
};

} // namespace

// Either controller may be unregistered, which leaves a null pointer. Without the drawer
// controller build() works from an empty summary and shows the guest's menu; without the profile
// controller no picked picture is looked up and a tap on the photo does nothing.
DrawerPage::DrawerPage(QWidget* parent)
    : QWidget(parent)
    , m_drawer(engine::registry().isRegistered<MyDrawerController>()
                   ? engine::registry().find<MyDrawerController>()
                   : nullptr)
    , m_profile(engine::registry().isRegistered<ProfileController>()
                    ? engine::registry().find<ProfileController>()
                    : nullptr) {
    setObjectName(QStringLiteral("studentDrawer"));
    setLayoutDirection(kitDirection());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    m_body = new QWidget(scroll);
    m_body->setAutoFillBackground(true);
    QPalette colours = m_body->palette();
    colours.setColor(QPalette::Window, Qt::white);
    m_body->setPalette(colours);
    scroll->setWidget(m_body);
    // The summary may load while the menu is open.
    engine::rebuildLater(m_body, [this](QWidget* body) { build(body); });
}

DrawerPage::~DrawerPage() {
    // The links go before the controller they read.
    engine::deleteChildren(this);
}

QList<DrawerItem*> DrawerPage::entries() const {
    // Read from the widget tree at each call, so it reflects the latest build. The pointers should
    // not be kept past the next one, which creates new items.
    return m_body->findChildren<DrawerItem*>();
}

void DrawerPage::build(QWidget* body) {
    // The cast is unchecked and the method only adds widgets, so it counts on a body that comes
    // with an empty vertical layout.
    auto* column = static_cast<QVBoxLayout*>(body->layout());
    column->setContentsMargins(0, 0, 0, px(kitW() / 20));
    column->setSpacing(px(kitW() / 50));
    const double w = kitW();
    const models::Shortprofile profile = m_drawer ? m_drawer->shortprofile.value() : models::Shortprofile{};
    // The id decides the entries, while the login button further down goes by the first name; the
    // two tests are independent.
    const bool signedIn = profile.id.has_value();
    const bool live = serverIsLiveIsTrue();
    const bool redirected = homeRedirectDone.value();

    // The photo, with the edit icon and the coins over it.
    auto* header = new QWidget(body);
    header->setObjectName(QStringLiteral("drawerPhoto"));
    // Fixed with or without a picture, so a guest sees an empty band of the same height. For a
    // kitW() of 480 the header is 480 / 2.4 = 200 high and the picture 480 / 1.4, about 343, wide.
    const int headerHeight = px(w / 2.4);
    header->setFixedHeight(headerHeight);
    const QString image = profile.image.value_or(QString());
    if (signedIn && !image.isEmpty()) {
        // A picture just picked shows until the summary brings it back from the server.
        const QString picked = m_profile ? m_profile->imagePath.value() : QString();
        QWidget* shown = nullptr;
        // A pixmap that cannot be read, for instance because the file is gone, falls back to the
        // server's picture.
        if (!picked.isEmpty() && !QPixmap(picked).isNull()) {
            auto* local = new QLabel(header);
            local->setPixmap(QPixmap(picked).scaled(px(w / 1.4), headerHeight, Qt::KeepAspectRatioByExpanding,
                                                    Qt::SmoothTransformation));
            // The scaling covers the whole box and may overshoot it in one direction, and the
            // fixed size cuts the excess: a square photo in a 343 by 200 box becomes 343 by 343,
            // of which 200 rows show.
            local->setFixedSize(px(w / 1.4), headerHeight);
            shown = local;
        } else {
            shown = new AppImage(image, w / 1.4, w / 2.4, std::nullopt, nullptr, header);
        }
        shown->setObjectName(QStringLiteral("drawerPicture"));
        shown->setAccessibleName(Translation::translate(QStringLiteral("Image")));
        // Placed by hand because the tap area and the buttons must overlap the picture, which a
        // common layout would not allow.
        shown->move(0, 0);
        // A tap picks a new photo, sent at once.
        auto* tap = new TapFrame(header);
        tap->setObjectName(QStringLiteral("drawerPhotoTap"));
        tap->setAccessibleName(Translation::translate(QStringLiteral("Change photo")));
        // Covers exactly the picture. Created after it, the frame lies above it, and the edit and
        // coins buttons, created later still, lie above the frame and get their own clicks.
        tap->setGeometry(0, 0, px(w / 1.4), headerHeight);
        // Holds its own shared pointer, so the controller stays alive as long as this connection
        // does.
        connect(tap, &TapFrame::tapped, tap, [profile = m_profile] {
            if (profile)
                engine::detach(profile.get(), profile->uploadImage(true));
        });
    }
    if (live && signedIn) {
        // Arranges just the edit and coins buttons added to it; the picture and its tap area keep
        // the geometry set above.
        auto* top = new QHBoxLayout(header);
        top->setContentsMargins(px(w / 30), px(w / 30), px(w / 30), 0);
        auto* edit = new IconButton(QStringLiteral("assets/images/edit.svg"), QSize(px(w / 16), px(w / 16)),
                                    Translation::translate(QStringLiteral("Profile")), false, header);
        edit->setObjectName(QStringLiteral("drawerEdit"));
        connect(edit, &QAbstractButton::clicked, edit, [] { pushRoute(RouteName::profile); });
        top->addWidget(edit, 0, Qt::AlignTop);
        top->addStretch(1);
        auto* coins = new TapFrame(header);
        coins->setObjectName(QStringLiteral("drawerCoins"));
        // A summary without a coin count shows 0.
        const QString count = QString::number(profile.coins.value_or(0));
        coins->setAccessibleName(Translation::translate(QStringLiteral("Total coins")) + u' ' + count);
        coins->setStyleSheet(QStringLiteral("background: white; border-radius: %1px;").arg(px(w / 40)));
        auto* pill = new QHBoxLayout(coins);
        pill->setContentsMargins(px(w / 50), px(w / 100), px(w / 50), px(w / 100));
        auto* coinIcon = new QLabel(coins);
        coinIcon->setPixmap(assetPixmap(QStringLiteral("assets/images/drawer_icons.svg"),
                                        QSize(px(w / 20), px(w / 20)), false, devicePixelRatioF()));
        coinIcon->setAccessibleName(Translation::translate(QStringLiteral("Total coins")));
        pill->addWidget(coinIcon);
        pill->addWidget(textLabel(count, w / 28, QFont::Bold, theme::darkGrey, coins));
        connect(coins, &TapFrame::tapped, coins, [] { pushRoute(RouteName::totalCoins); });
        top->addWidget(coins, 0, Qt::AlignTop);
    }
    column->addWidget(header);

    // The name, or the way in.
    if (!profile.firstName) {
        QAbstractButton* login = kitButton(Translation::translate(QStringLiteral("Login")), theme::darkBlue,
                                           Qt::white, {}, w / 10, w / 26, 10, QFont::Bold, body);
        login->setObjectName(QStringLiteral("drawerLogin"));
        connect(login, &QAbstractButton::clicked, login, [] { pushRoute(RouteName::login); });
        auto* row = new QHBoxLayout;
        // Stretches of 1, 2 and 1 give the button about half of the row, some 200 out of 400.
        row->addStretch(1);
        row->addWidget(login, 2);
        row->addStretch(1);
        column->addLayout(row);
    } else {
        // The branch guarantees a first name, so it can be dereferenced; the last name may be
        // absent and then adds nothing after the space.
        QLabel* name = textLabel(*profile.firstName + u' ' + profile.lastName.value_or(QString()), w / 22,
                                 QFont::Bold, theme::darkGrey, body);
        name->setObjectName(QStringLiteral("drawerName"));
        column->addWidget(name);
        QLabel* phone = textLabel(phoneLine(profile), w / 28, QFont::Normal, theme::subtleGrey, body);
        phone->setObjectName(QStringLiteral("drawerPhone"));
        column->addWidget(phone);
    }

    // The account's status, which opens the billing tab it is about.
    if (signedIn && live) {
        const QColor colour = statusColour(profile.color);
        auto* pill = new TapFrame(body);
        pill->setObjectName(QStringLiteral("drawerStatus"));
        const QString status = Translation::translate(profile.status.value_or(QString()));
        // The pill is shown even when the status is empty, so it still needs a name for screen
        // readers.
        pill->setAccessibleName(status.isEmpty() ? Translation::translate(QStringLiteral("Billing"))
                                                 : status);
        // The selector keeps the border on the pill itself; bare rules, as the coins use, also
        // reach the children and would draw a second frame around the label.
        pill->setStyleSheet(
            QStringLiteral("TapFrame { background: white; border: 1px solid %1; border-radius: %2px; }")
                .arg(theme::css(colour))
                .arg(px(w / 40)));
        auto* inside = new QHBoxLayout(pill);
        inside->setContentsMargins(px(w / 30), px(w / 80), px(w / 30), px(w / 80));
        QLabel* text = textLabel(status, w / 30, QFont::Medium, colour, pill);
        text->setObjectName(QStringLiteral("drawerStatusText"));
        inside->addWidget(text);
        // Only a toDebt of 1 opens tab 1; another value, such as 0, opens tab 2.
        const int tab = profile.toDebt == 1 ? 1 : 2;
        // The tab is the one from the summary this build read, but the live flag is asked again at
        // the tap, since it may have changed while the menu was open.
        connect(pill, &TapFrame::tapped, pill, [tab] {
            if (serverIsLiveIsTrue())
                pushRoute(RouteName::billing, tab);
        });
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(pill);
        row->addStretch(1);
        column->addLayout(row);
    }

    column->addWidget(new MyDivider(true, false, body));

    // The entries of who looks, in their order; one left out leaves its place to the next.
    QList<Entry> shown;
    // A guest gets three entries: Contact Us, Settings and help center. A signed-in student on a
    // live server gets all eight, or six once the redirect is done, which removes Subscriptions
    // and Favorites. Signed in while the server is not live, without the redirect, leaves five.
    if (signedIn)
        shown.append({"QR Scan", "scan_drawer.svg", RouteName::qrScan});
    if (signedIn && live && !redirected)
        shown.append({"Subscriptions", "subscription_drawer.svg", RouteName::subscriptions});
    if (signedIn && live) {
        shown.append({"Billing", "billing_drawer.svg", RouteName::billing});
        shown.append({"Wallet", "wallet_drawer.svg", RouteName::wallet});
    }
    shown.append({"Contact Us", "contact_us_drawer.svg", RouteName::contactUs});
    if (signedIn && !redirected)
        shown.append({"Favorites", "favorites_drawer.svg", RouteName::favorites});
    shown.append({"Settings", "settings_drawer.svg", RouteName::setting});
    shown.append({"help center", "help_center_drawer.svg", RouteName::helpCenter});

    auto* grid = new QGridLayout;
    const int side = px(w / 30);
    grid->setContentsMargins(side, side, side, 0);
    grid->setSpacing(px(w / 50));
    constexpr int perRow = 3;
    for (int i = 0; i < shown.size(); ++i) {
        const Entry entry = shown.at(i);
        // The tap handler copies the route view alone, which does not point into the list that
        // ends with this build.
        auto* item = new DrawerItem(
            QStringLiteral("assets/images/") + QLatin1String(entry.icon), QLatin1String(entry.title),
            [route = entry.route] { pushRoute(route); }, body);
        item->setTile(true);
        // Fills row by row: index 4 lands in row 4 / 3 = 1, column 4 % 3 = 1. Eight entries make
        // two full rows and a third with two.
        grid->addWidget(item, i / perRow, i % perRow, Qt::AlignCenter);
    }
    column->addLayout(grid);

    // The server's banner.
    if (drawerLinkShown == u"1") {
        // Depends on the server's setting alone, so a guest sees it too, whether or not the server
        // is live.
        auto* banner = new TapFrame(body);
        banner->setObjectName(QStringLiteral("drawerLink"));
        banner->setLayoutDirection(Qt::LeftToRight);
        // The alpha of 0x1A, 26 of 255, makes the orange about a tenth opaque. HexArgb writes the
        // alpha first, "#1af88b25", which is the order Qt style sheets read.
        banner->setStyleSheet(QStringLiteral("TapFrame { background: %1; border-radius: %2px; }")
                                  .arg(QColor(0xF8, 0x8B, 0x25, 0x1A).name(QColor::HexArgb))
                                  .arg(px(w / 40)));
        auto* inside = new QVBoxLayout(banner);
        inside->setContentsMargins(px(w / 30), px(w / 30), px(w / 30), px(w / 30));
        QLabel* title = textLabel(drawerLinkTitle, w / 28, QFont::Bold, theme::primary, banner);
        // Starts from the label's own font, so the size and weight chosen above survive and just
        // the underline is added.
        QFont underlined = title->font();
        underlined.setUnderline(true);
        title->setFont(underlined);
        inside->addWidget(title);
        banner->setAccessibleName(drawerLinkTitle.isEmpty() ? Translation::translate(QStringLiteral("Link"))
                                                            : drawerLinkTitle);
        // Only a web address leaves the application; any other is said in a snack bar.
        connect(banner, &TapFrame::tapped, banner, [] { openWebLink(drawerLinkUrl); });
        auto* row = new QHBoxLayout;
        row->setContentsMargins(side, side, side, 0);
        row->addWidget(banner);
        column->addLayout(row);
    }
    // Takes the height left over in a tall window, so the sections stay at the top instead of
    // spreading out.
    column->addStretch(1);
}
