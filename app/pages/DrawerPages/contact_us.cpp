/*
 * Lists the contact channels and the offices as framed rows in a scrolling column. The constructor
 * starts the request and then registers build(), which looks at the controller's load state first:
 * showLoadState() takes the placeholder or a retry that calls load() again, and only when it
 * declines are rows made from the contact data. The placeholder and the finished page share the
 * frame painting, the side and top margins and the row spacing, so the page keeps its shape when
 * the reply arrives.
 */
#include "pages/DrawerPages/contact_us.h"

#include "Controller/my_drawer_controller.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "utils/contact_links.h"
#include "utils/safe_links.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/failure_view.h"
#include "widgets/google_map_widget.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr auto mailIcon = "assets/images/mail.svg";
constexpr auto webIcon = "assets/images/web.svg";
constexpr auto whatsIcon = "assets/images/whats.svg";
constexpr auto mapIcon = "assets/images/map.svg";

// The frame every row of the page shares: rounded, a light border, white.
void paintFrame(QWidget* widget, QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::crumbGrey, 1));
    painter.setBrush(Qt::white);
    // The larger radius starts above 500: a width of exactly 500 still gets 20.
    const double radius = kitW() > 500 ? 25 : 20;
    // A one-pixel pen is centred on its path, so the rectangle is drawn in by half a pixel on each
    // side; otherwise the widget's edge would cut half of the border. A 100 by 40 row is outlined
    // from 0.5 to 99.5 and from 0.5 to 39.5.
    painter.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// A container that draws the shared frame behind its contents. Qt paints a parent before its
// children, so the labels and bars laid out inside appear on top of the white fill.
class FramedBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintFrame(this, painter);
    }
};

// The first line of a framed row, left to right: a view at the start, the icon at the end.
QHBoxLayout* firstLine(QWidget* start, const QString& icon, QWidget* parent) {
    const double w = kitW();
    // Made without a parent: the caller's addLayout() takes ownership of it.
    auto* line = new QHBoxLayout;
    // A box layout mirrors this direction inside a right-to-left widget, so the order also depends
    // on the callers setting their box to left to right, as both do.
    line->setDirection(QBoxLayout::LeftToRight);
    line->addWidget(start, 1);
    line->addWidget(card_parts::picture(icon, QSize(px(w / 14), px(w / 14)), QString(), parent), 0,
                    Qt::AlignVCenter);
    return line;
}

// ContactUsLoading: the six rows' frames with a bar where each text goes, the offices' row with
// two office blocks.
QWidget* contactUsLoading(QWidget* parent) {
    const double w = kitW();
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("ContactUsLoading"));
    // A placeholder taller than the window is cut at its foot, never grows the window.
    view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    view->setAccessibleName(Translation::translate(QStringLiteral("Loading")));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(px(w / 20), px(w / 30), px(w / 20), 0);
    column->setSpacing(px(w / 30));
    // The icons follow the order in which build() adds its rows, with the offices last; a change
    // of order there needs the same change here.
    for (const char* icon : {mailIcon, webIcon, whatsIcon, whatsIcon, whatsIcon, mapIcon}) {
        auto* row = new FramedBox(view);
        row->setLayoutDirection(Qt::LeftToRight);
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(px(w / 20), px(w / 30), px(w / 20), px(w / 30));
        rowColumn->addLayout(
            firstLine(new AppLoading(w / 2.5, w / 24, 6, {}, row), QString::fromLatin1(icon), row));
        // Compares the characters of the path, and only the last of the six icons matches, so the
        // office blocks appear once.
        if (qstrcmp(icon, mapIcon) == 0)
            for (int office = 0; office < 2; ++office) {
                rowColumn->addSpacing(px(w / 40));
                rowColumn->addWidget(new AppLoading(w / 4, w / 30, 6, {}, row), 0, Qt::AlignLeft);
                rowColumn->addSpacing(px(w / 40));
                rowColumn->addWidget(new AppLoading(w * 0.8, w / 3, 10, {}, row));
            }
        column->addWidget(row);
    }
    column->addStretch(1);
    return view;
}

} // namespace

ContactRow::ContactRow(const QString& icon, const QString& title, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon) {
    const double w = kitW();
    // The sizes are taken from kitW() once, so a later change of width needs a new row. For a
    // kitW() of 420 the icon is 420 / 14 = 30, the gap 420 / 20 = 21 and the height 420 / 6.5,
    // about 64.6, before px().
    m_iconSize = px(w / 14);
    m_gap = px(w / 20);
    setText(Translation::translate(title));
    setAccessibleName(text());
    setFont(theme::font(w / 26, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(px(w / 6.5));
    setLayoutDirection(Qt::LeftToRight);
}

QSize ContactRow::sizeHint() const {
    // Counts a gap before the text, one between text and icon and one after the icon: a text 200
    // wide with a gap of 21 and an icon of 30 asks for 21 + 200 + 21 + 30 + 21 = 293. The height
    // is the fixed one set in the constructor.
    return {m_gap + fontMetrics().horizontalAdvance(text()) + m_gap + m_iconSize + m_gap, height()};
}

QSize ContactRow::minimumSizeHint() const {
    // The minimum is the whole hint because paintEvent() neither wraps nor elides the text; a
    // narrower row would cut it.
    return sizeHint();
}

void ContactRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFrame(this, painter);
    // Set after the frame is painted, so a disabled row fades its icon and text while the border
    // and the fill stay at full strength.
    if (!isEnabled())
        painter.setOpacity(0.4);
    // In a row 400 by 64 with a gap of 21 and an icon of 30, the icon starts at 400 - 21 - 30 =
    // 349 and 17 from the top. The text then gets 349 - 42 = 307, from 21 to 328, which leaves one
    // gap before the icon.
    const QRect iconBox(width() - m_gap - m_iconSize, (height() - m_iconSize) / 2, m_iconSize, m_iconSize);
    painter.drawPixmap(iconBox, assetPixmap(m_icon, iconBox.size(), false, devicePixelRatioF()));
    painter.setPen(theme::darkGrey);
    painter.setFont(font());
    painter.drawText(QRect(m_gap, 0, iconBox.left() - 2 * m_gap, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
    painter.setOpacity(1.0);
    if (hasFocus()) {
        painter.setPen(QPen(theme::primary, 1, Qt::DotLine));
        // An outline drawn from an integer rectangle reaches one pixel further at the right and
        // the bottom, so -3 there leaves the same two free pixels as 2 does at the left and the
        // top.
        painter.drawRoundedRect(rect().adjusted(2, 2, -3, -3), 18, 18);
    }
}

ContactUs::ContactUs(bool fromTeacherDrawer, QWidget* parent)
    : QWidget(parent)
    , m_fromTeacherDrawer(fromTeacherDrawer)
    , m_controller(engine::registry().find<MyDrawerController>()) {
    setObjectName(QStringLiteral("ContactUs"));
    setAccessibleName(Translation::translate(QStringLiteral("Contact Us")));
    setLayoutDirection(kitDirection());
    card_parts::fill(this, theme::background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new CusAppbar(QStringLiteral("Contact Us"),
                                    CusAppbar::Options{.fromHomeTeacher = fromTeacherDrawer}, this));
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("contactUsBody"));
    layout->addWidget(body, 1);
    // Each opening shows its own load: the placeholder until this opening's reply is in.
    load();
    engine::rebuild(body, [this](QWidget* container) { build(container); });
}

ContactUs::~ContactUs() {
    // The rebuild callback captures this page and reads m_controller, so the body is deleted
    // before the members are.
    engine::deleteChildren(this);
}

void ContactUs::load() {
    engine::detach(this, m_controller->contactUs());
}

void ContactUs::build(QWidget* body) {
    auto* layout = qobject_cast<QVBoxLayout*>(body->layout());
    const engine::LoadState state = m_controller->contactLoad.state.value();
    if (showLoadState(
            layout, state, QStringLiteral("contactUs"), [this] { load(); }, contactUsLoading))
        return;
    const models::Contactus contact = m_controller->contactData.value();
    const double w = kitW();
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("contactUsList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the column take the width of the viewport, so the expanding rows fill the page.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(scroll);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(px(w / 20), px(w / 30), px(w / 20), px(w / 10));
    rows->setSpacing(px(w / 30));

    // A channel the server left blank has no row; one that makes no address cannot be tapped.
    const auto addRow = [&](const char* icon, const std::optional<QString>& value, const QString& name,
                            const std::optional<QUrl>& link, bool mail) {
        // An absent value, an empty one and one of spaces alone all end as an empty string here
        // and add no row.
        const QString shown = value.value_or(QString()).trimmed();
        if (shown.isEmpty())
            return;
        auto* row = new ContactRow(QString::fromLatin1(icon), shown, column);
        row->setObjectName(name);
        row->setEnabled(link.has_value());
        // The handler keeps its own copy of the address and the flag, since the contact data and
        // the optional are gone once build() returns.
        if (link)
            QObject::connect(row, &QAbstractButton::clicked, row, [url = *link, mail] {
                if (mail)
                    openMailLink(url);
                else
                    openWebLink(url.toString());
            });
        rows->addWidget(row);
    };
    // An absent value reaches the link helper as an empty string; its result does not matter then,
    // because addRow() leaves before it looks at the link.
    addRow(mailIcon, contact.email, QStringLiteral("contactEmail"),
           contact_links::mailLink(contact.email.value_or(QString())), true);
    addRow(webIcon, contact.website, QStringLiteral("contactWebsite"),
           contact_links::websiteLink(contact.website.value_or(QString())), false);
    // Counts blank numbers too, so an object name belongs to its field: with phone2 blank the rows
    // are contactPhone1 and contactPhone3.
    int phone = 0;
    for (const std::optional<QString>& number : {contact.phone1, contact.phone2, contact.phone3})
        addRow(whatsIcon, number, QStringLiteral("contactPhone") + QString::number(++phone),
               contact_links::whatsappLink(number.value_or(QString())), false);

    // Added whatever the reply holds: without locations the box shows its heading alone.
    auto* offices = new FramedBox(column);
    offices->setObjectName(QStringLiteral("contactLocations"));
    offices->setLayoutDirection(Qt::LeftToRight);
    auto* officeColumn = new QVBoxLayout(offices);
    officeColumn->setContentsMargins(px(w / 20), px(w / 30), px(w / 20), px(w / 30));
    officeColumn->setSpacing(px(w / 40));
    auto* heading = card_parts::text(Translation::translate(QStringLiteral("Locations")), w / 26, QFont::Bold,
                                     theme::darkGrey, offices);
    // The box stays left to right to keep the icon at the right end; the heading alone follows the
    // direction of the language.
    heading->setLayoutDirection(kitDirection());
    officeColumn->addLayout(firstLine(heading, QString::fromLatin1(mapIcon), offices));
    for (const models::Locations& location : contact.locations.value_or(QList<models::Locations>()))
        officeColumn->addWidget(new GoogleMapWidget(location, offices));
    rows->addWidget(offices);
    // Takes the spare height when the rows are shorter than the viewport, so they stay together at
    // the top.
    rows->addStretch(1);
    // Comes after the column has its layout, as Qt requires for the contents to show, and gives
    // the scroll area ownership of the column.
    scroll->setWidget(column);
    layout->addWidget(scroll, 1);
}
