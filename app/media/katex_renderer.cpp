#include "media/isolated_web.h"
#include "media/media_face.h"
#include "media/web_engine_launch.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <deque>
#include <utility>

namespace {

// How long one pass may take, from its start to its picture, before its texts are given up.
constexpr int passLimitMs = 20000;

// The page of the renderer: KaTeX and its style from the folder, one script of ours. It loads
// nothing else (the interceptor and the policy below both say so). Each pass lays its texts out
// in columns, each in a box of its own, and reports the boxes on the console under the pass's
// token as soon as their sizes are final. A marker of the pass's own colour ends the layout, so
// the grab can tell a frame of this pass from an older one.
const char* const pageHtml = R"(<!doctype html>
<html><head><meta charset="utf-8">
<meta http-equiv="Content-Security-Policy"
      content="default-src 'none'; script-src file: 'unsafe-inline'; style-src file: 'unsafe-inline'; font-src file:">
<link rel="stylesheet" href="katex.min.css">
<script src="katex.min.js"></script>
<style>
html, body { margin: 0; padding: 0; background: #fff; color: #000; overflow: hidden; }
#root { position: absolute; left: 0; top: 0; }
.item { position: absolute; white-space: nowrap; padding: 0.25em 0.3em; line-height: 1.2;
        font-family: KaTeX_Main, serif; max-width: 3600px; overflow: hidden; }
.marker { position: absolute; width: 4px; height: 4px; }
</style>
<script>
'use strict';
// Every face of KaTeX's style, loaded once: a pass then never waits for a font to arrive.
let fontsLoaded = null;
const loadFonts = () => fontsLoaded || (fontsLoaded = document.fonts.ready.then(() =>
    Promise.all(Array.from(document.fonts, face => face.load().catch(() => null)))));
const draw = (token, items, marker) => {
  const root = document.getElementById('root');
  root.textContent = '';
  const boxes = items.map(item => {
    const box = document.createElement('div');
    box.className = 'item';
    box.style.fontSize = item.size + 'px';
    for (const segment of item.segments) {
      const span = document.createElement('span');
      if (segment.tex && window.katex) {
        try {
          span.innerHTML = katex.renderToString(segment.text,
              { throwOnError: false, displayMode: false, output: 'html', trust: false, maxExpand: 500 });
        } catch (e) {
          span.textContent = segment.text;
        }
      } else {
        span.textContent = segment.text;
      }
      box.appendChild(span);
    }
    root.appendChild(box);
    return box;
  });
  const finish = () => {
    const gap = 6, columnHeight = 3600;
    let x = 0, y = 0, columnWidth = 0, width = 0, height = 0;
    // Every size read before any box moves: one layout, not one a box.
    const sizes = boxes.map(box => ({ w: Math.ceil(box.offsetWidth), h: Math.ceil(box.offsetHeight) }));
    const places = boxes.map((box, i) => {
      const w = sizes[i].w, h = sizes[i].h;
      if (y > 0 && y + h > columnHeight) { x += columnWidth + gap; y = 0; columnWidth = 0; }
      box.style.left = x + 'px';
      box.style.top = y + 'px';
      const place = { x: x, y: y, w: w, h: h };
      y += h + gap;
      columnWidth = Math.max(columnWidth, w);
      width = Math.max(width, x + w);
      height = Math.max(height, y);
      return place;
    });
    const mark = document.createElement('div');
    mark.className = 'marker';
    mark.style.left = '0px';
    mark.style.top = height + 'px';
    mark.style.background = marker;
    root.appendChild(mark);
    // The sizes are final; the grab waits for the frame that shows them.
    const report = { width: Math.max(width, 4), height: height + 4, markerY: height, places: places };
    console.log(token + JSON.stringify(report));
  };
  // Measuring lays the boxes out, which starts the load of any face not loaded yet.
  for (const box of boxes) void box.offsetWidth;
  if (document.fonts.status === 'loaded')
    finish();
  else
    document.fonts.ready.then(finish, finish);
};
window.renderTexBatch = function (token, items, marker) {
  const go = () => draw(token, items, marker);
  loadFonts().then(go, go);
};
</script>
</head><body><div id="root"></div></body></html>)";

// Drawn once as the page loads, so that the first question pays neither KaTeX's first run nor the
// view's first frames: a little of each kind of glyph KaTeX sets.
const char* const warmUpTex =
    "\\frac{1}{2}\\sqrt{x_1^2}\\sum_{i=1}^{n}\\int_0^1\\left(\\frac{a}{b}\\right)\\lim_{n\\to\\infty}"
    "\\mathbb{R}\\mathcal{C}\\mathbf{v}\\mathrm{d}\\alpha\\leq\\binom{n}{k}";

// Requests of the renderer's page: the files of the KaTeX folder and the page itself, nothing else.
class KatexFolderOnly : public QWebEngineUrlRequestInterceptor {
public:
    KatexFolderOnly(QString folder, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_folder(std::move(folder)) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        if (url.scheme() == u"data" && info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        if (url.isLocalFile()) {
            const QString path = QDir::cleanPath(url.toLocalFile());
            if (path.startsWith(m_folder + u'/'))
                return;
        }
        info.block(true);
    }

private:
    QString m_folder;
};

class KatexPage : public QWebEnginePage {
public:
    KatexPage(QWebEngineProfile* profile, QObject* parent, std::function<void(const QString&)> onMessage)
        : QWebEnginePage(profile, parent)
        , m_onMessage(std::move(onMessage)) {}

    bool loaded = false;

protected:
    bool acceptNavigationRequest(const QUrl&, NavigationType, bool isMainFrame) override {
        // The page's own load only; nothing of it goes elsewhere later.
        return isMainFrame && !loaded;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        m_onMessage(message);
    }

private:
    std::function<void(const QString&)> m_onMessage;
};

struct Pass {
    std::vector<TexRequest> batch;
    TexRenderer::Sized sized;
    TexRenderer::Done done;
};

class KatexHost;

// The hosts alive; taken down before the application ends, while WebEngine still runs.
QList<QPointer<KatexHost>>& liveHosts() {
    static QList<QPointer<KatexHost>> hosts;
    return hosts;
}

void takeDownHosts();

// The hidden view and its page, drawing one pass at a time.
class KatexHost : public QObject {
public:
    explicit KatexHost(const QString& folder) {
        m_profile = makeIsolatedProfile(nullptr);
        m_profile->setUrlRequestInterceptor(new KatexFolderOnly(folder, m_profile));
        m_profile->setSpellCheckEnabled(false);

        m_view = new QWebEngineView;
        // On X the view's page still gets a window of its own, over the program's: it stays off
        // the screen and out of the way of the pointer and the keyboard.
        m_view->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                               Qt::WindowTransparentForInput);
        m_view->move(-32000, -32000);
        m_view->setAttribute(Qt::WA_DontShowOnScreen);
        m_view->setAttribute(Qt::WA_ShowWithoutActivating);
        // Shown (so that it draws) but never on the screen: the program's last window still ends it.
        m_view->setAttribute(Qt::WA_QuitOnClose, false);
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        m_page = new KatexPage(m_profile, m_view, [this](const QString& message) { heard(message); });
        applyIsolatedSettings(m_page);
        QWebEngineSettings* settings = m_page->settings();
        // KaTeX and its fonts are files of the folder; the interceptor keeps the page inside it.
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
        settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);
        settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
        settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        m_page->setBackgroundColor(Qt::white);
        m_view->setPage(m_page);
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (m_page->loaded)
                return;
            m_page->loaded = true;
            m_broken = !ok;
            if (!ok)
                qInfo().noquote() << QStringLiteral(
                    "equations: the KaTeX page did not load, TeX is shown as text");
            else
                m_passes.push_front(
                    {{TexRequest{{{.isTex = true, .text = QString::fromLatin1(warmUpTex)}}, 20, 1}},
                     [](std::vector<QSize>) {},
                     [](std::vector<QImage>) {}});
            next();
        });
        m_view->resize(640, 480);
        m_view->show();
        m_page->setHtml(QString::fromUtf8(pageHtml), QUrl::fromLocalFile(folder + u'/'));

        m_limit.setSingleShot(true);
        m_limit.setInterval(passLimitMs);
        connect(&m_limit, &QTimer::timeout, this, [this] {
            qInfo().noquote() << QStringLiteral("equations: a pass took too long, its TeX is shown as text");
            endPass({});
        });

        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            // Added after WebEngine's own routine (its profile is made above), so run before it.
            qAddPostRoutine(takeDownHosts);
            connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { takeDownHosts(); });
        }
        liveHosts().append(this);
    }

    ~KatexHost() override {
        m_limit.stop();
        // The page before its profile.
        delete m_view.data();
        delete m_profile.data();
        liveHosts().removeAll(this);
    }

    void add(Pass pass) {
        m_passes.push_back(std::move(pass));
        // Started at once: the page draws while this side goes on with its turn.
        next();
    }

protected:
    // The view's own widget repaints as each frame of the page reaches it: the pass's frame may be in.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_layout && !m_grabbing)
            postGrab();
        return QObject::eventFilter(watched, event);
    }

private:
    void next() {
        if (m_current || m_passes.empty() || !m_page->loaded)
            return;
        m_current = std::move(m_passes.front());
        m_passes.pop_front();
        if (m_broken) {
            // A later turn, as always.
            QTimer::singleShot(0, this, [this] { endPass({}); });
            return;
        }
        start();
    }

    void start() {
        const qreal viewRatio = m_view->devicePixelRatioF();
        QJsonArray items;
        for (const TexRequest& request : m_current->batch) {
            QJsonArray segments;
            for (const TexSegment& segment : request.segments)
                segments.append(QJsonObject{{QStringLiteral("tex"), segment.isTex},
                                            {QStringLiteral("text"), segment.text}});
            // Sized so that the view's pixels are the request's device pixels.
            items.append(QJsonObject{
                {QStringLiteral("size"), request.pixelSize * request.devicePixelRatio / viewRatio},
                {QStringLiteral("segments"), segments}});
        }
        ++m_passNumber;
        m_token = QStringLiteral("vask-tex-%1-%2:")
                      .arg(QRandomGenerator::global()->generate64(), 0, 16)
                      .arg(m_passNumber);
        // A colour of this pass: never white, never the same as the pass before.
        m_marker = QColor::fromRgb(255, m_passNumber % 200, (m_passNumber / 200) % 200);
        // The texts reach the script as JSON data, never as markup or code.
        const QByteArray arguments =
            QJsonDocument(QJsonArray{m_token, items, m_marker.name()}).toJson(QJsonDocument::Compact);
        m_limit.start();
        m_page->runJavaScript(
            QStringLiteral("window.renderTexBatch(...%1);").arg(QString::fromUtf8(arguments)));
    }

    void heard(const QString& message) {
        if (!m_current || m_token.isEmpty() || !message.startsWith(m_token) || m_layout)
            return;
        const QJsonObject report = QJsonDocument::fromJson(message.mid(m_token.size()).toUtf8()).object();
        Layout layout;
        layout.size = QSize(report.value(u"width").toInt(), report.value(u"height").toInt());
        layout.markerY = report.value(u"markerY").toInt();
        for (const QJsonValue& place : report.value(u"places").toArray()) {
            const QJsonObject box = place.toObject();
            layout.places.append(QRect(box.value(u"x").toInt(), box.value(u"y").toInt(),
                                       box.value(u"w").toInt(), box.value(u"h").toInt()));
        }
        if (layout.places.size() != qsizetype(m_current->batch.size()) || layout.size.isEmpty()) {
            endPass({});
            return;
        }
        m_layout = layout;
        // The labels take their sizes while the frame is on its way.
        const qreal ratio = m_view->devicePixelRatioF();
        std::vector<QSize> sizes;
        sizes.reserve(m_current->batch.size());
        for (qsizetype i = 0; i < layout.places.size(); ++i)
            sizes.push_back(
                pictureSize(layout.places[i], ratio, m_current->batch[size_t(i)].devicePixelRatio));
        if (TexRenderer::Sized sized = std::exchange(m_current->sized, nullptr))
            sized(std::move(sizes));
        m_view->resize(m_view->size().expandedTo(layout.size));
        // The widget that shows the page's frames is the view's own, made when it first needs one
        // (and again after a crash of the page): watched anew each pass; a filter is kept once.
        for (QWidget* shown : m_view->findChildren<QWidget*>())
            shown->installEventFilter(this);
        // The frame may be in already; else the next repaint brings it.
        postGrab();
    }

    void postGrab() {
        if (m_grabPosted)
            return;
        m_grabPosted = true;
        QTimer::singleShot(0, this, [this] {
            m_grabPosted = false;
            if (m_layout)
                tryGrab();
        });
    }

    void tryGrab() {
        // Only the pass's boxes and its marker; the grab's own repaint is no news of a frame.
        m_grabbing = true;
        const QImage frame = m_view->grab(QRect(QPoint(0, 0), m_layout->size)).toImage();
        m_grabbing = false;
        const qreal ratio = frame.devicePixelRatio();
        const QPoint marker(qRound(1 * ratio), qRound((m_layout->markerY + 1) * ratio));
        if (!frame.rect().contains(marker) || frame.pixelColor(marker) != m_marker)
            return;
        std::vector<QImage> pictures;
        pictures.reserve(m_current->batch.size());
        for (qsizetype i = 0; i < m_layout->places.size(); ++i) {
            const QRect place = m_layout->places[i];
            const QRect pixels(QPoint(qRound(place.x() * ratio), qRound(place.y() * ratio)),
                               pixelSize(place, ratio));
            pictures.push_back(alphaMask(frame.copy(pixels.intersected(frame.rect())),
                                         m_current->batch[size_t(i)].devicePixelRatio));
        }
        endPass(std::move(pictures));
    }

    // A box of the page in the view's pixels, and as the picture's size in its own pixel ratio.
    static QSize pixelSize(const QRect& place, qreal viewRatio) {
        return {qRound(place.width() * viewRatio), qRound(place.height() * viewRatio)};
    }
    static QSize pictureSize(const QRect& place, qreal viewRatio, qreal pictureRatio) {
        return (QSizeF(pixelSize(place, viewRatio)) / pictureRatio).toSize();
    }

    // The ink of a black-on-white picture as the opacity of a mask.
    static QImage alphaMask(const QImage& picture, qreal devicePixelRatio) {
        if (picture.isNull())
            return {};
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        QImage mask(rgb.size(), QImage::Format_Alpha8);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            uchar* out = mask.scanLine(y);
            for (int x = 0; x < rgb.width(); ++x)
                out[x] = uchar(255 - qGray(in[x]));
        }
        mask.setDevicePixelRatio(devicePixelRatio);
        return mask;
    }

    void endPass(std::vector<QImage> pictures) {
        m_limit.stop();
        m_token.clear();
        m_layout.reset();
        std::optional<Pass> pass = std::exchange(m_current, std::nullopt);
        if (!pass)
            return;
        pictures.resize(pass->batch.size());
        // Ours first: what `done` does may add the next pass.
        QTimer::singleShot(0, this, [this] { next(); });
        pass->done(std::move(pictures));
    }

    struct Layout {
        QSize size;
        int markerY = 0;
        QList<QRect> places;
    };

    QPointer<QWebEngineProfile> m_profile;
    QPointer<QWebEngineView> m_view;
    KatexPage* m_page = nullptr;
    bool m_broken = false;
    std::deque<Pass> m_passes;
    std::optional<Pass> m_current;
    std::optional<Layout> m_layout;
    QString m_token;
    QColor m_marker;
    int m_passNumber = 0;
    QTimer m_limit;
    bool m_grabPosted = false;
    bool m_grabbing = false;
};

void takeDownHosts() {
    const QList<QPointer<KatexHost>> hosts = std::exchange(liveHosts(), {});
    for (const QPointer<KatexHost>& host : hosts)
        delete host.data();
}

class KatexRenderer final : public TexRenderer {
public:
    explicit KatexRenderer(const QString& folder)
        : m_host(new KatexHost(folder)) {}
    ~KatexRenderer() override { delete m_host.data(); }

    void render(std::vector<TexRequest> batch, Sized sized, Done done) override {
        if (!m_host) {
            // The application is ending; nothing is drawn any more.
            return;
        }
        m_host->add({std::move(batch), std::move(sized), std::move(done)});
    }

private:
    QPointer<KatexHost> m_host;
};

} // namespace

std::unique_ptr<TexRenderer> makeKatexRenderer(const QString& katexFolder) {
    if (const std::optional<QString> refusal = webEngineRefusal(WebEngineLaunch::current())) {
        qInfo().noquote() << QStringLiteral("equations: TeX is shown as text: ") + *refusal;
        return nullptr;
    }
    const QString folder = QDir::cleanPath(QFileInfo(katexFolder).absoluteFilePath());
    if (!QFileInfo::exists(folder + QStringLiteral("/katex.min.js")) ||
        !QFileInfo::exists(folder + QStringLiteral("/katex.min.css"))) {
        qInfo().noquote() << QStringLiteral("equations: no KaTeX in ") + folder +
                                 QStringLiteral(", TeX is shown as text");
        return nullptr;
    }
    return std::make_unique<KatexRenderer>(folder);
}
