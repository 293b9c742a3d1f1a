/*
 * Lists the help questions as accordions and plays their videos. The constructor starts a load and
 * registers build(), which draws either the load state or the entries the controller holds. A tap
 * on an entry's video starts play() as a detached task, which picks a viewer by the kind of entry
 * and waits until it is left. The task holds m_playing all that time, and that is how a second tap
 * is turned away.
 */
#include "pages/DrawerPages/help_center.h"

#include "Controller/my_drawer_controller.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "models/lecture_details.h"
#include "pages/teacher/lecture/view_video.h"
#include "pages/video_webview.h"
#include "utils/translation.h"
#include "widgets/accordion.h"
#include "widgets/app_loading.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/failure_view.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// HelpCenterLoading: the first opening's entries still on their way.
QWidget* helpCenterLoading(QWidget* parent) {
    const double w = kitW();
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("HelpCenterLoading"));
    view->setAccessibleName(Translation::translate(QStringLiteral("Loading")));
    // The vertical size hint is ignored, so the five blocks are cut off in a low window and do not
    // force it taller.
    view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(px(w / 20), px(w / 30), px(w / 20), 0);
    column->setSpacing(px(w / 30));
    // A block fills the row between the side margins: at kitW() 400 the margins are 20 each and
    // 400 * 0.9 is 360.
    for (int entry = 0; entry < 5; ++entry)
        column->addWidget(new AppLoading(w * 0.9, w / 7, 12, {}, view));
    column->addStretch(1);
    return view;
}

} // namespace

HelpCenter::HelpCenter(QWidget* parent)
    : QWidget(parent)
    , m_controller(engine::registry().find<MyDrawerController>()) {
    setObjectName(QStringLiteral("HelpCenter"));
    setAccessibleName(Translation::translate(QStringLiteral("help center")));
    setLayoutDirection(kitDirection());
    card_parts::fill(this, theme::background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        new CusAppbar(QStringLiteral("help center"), CusAppbar::Options{.fromFav = true}, this));
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("helpCenterBody"));
    layout->addWidget(body, 1);
    load();
    engine::rebuild(body, [this](QWidget* container) { build(container); });
}

// The children go first, while m_controller and m_playing are still alive; the base class would
// delete them only after the members.
HelpCenter::~HelpCenter() {
    engine::deleteChildren(this);
}

void HelpCenter::load() {
    engine::detach(this, m_controller->getFaqs());
}

void HelpCenter::build(QWidget* body) {
    auto* layout = qobject_cast<QVBoxLayout*>(body->layout());
    // Entries already held are shown without asking showLoadState, unless the load failed, which
    // takes their place with the failure. With no entries the load state decides, and if it has
    // nothing to show, the page is an empty list.
    const engine::LoadState state = m_controller->faqsLoad.state.value();
    const QList<models::faqs::Faqs> entries = m_controller->faqs.value();
    // An opening after an earlier load shows the entries held while its own load runs.
    if ((state.isFailed() || entries.isEmpty()) &&
        showLoadState(
            layout, state, QStringLiteral("helpCenter"), [this] { load(); }, helpCenterLoading))
        return;
    const double w = kitW();
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("helpCenterList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(scroll);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(px(w / 20), px(w / 30), px(w / 20), px(w / 10));
    rows->setSpacing(px(w / 30));
    // Each accordion's handler copies its entry, as the local list is gone by the time of a tap.
    // The page is held weakly and checked at the tap.
    for (const models::faqs::Faqs& entry : entries)
        rows->addWidget(new Accordion(
            entry,
            [self = QPointer<HelpCenter>(this), entry] {
                if (self)
                    engine::detach(self.data(), self->play(entry));
            },
            column));
    rows->addStretch(1);
    scroll->setWidget(column);
    layout->addWidget(scroll, 1);
}

// The entry is taken by value because the coroutine suspends: a reference to the caller's object
// could dangle after the first co_await.
QCoro::Task<> HelpCenter::play(models::faqs::Faqs entry) {
    // The guard lives in the coroutine's frame, so every way out releases it, the early return for
    // an empty address included.
    auto flight = m_playing.enter();
    if (!flight)
        co_return; // one is starting or showing
    const QString address = Accordion::videoUrlOf(entry);
    if (address.isEmpty())
        co_return;
    // The presence of vimeoUri chooses the hosted window, which also gets the entry's scripts; any
    // other entry goes to the file viewer with its address alone.
    if (entry.vimeoUri) {
        models::lecture_details::Video video(address);
        video.hideDebugJs = entry.hideDebugJs;
        video.progressBarJs = entry.progressBarJs;
        video.replayButtonJs = entry.replayButtonJs;
        video.captionButtonJs = entry.captionButtonJs;
        video.transcriptButtonJs = entry.transcriptButtonJs;
        auto watching = VideoWebView::open(address, std::move(video));
        const std::optional<JsResult> result = co_await watching;
        Q_UNUSED(result); // the help centre keeps no progress
        co_return;
    }
    // Waiting here keeps the guard held until the viewer is left, so isPlaying() stays true as
    // long as the video is open.
    auto watching = ViewVideo::open(address, QString(), false);
    co_await watching;
}
