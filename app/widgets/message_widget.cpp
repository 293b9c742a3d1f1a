/*
 * Builds one chat row in the constructor: a painted bubble holding the text and a stamp line,
 * beside it a pin button when isTeacher is set. Sizes are worked out once from kitW(), and the row
 * has no setter for later changes. The created_at text goes through messageWallClock to be parsed
 * and chatTimeText to be written, while chatDayText applies the same language switch to dates. A
 * click on the pin only runs onPin: the button does not toggle itself, so its colour changes only
 * when setChecked is called from outside.
 */
#include "widgets/message_widget.h"

#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor ownBubble{0xDE, 0xDE, 0xDE};

// The bubble's ground, painted: no style sheet on a widget repeated down a long list.
class Bubble : public QWidget {
public:
    Bubble(QColor colour, int radius, QWidget* parent)
        : QWidget(parent)
        , m_colour(colour)
        , m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the white bubble gets an outline; the grey one for own messages is filled without a
        // pen.
        painter.setPen(m_colour == Qt::white ? QPen(theme::shimmerBase, 1) : Qt::NoPen);
        painter.setBrush(m_colour);
        // A 1-pixel pen is centred on its path, so the half-pixel inset keeps the whole outline
        // inside the widget. At a width of 100 the path runs from 0.5 to 99.5 and the pen covers 0
        // to 100; without the inset its outer half would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    QColor m_colour;
    int m_radius;
};

} // namespace

const QColor PinButton::pinnedColour{0x43, 0x5D, 0xA5};
const QColor PinButton::unpinnedColour{0xD9, 0xD9, 0xD9};

PinButton::PinButton(bool pinned, int diameter, QWidget* parent)
    : QAbstractButton(parent)
    , m_diameter(diameter) {
    // Must come before setChecked, which does nothing on a button that is not checkable.
    setCheckable(true);
    setChecked(pinned);
    setAccessibleName(Translation::translate(QStringLiteral("Pin")));
    setToolTip(accessibleName());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PinButton::sizeHint() const {
    return {m_diameter, m_diameter};
}

void PinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    // The largest centred circle that fits: a 40 by 30 button gives side 30 at x 5, y 0, with an
    // 18-pixel icon in its middle.
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? (isChecked() ? pinnedColour : unpinnedColour) : theme::shimmerHighlight);
    painter.drawEllipse(circle);
    const int icon = side * 3 / 5;
    const QSize size(icon, icon);
    painter.drawPixmap(
        QRect(QPoint(int(circle.center().x()) - icon / 2, int(circle.center().y()) - icon / 2), size),
        assetPixmap(QStringLiteral("assets/images/pin.svg"), size, false, devicePixelRatioF()));
}

// Cutting to 19 characters drops fractions, "Z" and any offset, so "2024-03-05T18:20:00+03:00"
// stays 18:20. The result is a plain local QDateTime to Qt: use its date and time, and do not
// convert it to another zone.
QDateTime messageWallClock(const QString& createdAt) {
    // "2024-03-05T18:20:00.000000Z", "2024-03-05 18:20:00", "2024-03-05T18:20:00+03:00"
    QString text = createdAt.trimmed().left(19);
    // With the blank turned into "T", one format serves both spellings.
    if (text.size() > 10 && text[10] == u' ')
        text[10] = u'T';
    QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Second try for a text without seconds, such as "2024-03-05T18:20". A bare date fails here
    // too and is returned invalid.
    if (!at.isValid())
        at = QDateTime::fromString(text.left(16), QStringLiteral("yyyy-MM-ddTHH:mm"));
    return at;
}

QString chatDayText(const QDate& day) {
    if (!kitIsArabic())
        return QLocale::c().toString(day, QStringLiteral("dd MMMM yyyy"));
    // The Arabic locale supplies the month's name only; day and year go through the C locale,
    // which keeps the digits 0-9.
    const QLocale arabic(QLocale::Arabic, QLocale::Kuwait);
    return QLocale::c().toString(day, QStringLiteral("dd ")) + arabic.monthName(day.month()) +
           QLocale::c().toString(day, QStringLiteral(" yyyy"));
}

QString chatTimeText(const QTime& time) {
    if (!kitIsArabic())
        return QLocale::c().toString(time, QStringLiteral("h:mm AP"));
    const QLocale arabic(QLocale::Arabic, QLocale::Kuwait);
    // Maps 24 hours onto 12 with no zero hour: 0 gives 12, 12 gives 12, 13 gives 1 and 18 gives 6.
    // Minutes are padded to two digits, so 5 becomes "05".
    return QStringLiteral("%1:%2 %3")
        .arg((time.hour() + 11) % 12 + 1)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? arabic.amText() : arabic.pmText());
}

QString MessageWidget::timeText(const QString& createdAt) {
    const QDateTime at = messageWallClock(createdAt);
    // A missing or unreadable time leaves the label empty instead of showing a wrong one.
    return at.isValid() ? chatTimeText(at.time()) : QString();
}

MessageWidget::MessageWidget(Options options, QWidget* parent)
    : QWidget(parent)
    , m_mine(options.isMine) {
    setObjectName(QStringLiteral("messageRow"));
    const double w = kitW();
    const int pad = px(w / 30);
    const int radius = px(w / 28);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(w / 25), px(w / 120), px(w / 25), px(w / 120));
    row->setSpacing(px(w / 60));

    m_bubble = new Bubble(m_mine ? ownBubble : QColor(Qt::white), radius, this);
    m_bubble->setObjectName(QStringLiteral("messageBubble"));
    m_bubble->setMaximumWidth(px(w * 0.6));
    // Maximum makes the size hint the upper limit, so a short message keeps a small bubble instead
    // of stretching along the row.
    m_bubble->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(m_bubble);
    column->setContentsMargins(pad, pad * 2 / 3, pad, pad / 2);
    column->setSpacing(px(w / 120));

    const QString text = options.message.message.value_or(QString());
    // Arabic text reads from the right, in an English page too, and Latin text from the left.
    const bool rightToLeft = text.isRightToLeft();
    m_text = new QLabel(m_bubble);
    m_text->setObjectName(QStringLiteral("messageText"));
    m_text->setTextFormat(Qt::PlainText); // what a person typed is never markup
    m_text->setText(text);
    m_text->setWordWrap(true);
    m_text->setFont(theme::font(w / 28));
    m_text->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // AlignAbsolute stops Qt from swapping left and right in a right-to-left layout; without it
    // Arabic text would end up on the left.
    m_text->setAlignment(Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    // What is left for text once both side paddings are taken off the bubble's limit: at w = 360
    // about 216 - 2 * 12 = 192.
    const int room = px(w * 0.6) - 2 * pad;
    m_text->setMaximumWidth(room);
    // A wrapped label asks for little width; the bubble takes what the text needs, up to its room.
    const QFontMetrics metrics(m_text->font());
    // The width of the widest typed line, each with 2 pixels of slack.
    int natural = 0;
    for (const QString& line : text.split(u'\n'))
        natural = std::max(natural, metrics.horizontalAdvance(line) + 2);
    // With a room of 192, a text 80 wide gets 80 and stays on one line, while one 500 wide gets
    // 192 and wraps.
    m_text->setMinimumWidth(std::min(natural, room));
    QPalette colours = m_text->palette();
    colours.setColor(QPalette::WindowText, theme::darkGrey);
    m_text->setPalette(colours);
    column->addWidget(m_text, 0, Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft));

    auto* stamp = new QHBoxLayout;
    stamp->setContentsMargins(0, 0, 0, 0);
    stamp->setSpacing(px(w / 100));
    stamp->addStretch(1);
    m_time = new QLabel(timeText(options.message.createdAt.value_or(QString())), m_bubble);
    m_time->setObjectName(QStringLiteral("messageTime"));
    m_time->setFont(theme::font(w / 40));
    colours = m_time->palette();
    colours.setColor(QPalette::WindowText, theme::subtleGrey);
    m_time->setPalette(colours);
    stamp->addWidget(m_time);
    if (m_mine) {
        // Only the presence of readAt counts; its text is not looked at.
        const bool read = options.readAt.has_value();
        const int markHeight = px(w / 40);
        const QSize mark(markHeight * 3 / 2, markHeight);
        m_readMark = new QLabel(m_bubble);
        m_readMark->setObjectName(QStringLiteral("messageReadMark"));
        m_readMark->setProperty("read", read);
        m_readMark->setPixmap(assetPixmap(read ? QStringLiteral("assets/images/double_check.svg")
                                               : QStringLiteral("assets/images/single_check.svg"),
                                          mark, false, devicePixelRatioF()));
        m_readMark->setAccessibleName(
            Translation::translate(read ? QStringLiteral("Read") : QStringLiteral("Sent")));
        stamp->addWidget(m_readMark);
    }
    column->addLayout(stamp);

    if (options.isTeacher) {
        m_pin = new PinButton(options.isPinned, px(w / 16), this);
        m_pin->setObjectName(QStringLiteral("messagePin"));
        // Copies just the callback, since `options` is gone once the constructor returns. An empty
        // std::function would throw when called, hence the check.
        connect(m_pin, &QAbstractButton::clicked, this, [onPin = options.onPin] {
            if (onPin)
                onPin();
        });
    }

    // The row follows the page's direction: "end" is the right in English, the left in Arabic.
    if (m_mine) {
        // The stretch comes first here and last in the other branch, which pushes the bubble to
        // its side and leaves the pin between bubble and free space.
        row->addStretch(1);
        if (m_pin)
            row->addWidget(m_pin, 0, Qt::AlignVCenter);
        row->addWidget(m_bubble);
    } else {
        row->addWidget(m_bubble);
        if (m_pin)
            row->addWidget(m_pin, 0, Qt::AlignVCenter);
        row->addStretch(1);
    }
}
