/*
 * Draws a lecture's comments as a collapsible panel: a header band with an arrow, a scrolling list
 * of threads, and a preview of the latest comment while the list is closed. The whole tree of
 * widgets is built once in the constructor from the threads handed in; after that setExpanded() is
 * what moves it. One animation value between 0 and 1 sets both the list's height and the arrow's
 * turn, so the two stay in step. Each thread is laid out by ordinary layouts, and its connector
 * lines are painted afterwards from where the avatars ended up.
 */
#include "widgets/lecture/comments_widget.h"

#include "engine/observable/observable.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

using models::comment_model::CommentModel;

namespace {

const QColor ringGrey{0xE0, 0xE0, 0xE0};
const QColor connectorGrey{0xD9, 0xD9, 0xD9};
const QColor lightBlack{0x4F, 0x4F, 0x4F};
const QColor dateGrey{0x9E, 0x9E, 0x9E};
const QColor bandLine{0xE6, 0xE6, 0xE6};

// The picture is 36 pixels across, so it fits inside both avatar sizes used below, 44 and 40, with
// room left for the ring.
constexpr int pictureRadius = 18;
constexpr int animationMs = 700;

// A text the server sent, shown as it is: never read as rich text.
QLabel* serverText(const QString& text, const QColor& colour, double size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAccessibleName(text);
    label->setWordWrap(true);
    label->setFont(theme::font(size));
    card_parts::setTextColour(label, colour);
    return label;
}

// The band that holds the section's header: a thin grey line above and below it.
class CommentsBand : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), 1), bandLine);
        painter.fillRect(QRect(0, height() - 1, width(), 1), bandLine);
    }
};

} // namespace

// --- Avatar ---

CommentAvatar::CommentAvatar(const QString& url, int side, bool disc, QWidget* parent)
    : QWidget(parent)
    , m_disc(disc) {
    setFixedSize(side, side);
    const int diameter = 2 * pictureRadius;
    m_image = new AppImage(url, diameter, diameter, pictureRadius, nullptr, this);
    // Centres the picture: a side of 44 leaves 4 pixels around it, a side of 40 leaves 2.
    m_image->setGeometry((side - diameter) / 2, (side - diameter) / 2, diameter, diameter);
}

void CommentAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half the pen's width, so the 1-pixel ring lies wholly inside the widget instead
    // of being cut at its edges.
    const QRectF ring = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(m_disc ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    painter.setPen(QPen(ringGrey, 1));
    painter.drawEllipse(ring);
}

// --- One thread ---

CommentItem::CommentItem(CommentThread thread, QWidget* parent)
    : QWidget(parent)
    , m_thread(std::move(thread)) {
    setObjectName(QStringLiteral("commentItem"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    // Returning here leaves the avatar list empty, which paintEvent() takes as nothing to connect.
    if (m_thread.isEmpty()) {
        hide(); // nothing to draw: no row at all
        return;
    }
    // The root must be built first: entry() appends to m_avatars, and paintEvent() takes the first
    // avatar there as the root's.
    column->addWidget(entry(m_thread.first(), true));
    for (qsizetype i = 1; i < m_thread.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // Replies hang under the root's avatar, on the start side of the language.
        row->addSpacing(44 / 2 + 14);
        // The 36-pixel indent starts a reply's avatar 14 pixels past the middle of the root's
        // 44-pixel avatar, which is the room the connector has for its bend and its straight end.
        row->addWidget(entry(m_thread.at(i), false), 1);
        column->addLayout(row);
    }
}

// Builds one comment's row of avatar, message and date, and records the avatar for the connector
// lines. Missing fields become empty strings, so a comment without a date still keeps the date's
// column.
QWidget* CommentItem::entry(const CommentModel& comment, bool root) {
    const double w = kitW();
    auto* box = new QWidget(this);
    box->setObjectName(root ? QStringLiteral("commentRoot") : QStringLiteral("commentReply"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(w / 40));
    auto* avatar = new CommentAvatar(comment.image.value_or(QString()), root ? 44 : 40, root, box);
    m_avatars.append(avatar);
    row->addWidget(avatar, 0, Qt::AlignTop);
    QLabel* message = serverText(comment.message.value_or(QString()), lightBlack, w / 30, box);
    message->setObjectName(QStringLiteral("commentMessage"));
    QLabel* date = serverText(comment.date.value_or(QString()), dateGrey, w / 36, box);
    date->setObjectName(QStringLiteral("commentDate"));
    date->setAlignment(Qt::AlignTrailing | Qt::AlignTop);
    // The message and the date share the row by fixed parts, whatever their lengths.
    for (QLabel* label : {message, date})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // With the size hints ignored, the stretch factors alone divide the width. If 300 pixels are
    // left for the two texts, a root gives 200 to the message and 100 to the date, a reply 180 and
    // 120.
    row->addWidget(message, root ? 2 : 3, Qt::AlignTop);
    row->addWidget(date, root ? 1 : 2, Qt::AlignTop);
    return box;
}

void CommentItem::paintEvent(QPaintEvent*) {
    // A lone root has no reply to be joined to.
    if (m_avatars.size() < 2)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(connectorGrey, 1));
    painter.setBrush(Qt::NoBrush);
    // An avatar's own position is relative to its row's box, so it is mapped into this widget's
    // coordinates before anything is drawn to it.
    const auto place = [this](const QWidget* avatar) {
        return QRect(avatar->mapTo(this, QPoint(0, 0)), avatar->size());
    };
    const QRect root = place(m_avatars.first());
    // QRect's centre is a whole pixel; the added half puts the 1-pixel line on the middle of that
    // pixel, so antialiasing does not smear it over two.
    const qreal x = root.center().x() + 0.5;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal corner = 8;
    // From under the root's avatar down to each reply's, bending into it.
    for (qsizetype i = 1; i < m_avatars.size(); ++i) {
        const QRect reply = place(m_avatars.at(i));
        const qreal y = reply.center().y() + 0.5;
        // The line ends at the side of the reply's avatar that faces the root. QRect::right() is
        // the last pixel inside, so the true edge is one further, as with bottom() below.
        const qreal end = rtl ? reply.right() + 1 : reply.left();
        QPainterPath path;
        path.moveTo(x, root.bottom() + 1);
        // Stops 8 pixels above the reply's middle, where the curve takes over. Left to right, a
        // root centre at 37.5 and a reply starting at 52 give a curve ending at 45.5 and a
        // straight run of 6.5 pixels.
        path.lineTo(x, y - corner);
        path.quadTo(x, y, rtl ? x - corner : x + corner, y);
        path.lineTo(end, y);
        painter.drawPath(path);
    }
}

// --- Arrow ---

ExpandArrow::ExpandArrow(int side, QWidget* parent)
    : QAbstractButton(parent)
    , m_side(side) {
    setObjectName(QStringLiteral("commentsArrow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Called for each step of the panel's animation, so it only stores the value and asks for a
// repaint.
void ExpandArrow::setTurn(qreal turn) {
    m_turn = turn;
    update();
}

QSize ExpandArrow::sizeHint() const {
    return {m_side, m_side};
}

void ExpandArrow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the centre before the rotation, so the chevron turns in place. A turn of
    // 0.5 is 90 degrees, and 1 is 180, pointing up.
    painter.translate(QRectF(rect()).center());
    painter.rotate(180.0 * m_turn);
    // A 30-pixel button gives r = 6, a chevron 12 wide and 6 high, and a pen of 2; the pen's floor
    // of 1.5 takes over below a side of 22.5.
    const qreal r = qMin(width(), height()) / 5.0;
    QPen pen(theme::darkGrey, qMax(1.5, r / 3));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF chevron[] = {{-r, -r / 2}, {0, r / 2}, {r, -r / 2}};
    painter.drawPolyline(chevron, 3);
}

// --- Panel ---

CommentsWidget::CommentsWidget(QList<CommentThread> threads, std::optional<CommentModel> latest,
                               QString chatTitle, qint64 lectureId, bool canChat, QWidget* parent)
    : QWidget(parent)
    , m_chatTitle(std::move(chatTitle))
    , m_lectureId(lectureId) {
    setObjectName(QStringLiteral("commentsWidget"));
    // Child widgets inherit this direction, so the rows mirror themselves and CommentItem picks
    // the side of its connectors from it.
    setLayoutDirection(kitDirection());
    const double w = kitW();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* band = new CommentsBand(this);
    band->setObjectName(QStringLiteral("commentsBand"));
    auto* head = new QHBoxLayout(band);
    head->setContentsMargins(0, px(w / 60), 0, px(w / 60));
    head->setSpacing(px(w / 60));
    head->addSpacing(px(w / 18)); // the start side: the left in English, the right in Arabic
    const QString title = Translation::translate(QStringLiteral("Comments"));
    m_header = new ElidedLabel(title, band);
    m_header->setObjectName(QStringLiteral("commentsHeader"));
    // The label may show a shortened title, so the accessible name carries the whole one.
    m_header->setAccessibleName(title);
    m_header->setFont(theme::font(w / 26, QFont::Bold));
    card_parts::setTextColour(m_header, theme::darkGrey);
    head->addWidget(m_header, 1);
    // Otherwise m_chat stays null, which is what chatButton() reports for a lecture that is not
    // bought.
    if (canChat) {
        auto* chat = new QToolButton(band);
        const QString text = Translation::translate(QStringLiteral("Chat with instructor"));
        chat->setObjectName(QStringLiteral("commentsChat"));
        chat->setText(text);
        chat->setAccessibleName(text);
        const int iconSide = px(w / 24);
        chat->setIcon(QIcon(assetPixmap(QStringLiteral("assets/images/message.svg"), {iconSide, iconSide},
                                        false, devicePixelRatioF())));
        chat->setIconSize({iconSide, iconSide});
        chat->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chat->setAutoRaise(true);
        chat->setCursor(Qt::PointingHandCursor);
        QFont link = theme::font(w / 32, QFont::DemiBold);
        link.setUnderline(true);
        chat->setFont(link);
        card_parts::setTextColour(chat, theme::seeAllBlue);
        QPalette colours = chat->palette();
        colours.setColor(QPalette::ButtonText, theme::seeAllBlue);
        chat->setPalette(colours);
        connect(chat, &QToolButton::clicked, this, &CommentsWidget::openChat);
        m_chat = chat;
        head->addWidget(chat);
    }
    m_arrow = new ExpandArrow(px(w / 14), band);
    m_arrow->setAccessibleName(title);
    // Goes through setExpanded(), so a tap and a call from code take the same path.
    connect(m_arrow, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    head->addWidget(m_arrow);
    head->addSpacing(px(w / 40));
    column->addWidget(band);

    m_body = new QScrollArea(this);
    m_body->setObjectName(QStringLiteral("commentsList"));
    m_body->setAccessibleName(title);
    m_body->setFrameShape(QFrame::NoFrame);
    // The list follows the viewport's width, so the texts wrap and scrolling is vertical only.
    m_body->setWidgetResizable(true);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget() below takes ownership.
    auto* list = new QWidget;
    QPalette ground = list->palette();
    ground.setColor(QPalette::Window, theme::lightGrey);
    list->setPalette(ground);
    list->setAutoFillBackground(true);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The list was passed by value, so its threads can be moved out; emptiness is tested before
    // the move.
    for (CommentThread& thread : threads) {
        if (!thread.isEmpty())
            rows->addWidget(new CommentItem(std::move(thread), list));
    }
    // Takes up spare height, so a few short threads stay at the top instead of being spread out.
    rows->addStretch(1);
    m_body->setWidget(list);
    m_body->viewport()->setPalette(ground);
    m_body->viewport()->setAutoFillBackground(true);
    // Height 0 and hidden match m_expanded being false and the arrow's turn of 0 at the start.
    m_body->setFixedHeight(0);
    m_body->hide();
    column->addWidget(m_body);

    if (latest) {
        m_preview = buildPreview(*latest);
        column->addWidget(m_preview);
    }

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal opened = value.toReal();
        // The open list is a third of the window's height and scrolls within it. If that comes to
        // 300 pixels, a value of 0.5 gives 150.
        m_body->setFixedHeight(qRound(opened * px(kitH() / 3)));
        m_arrow->setTurn(opened);
    });
    // Hiding waits for the end of the run so that the closing can be seen. The current state is
    // checked because an opening run ends here too.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (!m_expanded)
            m_body->hide();
    });
}

QWidget* CommentsWidget::buildPreview(const CommentModel& latest) {
    const double w = kitW();
    auto* preview = new QWidget(this);
    preview->setObjectName(QStringLiteral("commentsPreview"));
    auto* row = new QHBoxLayout(preview);
    row->setContentsMargins(px(w / 24), px(w / 40), px(w / 24), px(w / 40));
    row->setSpacing(px(w / 40));
    // Half the side as radius makes the picture a circle.
    const int side = px(w / 10);
    auto* picture = new AppImage(latest.image.value_or(QString()), side, side, side / 2.0, nullptr, preview);
    picture->setObjectName(QStringLiteral("commentsPreviewPicture"));
    picture->setFixedSize(side, side);
    row->addWidget(picture, 0, Qt::AlignTop);
    auto* bubble = new card_parts::RoundedFill(theme::lightGrey, px(w / 36), preview);
    bubble->setObjectName(QStringLiteral("commentsPreviewBubble"));
    auto* inside = new QHBoxLayout(bubble);
    inside->setContentsMargins(px(w / 30), px(w / 50), px(w / 30), px(w / 50));
    inside->setSpacing(px(w / 40));
    QLabel* message = serverText(latest.message.value_or(QString()), lightBlack, w / 30, bubble);
    message->setObjectName(QStringLiteral("commentsPreviewMessage"));
    inside->addWidget(message, 1);
    QLabel* date = serverText(latest.date.value_or(QString()), dateGrey, w / 36, bubble);
    date->setObjectName(QStringLiteral("commentsPreviewDate"));
    // serverText() turns wrapping on; the date goes back to one line and keeps its natural width,
    // while the message takes the rest of the bubble.
    date->setWordWrap(false);
    inside->addWidget(date, 0, Qt::AlignBottom);
    row->addWidget(bubble, 1);
    return preview;
}

// Asking for the state already held does nothing, so a repeated call does not restart a run in
// progress.
void CommentsWidget::setExpanded(bool expanded) {
    if (expanded == m_expanded)
        return;
    // Set before the animation starts, because the finished handler decides by it whether to hide
    // the list.
    m_expanded = expanded;
    // The preview stands only under the closed section.
    if (m_preview)
        m_preview->setVisible(!expanded);
    if (expanded)
        m_body->show();
    // A run that is interrupted is reversed from where it stands: reopening at 0.4 goes from 0.4
    // to 1, again over the full duration. This must be read before stop(), after which the state
    // is no longer Running.
    const qreal now = m_animation->state() == QAbstractAnimation::Running
                          ? m_animation->currentValue().toReal()
                          : (expanded ? 0.0 : 1.0);
    m_animation->stop();
    m_animation->setStartValue(now);
    m_animation->setEndValue(expanded ? 1.0 : 0.0);
    // The animation's clock is a bindable property; started inside a tracked rebuild, each tick
    // would run that rebuild again.
    engine::untracked([this] { m_animation->start(); });
}

// Empty threads get no item, so an index here can differ from the index in the list given to the
// constructor.
QList<CommentItem*> CommentsWidget::items() const {
    return m_body->widget()->findChildren<CommentItem*>(Qt::FindDirectChildrenOnly);
}

// Does nothing when no opener for the lecture chat has been set.
void CommentsWidget::openChat() {
    if (const auto& open = kitPages().openLectureChat)
        open(m_lectureId, m_chatTitle);
}
