#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QWidget>

class QRawFont;

// One line of text drawn straight from a loaded face, centred in its space. It needs no font database,
// so that the first page can show before the system's fonts are listed. For short Latin texts: the
// letters are neither shaped nor looked for in other faces.
class FaceLine final : public QWidget {
    Q_OBJECT

public:
    FaceLine(const QString& text, const QRawFont& face, const QColor& colour, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QGlyphRun m_run;
    QColor m_colour;
    QSizeF m_textSize;
};
