/*
 * Shows one legal text under an app bar. The constructor starts the request and hands the body to
 * a rebuild callback; build() then reads the load state and the text from the shared drawer
 * controller, so the page holds no copy of its own. As long as showLoadState() takes the state, no
 * text is drawn, and its retry runs the same load() as the opening. For kinds 1 and 2 the request,
 * the load state and the text are picked by the same number and must stay in step.
 */
#include "pages/DrawerPages/Setting/terms_and_policy.h"

#include "Controller/my_drawer_controller.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "utils/safe_links.h"
#include "utils/translation.h"
#include "widgets/cus_appbar.h"
#include "widgets/failure_view.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/theme.h"

#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The server's HTML, drawn without loading anything it names; a link leaves only as a web address.
class LegalText : public QTextBrowser {
public:
    explicit LegalText(QWidget* parent)
        : QTextBrowser(parent) {
        // With both switches off a click only emits anchorClicked, which leaves openWebLink() as
        // the single way out; otherwise the browser would navigate to the target by itself.
        setOpenLinks(false);
        setOpenExternalLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this,
                [](const QUrl& link) { openWebLink(link.toString()); });
    }

protected:
    // The document asks here for images and style sheets named in the HTML, and an empty variant
    // leaves each of them out.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

TermsAndPolicy::TermsAndPolicy(const QString& title, int kind, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_kind(kind)
    , m_drawer(engine::registry().find<MyDrawerController>()) {
    setObjectName(QStringLiteral("TermsAndPolicy"));
    setAccessibleName(Translation::translate(title));
    setLayoutDirection(kitDirection());
    // The Window colour set below is painted only because the widget fills its own background.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new CusAppbar(
        title, CusAppbar::Options{.prePage = Translation::translate(QStringLiteral("Settings"))}, this));
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("legalBody"));
    layout->addWidget(body, 1);
    load();
    engine::rebuildLater(body, [this](QWidget* container) { build(container); });
}

TermsAndPolicy::~TermsAndPolicy() {
    // The body's callback captures this page and reads m_drawer, so the children go while the
    // members still exist; the base destructor would delete them only after the members are gone.
    engine::deleteChildren(this);
}

QString TermsAndPolicy::shownHtml(const QString& text) {
    // Works on a copy: "a\r\nb" becomes "a<p>b", while a lone "\n" stays and counts as plain white
    // space in HTML.
    QString html = text;
    return html.replace(QStringLiteral("\r\n"), QStringLiteral("<p>"));
}

void TermsAndPolicy::load() {
    const std::shared_ptr<MyDrawerController> drawer = m_drawer;
    if (m_kind == 1)
        engine::detach(drawer.get(), drawer->terms());
    else
        engine::detach(drawer.get(), drawer->privacyPolicy());
}

void TermsAndPolicy::build(QWidget* body) {
    // The cast is unchecked, so the body must arrive with a vertical box layout already set.
    auto* column = static_cast<QVBoxLayout*>(body->layout());
    const double w = kitW();
    const int side = px(w / 20);
    // The loader is the window's width: only the text has margins.
    column->setContentsMargins(0, 0, 0, 0);
    // Tested before any state is read, because the choices below treat everything but 1 as the
    // privacy policy: kind 3 would otherwise show that text.
    if (m_kind != 1 && m_kind != 2) {
        column->addStretch(1);
        return;
    }
    const engine::LoadState state = (m_kind == 1 ? m_drawer->termsLoad : m_drawer->privacyLoad).state.value();
    const auto loader = [](QWidget* parent) -> QWidget* {
        auto* shown = new Loader(parent);
        shown->setObjectName(QStringLiteral("legalLoader"));
        return shown;
    };
    if (showLoadState(
            column, state, QStringLiteral("legal"), [this] { load(); }, loader, Qt::AlignCenter))
        return;
    // For a kitW() of 600 the sides are 600 / 20 = 30 and the top 600 / 30 = 20, before px().
    column->setContentsMargins(side, px(w / 30), side, 0);
    auto* text = new LegalText(body);
    text->setObjectName(QStringLiteral("legalText"));
    text->setAccessibleName(Translation::translate(m_title));
    text->setFrameShape(QFrame::NoFrame);
    text->setFont(theme::font(w / 28));
    // Black replaces the palette's text colour, so the letters do not follow the system's colours;
    // a colour set in the HTML itself still wins.
    QPalette palette = text->palette();
    palette.setColor(QPalette::Text, Qt::black);
    text->setPalette(palette);
    text->setHtml(shownHtml((m_kind == 1 ? m_drawer->termsText : m_drawer->privacyText).value()));
    column->addWidget(text, 1);
}
