#pragma once

#include "widgets/tap_frame.h"

#include <QString>

class QPaintEvent;
class QVBoxLayout;

namespace card_parts {

// The white rounded frame of a catalogue card, named `name`; its tap opens what onTapped() opens.
// The frame is painted, not styled by a style sheet: a style sheet on the card would have Qt style
// the card and every widget in it through its style-sheet style, which cost a list of cards most of
// its first paint.
class CardFrame : public TapFrame {
    Q_OBJECT
public:
    CardFrame(const QString& name, QWidget* parent);

protected:
    // Fixes the card's width and gives it its column, inset by the kit's margin.
    QVBoxLayout* layOut(double width);
    virtual void onTapped() = 0;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace card_parts
