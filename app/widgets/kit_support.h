#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;

// Small building blocks of the shared views: asset pictures, icon buttons, counter badges and
// tappable texts.

// The resource path of a bundled asset named as the product names it ("assets/images/home.svg").
QString assetPath(const QString& asset);

// `asset` (SVG or raster) drawn into `size` logical pixels for `ratio` device pixels per pixel,
// turned left-right when `mirrored`. A null pixmap when the asset cannot be read.
QPixmap assetPixmap(const QString& asset, QSize size, bool mirrored = false, qreal ratio = 1.0);

// Sizes: the window's width and height (NumberParsing), never below a usable minimum so that a
// view built before the window has its size still lays out.
double kitW();
double kitH();
int px(double value);

// A button that shows one asset picture; tapping it runs clicked(). `mirrorInRtl` turns the
// picture when the button's layout direction is right-to-left.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(const QString& asset, QSize iconSize, const QString& accessibleName, bool mirrorInRtl = false,
               QWidget* parent = nullptr);

    QString asset() const { return m_asset; }
    QSize iconSize() const { return m_iconSize; }
    // The picture drawn at another size; the button's hint follows.
    void setIconSize(QSize size);
    QSize sizeHint() const override;
    bool isMirrored() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_asset;
    QSize m_iconSize;
    bool m_mirrorInRtl;
};

// A small red counter with fully rounded ends and a white 1-pixel border.
class CountBadge : public QLabel {
    Q_OBJECT
public:
    explicit CountBadge(QWidget* parent = nullptr);
    void setCount(int count);

protected:
    void paintEvent(QPaintEvent*) override;
};

// An icon button with a badge over the right side of its picture.
class BadgedIconButton : public IconButton {
    Q_OBJECT
public:
    BadgedIconButton(const QString& asset, QSize iconSize, const QString& accessibleName,
                     QWidget* parent = nullptr);
    CountBadge* badge() const { return m_badge; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    CountBadge* m_badge;
};

// A label that runs clicked() when tapped (with the mouse, or Space/Enter while focused).
class TapLabel : public QLabel {
    Q_OBJECT
public:
    explicit TapLabel(const QString& text = {}, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A label whose text is elided at its right end to the width it is given.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);
    // The whole text (text() holds what is shown).
    QString fullText() const { return m_full; }
    void setFullText(const QString& text);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();
    int fullWidth() const;
    QString m_full;
    // The whole text's width in the label's font, once measured: measuring shapes the text, and a
    // layout asks for the size hint more than once. -1 until measured.
    mutable int m_fullWidth = -1;
    // The shown text's height, as QLabel lays it out; -1 until measured.
    mutable int m_shownHeight = -1;
};

// A filled, rounded push button with the kit's look.
QAbstractButton* kitButton(const QString& text, const QColor& background, const QColor& foreground,
                           const QColor& border, double height, double textSize, int radius,
                           int weight = QFont::Normal, QWidget* parent = nullptr);

// Whether the client currently shows Arabic.
bool kitIsArabic();
// The writing direction of the client's language: right to left while it shows Arabic.
Qt::LayoutDirection kitDirection();

// The white body of a bottom sheet, top corners rounded by `radius`, with an inner margin; its
// layout is a QVBoxLayout.
class SheetFrame : public QWidget {
    Q_OBJECT
public:
    SheetFrame(int radius, int margin, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_radius;
};

// A sheet frame that fills `owner`, edge to edge.
SheetFrame* fillWithSheet(QWidget* owner, int radius, int margin);

// Closes the dialog or sheet that holds `view` while it is the top entry of the navigator.
void closeSheet(QWidget* view);

// The row of an app bar, white: the leading view on the start side, the action views on the end
// side and the centre view centred over the whole width (kept clear of both sides).
class BarRow : public QWidget {
    Q_OBJECT
public:
    explicit BarRow(int height, QWidget* parent = nullptr);
    void setLeading(QWidget* view);
    void setCentre(QWidget* view);
    void addAction(QWidget* view);
    void addActionSpacing(int width);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void place();

    QWidget* m_leading = nullptr;
    QWidget* m_centre = nullptr;
    QList<std::pair<QWidget*, int>> m_actions; // a view, or a gap of the given width
};

// The top of an inner-page app bar: `bar` white over a column without margins, holding the bar's
// row (56 high) led by the back arrow.
struct BarTop {
    QVBoxLayout* column;
    BarRow* row;
    IconButton* back;
};
BarTop barTop(QWidget* bar);

// The trail of crumbs under an app bar's row, added to `column`: it begins with the home icon; the
// caller adds the crumbs after it.
struct BarTrail {
    QHBoxLayout* crumbs;
    IconButton* home;
};
BarTrail barTrail(QWidget* bar, QVBoxLayout* column);

// The look of a crumb: the trail's text size with `weight`, in crumb grey.
void styleCrumb(QLabel* label, int weight);

// `text` laid out word by word into at most `lines` lines of `width` pixels, the last one ending in
// an ellipsis when the text does not fit.
QString elideLines(const QString& text, const QFont& font, int width, int lines);

// An SVG picture drawn at the widget's size; an animated one plays by itself.
class SvgView : public QWidget {
    Q_OBJECT
public:
    SvgView(const QString& asset, const QString& accessibleName, QWidget* parent = nullptr);
    bool isValid() const;
    bool isAnimated() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    class QSvgRenderer* m_renderer;
};
