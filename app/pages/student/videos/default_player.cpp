/*
 * Plays one video address on a page with its own controls. The constructor builds a stage, made of
 * a stack of screens above a control bar, and a zero timer then calls start(), which creates the
 * player and connects its signals. From there control runs in a circle: buttons and slider give
 * orders to the player, and its signals bring statusChanged() and showTime() to redraw the
 * controls from the player's state. m_left marks a page on its way out and m_disposed keeps the
 * shutdown to one run. In full screen the stage is a separate window, which the page must take
 * back or delete.
 */
#include "pages/student/videos/default_player.h"

#include "Controller/course_controller.h"
#include "Controller/main_controller.h"
#include "constants/app_state.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "media/media_face.h"
#include "pages/viewer_bar.h"
#include "utils/parse_duration.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int iconSize = 20;
constexpr int fontSize = 16;

// The values serve as indexes into m_icons, so a new glyph needs a slot there and a place in the
// loop of buildControls().
enum class Glyph { Play, Pause, FullScreen, ExitFullScreen };

// The controls' white icons, drawn for the icon size.
QIcon glyphIcon(Glyph glyph) {
    // With iconSize at 20 this is 40 by 40 device pixels at a ratio of 2, so the drawing below
    // works in coordinates from 0 to 20 and stays sharp on dense screens.
    QPixmap pixmap(iconSize * 2, iconSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = iconSize;
    switch (glyph) {
    case Glyph::Play: {
        QPainterPath triangle;
        triangle.moveTo(s * 0.25, s * 0.15);
        triangle.lineTo(s * 0.85, s * 0.5);
        triangle.lineTo(s * 0.25, s * 0.85);
        triangle.closeSubpath();
        p.fillPath(triangle, Qt::white);
        break;
    }
    case Glyph::Pause:
        p.fillRect(QRectF(s * 0.22, s * 0.15, s * 0.2, s * 0.7), Qt::white);
        p.fillRect(QRectF(s * 0.58, s * 0.15, s * 0.2, s * 0.7), Qt::white);
        break;
    case Glyph::FullScreen:
    case Glyph::ExitFullScreen: {
        p.setPen(QPen(Qt::white, s * 0.1, Qt::SolidLine, Qt::SquareCap));
        const bool out = glyph == Glyph::FullScreen;
        const double a = s * 0.15, b = s * 0.85, l = s * 0.25;
        // Four corners, pointing out to enter and in to leave.
        const auto corner = [&](QPointF at, double dx, double dy) {
            const double sx = out ? dx : -dx, sy = out ? dy : -dy;
            const QPointF tip = out ? at : at + QPointF(dx * l, dy * l);
            p.drawLine(tip, tip + QPointF(-sx * l, 0));
            p.drawLine(tip, tip + QPointF(0, -sy * l));
        };
        corner({a, a}, -1, -1);
        corner({b, a}, 1, -1);
        corner({a, b}, -1, 1);
        corner({b, b}, 1, 1);
        break;
    }
    }
    return QIcon(pixmap);
}

// "0:07", "12:30", "1:02:03".
QString clock(qint64 milliseconds) {
    // Negative times count as 0 and part seconds are dropped. For 3723000 ms that is 3723 seconds:
    // 1 hour, 123 / 60 = 2 minutes and 3 seconds, shown as "1:02:03".
    const qint64 seconds = qMax<qint64>(0, milliseconds) / 1000;
    const qint64 h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(h)
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(s, 2, 10, QLatin1Char('0'));
    // Under an hour the minutes are not padded, so 7000 ms reads "0:07".
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

// Keeps its one child at the largest 16:9 rectangle, centred: the shape of the box a video
// loads in.
class WideBox : public QWidget {
public:
    explicit WideBox(QWidget* parent)
        : QWidget(parent) {}
    // Places the child at once, so it is right even if no resize follows. The box does not take
    // ownership; the child is expected to have a parent already.
    void setChild(QWidget* child) {
        m_child = child;
        place();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place() {
        if (!m_child)
            return;
        // A box of 800 by 600 gives the child 800 by 450 at y = 75, with equal bands above and
        // below; a wider box leaves the bands at the sides.
        QSize box = QSize(16, 9).scaled(size(), Qt::KeepAspectRatio);
        m_child->setGeometry(QRect(QPoint((width() - box.width()) / 2, (height() - box.height()) / 2), box));
    }
    QWidget* m_child = nullptr;
};

// A white arc turning on black while the video loads.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("videoSpinner"));
        setAccessibleName(Translation::translate(QStringLiteral("Loading")));
        m_turn.setInterval(40);
        // A step of 12 degrees each 40 ms makes a full turn in 30 steps, or 1.2 seconds. The
        // remainder keeps the angle below 360.
        connect(&m_turn, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 12) % 360;
            update();
        });
        m_turn.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double side = qMin(width(), height()) * 0.15;
        const QRectF ring(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side);
        p.setPen(QPen(Qt::white, qMax(2.0, side * 0.1), Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, anticlockwise, so the negated angle turns the
        // arc clockwise. Its length of 270 degrees leaves a quarter open, which makes the turning
        // visible.
        p.drawArc(ring, -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_turn;
    int m_angle = 0;
};

// A white circle with an exclamation mark.
class ErrorIcon : public QWidget {
public:
    explicit ErrorIcon(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(px(kitW() * 0.12), px(kitW() * 0.12));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The mark is laid out in fractions of the side: at 100 pixels the bar runs from y = 20 to
        // 62 and the dot from 70 to 82.
        const double s = qMin(width(), height());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(0, 0, s, s));
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(s * 0.45, s * 0.2, s * 0.1, s * 0.42), s * 0.05, s * 0.05);
        p.drawEllipse(QRectF(s * 0.44, s * 0.7, s * 0.12, s * 0.12));
    }
};

// Sets the text colours with the background, because children inherit the palette and dark text
// would vanish on black.
void paintBlack(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    w->setPalette(palette);
}

} // namespace

DefaultPlayer::DefaultPlayer(std::optional<QString> address, QString title, QString startPosition,
                             bool landscape, QList<models::lecture_details::VideoFile> files, QWidget* parent)
    : QWidget(parent)
    , m_address(std::move(address))
    , m_title(std::move(title))
    , m_startPosition(std::move(startPosition))
    , m_landscape(landscape) {
    Q_UNUSED(files); // the player plays the address itself
    setObjectName(QStringLiteral("DefaultPlayer"));
    setAccessibleName(m_title.isEmpty() ? Translation::translate(QStringLiteral("Video is playing"))
                                        : m_title);
    setLayoutDirection(kitDirection());
    paintBlack(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_stage = new QWidget(this);
    m_stage->setObjectName(QStringLiteral("videoStage"));
    m_stage->setAccessibleName(accessibleName());
    paintBlack(m_stage);
    // The stage is a plain widget, so the page sees its key presses through this filter, also when
    // the stage is a separate window.
    m_stage->installEventFilter(this);
    auto* stage = new QVBoxLayout(m_stage);
    stage->setContentsMargins(0, 0, 0, 0);
    stage->setSpacing(0);
    m_screens = new QStackedWidget(m_stage);
    stage->addWidget(m_screens, 1);

    auto* loadingBox = new WideBox(m_screens);
    auto* spinner = new Spinner(loadingBox);
    loadingBox->setChild(spinner);
    m_loading = loadingBox;
    m_screens->addWidget(m_loading);

    m_error = new QWidget(m_screens);
    auto* errorColumn = new QVBoxLayout(m_error);
    errorColumn->addStretch();
    auto* icon = new ErrorIcon(m_error);
    errorColumn->addWidget(icon, 0, Qt::AlignHCenter);
    const QString cannot = Translation::translate(QStringLiteral("The video cannot be played"));
    auto* errorText = new QLabel(cannot, m_error);
    errorText->setObjectName(QStringLiteral("videoError"));
    errorText->setAccessibleName(cannot);
    errorText->setFont(theme::font(fontSize));
    errorText->setAlignment(Qt::AlignCenter);
    errorText->setWordWrap(true);
    errorColumn->addWidget(errorText);
    errorColumn->addStretch();
    m_screens->addWidget(m_error);

    m_bar = new QWidget(m_stage);
    m_bar->setObjectName(QStringLiteral("videoControls"));
    buildControls(m_bar);
    stage->addWidget(m_bar);
    layout->addWidget(m_stage);
    // With no player and m_started still false this selects the spinner and disables play and
    // seek. It needs the screens and the controls, so it comes after both are built.
    statusChanged();

    // Going back by key takes the same path as the bar's arrow, so the lecture id is stored in
    // both cases.
    engine::setBackHandler(this, [this] { showExitPopup(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { didChangeAppLifecycleState(state); });
    // Once the page is on the stack, so that it can leave at once.
    QTimer::singleShot(0, this, [this] { start(); });
}

DefaultPlayer::~DefaultPlayer() {
    // Set before the shutdown, so a call that arrives during it finds the page already left and
    // cannot start or enter full screen.
    m_left = true;
    dispose();
    if (m_fullScreen)
        delete m_stage; // a window of its own, not among the page's children
}

// Creates the controls and wires them to the player. The handlers check m_player because the bar
// exists before start() and also when no player could be made.
void DefaultPlayer::buildControls(QWidget* bar) {
    // Drawn once: the time moves the controls many times a second.
    for (const Glyph glyph : {Glyph::Play, Glyph::Pause, Glyph::FullScreen, Glyph::ExitFullScreen})
        m_icons[int(glyph)] = glyphIcon(glyph);
    auto* row = new QHBoxLayout(bar);
    const int gap = px(kitW() * 0.02);
    row->setContentsMargins(gap, gap / 2, gap, gap / 2);
    row->setSpacing(gap);
    const auto button = [bar](const char* name) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setIconSize(QSize(iconSize, iconSize));
        b->setAutoRaise(true);
        // Adds focus by click to the Tab focus that a tool button has by default.
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    m_playButton = button("playPause");
    // The icon is not changed here; it follows the player's playingChanged signal through
    // showTime(), so it shows what the player does and not what was asked.
    connect(m_playButton, &QToolButton::clicked, this, [this] {
        if (!m_player)
            return;
        if (m_player->isPlaying())
            m_player->pause();
        else
            m_player->play();
    });
    row->addWidget(m_playButton);

    m_seekBar = new QSlider(Qt::Horizontal, bar);
    m_seekBar->setObjectName(QStringLiteral("seekBar"));
    m_seekBar->setAccessibleName(Translation::translate(QStringLiteral("Video position")));
    m_seekBar->setRange(0, 0);
    // While this is set, showTime() leaves the slider alone; otherwise position updates would pull
    // the handle from under the pointer. The seek itself is sent once, on release.
    connect(m_seekBar, &QSlider::sliderPressed, this, [this] { m_seeking = true; });
    connect(m_seekBar, &QSlider::sliderReleased, this, [this] {
        m_seeking = false;
        if (m_player)
            m_player->seek(m_seekBar->value());
    });
    // Keys and clicks on the groove move it without a drag.
    connect(m_seekBar, &QSlider::actionTriggered, this, [this](int) {
        // Qt emits actionTriggered before the slider's value is updated, so the value is read one
        // turn of the event loop later. Dragging triggers the signal too, and the m_seeking check
        // leaves those moves to the release handler.
        QTimer::singleShot(0, this, [this] {
            if (m_player && !m_seeking)
                m_player->seek(m_seekBar->value());
        });
    });
    row->addWidget(m_seekBar, 1);

    m_time = new QLabel(bar);
    m_time->setObjectName(QStringLiteral("videoTime"));
    m_time->setFont(theme::font(fontSize));
    row->addWidget(m_time);

    m_fullScreenButton = button("fullScreen");
    connect(m_fullScreenButton, &QToolButton::clicked, this, [this] { setFullScreen(!m_fullScreen); });
    row->addWidget(m_fullScreenButton);
    // Comes last because it writes to the buttons, the slider and the label created above.
    showTime();
}

// Creates the player, or leaves at once if that was requested. It runs from the event loop, so the
// page may have been left in between.
void DefaultPlayer::start() {
    if (m_left)
        return;
    // From here on, having no player means failure and no longer waiting; statusChanged() tells
    // the two apart by this flag.
    m_started = true;
    if (exitVideoRequested) {
        // A lecture row's back handling asked the player to go: read once, it asks no more.
        exitVideoRequested = false;
        m_left = true;
        // Goes back only when this page is on top, as back() would otherwise close a different
        // page.
        if (engine::navigator().currentPage() == this)
            engine::navigator().back();
        return;
    }
    const NetworkVideoPlayerFactory& make = networkVideoPlayerFactory();
    const qint64 startMs = parseDuration(m_startPosition) / 1000;
    // Without a factory m_player stays null and the error screen appears. A missing address is
    // passed on as an empty URL, leaving it to the player to report.
    m_player = make ? make(QUrl(m_address.value_or(QString())), startMs, m_screens) : nullptr;
    if (m_player) {
        m_player->widget()->setAccessibleName(accessibleName());
        m_screens->addWidget(m_player->widget());
        connect(m_player.get(), &NetworkVideoPlayer::statusChanged, this, [this] { statusChanged(); });
        connect(m_player.get(), &NetworkVideoPlayer::playingChanged, this, [this] { showTime(); });
        connect(m_player.get(), &NetworkVideoPlayer::positionChanged, this, [this] { showTime(); });
        connect(m_player.get(), &NetworkVideoPlayer::durationChanged, this, [this] { showTime(); });
    }
    // Called by hand because the player may have reached a status before the signals were
    // connected, and because a null player has no signals at all.
    statusChanged();
    MainController::refreshCurrentRoleId();
}

// Chooses the screen. A player reports its own status; without one the page counts as loading
// before start() and as failed after it.
void DefaultPlayer::statusChanged() {
    const bool started = m_player || m_started;
    const NetworkVideoPlayer::Status status =
        m_player ? m_player->status()
                 : (started ? NetworkVideoPlayer::Status::Failed : NetworkVideoPlayer::Status::Loading);
    switch (status) {
    case NetworkVideoPlayer::Status::Loading:
        m_screens->setCurrentWidget(m_loading);
        break;
    case NetworkVideoPlayer::Status::Failed:
        m_screens->setCurrentWidget(m_error);
        break;
    case NetworkVideoPlayer::Status::Ready:
        // Ready can come only from an existing player, so the pointer needs no check here.
        m_screens->setCurrentWidget(m_player->widget());
        break;
    }
    const bool ready = status == NetworkVideoPlayer::Status::Ready;
    // Play and seek wait for a ready video, while the full-screen button stays usable during
    // loading and after a failure.
    m_playButton->setEnabled(ready);
    m_seekBar->setEnabled(ready);
    showTime();
}

// Redraws the controls from the current state and keeps nothing of its own, so it may be called at
// any time once the controls exist.
void DefaultPlayer::showTime() {
    const bool playing = m_player && m_player->isPlaying();
    m_playButton->setIcon(m_icons[int(playing ? Glyph::Pause : Glyph::Play)]);
    m_playButton->setAccessibleName(
        Translation::translate(playing ? QStringLiteral("Pause") : QStringLiteral("Play")));
    m_fullScreenButton->setIcon(m_icons[int(m_fullScreen ? Glyph::ExitFullScreen : Glyph::FullScreen)]);
    m_fullScreenButton->setAccessibleName(Translation::translate(
        m_fullScreen ? QStringLiteral("Exit full screen") : QStringLiteral("Full screen")));
    const qint64 position = m_player ? m_player->position() : 0;
    const qint64 duration = m_player ? m_player->duration() : 0;
    if (!m_seeking) {
        // The slider holds int values, so longer times are capped at INT_MAX milliseconds, close
        // to 25 days. The range is set before the value, which would otherwise be clamped to the
        // old range. Neither call emits actionTriggered, so updating the slider does not cause a
        // seek.
        m_seekBar->setRange(0, int(qMin<qint64>(duration, INT_MAX)));
        m_seekBar->setValue(int(qMin<qint64>(position, INT_MAX)));
    }
    const QString time = clock(position) + QStringLiteral(" / ") + clock(duration);
    m_time->setText(time);
    m_time->setAccessibleName(time);
}

// Moves the stage between the page and a window of its own; the player's widget moves along inside
// it. Entering is refused once the page is being left, but returning is still allowed, so that the
// stage can come back.
void DefaultPlayer::setFullScreen(bool on) {
    if (on == m_fullScreen || (on && m_left))
        return;
    m_fullScreen = on;
    if (on) {
        // The picture with its controls, as one window over the whole screen.
        m_stage->setParent(nullptr, Qt::Window);
        // Changing the parent hides a widget, so the stage has to be shown again in both
        // directions. Activating the window gives it the keyboard, which Escape depends on.
        m_stage->setWindowTitle(accessibleName());
        m_stage->showFullScreen();
        m_stage->activateWindow();
    } else {
        m_stage->hide();
        m_stage->setParent(this, Qt::Widget);
        // The new parent does not put the stage back into the layout, so it is added again. It
        // goes to the end, which keeps it below a bar inserted at index 0.
        static_cast<QVBoxLayout*>(layout())->addWidget(m_stage);
        m_stage->show();
    }
    showTime();
}

bool DefaultPlayer::eventFilter(QObject* watched, QEvent* event) {
    // Escape on the full-screen window leaves full screen, as on any desktop player; the stage's
    // children pass their keys up to it.
    if (watched == m_stage && m_fullScreen && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        setFullScreen(false);
        // Returning true ends the handling here, so the stage and the page do not see this Escape
        // as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Leaves the page without asking anything: it ends full screen, notes the current lecture and goes
// back. Outside full screen the player is shut down later, by the destructor.
void DefaultPlayer::showExitPopup() {
    if (m_left)
        return;
    if (m_fullScreen) {
        setFullScreen(false);
        dispose();
    }
    // The lookup is made only for a registered controller, and currentLectureId keeps its old
    // value when the lecture has no id.
    if (engine::registry().isRegistered<CourseController>()) {
        const auto course = engine::registry().find<CourseController>();
        if (const std::optional<qint64> id = course->lectureData.value().lecture.id)
            currentLectureId = int(*id);
    }
    // Set before back(), so a second request during the navigation returns at the top and does not
    // go back twice.
    m_left = true;
    if (engine::navigator().currentPage() == this)
        engine::navigator().back();
}

// Adds the title bar once; m_back shows that it exists, and later calls change nothing, not even
// the title.
void DefaultPlayer::addAppBar(const QString& title) {
    if (m_back)
        return;
    const ViewerBar bar = viewerBar(title, QStringLiteral("video"), this);
    m_back = bar.back;
    connect(m_back, &QAbstractButton::clicked, this, [this] { showExitPopup(); });
    // Over the stage, which alone goes to full screen.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar.bar);
}

// Pauses whenever the application is in a state other than active, which includes merely losing
// focus to another program.
void DefaultPlayer::didChangeAppLifecycleState(Qt::ApplicationState state) {
    // Coming back to the application leaves the video as it was: the student presses play.
    if (state == Qt::ApplicationActive || !m_player || m_disposed)
        return;
    m_player->pause();
}

// Shuts the player down once, though both showExitPopup() and the destructor may call it. The
// player object stays in m_player afterwards, so code that must not act on a finished player has
// to test m_disposed and not the pointer.
void DefaultPlayer::dispose() {
    if (m_disposed)
        return;
    m_disposed = true;
    disconnect(qApp, &QGuiApplication::applicationStateChanged, this, nullptr);
    if (m_player)
        m_player->dispose();
}
