#pragma once

#include <QWidget>

// A vertical dashed white line: a vertically centred column of short segments, each with a gap of
// 1 above it.
class DashLineView : public QWidget {
    Q_OBJECT
public:
    explicit DashLineView(QWidget* parent = nullptr);
    int segments() const { return m_segments; }
    double segmentWidth() const { return m_width; }
    double segmentHeight() const { return m_height; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_segments;
    double m_width;
    double m_height;
};

struct DashMetrics {
    int segments;
    double width;
    double height;
};
DashMetrics dashMetrics(double w, bool largeScreen);
