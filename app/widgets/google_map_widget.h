#pragma once

#include "models/locations.h"
#include "utils/contact_links.h"

#include <QWidget>

#include <optional>

class QAbstractButton;

// The map of one office: no map tiles on this desktop, so a card as high as the map would be, with
// the office's name and coordinates and "Open in maps", which shows the place in the desktop's
// browser. A location whose coordinates do not read as degrees within range hides its card.
class GoogleMapWidget : public QWidget {
    Q_OBJECT

public:
    explicit GoogleMapWidget(const models::Locations& location, QWidget* parent = nullptr);

    // Where the card stands; none for a hidden card.
    std::optional<contact_links::Coordinates> place() const { return m_place; }
    // Null for a hidden card.
    QAbstractButton* openButton() const { return m_open; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<contact_links::Coordinates> m_place;
    QAbstractButton* m_open = nullptr;
};
