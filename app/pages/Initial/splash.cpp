#include "pages/Initial/splash.h"

#include "Controller/home_controller.h"
#include "Controller/main_controller.h"
#include "Controller/my_drawer_controller.h"
#include "Controller/startup_sequence.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/host/first_page.h"
#include "engine/host/startup_trace.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "utils/helper.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

namespace {

// A drawing fitted inside the space it is given and centred: the logo, and the two brand lines. The
// lines are Nunito bold's outlines (drawn by tools/assets/brand_lines.cpp), so that the first frame
// needs no font set-up.
class Drawing : public QWidget {
public:
    Drawing(const QString& asset, const QString& name, QWidget* parent)
        : QWidget(parent)
        , m_renderer(asset) {
        setAccessibleName(name);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    // A line of text at this font size: the view box is in thousandths of it.
    void setLineSize(double pixelSize) {
        const QSizeF box = m_renderer.viewBoxF().size() * pixelSize / 1000;
        m_hint = QSize(qCeil(box.width()), qCeil(box.height()));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        updateGeometry();
    }

    QSize sizeHint() const override { return m_hint.isValid() ? m_hint : QWidget::sizeHint(); }
    QSize minimumSizeHint() const override { return m_hint.isValid() ? m_hint : QWidget::minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QSizeF drawing = m_renderer.viewBoxF().size();
        if (drawing.isEmpty())
            return;
        drawing.scale(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF area((width() - drawing.width()) / 2, (height() - drawing.height()) / 2, drawing.width(),
                          drawing.height());
        m_renderer.render(&painter, area);
    }

private:
    QSvgRenderer m_renderer;
    QSize m_hint;
};

// A line under the logo, in bold dark grey at `size` (the drawing holds the colour).
Drawing* brandLine(const QString& text, const QString& asset, double size, QWidget* parent) {
    auto* line = new Drawing(asset, text, parent);
    line->setLineSize(qMax(1, qRound(size)));
    return line;
}

} // namespace

Splash::Splash(QWidget* parent)
    : QWidget(parent) {
    setLayoutDirection(kitDirection());
    setObjectName(QStringLiteral("Splash"));
    setAccessibleName(Translation::translate(QStringLiteral("Splash")));
    engine::startupMark("splash: controllers");
    // The long-lived controllers, registered at start and by this route's binding.
    m_home = engine::registry().find<HomeController>();
    m_drawer = engine::registry().find<MyDrawerController>();
    m_main = engine::registry().find<MainController>();
    m_controllers = startupControllers(m_home, m_drawer, m_main);
    engine::startupMark("splash: views");

    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);

    const double width = NumberParsing::w() > 0 ? NumberParsing::w() : 600;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new Drawing(QStringLiteral(":/assets/images/vask_logo.svg"), QStringLiteral("Vask"), this), 1);
    layout->addWidget(brandLine(Translation::translate(QStringLiteral("Powered by")),
                                QStringLiteral(":/assets/images/splash_powered_by.svg"), width / 29.5, this));
    layout->addWidget(brandLine(QStringLiteral("ZEPH"), QStringLiteral(":/assets/images/splash_zeph.svg"),
                                width / 13, this));

    // A child of the page: a page that is gone never starts the sequence.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(delayMs);
    connect(m_timer, &QTimer::timeout, this, &Splash::start);
}

Splash::~Splash() = default;

QSizeF Splash::size() {
    return appSize();
}

bool Splash::isLarge() {
    return isLargeScreenWidth(NumberParsing::w());
}

void Splash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    engine::startupMark("splash shown");
    qInfo().noquote() << QStringLiteral("Splash shown");
    // On a later turn, so that the work waiting for it comes after this first frame.
    QTimer::singleShot(0, [] { engine::markFirstPageShown(); });
    m_timer->start();
}

// The first frame on screen: what start-up is timed to (a shown page is drawn only later, once
// the window system asks).
void Splash::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (m_drawn)
        return;
    m_drawn = true;
    engine::startupMark("splash drawn");
    qInfo().noquote() << QStringLiteral("Splash drawn");
}

void Splash::showFailure(const QString& text) {
    if (!m_failure)
        buildFailureViews();
    m_failure->setText(text);
    // A screen reader reads the reason, as the page shows it.
    m_failure->setAccessibleName(text);
    m_failure->show();
    m_retry->show();
}

// Built on the first failure only: most starts never show them.
void Splash::buildFailureViews() {
    const double width = NumberParsing::w() > 0 ? NumberParsing::w() : 600;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    m_failure = new QLabel(this);
    m_failure->setObjectName(QStringLiteral("startupFailure"));
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignHCenter);
    m_failure->setFont(theme::font(width / 26));
    m_failure->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::error)));
    layout->insertWidget(1, m_failure); // under the logo

    m_retry = new QPushButton(Translation::translate(QStringLiteral("Try again")), this);
    m_retry->setObjectName(QStringLiteral("startupRetry"));
    m_retry->setAccessibleName(QStringLiteral("Try again"));
    m_retry->setFont(theme::font(width / 24, QFont::Bold));
    m_retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 12px;"
                                          " padding: 8px 24px; }")
                               .arg(theme::css(theme::darkBlue)));
    layout->insertWidget(2, m_retry, 0, Qt::AlignHCenter);
    connect(m_retry, &QPushButton::clicked, this, &Splash::start);
}

void Splash::start() {
    if (m_running)
        return;
    m_running = true;
    if (m_failure) {
        m_failure->hide();
        m_retry->hide();
    }
    const StartupControllers controllers = m_controllers;
    QPointer<Splash> page(this);
    // The server ended the session (the sequence clears the flag): the page that follows says so too.
    const bool sessionEnded = after403Res.value();
    // Not awaited: the page follows the sequence through `page`.
    engine::detach(
        nullptr,
        [](QPointer<Splash> page, StartupControllers controllers, bool sessionEnded) -> QCoro::Task<> {
            const std::shared_ptr<MainController> main = controllers.main;
            auto sequence = startUp(std::move(controllers));
            const std::optional<QString> route = co_await sequence;
            if (!page)
                co_return;
            page->m_running = false;
            if (!route) {
                page->showFailure(main->startupFailure.value());
                co_return;
            }
            engine::detach(nullptr,
                           engine::navigator().clearAndOpen(*route)); // the splash is gone after this
            if (sessionEnded)
                engine::showSnackBar(sessionEndedText(), true);
        }(page, controllers, sessionEnded));
}
