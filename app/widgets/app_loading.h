#pragma once

#include <QMargins>
#include <QWidget>

#include <optional>

class QVariantAnimation;

// A placeholder box for content that is still loading: grey, with a lighter band sweeping across
// it from left to right once every 1.5 seconds.
class AppLoading : public QWidget {
    Q_OBJECT
public:
    AppLoading(double width, double height, std::optional<double> radius = std::nullopt, QMargins margin = {},
               QWidget* parent = nullptr);
    double radius() const { return m_radius; }
    // Where the band stands, from 0 (left) to 1 (right).
    double phase() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_radius;
    QVariantAnimation* m_sweep;
};
