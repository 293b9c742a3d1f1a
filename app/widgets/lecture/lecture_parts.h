#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

#include <optional>

// Pieces shared by the lecture's rows.
namespace lecture_parts {

// The records' integer flags: only 1 counts as set.
inline bool isSet(const std::optional<qint64>& flag) {
    return flag == 1;
}

// A watch percentage the bar can draw: an absent one is 0, others are held to 0..100.
int watchPercentage(const std::optional<qint64>& percentage);

// The green of a bought and watched element.
inline const QColor watchedGreen{0x27, 0xAE, 0x60};

// `asset` drawn into `size` in `colour` alone (its shape kept, its own colours dropped); the label
// keeps the colour in its "tint" property.
QLabel* tintedPicture(const QString& asset, QSize size, const QColor& colour, const QString& name,
                      QWidget* parent);
void setTint(QLabel* label, const QString& asset, QSize size, const QColor& colour);

// A text in at most `lines` lines of the label's width, the last one ending in an ellipsis when the
// whole text does not fit; the accessible name is the whole text.
class LinesLabel : public QLabel {
    Q_OBJECT
public:
    LinesLabel(const QString& text, int lines, QWidget* parent = nullptr);
    QString fullText() const { return m_full; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString shownAt(int width) const;
    QString m_full;
    int m_lines;
};

// HTML of the server drawn as rich text, wrapped; its links leave only as web addresses
// (openWebLink), anything else shows a snack bar. The accessible name is the plain text.
QLabel* htmlText(const QString& html, double textSize, const QColor& colour, QWidget* parent);

} // namespace lecture_parts
