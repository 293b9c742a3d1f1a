#include "engine/overlay/side_drawer.h"

#include "engine/navigation/back_keys.h"
#include "engine/overlay/cover_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace engine {

namespace {

// The dimmed layer over the host; a press outside the panel closes the drawer.
class Veil : public DimmedCover {
public:
    Veil(QWidget* host, std::function<void()> dismiss)
        : DimmedCover(host, std::move(dismiss)) {}
};

// A press inside the panel stays there, so that it never reaches the veil.
class Panel : public QWidget {
public:
    explicit Panel(QWidget* veil)
        : QWidget(veil) {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::white);
        setPalette(colours);
        // Focus lands here when the content offers no control to take it.
        setFocusPolicy(Qt::ClickFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

// The first control of `panel` that Tab would reach, or the panel itself.
QWidget* firstFocus(QWidget* panel) {
    for (QWidget* w = panel->nextInFocusChain(); w && w != panel; w = w->nextInFocusChain())
        if (panel->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(panel) &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    return panel;
}

} // namespace

SideDrawer::SideDrawer(QWidget* host, std::function<QWidget*()> content, double widthFraction)
    : QObject(host)
    , m_host(host)
    , m_factory(std::move(content))
    , m_fraction(widthFraction) {
    auto* veil = new Veil(host, [this] { close(); });
    m_veil = veil;
    m_panel = new Panel(veil);
    veil->setContent(m_panel);
    veil->hide();
    host->installEventFilter(this);
}

SideDrawer::~SideDrawer() {
    if (qApp)
        qApp->removeEventFilter(this);
    delete m_veil.data();
}

void SideDrawer::open() {
    if (!m_host || !m_veil || isOpen())
        return;
    m_returnFocus = m_host->window()->focusWidget();
    QWidget* built = m_factory ? m_factory() : nullptr;
    if (built) {
        m_content = built;
        m_panel->layout()->addWidget(built);
    }
    place();
    m_veil->show();
    m_veil->raise();
    firstFocus(m_panel)->setFocus(Qt::PopupFocusReason);
    // Installed last, so it sees a key before the navigator's filter hands it to the page.
    qApp->installEventFilter(this);
}

void SideDrawer::close() {
    if (!isOpen())
        return;
    qApp->removeEventFilter(this);
    if (m_content) {
        m_content->hide();
        // The content may be closing the drawer from one of its own slots.
        m_content->deleteLater();
        m_content = nullptr;
    }
    m_veil->hide();
    if (m_returnFocus && m_returnFocus->isVisible())
        m_returnFocus->setFocus(Qt::PopupFocusReason);
    m_returnFocus = nullptr;
}

void SideDrawer::setNames(const QString& veil, const QString& panel) {
    m_veil->setAccessibleName(veil);
    m_panel->setAccessibleName(panel);
}

bool SideDrawer::isOpen() const {
    return m_veil && !m_veil->isHidden();
}

QWidget* SideDrawer::veil() const {
    return m_veil;
}

QWidget* SideDrawer::panel() const {
    return m_panel;
}

void SideDrawer::place() {
    if (!m_host || !m_veil)
        return;
    m_veil->setGeometry(m_host->rect());
    const int width = std::clamp(qRound(m_host->width() * m_fraction), 0, m_host->width());
    const bool rtl = m_host->layoutDirection() == Qt::RightToLeft;
    m_panel->setGeometry(rtl ? m_host->width() - width : 0, 0, width, m_host->height());
}

bool SideDrawer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        place();
    // The application's key presses while open: a back key meant for the host's page closes the
    // drawer. One meant for a sheet over the page, or for a page pushed over it, goes on.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !isOpen() || !m_veil->isVisible())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver != m_host && !m_host->isAncestorOf(receiver))
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    QWidget* focus = QApplication::focusWidget();
    if (!isBackKey(key, focus && receiver->isAncestorOf(focus) ? focus : receiver))
        return false;
    // A held key closes the drawer, not the page under it as well.
    if (!key.isAutoRepeat())
        close();
    return true;
}

} // namespace engine
