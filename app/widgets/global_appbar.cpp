#include "widgets/global_appbar.h"

#include "engine/navigation/navigator.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QString GlobalAppbar::trailText(const QStringList& crumbTitles) {
    QString text;
    for (const QString& title : crumbTitles)
        text += QStringLiteral(" /  ") + title;
    return text;
}

GlobalAppbar::GlobalAppbar(const QStringList& crumbTitles, const QString& title, QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* row = new BarRow(56, this);
    layout->addWidget(row);
    m_back = new IconButton(QStringLiteral("assets/images/arrow-left.svg"), {24, 24}, QStringLiteral("Back"),
                            true, row);
    connect(m_back, &QAbstractButton::clicked, this, [] { engine::navigator().back(); });
    row->setLeading(m_back);

    const bool long_ = title.size() >= 15;
    auto* label = new ElidedLabel(u' ' + title, row);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(theme::font(w / 20, long_ ? QFont::Medium : QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: black;"));
    label->setAccessibleName(title);
    if (long_)
        label->setFixedWidth(px(w / 1.3));
    m_title = label;
    row->setCentre(m_title);
    m_title->setVisible(!title.isEmpty());

    auto* trail = new QWidget(this);
    auto* crumbs = new QHBoxLayout(trail);
    crumbs->setContentsMargins(px(w / 30), 2, px(w / 30), 2);
    crumbs->setSpacing(0);
    // The home icon here only closes the page.
    m_home = new IconButton(QStringLiteral("assets/images/home.svg"), {20, 20}, QStringLiteral("Home"), false,
                            trail);
    connect(m_home, &QAbstractButton::clicked, this, [] { engine::navigator().back(); });
    crumbs->addWidget(m_home);
    auto* text = new ElidedLabel(trailText(crumbTitles), trail);
    text->setFont(theme::font(w / 38, QFont::Medium));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::crumbGrey)));
    m_trail = text;
    crumbs->addWidget(m_trail, 1);
    layout->addWidget(trail);
    layout->addWidget(new MyDivider(false, false, this));
}
