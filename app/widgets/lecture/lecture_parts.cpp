/*
 * Makes the labels the lecture rows are built from: pictures painted in one colour, texts cut to a
 * number of lines, and rich text from HTML. LinesLabel keeps the whole text apart from what QLabel
 * shows and cuts it afresh when its width or font changes, so a label that grows gets its words
 * back.
 */
#include "widgets/lecture/lecture_parts.h"

#include "utils/safe_links.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QEvent>
#include <QPainter>
#include <QTextDocumentFragment>

#include <algorithm>

namespace lecture_parts {

// Clamped while still 64 bits wide, then narrowed, so a huge value cannot wrap into the range: -5
// gives 0, 130 gives 100.
int watchPercentage(const std::optional<qint64>& percentage) {
    return int(std::clamp<qint64>(percentage.value_or(0), 0, 100));
}

void setTint(QLabel* label, const QString& asset, QSize size, const QColor& colour) {
    const qreal ratio = label->devicePixelRatioF();
    QPixmap picture = assetPixmap(asset, size, false, ratio);
    if (!picture.isNull()) {
        QPainter tint(&picture);
        // SourceIn paints the fill only where the picture has alpha and multiplies the two, so a
        // colour at alpha 0.5 gives a half-faded icon.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(picture.rect(), colour);
    }
    label->setFixedSize(size);
    label->setPixmap(picture);
    label->setProperty("asset", asset);
    label->setProperty("tint", colour);
}

QLabel* tintedPicture(const QString& asset, QSize size, const QColor& colour, const QString& name,
                      QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAccessibleName(name);
    // Clicks on the picture fall through to the widget under it, so the row gets the tap.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTint(label, asset, size, colour);
    return label;
}

LinesLabel::LinesLabel(const QString& text, int lines, QWidget* parent)
    : QLabel(parent)
    , m_full(text)
    , m_lines(std::max(1, lines)) {
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setText(text);
}

// Cuts m_full, not text(), which may already have lost words at a smaller width.
QString LinesLabel::shownAt(int width) const {
    const QMargins margins = contentsMargins();
    return elideLines(m_full, font(), std::max(1, width - margins.left() - margins.right()), m_lines);
}

int LinesLabel::heightForWidth(int width) const {
    const QString shown = shownAt(width);
    // Two line breaks in the cut text make three lines; an empty text still counts as one.
    const int lines = std::max<qsizetype>(1, shown.count(u'\n') + 1);
    const QMargins margins = contentsMargins();
    // Glyphs of another script come from a fallback face whose lines may be taller than this font's.
    const int laidOut =
        fontMetrics().boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, shown).height();
    return std::max(int(lines * fontMetrics().lineSpacing()), laidOut) + margins.top() + margins.bottom();
}

QSize LinesLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(m_full) + margins.left() + margins.right() + 1;
    return {width, heightForWidth(width)};
}

QSize LinesLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    // Before the first layout there may be no width yet, so the height is then worked out for the
    // hint's width.
    return {fontMetrics().horizontalAdvance(QStringLiteral("W…")) + margins.left() + margins.right(),
            heightForWidth(std::max(1, width() > 0 ? width() : sizeHint().width()))};
}

void LinesLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    const QString shown = shownAt(width());
    // Setting a text makes QLabel ask for a new layout, so an unchanged one is not set again on
    // each resize.
    if (shown != text())
        setText(shown);
}

void LinesLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The cut and the height both depend on the font, so the layout has to ask for the sizes
        // again.
        setText(shownAt(width()));
        updateGeometry();
    }
}

QLabel* htmlText(const QString& html, double textSize, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(html);
    label->setWordWrap(true);
    // With this on, QLabel would open links itself and not emit linkActivated, which the handler
    // below needs.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setAccessibleName(QTextDocumentFragment::fromHtml(html).toPlainText().trimmed());
    label->setFont(theme::font(textSize));
    card_parts::setTextColour(label, colour);
    // The server's HTML may link anywhere: only web addresses leave.
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) { openWebLink(link); });
    return label;
}

} // namespace lecture_parts
