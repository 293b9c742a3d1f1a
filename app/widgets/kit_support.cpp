/*
 * Supplies the parts that pages, sheets and bars are built from: pictures, small buttons and
 * labels, a rounded sheet and a bar row. Sizes start from kitW() and kitH(), which have a floor,
 * and px() turns them into whole pixels. IconButton draws through assetPixmap() and the
 * application-wide QPixmapCache, while SvgView keeps its own renderer and can animate. A bar
 * starts with barTop(), whose column barTrail() then extends; a sheet starts with fillWithSheet()
 * and is left through closeSheet().
 */
#include "widgets/kit_support.h"

#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "utils/helper.h"
#include "utils/translation.h"
#include "widgets/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <algorithm>

// Turns a bundled path into a Qt resource path: "assets/a.svg" becomes ":/assets/a.svg", and a
// path that already starts with a colon is kept.
QString assetPath(const QString& asset) {
    return asset.startsWith(u':') ? asset : QStringLiteral(":/") + asset;
}

// `size` is in logical pixels and `ratio` is the screen's scale: 24x24 at ratio 2 is drawn into
// 48x48 pixels and still takes up 24x24 on screen. An empty size or an unreadable asset gives a
// null pixmap; that failure is not cached, so the next call tries again.
QPixmap assetPixmap(const QString& asset, QSize size, bool mirrored, qreal ratio) {
    if (size.isEmpty())
        return {};
    // The bundled assets never change: each is drawn once for each size, and the many cards of a
    // list share it.
    const QString key = QStringLiteral("asset|%1|%2x%3|%4|%5")
                            .arg(asset)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(mirrored ? 1 : 0)
                            .arg(ratio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    const QString path = assetPath(asset);
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return {};
        QPainter painter(&image);
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    } else {
        QImageReader reader(path);
        const QImage read = reader.read();
        if (read.isNull())
            return {};
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is fitted whole and centred, not stretched: 100x50 in a 48x48 image becomes
        // 48x24 and is drawn 12 pixels down, with the rest left transparent.
        const QImage scaled = read.scaled(image.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage((image.width() - scaled.width()) / 2, (image.height() - scaled.height()) / 2,
                          scaled);
    }
    if (mirrored)
        image = image.mirrored(true, false);
    QPixmap pixmap = QPixmap::fromImage(image);
    // Set before the insert, so that a copy found in the cache later carries the ratio too and is
    // not drawn too large.
    pixmap.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// The floor keeps sizes derived from the width usable in a tiny window: a width of 200 counts as
// 320, so w / 20 is 16 and not 10.
double kitW() {
    return std::max(NumberParsing::w(), 320.0);
}

double kitH() {
    return std::max(NumberParsing::h(), 480.0);
}

// Rounds to the nearest whole pixel and turns negatives into 0, so the result can serve as a
// margin or height: 12.5 gives 13, -3 gives 0.
int px(double value) {
    return std::max(0, qRound(value));
}

IconButton::IconButton(const QString& asset, QSize iconSize, const QString& accessibleName, bool mirrorInRtl,
                       QWidget* parent)
    : QAbstractButton(parent)
    , m_asset(asset)
    , m_iconSize(iconSize)
    , m_mirrorInRtl(mirrorInRtl) {
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click does not take the focus away from, say, a text field.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconButton::setIconSize(QSize size) {
    if (size == m_iconSize)
        return;
    m_iconSize = size;
    updateGeometry();
    update();
}

QSize IconButton::sizeHint() const {
    // Leaves 4 pixels around the picture on each side: a 24x24 icon asks for 32x32.
    return m_iconSize + QSize(8, 8);
}

// Asked at each paint, so the picture follows a later change of layout direction without being set
// again.
bool IconButton::isMirrored() const {
    return m_mirrorInRtl && layoutDirection() == Qt::RightToLeft;
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap pixmap = assetPixmap(m_asset, m_iconSize, isMirrored(), devicePixelRatioF());
    const QRect target(QPoint((width() - m_iconSize.width()) / 2, (height() - m_iconSize.height()) / 2),
                       m_iconSize);
    painter.drawPixmap(target, pixmap);
    if (hasFocus()) {
        // The outline is pulled in by one pixel at the right and bottom, where a one-pixel pen
        // would otherwise fall outside the widget.
        painter.setPen(QPen(theme::primary, 1, Qt::DotLine));
        painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 4, 4);
    }
}

CountBadge::CountBadge(QWidget* parent)
    : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setFont(theme::font(11, QFont::Bold));
    // The badge lies over a button, and clicks on it have to reach that button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setCount(0);
}

void CountBadge::setCount(int count) {
    setText(QString::number(count));
    setAccessibleName(text());
    const QFontMetrics metrics(font());
    const int height = metrics.height() + 2;
    // The width never goes below the height, so a short number stays round and a longer one widens
    // into a pill. With a height of 16, a text 7 pixels wide gives 17x16 and one of 20 gives
    // 30x16.
    setFixedSize(std::max(height, metrics.horizontalAdvance(text()) + 10), height);
}

void CountBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so that the one-pixel white outline, centred on the path, lies
    // within the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(theme::badgeRed);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

BadgedIconButton::BadgedIconButton(const QString& asset, QSize iconSize, const QString& accessibleName,
                                   QWidget* parent)
    : IconButton(asset, iconSize, accessibleName, false, parent)
    , m_badge(new CountBadge(this)) {
    // Larger than the inherited size hint, to leave room for the badge: a 24x24 icon hints 32x32
    // but gets at least 42x36.
    setMinimumSize(iconSize + QSize(18, 12));
}

void BadgedIconButton::resizeEvent(QResizeEvent* event) {
    IconButton::resizeEvent(event);
    // Over the right side of the picture, near its top.
    const int iconRight = (width() + sizeHint().width() - 8) / 2;
    // For a 24x24 icon in a width of 42, the picture ends at 33. A badge 17 wide is centred on
    // that edge at 25, which is also the furthest it can go without being cut off at the right.
    m_badge->move(std::min(width() - m_badge->width(), iconRight - m_badge->width() / 2), 0);
}

TapLabel::TapLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setAccessibleName(text);
}

void TapLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the label before the release does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

// The keyboard's equivalent of a click. The constructor sets no focus policy and a plain QLabel
// has none, so Tab stops here once a caller sets one.
void TapLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QLabel(parent) {
    setFullText(text);
}

// The width cache is dropped before elide() runs, which would otherwise compare the new text by
// the old text's width. The accessible name keeps the full text even when the label shows a
// shortened one.
void ElidedLabel::setFullText(const QString& text) {
    m_full = text;
    m_fullWidth = -1;
    setAccessibleName(text);
    elide();
    updateGeometry();
}

// QLabel's own minimum height, which lays its text out three times: here once, and only again when
// the text or the font changes.
QSize ElidedLabel::minimumSizeHint() const {
    ensurePolished();
    if (m_shownHeight < 0) {
        const int flags = int(alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter));
        m_shownHeight = QFontMetrics(font()).boundingRect(0, 0, 2000, 2000, flags, text()).height();
    }
    const QMargins margins = contentsMargins();
    const int height = m_shownHeight + 2 * margin() + margins.top() + margins.bottom();
    // A minimum width of 0 lets a layout squeeze the label as far as it needs; elide() then
    // shortens the text to fit.
    return {0, std::max(height, minimumHeight())};
}

// Measured from the full text, not the shown one, so a shortened label still asks for the room to
// show everything. The 2 extra pixels matter to elide(), which needs a width above the text's: a
// text of 100 hints 102 and is shown whole.
QSize ElidedLabel::sizeHint() const {
    ensurePolished();
    const QMargins margins = contentsMargins();
    return {fullWidth() + margins.left() + margins.right() + 2,
            QFontMetrics(font()).height() + margins.top() + margins.bottom()};
}

int ElidedLabel::fullWidth() const {
    if (m_fullWidth < 0)
        m_fullWidth = QFontMetrics(font()).horizontalAdvance(m_full);
    return m_fullWidth;
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Both cached measures belong to the old font and have to go before elide() measures
        // again.
        m_fullWidth = -1;
        m_shownHeight = -1;
        elide();
    }
}

void ElidedLabel::elide() {
    // Until its layout gives it a width the label shows the whole text: eliding to the width a new
    // widget starts with would measure the text for nothing. A text narrower than the width (by a
    // whole pixel, as its width is rounded) shows whole without being measured again.
    QString shown = m_full;
    if (testAttribute(Qt::WA_Resized)) {
        const int width = std::max(0, contentsRect().width());
        if (fullWidth() >= width)
            shown = QFontMetrics(font()).elidedText(m_full, Qt::ElideRight, width);
    }
    if (shown == text())
        return;
    // Dropped before setText, which makes the layout ask for the size hints again.
    m_shownHeight = -1;
    setText(shown);
}

// Builds a push button of fixed height that stretches sideways. An invalid `border` colour, as
// from {}, draws the border in the background's colour, so buttons with and without a visible
// border have the same inner size. While pressed, the background's brightness is divided by 1.15:
// 230 becomes 200.
QAbstractButton* kitButton(const QString& text, const QColor& background, const QColor& foreground,
                           const QColor& border, double height, double textSize, int radius, int weight,
                           QWidget* parent) {
    // The system's texts hold no shortcut marks: an "&" ("Save & publish") is shown as it stands.
    auto* button = new QPushButton(QString(text).replace(u'&', QStringLiteral("&&")), parent);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(theme::font(textSize, weight));
    button->setFixedHeight(px(height));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                         " border-radius: %4px; padding: 0 8px; }"
                                         "QPushButton:pressed { background: %5; }")
                              .arg(theme::css(background), theme::css(foreground),
                                   border.isValid() ? theme::css(border) : theme::css(background))
                              .arg(radius)
                              .arg(theme::css(background.darker(115))));
    return button;
}

// With no current locale set the answer is false, and kitDirection() is then left to right.
bool kitIsArabic() {
    if (const auto locale = Translation::currentLocale())
        return locale->language() == QLocale::Arabic;
    return false;
}

Qt::LayoutDirection kitDirection() {
    return kitIsArabic() ? Qt::RightToLeft : Qt::LeftToRight;
}

SheetFrame::SheetFrame(int radius, int margin, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius) {
    // Has to stay a QVBoxLayout: InsertQuestionMath casts layout() to that type without a check.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
}

void SheetFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QRectF box(rect());
    QPainterPath path;
    // Runs clockwise from the bottom left: up the side, a quarter circle at each top corner, then
    // down the right. The bottom corners stay square. A radius of 30 uses a 60x60 circle box, and
    // the sweep of -90 is clockwise in Qt's angles.
    path.moveTo(0, box.height());
    path.lineTo(0, m_radius);
    path.arcTo(QRectF(0, 0, 2 * m_radius, 2 * m_radius), 180, -90);
    path.lineTo(box.width() - m_radius, 0);
    path.arcTo(QRectF(box.width() - 2 * m_radius, 0, 2 * m_radius, 2 * m_radius), 90, -90);
    path.lineTo(box.width(), box.height());
    path.closeSubpath();
    painter.drawPath(path);
}

// `owner` must not have a layout yet, since a widget takes only one. The sheet belongs to `owner`;
// callers add their content to the sheet's own layout.
SheetFrame* fillWithSheet(QWidget* owner, int radius, int margin) {
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* sheet = new SheetFrame(radius, margin, owner);
    outer->addWidget(sheet);
    return sheet;
}

// Does nothing when no overlay is open or when `sheet` is not inside the current page, so another
// page is not closed by mistake.
void closeSheet(QWidget* sheet) {
    auto& navigator = engine::navigator();
    // Only while this sheet is still the top entry: the action may have opened something over it.
    if (navigator.isOverlayOpen() && navigator.currentPage() && navigator.currentPage()->isAncestorOf(sheet))
        navigator.back();
}

// Has no layout: place() sets the children's geometry, and whatever changes their positions has to
// call it.
BarRow::BarRow(int height, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

void BarRow::setLeading(QWidget* view) {
    m_leading = view;
    // setParent hides a view that comes from another parent. Added before the row is shown, it
    // appears with the row; added later, its caller has to show it.
    view->setParent(this);
    place();
}

void BarRow::setCentre(QWidget* view) {
    m_centre = view;
    view->setParent(this);
    place();
}

void BarRow::addAction(QWidget* view) {
    view->setParent(this);
    // Actions keep the order of adding, with the last one nearest the closing edge. A null view
    // with a width stands for a gap, as addActionSpacing() adds it.
    m_actions.append({view, 0});
    place();
}

void BarRow::addActionSpacing(int width) {
    m_actions.append({nullptr, width});
    place();
}

QSize BarRow::sizeHint() const {
    return {px(kitW()), height()};
}

QSize BarRow::minimumSizeHint() const {
    return {0, height()};
}

void BarRow::resizeEvent(QResizeEvent*) {
    place();
}

void BarRow::changeEvent(QEvent* event) {
    // Turning the direction does not resize the row, so resizeEvent() would not move the views to
    // their new sides.
    if (event->type() == QEvent::LayoutDirectionChange)
        place();
    QWidget::changeEvent(event);
}

void BarRow::place() {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int side = 8;
    // Positions are computed left to right, then turned for a right-to-left row.
    auto put = [&](QWidget* view, int x, int width) {
        const int height = std::min(view->sizeHint().height(), this->height());
        // In a row 360 wide, a view of 32 at x 8 lands at 320 when right to left, the same 8
        // pixels from the other edge.
        const int left = rtl ? this->width() - x - width : x;
        view->setGeometry(left, (this->height() - height) / 2, width, height);
    };
    // A view of a fixed width keeps it: placed at its hint, it would reach past the row's edge.
    const auto widthOf = [](const QWidget* view) {
        return std::clamp(view->sizeHint().width(), view->minimumWidth(), view->maximumWidth());
    };
    int start = side;
    if (m_leading) {
        const int width = widthOf(m_leading);
        put(m_leading, start, width);
        start += width;
    }
    int end = this->width() - side;
    // Walks from the closing edge inwards, so the last action is placed first. In a row 360 wide,
    // actions of 32 with a gap of 4 between them land at 320 and 284, and `end` finishes at 284.
    for (auto it = m_actions.crbegin(); it != m_actions.crend(); ++it) {
        const int width = it->first ? widthOf(it->first) : it->second;
        end -= width;
        if (it->first)
            put(it->first, end, width);
    }
    if (m_centre) {
        // The wider side sets the clearance for both, which keeps the centre view in the true
        // middle. With a width of 360, start 40 and end 284, the sides take 40 and 76, so clear is
        // 80 and room is 200; a title wanting 240 gets 200 at x 80.
        const int clear = std::max(start, this->width() - end) + 4;
        const int room = std::max(0, this->width() - 2 * clear);
        // A view with a maximum width of its own asks for that width, not its hint, so an eliding
        // title can be given more or less than its text needs.
        const int wanted = m_centre->maximumWidth() < QWIDGETSIZE_MAX ? m_centre->maximumWidth()
                                                                      : m_centre->sizeHint().width();
        const int width = std::min(wanted, room);
        put(m_centre, (this->width() - width) / 2, width);
    }
}

// `bar` must come without a layout. The returned column takes further rows below the white row,
// such as the one barTrail() adds. No click is connected here; the back button is only marked for
// the navigator.
BarTop barTop(QWidget* bar) {
    bar->setAutoFillBackground(true);
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Window, Qt::white);
    bar->setPalette(colours);
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new BarRow(56, bar);
    column->addWidget(row);
    auto* back = new IconButton(QStringLiteral("assets/images/arrow-left.svg"), {24, 24},
                                Translation::translate(QStringLiteral("Back")), true, row);
    engine::markBackControl(back);
    row->setLeading(back);
    return {column, row, back};
}

// Call after barTop(), with the column it returned, so the trail sits under the bar's row. The
// crumbs follow the home icon in the returned layout, and the caller connects the icon's click.
BarTrail barTrail(QWidget* bar, QVBoxLayout* column) {
    const double w = kitW();
    auto* trail = new QWidget(bar);
    auto* crumbs = new QHBoxLayout(trail);
    crumbs->setContentsMargins(px(w / 30), 2, px(w / 30), 2);
    crumbs->setSpacing(0);
    auto* home = new IconButton(QStringLiteral("assets/images/home.svg"), {20, 20},
                                Translation::translate(QStringLiteral("Home")), false, trail);
    crumbs->addWidget(home);
    column->addWidget(trail);
    return {crumbs, home};
}

void styleCrumb(QLabel* label, int weight) {
    label->setFont(theme::font(kitW() / 38, weight));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::crumbGrey)));
}

// Breaks `text` into at most `lines` lines joined by line feeds. With room for seven equal
// characters and two lines, "one two three" gives "one two" and "three". No width or no lines
// gives an empty text.
QString elideLines(const QString& text, const QFont& font, int width, int lines) {
    const QFontMetrics metrics(font);
    if (width <= 0 || lines <= 0)
        return {};
    QStringList shown;
    QString rest = text;
    for (int line = 0; line < lines && !rest.isEmpty(); ++line) {
        // The last line takes all that is left and is shortened with an ellipsis if it does not
        // fit.
        if (line == lines - 1) {
            shown << metrics.elidedText(rest, Qt::ElideRight, width);
            rest.clear();
            break;
        }
        // As many whole words as fit; a single word too long for the line is cut.
        int cut = rest.size();
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width) {
            // Steps back to the previous blank, which is itself left out of the line. With no
            // blank to go to, it drops one character at a time, so a long word is cut where the
            // width ends.
            const int blank = rest.lastIndexOf(u' ', cut - 1);
            cut = blank > 0 ? blank : cut - 1;
        }
        // Even a width narrower than one character takes one, or the line would stay empty and the
        // rest would not shrink.
        if (cut <= 0)
            cut = 1;
        QString piece = rest.left(cut);
        while (!piece.isEmpty() && piece.back().isSpace())
            piece.chop(1);
        shown << piece;
        rest = rest.mid(cut);
        while (!rest.isEmpty() && rest.front().isSpace())
            rest.remove(0, 1);
    }
    return shown.join(u'\n');
}

SvgView::SvgView(const QString& asset, const QString& accessibleName, QWidget* parent)
    : QWidget(parent)
    , m_renderer(new QSvgRenderer(assetPath(asset), this)) {
    setAccessibleName(accessibleName);
    // An animated picture asks for a repaint at each new frame; without this connection it would
    // stand still.
    connect(m_renderer, &QSvgRenderer::repaintNeeded, this, qOverload<>(&QWidget::update));
}

bool SvgView::isValid() const {
    return m_renderer->isValid();
}

QSize SvgView::sizeHint() const {
    const QSize natural = m_renderer->defaultSize();
    // An asset that failed to load has no natural size, and the 24x24 fallback keeps its place in
    // a layout.
    return natural.isEmpty() ? QSize(24, 24) : natural;
}

bool SvgView::isAnimated() const {
    return m_renderer->animated();
}

void SvgView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fits the picture inside the widget without distorting it when the two have different
    // proportions.
    m_renderer->setAspectRatioMode(Qt::KeepAspectRatio);
    m_renderer->render(&painter, QRectF(rect()));
}
