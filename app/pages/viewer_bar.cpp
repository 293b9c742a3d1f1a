/*
 * Puts together the lecture viewers' app bar from barTop(), a title that shortens when space is
 * tight, and a divider.
 */
#include "pages/viewer_bar.h"

#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/theme.h"

#include <QVBoxLayout>

// `name` prefixes the object names: "note" gives "noteBar", "noteBack" and "noteTitle".
ViewerBar viewerBar(const QString& title, const QString& name, QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(name + QStringLiteral("Bar"));
    const BarTop top = barTop(bar);
    top.back->setObjectName(name + QStringLiteral("Back"));
    auto* label = new ElidedLabel(title, top.row);
    label->setObjectName(name + QStringLiteral("Title"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(theme::font(kitW() / 22, QFont::Bold));
    card_parts::setTextColour(label, Qt::black);
    // The full title, even where the label shows it shortened.
    label->setAccessibleName(title);
    top.row->setCentre(label);
    top.column->addWidget(new MyDivider(false, false, bar));
    return {bar, top.back, label};
}
