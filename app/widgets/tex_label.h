#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

// A TeX text drawn by KaTeX. The text is what the quiz records hold: either TeX alone ("x^2"), or
// words with TeX between "$$" marks ("Solve $$x^2=4$$"); a text without "$$" is TeX as a whole.
// Every label asked for in one turn of the event loop is rendered in one pass of the shared
// renderer, and each TeX text once per process: a question with five equations is one render.
// Until its picture comes (or when rendering is impossible) the label shows the TeX as plain text.
// The accessible name is the TeX text.
class TexLabel : public QWidget {
    Q_OBJECT

public:
    TexLabel(QString tex, QColor colour, double pixelSize, QWidget* parent = nullptr);
    ~TexLabel() override;

    QString tex() const { return m_tex; }
    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }
    // True once the picture came; the plain-text stand-in is shown otherwise.
    bool isRendered() const { return !m_picture.isNull(); }
    // True while the picture is on its way; false once it came or when it cannot come.
    bool isRendering() const;
    // The picture as an alpha mask, null until it came.
    const QImage& picture() const { return m_picture; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

signals:
    // Once the picture came and the label resized to it.
    void rendered();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TexRenderQueue;
    void setPicture(const QImage& alphaMask);
    // The size the picture will have, told before it comes (empty: not known).
    void setComingSize(QSize size);

    QString m_tex;
    QColor m_colour;
    double m_pixelSize;
    // The rendered equation as an alpha mask (device pixel ratio set), tinted when painted.
    QImage m_picture;
    QSize m_comingSize;
    // The picture in the label's colour, made at the first paint after either changed.
    QImage m_tinted;
};

// How many TeX renders (passes of the renderer) this process has made; for tests and benchmarks.
int texRenderPasses();
