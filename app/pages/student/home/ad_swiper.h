#pragma once

#include <QStringList>
#include <QWidget>

class AppImage;
class QTimer;
class QVariantAnimation;

// The page dot of the current slide: a dark pill.
class SelectPage : public QWidget {
    Q_OBJECT
public:
    explicit SelectPage(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// The page dot of any other slide: a grey circle.
class UnSelectPage : public QWidget {
    Q_OBJECT
public:
    explicit UnSelectPage(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// The advertisement carousel: one rounded picture a page, advancing by itself every 4 seconds
// (2 seconds of animation), endlessly, and swipeable both ways. Dragging holds the automatic
// advance until the drag ends.
class AdSwiper : public QWidget {
    Q_OBJECT
public:
    explicit AdSwiper(QStringList slides, QWidget* parent = nullptr);
    ~AdSwiper() override;

    static constexpr int periodMs = 4000;
    static constexpr int animationMs = 2000;

    int pageCount() const { return int(m_slides.size()); }
    // The page at the centre (the one being approached while animating).
    int currentPage() const;
    bool isAutoPlaying() const;
    // Moves on by one page, as the timer does.
    void advance();
    // The dots, one per page, current one first-class (SelectPage).
    QWidget* dots() const { return m_dots; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void animateTo(double target, int duration);
    void setPosition(double position);
    void settle();
    void place();
    void rebuildDots();

    QStringList m_slides;
    QList<AppImage*> m_pages;
    QWidget* m_dots;
    QTimer* m_timer;
    QVariantAnimation* m_animation;
    double m_position = 0; // in pages, kept within [0, pageCount)
    double m_target = 0;
    bool m_dragging = false;
    double m_dragStartX = 0;
    double m_dragStartPosition = 0;
    int m_shownDot = -1;
};
