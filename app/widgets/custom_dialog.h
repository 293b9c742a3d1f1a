#pragma once

#include <QPainterPath>
#include <QWidget>

// The white background of the status dialog card: a rectangle with a half-round notch in its top
// edge under the dialog's circle, the notch marked by its shadow on white (the card stays opaque).
// The path is laid out on the window's width and height (not the
// painted area's); what falls outside the card is clipped by its rounded corners.
class BNBCustomPainter : public QWidget {
    Q_OBJECT
public:
    explicit BNBCustomPainter(QWidget* parent = nullptr);
    // The closed path for a window of `width` × `height`.
    static QPainterPath shape(double width, double height);

protected:
    void paintEvent(QPaintEvent*) override;
};

// The status dialog card: stars over the top edge, a white circle holding an icon (or a header
// view), and under it the card with the content view, which carries the buttons.
class CustomDialog : public QWidget {
    Q_OBJECT
public:
    // `showIcon` true shows `iconAsset` in the circle and ignores `header`; false shows `header`
    // there (an empty circle when none is given). The dialog takes ownership of both views.
    CustomDialog(const QString& iconAsset, bool showIcon, QWidget* content, QWidget* header = nullptr,
                 QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // The view in the circle: the icon's label, the header view, or nothing.
    QWidget* circleView() const { return m_circleView; }
    QWidget* card() const { return m_card; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void place();
    int cardHeight(int width) const;

    QWidget* m_stars;
    QWidget* m_card;
    QWidget* m_circle;
    QWidget* m_circleView = nullptr;
    QWidget* m_content;
};
