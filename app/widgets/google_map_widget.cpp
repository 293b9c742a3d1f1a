/*
 * Shows an office as a card with a pin, name, coordinates and a button that opens the place on a
 * web map. Everything depends on m_place, parsed once from the location in the constructor: with
 * no usable coordinates the widget hides itself and builds none of its contents. The card's
 * background is painted by hand in paintEvent, beneath the child widgets.
 */
#include "widgets/google_map_widget.h"

#include "utils/safe_links.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// A missing latitude or longitude is passed on as an empty string, so absent and unreadable values
// are both left to coordinatesOf to judge.
GoogleMapWidget::GoogleMapWidget(const models::Locations& location, QWidget* parent)
    : QWidget(parent)
    , m_place(contact_links::coordinatesOf(location.lat.value_or(QString()),
                                           location.long_.value_or(QString()))) {
    setObjectName(QStringLiteral("locationMap"));
    const double w = kitW();
    const QString name = location.name.value_or(QString()).trimmed();
    setAccessibleName(name.isEmpty() ? Translation::translate(QStringLiteral("Locations")) : name);
    // Hiding explicitly matters: a child hidden this way stays hidden when its parent is shown.
    // Returning here also leaves m_open null, so callers of openButton must check it.
    if (!m_place) {
        hide();
        return;
    }
    setFixedHeight(px(w / 3));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    // The padding has a fixed part and one that grows with the width: at a kit width of 400 it is
    // 5 + 10 = 15.
    const int inner = px(5 + w / 40);
    row->setContentsMargins(inner, inner, inner, inner);
    row->setSpacing(px(w / 30));
    auto* pin = card_parts::picture(QStringLiteral("assets/images/map.svg"), QSize(px(w / 9), px(w / 9)),
                                    Translation::translate(QStringLiteral("Map pin")), this);
    row->addWidget(pin, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(px(w / 80));
    auto* title = new ElidedLabel(name, this);
    title->setObjectName(QStringLiteral("locationName"));
    title->setAccessibleName(name);
    title->setFont(theme::font(w / 28, QFont::Bold));
    card_parts::setTextColour(title, theme::darkGrey);
    column->addWidget(title);
    // Degrees read the same way in both languages.
    const QString where = QStringLiteral("%1, %2").arg(QString::number(m_place->latitude, 'f', 4),
                                                       QString::number(m_place->longitude, 'f', 4));
    auto* coordinates = card_parts::text(where, w / 32, QFont::Normal, theme::subtleGrey, this);
    coordinates->setObjectName(QStringLiteral("locationCoordinates"));
    // Forced left to right so that latitude stays first; a right-to-left layout could show the two
    // numbers swapped.
    coordinates->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(coordinates);
    // The link is made from the coordinates as parsed, not from the label's four decimals:
    // 24.71361 is shown as 24.7136 but passed on in full.
    const QUrl link = contact_links::mapLink(*m_place);
    m_open = kitButton(Translation::translate(QStringLiteral("Open in maps")), theme::darkBlue, Qt::white, {},
                       w / 12, w / 32, 8, QFont::Medium, this);
    m_open->setObjectName(QStringLiteral("openInMaps"));
    // The place name is added for screen readers, since several cards would otherwise offer
    // buttons that all sound alike.
    m_open->setAccessibleName(Translation::translate(QStringLiteral("Open in maps")) + QStringLiteral(": ") +
                              name);
    // The link is captured by value, so the handler does not look at m_place or the location
    // again.
    connect(m_open, &QAbstractButton::clicked, this, [link] { openWebLink(link.toString()); });
    column->addWidget(m_open, 0, Qt::AlignLeading);
    row->addLayout(column, 1);
}

void GoogleMapWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::crumbGrey, 1));
    painter.setBrush(theme::lightGrey);
    // Half a pixel of inset keeps the one-pixel border wholly inside the card.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
