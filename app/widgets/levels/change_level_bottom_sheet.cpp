/*
 * Shows the categories of one level as wrapped tiles on a sheet and keeps them in step with
 * HomeController. Changes to its sections, and for the second level also to firstLevelIndex, go
 * through schedule, which queues one buildTiles for a later turn of the event loop. buildTiles
 * replaces the whole tile area, so pointers to tiles must not be kept across it.
 */
#include "widgets/levels/change_level_bottom_sheet.h"

#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/levels/change_level_box.h"
#include "widgets/levels/wrap_layout.h"
#include "widgets/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int cornerRadius = 30;
}

ChangeLevelBottomSheet::ChangeLevelBottomSheet(Levels level, QWidget* parent)
    : QFrame(parent)
    , m_level(level)
    , m_home(engine::registry().find<HomeController>()) {
    setObjectName(QStringLiteral("ChangeLevelBottomSheet"));
    // A sheet stands over the page, not in it: it takes its language's direction itself.
    setLayoutDirection(kitDirection());
    // Leaves the corners outside the painted shape see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    const double w = kitW();
    setFixedWidth(px(w));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(20);
    shadow->setOffset(0, -2);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(w / 30), 20, px(w / 30), 20);
    layout->setSpacing(16);
    const QString titleText = Translation::translate(QStringLiteral("Level"));
    auto* title = new QLabel(titleText, this);
    title->setObjectName(QStringLiteral("levelSheetTitle"));
    title->setAccessibleName(titleText);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(theme::font(w / (isLargeScreen ? 35 : 20), QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkBlue)));
    layout->addWidget(title);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("levelSheetTiles"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    // On large screens the area fills a sheet of fixed height; otherwise buildTiles sets the
    // area's height and the sheet follows.
    layout->addWidget(m_scroll, isLargeScreen ? 1 : 0);
    if (isLargeScreen)
        setFixedHeight(px(kitH() * 0.6));

    const auto later = [this] { schedule(); };
    // The connection lasts as long as the notifier object, so it has to be stored.
    m_notifiers.push_back(m_home->sections.addNotifier(later));
    if (m_level == Levels::level2)
        m_notifiers.push_back(m_home->firstLevelIndex.addNotifier(later));
    buildTiles();
}

ChangeLevelBottomSheet::~ChangeLevelBottomSheet() = default;

// Several changes in one turn give one rebuild. The delay also matters when a tile's own click
// causes the change: rebuilding at once would delete that tile inside its handler.
void ChangeLevelBottomSheet::schedule() {
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before building, so a change that arrives during the build queues another pass.
        m_pending = false;
        buildTiles();
    });
}

void ChangeLevelBottomSheet::buildTiles() {
    auto* tiles = new QWidget();
    tiles->setObjectName(QStringLiteral("levelSheetTileArea"));
    tiles->setAutoFillBackground(false);
    auto* wrap = new WrapLayout(tiles, 10);
    const QList<models::sections::Sections>& tree = m_home->sections.value();
    if (m_level == Levels::level1) {
        for (int i = 0; i < tree.size(); ++i)
            wrap->addWidget(new ChangeLevelBox(tree[i], m_level, i, tiles));
    } else if (m_level == Levels::level2) {
        const int first = m_home->firstLevelIndex;
        // An index outside the tree, such as -1, leaves the sheet without tiles.
        if (first >= 0 && first < tree.size()) {
            const QList<models::sections::DCategory>& seconds = tree[first].secondCategories;
            for (int i = 0; i < seconds.size(); ++i)
                wrap->addWidget(new ChangeLevelBox(seconds[i], m_level, i, tiles));
        }
    }
    m_scroll->setWidget(tiles); // the old tiles go with the widget it replaces
    if (!isLargeScreen) {
        // As tall as the tiles, up to most of the window; beyond that they scroll.
        const int inner =
            px(kitW()) - layout()->contentsMargins().left() - layout()->contentsMargins().right();
        // The height of wrapped tiles depends on the width they get, so the sheet's inner width is
        // worked out first.
        const int wanted = wrap->heightForWidth(inner);
        // With kitH() at 800 the limit is 560: tiles 300 tall give 302, while tiles 900 tall give
        // 560 and scroll.
        m_scroll->setFixedHeight(qMin(wanted + 2, px(kitH() * 0.7)));
    }
}

void ChangeLevelBottomSheet::paintEvent(QPaintEvent*) {
    // White, with only the top corners rounded.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QPainterPath path;
    // Clockwise from the bottom left; the control point of both curves is the corner itself, which
    // rounds it over cornerRadius pixels.
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + cornerRadius);
    path.quadTo(r.left(), r.top(), r.left() + cornerRadius, r.top());
    path.lineTo(r.right() - cornerRadius, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + cornerRadius);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    painter.fillPath(path, Qt::white);
}
