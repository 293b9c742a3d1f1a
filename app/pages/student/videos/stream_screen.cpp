/*
 * Runs a live broadcast from the camera to the end of the video on the server. The constructor
 * makes the broadcaster and the view; open then prepares the camera, shows the preview and arms a
 * single-shot timer, whose timeout gives startStream to the controller's count-down. A lost stream
 * arrives in onDisconnected, which stops the broadcaster and offers a sheet leading to reconnect
 * or to a stop. The flags disconnectHandled, m_stopping and m_closeSent keep these paths from
 * overlapping. The coroutines can outlive the page, so they check a QPointer before touching it
 * after a wait.
 */
#include "pages/student/videos/stream_screen.h"

#include "Controller/teacherController/zeph_live_streaming_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/confirm_sheet.h"
#include "widgets/count_down_widget.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QString tr_(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

// The white circle behind the switch-camera picture.
class CircleButton : public IconButton {
public:
    CircleButton(const QString& asset, QSize iconSize, const QString& name, QWidget* parent)
        : IconButton(asset, iconSize, name, false, parent)
        , m_iconSize(iconSize) {}
    // Twice the icon leaves half an icon of white on each side: a 20 pixel icon gives a 40 pixel
    // button. buildView reserves the same double size for the bar and layOut takes the geometry
    // from this hint.
    QSize sizeHint() const override { return m_iconSize * 2; }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner block ends this painter before the base class paints, because a widget can
            // have only one active painter at a time.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            // One pixel in from each side, so that the smoothed edge is not cut off by the
            // widget's bounds.
            painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
        }
        IconButton::paintEvent(event);
    }

private:
    QSize m_iconSize;
};

// The time on air's row, on a dim rounded ground so that its white text reads over any picture.
class DimRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 110));
        // A radius of half the height makes both ends full half circles, whatever the row's size.
        painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    }
};

// The small red dot before the time on air.
class RedDot : public QWidget {
public:
    explicit RedDot(int size, QWidget* parent)
        : QWidget(parent) {
        // A bare QWidget gives a layout no size hint, so without a fixed size the dot could be
        // squeezed away.
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::badgeRed);
        painter.drawEllipse(rect());
    }
};

} // namespace

StreamScreen::StreamScreen(QString link, QString key, qint64 id, QWidget* parent)
    : QWidget(parent)
    , rtmpLink(std::move(link))
    , streamKey(std::move(key))
    , videoId(id)
    , liveController(engine::registry().find<ZephLiveStreamingController>()) {
    setLayoutDirection(kitDirection());
    // The controller comes from the registry and may hold values of an earlier broadcast; they are
    // cleared before buildView starts to show them.
    liveController->resetData();
    // The broadcaster may report a loss late, so its callback goes through a guarded pointer and
    // not through this.
    QPointer<StreamScreen> guard(this);
    _controller =
        engine::createBroadcaster(engine::BroadcastAudioConfig{}, engine::BroadcastVideoConfig{}, [guard] {
            if (guard)
                guard->onDisconnected();
        });
    m_countDownDelay.setSingleShot(true);
    m_countDownDelay.setInterval(liveController->tick);
    // Link and key are copied into the task, so it reads nothing from the page later. The
    // broadcaster goes along as a bare pointer that is good only while the page lives, which is
    // why the guarded page travels with it.
    connect(&m_countDownDelay, &QTimer::timeout, this, [this] {
        QPointer<StreamScreen> page(this);
        engine::Broadcaster* broadcaster = _controller.get();
        liveController->startCountDown([page, broadcaster, link = rtmpLink, key = streamKey] {
            return startStream(page, broadcaster, link, key);
        });
    });
    // Needs _controller, which makes the preview widget.
    buildView();
    // A back key asks as the stop button does: a stray Escape must not end the broadcast.
    engine::setBackHandler(this, [this] {
        // While a stop is already running the handler does nothing, so no second question appears.
        if (!m_stopping)
            showConfirmStopStreaming();
    });
    QTimer::singleShot(0, this, &StreamScreen::open); // after the first frame
}

// Serves every way of leaving. After a completed stop m_closeSent is still set and no second
// request goes out; after a failed one it is false again, so leaving sends the close once more.
// The broadcaster is stopped here while the page's members still exist.
StreamScreen::~StreamScreen() {
    m_countDownDelay.stop();
    stopBroadcaster();
    liveController->resetData();
    tellServerOnLeaving();
    engine::deleteChildren(this); // the links go before the controller they read
}

// Children made later lie above earlier ones, so the badge and the time, made after the preview
// holder, show over the picture. Nothing is placed until layOut at the end, which needs all of
// these widgets to exist.
void StreamScreen::buildView() {
    const double w = kitW();
    const double h = kitH();
    setAccessibleName(tr_("Live"));
    // The ground around the whole picture and under the bar.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);

    // The page shows, hides and sizes this holder; the broadcaster's own widget simply fills it
    // through the layout.
    m_previewHolder = new QWidget(this);
    m_preview = _controller->createPreview(m_previewHolder);
    m_preview->setAccessibleName(tr_("Camera preview"));
    auto* previewLayout = new QVBoxLayout(m_previewHolder);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(m_preview);

    auto* badge = new QLabel(this);
    const int badgeWidth = px(w / 6);
    badge->setPixmap(assetPixmap(QStringLiteral("assets/images/live_ic.svg"), QSize(badgeWidth, badgeWidth),
                                 false, devicePixelRatioF()));
    badge->setFixedSize(badgeWidth, badgeWidth);
    badge->setAccessibleName(tr_("Live"));
    m_badge = badge;

    m_elapsedRow = new DimRow(this);
    auto* row = new QHBoxLayout(m_elapsedRow);
    row->setContentsMargins(px(w / 40), px(w / 80), px(w / 40), px(w / 80));
    row->setSpacing(px(w / 60));
    row->addWidget(new RedDot(px(w / 40), m_elapsedRow));
    m_elapsed = new QLabel(m_elapsedRow);
    // Set before the minimum width below is measured, since that measure uses this font.
    m_elapsed->setFont(theme::font(w / 26, QFont::DemiBold));
    m_elapsed->setStyleSheet(QStringLiteral("color: white;"));
    // Wide enough for three-digit hours.
    m_elapsed->setMinimumWidth(
        QFontMetrics(m_elapsed->font()).horizontalAdvance(QStringLiteral("000:00:00")));
    row->addWidget(m_elapsed);

    m_bar = new QWidget(this);
    const int stopSize = px(w / 6);
    m_stop = new IconButton(QStringLiteral("assets/images/stop_btn.svg"), QSize(stopSize, stopSize),
                            tr_("Stop streaming"), false, m_bar);
    const int switchIcon = px(w / 18);
    m_switch = new CircleButton(QStringLiteral("assets/images/switch_camera.svg"),
                                QSize(switchIcon, switchIcon), tr_("Switch camera"), m_bar);
    // The taller button decides, plus some air. For a width of 360 and a height of 800, leaving
    // rounding aside: max(60, 2 * 20) + 40 = 100.
    m_bar->setFixedHeight(qMax(stopSize, switchIcon * 2) + px(h / 20));
    connect(m_stop, &QAbstractButton::clicked, this, &StreamScreen::showConfirmStopStreaming);
    connect(m_switch, &QAbstractButton::clicked, this, [this] { _controller->switchCamera(); });

    m_countDown = new CountDownWidget(liveController, this);

    // The one place where the controller's values reach these widgets. Other methods set an
    // observable such as isPreviewReady and leave the showing and hiding to this function.
    engine::watch(this, [this] {
        m_previewHolder->setVisible(liveController->isPreviewReady.value());
        const bool streaming = liveController->isStreaming.value();
        m_badge->setVisible(streaming);
        m_elapsedRow->setVisible(streaming);
        m_elapsed->setText(liveController->elapsedText.value());
        m_elapsed->setAccessibleName(m_elapsed->text());
    });
    layOut();
}

void StreamScreen::resizeEvent(QResizeEvent*) {
    layOut();
}

// Places the children by hand because they overlap. It runs at the end of buildView and on each
// resize, so positions must follow from the current size alone.
void StreamScreen::layOut() {
    const int width = this->width();
    const int height = this->height();
    const double w = kitW();
    // Above the bottom bar, so that no part of the picture runs under its buttons.
    m_previewHolder->setGeometry(0, 0, width, qMax(0, height - m_bar->height()));
    // The badge near the top left in both languages, as the stream's picture is not mirrored.
    m_badge->move(px(w / 20), px(w / 20));
    // Sized first, because the centring below uses the result. A new time does not run layOut
    // again, so the label's minimum width has to leave room for later, longer times.
    m_elapsedRow->adjustSize();
    // Centred across the page and level with the middle of the badge: a badge of 60 and a row of
    // 30 put the row 15 below the badge's top.
    m_elapsedRow->move((width - m_elapsedRow->width()) / 2,
                       px(w / 20) + (m_badge->height() - m_elapsedRow->height()) / 2);
    m_bar->setGeometry(0, height - m_bar->height(), width, m_bar->height());
    const QSize stop = m_stop->sizeHint();
    const QSize flip = m_switch->sizeHint();
    // Only the stop button is centred; the switch button hangs off its right side. On a 360 wide
    // page with a stop button of 60 and a gap of 36, stop begins at 150 and switch at 150 + 60 +
    // 36 = 246.
    const int stopX = (width - stop.width()) / 2;
    m_stop->setGeometry(stopX, (m_bar->height() - stop.height()) / 2, stop.width(), stop.height());
    const int gap = px(w / 10);
    m_switch->setGeometry(stopX + stop.width() + gap, (m_bar->height() - flip.height()) / 2, flip.width(),
                          flip.height());
    m_countDown->setGeometry(rect());
    // The count-down covers the whole page and must stay above its siblings to be seen.
    m_countDown->raise();
}

void StreamScreen::open() {
    engine::detach(this, prepare());
}

QCoro::Task<> StreamScreen::prepare() {
    QPointer<StreamScreen> guard(this);
    auto initialising = _controller->initialize();
    co_await initialising;
    // The page may have been removed, or a stop begun, while the camera was starting. The guard is
    // tested first, so m_stopping is never read from a deleted page. Going on after a stop would
    // turn the camera on again.
    if (!guard || m_stopping)
        co_return;
    _controller->setCameraPosition(engine::CameraPosition::Front);
    _controller->startPreview();
    liveController->isPreviewReady = true;
    countDownLater();
}

// Static, with its arguments taken by value, so that the coroutine keeps its own copies and has no
// hidden use of this.
QCoro::Task<> StreamScreen::startStream(QPointer<StreamScreen> page, engine::Broadcaster* broadcaster,
                                        QString link, QString key) {
    // The page owns the broadcaster, so without the page the bare pointer is dead too. Throwing,
    // and not just returning, tells the count-down that no stream began.
    if (!page)
        throw engine::BroadcastError("the broadcast page is gone");
    try {
        auto starting = broadcaster->startStreaming(link, key);
        co_await starting;
    } catch (const engine::BroadcastError&) {
        // A stream that does not start is a lost one: the sheet offers to try again. The failure
        // goes on, so that the count-down starts no ticker.
        if (page)
            page->onDisconnected();
        throw;
    }
}

// Starting a timer that is already running restarts it, so two calls in quick succession still
// give one count-down.
void StreamScreen::countDownLater() {
    m_countDownDelay.start();
}

// Stops the broadcaster but keeps the object, so that reconnect can start the preview on it again.
void StreamScreen::stopBroadcaster() {
    // Each call of its own: one that fails is logged, and the others still run.
    const auto attempt = [](const char* what, const std::function<void()>& call) {
        // Only BroadcastError is caught and logged; any other exception passes through to the
        // caller.
        try {
            call();
        } catch (const engine::BroadcastError& e) {
            qWarning().noquote() << "live stream:" << what << "failed:" << e.what();
        }
    };
    if (!_controller)
        return;
    attempt("stopping the preview", [this] { _controller->stopPreview(); });
    attempt("stopping the stream", [this] { _controller->stopStreaming(); });
    attempt("stopping the broadcaster", [this] { _controller->stop(); });
}

void StreamScreen::stopStreaming() {
    engine::detach(this, stopStreamingTask());
}

QCoro::Task<> StreamScreen::stopStreamingTask() {
    if (m_stopping)
        co_return;
    // Both flags are set before anything is stopped or awaited: a second call returns at once, and
    // a disconnection reported because of this stop opens no sheet.
    m_stopping = true;
    disconnectHandled = true;
    QPointer<StreamScreen> guard(this);
    // A count-down still waiting for its timer must not begin after the stop.
    m_countDownDelay.stop();
    stopBroadcaster();
    liveController->cancelTimers();
    // Held locally because the page, and its own pointer to the controller, may be gone when the
    // wait ends.
    const std::shared_ptr<ZephLiveStreamingController> live = liveController;
    // Set before the request starts, so that a page destroyed during the wait does not send a
    // second one.
    m_closeSent = true;
    auto closing = live->stopLiveApi(videoId);
    const std::optional<bool> closed = co_await closing; // a refusal closes the page all the same
    // This tests whether there is an answer, not what it says: an empty optional is a failed
    // request, while both true and false go on to close the page.
    if (!closed) {
        // The controller said so; the page stays for another stop.
        if (guard) {
            // Both are released for another try. disconnectHandled stays set, as the broadcast
            // itself has already been stopped.
            m_closeSent = false;
            m_stopping = false;
        }
        co_return;
    }
    live->resetData();
    // Goes back only if this page is still the current one; otherwise the step would close some
    // other page.
    if (guard && engine::navigator().currentPage() == guard.data())
        engine::navigator().back();
}

void StreamScreen::tellServerOnLeaving() {
    if (m_closeSent)
        return;
    m_closeSent = true;
    // The controller lives for the process: the close runs on without the page.
    engine::detach(liveController.get(), liveController->stopLiveApi(videoId));
}

void StreamScreen::onDisconnected() {
    // One loss can arrive twice, from the broadcaster's callback and from the failed start in
    // startStream. The first sets the flag and the second ends here, so one sheet is shown.
    if (disconnectHandled || m_stopping)
        return;
    disconnectHandled = true;
    stopBroadcaster();
    showDisconnectionBackDrop();
}

void StreamScreen::reconnect() {
    if (m_stopping)
        return;
    // Held true while the old stream is stopped, so that a disconnection reported by that stop is
    // ignored.
    disconnectHandled = true;
    stopBroadcaster();
    // Comes before isPreviewReady is set, so that the reset cannot undo it.
    liveController->resetData();
    _controller->startPreview();
    liveController->isPreviewReady = true;
    countDownLater();
    // The new stream is one of its own: losing it shows the sheet again.
    disconnectHandled = false;
}

void StreamScreen::showConfirmStopStreaming() {
    // The navigator shows the sheet, which may outlast the page, so its callback checks before
    // calling.
    QPointer<StreamScreen> page(this);
    engine::detach(this, engine::navigator().showBottomSheet([page] {
        return new StopStreamingSheet([page] {
            if (page)
                page->stopStreaming();
        });
    })); // completes when the sheet closes
}

void StreamScreen::showDisconnectionBackDrop() {
    QPointer<StreamScreen> page(this);
    engine::detach(this, engine::navigator().showBottomSheet(
                             [page] {
                                 return new StreamDisconnectionSheet(
                                     [page] {
                                         if (page)
                                             page->reconnect();
                                     },
                                     [page] {
                                         if (page)
                                             page->stopStreaming();
                                     });
                             },
                             false)); // only its buttons close it
}

StreamDisconnectionSheet::StreamDisconnectionSheet(std::function<void()> onReconnect,
                                                   std::function<void()> onStop, QWidget* parent)
    : QWidget(parent) {
    setLayoutDirection(kitDirection());
    const double w = kitW();
    QVBoxLayout* layout = confirmSheetFrame(this, tr_("Warning !!"), w / 22, w / 20);
    addConfirmText(layout,
                   tr_("You lost connection to the stream, please check your connection and try again."),
                   w / 24);
    // The parent is the widget that holds the frame's layout, which need not be the sheet itself.
    m_reconnect = kitButton(tr_("Reconnect"), theme::darkBlue, Qt::white, {}, w / 8, w / 24, 10,
                            QFont::Normal, layout->parentWidget());
    layout->addWidget(m_reconnect);
    layout->addSpacing(px(w / 40));
    m_stop = kitButton(tr_("Stop Streaming"), theme::deleteRed, Qt::white, {}, w / 8, w / 24, 10,
                       QFont::Normal, layout->parentWidget());
    layout->addWidget(m_stop);
    // Each closes the sheet first; what it starts may close the page under it.
    connect(m_reconnect, &QAbstractButton::clicked, this, [this, onReconnect] {
        closeSheet(this);
        onReconnect();
    });
    connect(m_stop, &QAbstractButton::clicked, this, [this, onStop] {
        closeSheet(this);
        onStop();
    });
}

StopStreamingSheet::StopStreamingSheet(std::function<void()> onStop, QWidget* parent)
    : QWidget(parent) {
    setLayoutDirection(kitDirection());
    const double w = kitW();
    QVBoxLayout* layout = confirmSheetFrame(this, tr_("Stop streaming"), w / 22, w / 20);
    addConfirmText(layout, tr_("Are you sure you want to stop streaming ?"), w / 24);
    const ConfirmButtons buttons =
        addConfirmButtons(layout, tr_("OK"), theme::deleteRed, tr_("Cancel"), theme::deleteRed);
    m_ok = buttons.confirm;
    m_cancel = buttons.dismiss;
    // onStop may end in going back one page, so the sheet is closed before it runs.
    connect(m_ok, &QAbstractButton::clicked, this, [this, onStop] {
        closeSheet(this);
        onStop();
    });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
}
