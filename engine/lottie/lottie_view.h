#pragma once

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace rlottie {
class Animation;
}

namespace engine {

// A Lottie animation (a JSON file, here a Qt resource) drawn with rlottie at the widget's size,
// keeping its aspect. It plays once when first shown and then holds its last frame.
class LottieView : public QWidget {
    Q_OBJECT

public:
    LottieView(const QString& path, const QString& accessibleName, QWidget* parent = nullptr);
    ~LottieView() override;

    bool isValid() const { return m_animation != nullptr; }
    int frameCount() const;
    int frame() const { return m_frame; }
    bool isPlaying() const { return m_timer.isActive(); }
    // Shows `frame` and stops playing.
    void showFrame(int frame);
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void step();

    std::unique_ptr<rlottie::Animation> m_animation;
    QTimer m_timer;
    int m_frame = 0;
    bool m_started = false;
    QImage m_rendered;
    int m_renderedFrame = -1;
};

} // namespace engine
