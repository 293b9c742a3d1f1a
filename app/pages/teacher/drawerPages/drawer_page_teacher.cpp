/*
 * Builds the teacher's side menu as one scrolled column: the header picture, the name, two short
 * rules, a divider and the entries. The two controllers are looked up once, at construction, and
 * either may be null, so the code that reads them checks first. Watches on the header, the name
 * and two of the entries read the controllers and update those widgets in place; the column itself
 * is built once. Tapping an entry pushes a route, opens a bottom sheet or calls a page hook.
 */
#include "pages/teacher/drawerPages/drawer_page_teacher.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "utils/pay_link.h"
#include "widgets/app_image.h"
#include "widgets/drawer_item.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/my_pay_link_bottom_sheet.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Asks before finding, so a controller that is not registered gives null and the drawer can still
// be built without it.
template <class T> std::shared_ptr<T> registered() {
    engine::Registry& registry = engine::registry();
    return registry.isRegistered<T>() ? registry.find<T>() : nullptr;
}

// White from transparent, over the bottom seventh of the header.
class Fade : public QWidget {
public:
    explicit Fade(QWidget* parent)
        : QWidget(parent) {
        // The fade lies over the picture, so without this it would take the clicks meant for what
        // is below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, QColor(255, 255, 255, 0));
        fade.setColorAt(1, Qt::white);
        painter.fillRect(rect(), fade);
    }
};

// The picture area: the window's width wide, centred and cut by the drawer, under its fade. Without
// a layout, so that the wide picture does not widen the drawer.
class Header : public QWidget {
public:
    explicit Header(QWidget* parent)
        : QWidget(parent)
        , m_fade(new Fade(this)) {
        // Half the window's width, the same height the picture is created with, so the picture
        // fills the header from top to bottom.
        setFixedHeight(px(kitW() / 2));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    AppImage* picture() const { return m_picture; }
    // Takes over the picture and deletes the one before it; null just clears the header. The
    // explicit show() is needed because a child added to a parent that is already visible stays
    // hidden. place() must come last, since a new child is stacked on top and would cover the
    // fade.
    void setPicture(AppImage* picture) {
        delete m_picture.data();
        m_picture = picture;
        if (picture) {
            picture->setParent(this);
            picture->show();
        }
        place();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    // The offset turns negative when the picture is wider than the drawer: a picture of 400 in a
    // drawer of 300 sits at -50, so 50 is cut from either side. With a height of 200 the fade
    // takes 200 / 7 = 28 and starts at 172.
    void place() {
        if (m_picture)
            m_picture->move((width() - m_picture->width()) / 2, 0);
        const int fade = height() / 7;
        m_fade->setGeometry(0, height() - fade, width(), fade);
        m_fade->raise();
    }

    QPointer<AppImage> m_picture;
    Fade* m_fade;
};

// The two short rules under the name, centred one over the other.
class Rules : public QWidget {
public:
    explicit Rules(QWidget* parent)
        : QWidget(parent) {
        const double w = kitW();
        m_length = px(w / 8);
        // At least one pixel, so that the rules do not vanish in a narrow window. A thickness of 2
        // and a gap of 5 make the widget 2 * 2 + 5 = 9 high.
        m_thickness = std::max(1, px(w / 200));
        m_gap = px(w / 80);
        setFixedHeight(2 * m_thickness + m_gap);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int left = (width() - m_length) / 2;
        painter.fillRect(QRect(left, 0, m_length, m_thickness), theme::crumbGrey);
        painter.fillRect(QRect(left, m_thickness + m_gap, m_length, m_thickness), theme::crumbGrey);
    }

private:
    int m_length;
    int m_thickness;
    int m_gap;
};

// The first name decides: without it the result is empty even when a last name is set.
QString nameOf(const models::Shortprofile& profile) {
    if (!profile.firstName)
        return {};
    return *profile.firstName + u' ' + profile.lastName.value_or(QString());
}

void pushRoute(QLatin1StringView route) {
    engine::detach(nullptr, engine::navigator().pushNamed(route)); // the page lives on the stack
}

} // namespace

DrawerPageTeacher::DrawerPageTeacher(QWidget* parent)
    : QWidget(parent)
    , m_drawer(registered<MyDrawerController>())
    , m_teacher(registered<HomeTeacherController>()) {
    const double w = kitW();
    setLayoutDirection(kitDirection());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* body = new QWidget(scroll);
    body->setAutoFillBackground(true);
    QPalette colours = body->palette();
    colours.setColor(QPalette::Window, Qt::white);
    body->setPalette(colours);
    scroll->viewport()->setPalette(colours);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new Header(body);
    // Kept as a plain QWidget because Header is known only in this file; headerImage() casts it
    // back, so this must stay a Header.
    m_header = header;
    column->addWidget(header);
    // The summary may load while the drawer is open.
    engine::watch(header, [this, header, w] {
        // This read is what ties the watch to the summary, so it has to stay outside the untracked
        // block.
        const models::Shortprofile profile =
            m_drawer ? m_drawer->shortprofile.value() : models::Shortprofile{};
        const QString image = profile.image.value_or(QString());
        // Only the summary decides: nothing the picture reads as it loads may run this again.
        engine::untracked([&] {
            // The picture is made without a parent, and setPicture() adopts it.
            header->setPicture(profile.id && !image.isEmpty() ? new AppImage(image, w, w / 2) : nullptr);
        });
    });

    m_name = new ElidedLabel(QString(), body);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setFont(theme::font(w / 22, QFont::Bold));
    m_name->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    column->addWidget(m_name);
    // The name is empty until the summary has a first name, and is set again when the summary
    // changes.
    engine::watch(m_name, [this] {
        m_name->setFullText(nameOf(m_drawer ? m_drawer->shortprofile.value() : models::Shortprofile{}));
    });

    column->addSpacing(px(w / 30));
    column->addWidget(new Rules(body));
    column->addSpacing(px(w / 40));
    column->addWidget(new MyDivider(true, false, body));

    // addEntries() appends to the layout of `body`, so that layout must exist by now. The stretch
    // comes after it to keep the entries together at the top.
    addEntries(body);
    column->addStretch(1);
    scroll->setWidget(body);
}

// Members are destroyed after this body but before QWidget deletes its children. Without the call,
// the watches on the child widgets would outlive the controller pointers they use.
DrawerPageTeacher::~DrawerPageTeacher() {
    // The links go before the controllers they read.
    engine::deleteChildren(this);
}

AppImage* DrawerPageTeacher::headerImage() const {
    return static_cast<Header*>(m_header)->picture();
}

void DrawerPageTeacher::addEntries(QWidget* body) {
    auto* column = static_cast<QVBoxLayout*>(body->layout());
    // Puts an item at the end of both the column and m_entries, so the order of the calls below is
    // the order on screen and in entries(). The item is returned for the entries that need a
    // watch.
    const auto add = [&](const char* icon, const char* title, std::function<void()> action) {
        auto* item = new DrawerItem(QStringLiteral("assets/images/") + QLatin1String(icon),
                                    QLatin1String(title), std::move(action), body);
        column->addWidget(item);
        m_entries.append(item);
        return item;
    };

    DrawerItem* payLinkItem = add("mypaylink.svg", "My Pay link", [this] {
        // The link is worked out again at the tap, from the summary as it is then. The sheet's
        // builder holds its own copy of the link and of the controller pointer, so it does not
        // need the drawer.
        const auto link = payLink(m_drawer ? m_drawer->shortprofile.value().id : std::nullopt);
        if (!link)
            return;
        engine::detach(nullptr, engine::navigator().showBottomSheet([link = *link, drawer = m_drawer] {
            return new MyPayLinkBottomSheet(link, drawer);
        }));
    });
    // No link before the summary gives the teacher's id.
    engine::watch(payLinkItem, [this, payLinkItem] {
        payLinkItem->setEnabled(
            payLink(m_drawer ? m_drawer->shortprofile.value().id : std::nullopt).has_value());
    });

    add("billing.svg", "Billing", [] { pushRoute(RouteName::billingTeacher); });
    add("contact.svg", "Contact Us", [] {
        // The page is opened through a hook that may be unset; the tap then only writes a log
        // line.
        if (const auto& open = kitPages().openContactUs)
            open(true);
        else
            qInfo().noquote() << "no route for the contact page";
    });
    add("profileDrawer.svg", "Profile", [] { pushRoute(RouteName::teacherDetailsPage); });
    add("setting.svg", "Settings", [] {
        if (const auto& open = kitPages().openSettings)
            open(true);
        else
            qInfo().noquote() << "no route for the settings page";
    });
    DrawerItem* notificationItem =
        add("notiCenter.svg", "Not.Center", [] { pushRoute(RouteName::notificationCenter); });
    // Without a home controller the entry stays visible. Hiding it does not take it out of
    // m_entries.
    engine::watch(notificationItem, [this, notificationItem] {
        notificationItem->setVisible(!m_teacher || m_teacher->hasActivity());
    });
}
