#pragma once

#include <QLabel>

class QMovie;

// The page loading animation, centred, the window's width wide and a quarter of its height high.
class Loader : public QLabel {
    Q_OBJECT
public:
    explicit Loader(QWidget* parent = nullptr);
    QMovie* movie() const { return m_movie; }

private:
    QMovie* m_movie;
};

// The loading animation's asset.
inline constexpr auto loadingAnimationAsset = "assets/images/ZEPH loading.gif";
