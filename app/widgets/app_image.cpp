#include "widgets/app_image.h"

#include "engine/observable/observable.h"
#include "net/net_face.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QCache>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTimer>
#include <QVariantAnimation>

namespace {

// Decoded network pictures by URL, up to about 32 MB of pixels.
QCache<QString, QImage>& cache() {
    static QCache<QString, QImage> pictures(32 * 1024);
    return pictures;
}

int costOf(const QImage& image) {
    return std::max<int>(1, int(image.sizeInBytes() / 1024));
}

// An SVG drawn to cover `size`, or a raster decoded as it is.
QImage decode(const QByteArray& data, bool svg, QSize size) {
    if (svg) {
        QSvgRenderer renderer(data);
        if (!renderer.isValid() || size.isEmpty())
            return {};
        const QSizeF natural =
            renderer.defaultSize().isEmpty() ? QSizeF(size) : QSizeF(renderer.defaultSize());
        const QSize drawn = natural.scaled(QSizeF(size), Qt::KeepAspectRatioByExpanding).toSize();
        QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    return QImage::fromData(data);
}

// The picture every view that cannot load its own shows, decoded once and shared.
const QImage& errorImage() {
    static const QImage image = [] {
        QFile file(assetPath(QString::fromLatin1(errorImageAsset)));
        return file.open(QIODevice::ReadOnly) ? QImage::fromData(file.readAll()) : QImage();
    }();
    return image;
}

bool looksLikeSvg(const QString& url, const QByteArray& contentType = {}) {
    return url.section(u'?', 0, 0).endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
           contentType.startsWith("image/svg");
}

// A small ring turning while the picture loads.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent)
        : QWidget(parent)
        , m_turn(new QVariantAnimation(this)) {
        setAccessibleName(QStringLiteral("Loading"));
        m_turn->setStartValue(0.0);
        m_turn->setEndValue(360.0);
        m_turn->setDuration(1000);
        m_turn->setLoopCount(-1);
        connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        // Often built inside a page's rebuild: its ticks must not count as a read of the builder's.
        engine::untracked([this] { m_turn->start(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = std::min({width(), height(), 36}) - 6;
        if (side <= 0)
            return;
        const QRectF ring((width() - side) / 2.0, (height() - side) / 2.0, side, side);
        painter.setPen(QPen(theme::primary, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, int(-m_turn->currentValue().toDouble() * 16), 270 * 16);
    }

private:
    QVariantAnimation* m_turn;
};

} // namespace

AppImage::AppImage(const QString& url, double width, double height, std::optional<double> radius,
                   QWidget* placeholder, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius.value_or(0))
    , m_loading(placeholder ? placeholder : new Spinner(this)) {
    setAccessibleName(Translation::translate(QStringLiteral("Image")));
    setFixedSize(px(width), px(height));
    m_loading->setParent(this);
    m_loading->setGeometry(rect());
    m_loading->show();
    load(url);
}

AppImage::~AppImage() {
    // A half-destroyed view must neither fail nor report it: the download is dropped unheard.
    if (m_fetch)
        netLibrary()->cancelFetch(m_fetch);
}

void AppImage::clearCache() {
    cache().clear();
}

void AppImage::load(const QString& url) {
    const QString trimmed = url.trimmed();
    const QUrl address(trimmed);
    const QString scheme = address.scheme().toLower();
    if (trimmed.isEmpty()) {
        fail();
        return;
    }
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (const QImage* cached = cache().object(trimmed)) {
            finish(*cached);
            return;
        }
        const NetFunctions* net = netLibrary();
        if (!net) {
            // Failed on the next turn, like a download, so callers see one order of events.
            QTimer::singleShot(0, this, [this] { fail(); });
            return;
        }
        m_fetch = net->fetchPicture(address, [this, trimmed](FetchedPicture picture) {
            m_fetch = nullptr;
            if (!picture.ok) {
                fail();
                return;
            }
            const QImage image = decode(picture.body, looksLikeSvg(trimmed, picture.contentType), size());
            if (image.isNull()) {
                fail();
                return;
            }
            cache().insert(trimmed, new QImage(image), costOf(image));
            finish(image);
        });
        return;
    }
    // A bundled asset (or a local file).
    const QString path = scheme == QLatin1String("file") ? address.toLocalFile() : assetPath(trimmed);
    QFile file(path);
    const QImage image =
        file.open(QIODevice::ReadOnly) ? decode(file.readAll(), looksLikeSvg(path), size()) : QImage();
    // Shown on the next turn, like a network picture, so callers see one order of events.
    QTimer::singleShot(0, this, [this, image] { image.isNull() ? fail() : finish(image); });
}

void AppImage::finish(QImage image) {
    m_image = std::move(image);
    m_state = State::Loaded;
    m_loading->hide();
    update();
    emit stateChanged(m_state);
}

void AppImage::fail() {
    m_image = errorImage();
    m_state = State::Failed;
    m_loading->hide();
    update();
    emit stateChanged(m_state);
}

void AppImage::resizeEvent(QResizeEvent*) {
    m_loading->setGeometry(rect());
}

void AppImage::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.setClipPath(clip);
    // Covers the box, centred; what overflows is cut.
    const QSizeF drawn = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - drawn.width()) / 2, (height() - drawn.height()) / 2, drawn.width(),
                        drawn.height());
    painter.drawImage(target, m_image);
}
