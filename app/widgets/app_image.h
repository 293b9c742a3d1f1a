#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>

struct NetFetch;

// A picture from a URL (http or https through the network, with a small in-memory cache shared by
// every AppImage) or from a bundled asset ("assets/images/…", SVG or raster), covering the given
// size and clipped to the corner radius. While it loads: the given placeholder view, or a spinning
// indicator; when it cannot be loaded: the bundled error picture.
class AppImage : public QWidget {
    Q_OBJECT
public:
    enum class State { Loading, Loaded, Failed };
    Q_ENUM(State)

    AppImage(const QString& url, double width, double height, std::optional<double> radius = std::nullopt,
             QWidget* placeholder = nullptr, QWidget* parent = nullptr);
    ~AppImage() override;

    State state() const { return m_state; }
    double radius() const { return m_radius; }
    // The picture being shown (the error picture once it failed); null while loading.
    QImage image() const { return m_image; }
    // The view shown while loading: the placeholder given, or the spinning indicator.
    QWidget* loadingView() const { return m_loading; }

    // Forgets the cached network pictures.
    static void clearCache();

signals:
    void stateChanged(AppImage::State state);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void load(const QString& url);
    void finish(QImage image);
    void fail();

    State m_state = State::Loading;
    double m_radius;
    QImage m_image;
    QWidget* m_loading;
    // The download under way, owned by the network library.
    NetFetch* m_fetch = nullptr;
};

// The picture shown when an image cannot be loaded.
inline constexpr auto errorImageAsset = "assets/images/error_image.jpg";
