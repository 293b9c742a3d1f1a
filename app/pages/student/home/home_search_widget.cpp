/*
 * Paints a grey strip and lays out one search control in it. The choice between the KitPages
 * factory and the plain button is made once, in the constructor, so a factory set later does not
 * reach a strip that already stands.
 */
#include "pages/student/home/home_search_widget.h"

#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "utils/translation.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr QColor stripGrey{0xF5, 0xF5, 0xF5};

QWidget* plainSearchButton(QWidget* parent) {
    auto* button = new QPushButton(Translation::translate(QStringLiteral("Search ...")), parent);
    button->setObjectName(QStringLiteral("homeSearchButton"));
    button->setAccessibleName(button->text());
    button->setFont(theme::font(kitW() / 30));
    button->setMinimumHeight(px(kitW() / 10));
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border-radius: 10px;"
                                         " text-align: left; padding: 0 12px; }")
                              .arg(theme::css(theme::subtleGrey)));
    QObject::connect(button, &QPushButton::clicked, button,
                     [] { engine::detach(nullptr, engine::navigator().pushNamed(RouteName::search)); });
    return button;
}

} // namespace

HomeSearchWidget::HomeSearchWidget(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("HomeSearchWidget"));
    // A child widget does not paint its palette's Window colour by itself; without this the grey
    // set below would not show.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, stripGrey);
    setPalette(colours);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(px(12), px(8), px(12), px(8));
    const auto& factory = kitPages().searchBar;
    // The factory gets no parent, so its widget belongs to nobody until addWidget below reparents
    // it to the strip.
    QWidget* bar = factory ? factory() : plainSearchButton(this);
    layout->addWidget(bar);
}
