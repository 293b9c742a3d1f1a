/*
 * Shows a lecture's title over a description that folds open and shut. A tap on the arrow runs
 * toggle(), which measures the height the text needs at the present width and animates the body
 * box's maximum height towards it, or towards 0. The layout follows that limit, so whatever stands
 * below moves along. When the run ends, the limit is lifted for an open body, and a closed one is
 * hidden.
 */
#include "widgets/lecture/lecture_description.h"

#include "constants/app_state.h"
#include "engine/observable/observable.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/lecture_parts.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

const QColor panelGround{0xF4, 0xF4, 0xF4};
constexpr int motionMs = 700;

// The panel's expand arrow: a chevron pointing down while closed and up while open.
class ExpandArrow : public QAbstractButton {
public:
    ExpandArrow(int side, QWidget* parent)
        : QAbstractButton(parent)
        , m_side(side) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(
            QPen(theme::darkGrey, std::max(1.5, m_side / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A 24-pixel arrow is inset by 6 at the sides and 8 above and below, leaving a chevron 12
        // wide and 8 high.
        const QRectF box = QRectF(rect()).adjusted(m_side / 4.0, m_side / 3.0, -m_side / 4.0, -m_side / 3.0);
        QPainterPath chevron;
        if (isChecked()) {
            chevron.moveTo(box.bottomLeft());
            chevron.lineTo(box.center().x(), box.top());
            chevron.lineTo(box.bottomRight());
        } else {
            chevron.moveTo(box.topLeft());
            chevron.lineTo(box.center().x(), box.bottom());
            chevron.lineTo(box.topRight());
        }
        painter.drawPath(chevron);
    }

private:
    int m_side;
};

} // namespace

// Each CRLF opens a new paragraph, so "a\r\nb" becomes "a<p>b"; a lone "\n" is left as it is.
// Other markup in the description passes through unchanged.
QString LectureDescription::bodyHtml(const QString& description) {
    QString html = description;
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<p>"));
    return html;
}

LectureDescription::LectureDescription(const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    setObjectName(QStringLiteral("lectureDescription"));
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    // The padding stands where the text starts: left in English, right otherwise.
    const int side = px(isLargeScreen ? w / 18 : w / 14.7);
    const bool english = !kitIsArabic();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(english ? side : 0, 0, english ? 0 : side, 0);
    outer->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(px(w / 30), px(w / 40), px(w / 40), px(w / 40));
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("lectureTitle"));
    m_title->setAccessibleName(title);
    m_title->setWordWrap(true);
    m_title->setFont(theme::font(w / 24, QFont::Bold));
    card_parts::setTextColour(m_title, theme::darkGrey);
    header->addWidget(m_title, 1);
    m_arrow = new ExpandArrow(px(w / 14), this);
    m_arrow->setObjectName(QStringLiteral("lectureDescriptionArrow"));
    m_arrow->setAccessibleName(title);
    header->addWidget(m_arrow, 0, Qt::AlignTop);
    outer->addLayout(header);

    m_bodyBox = new QWidget(this);
    m_bodyBox->setObjectName(QStringLiteral("lectureDescriptionBody"));
    auto* bodyLayout = new QVBoxLayout(m_bodyBox);
    bodyLayout->setContentsMargins(px(w / 30), 0, px(w / 30), px(w / 30));
    m_body = lecture_parts::htmlText(bodyHtml(description), w / 28, theme::darkGrey, m_bodyBox);
    m_body->setObjectName(QStringLiteral("lectureDescriptionText"));
    bodyLayout->addWidget(m_body);
    outer->addWidget(m_bodyBox);
    m_bodyBox->setMaximumHeight(0);
    m_bodyBox->hide();

    m_motion = new QPropertyAnimation(m_bodyBox, "maximumHeight", this);
    m_motion->setDuration(motionMs);
    m_motion->setEasingCurve(QEasingCurve::InOutCubic);
    // With the limit lifted, an open text can grow when a narrower panel wraps it into more lines;
    // kept at the measured height it would be cut off.
    connect(m_motion, &QPropertyAnimation::finished, this, [this] {
        if (m_open)
            m_bodyBox->setMaximumHeight(QWIDGETSIZE_MAX);
        else
            m_bodyBox->hide();
    });
    connect(m_arrow, &QAbstractButton::clicked, this, &LectureDescription::toggle);
}

void LectureDescription::toggle() {
    m_open = !m_open;
    // A tap has already flipped the checkable button; setting it from m_open keeps the chevron
    // tied to the panel's own state.
    m_arrow->setChecked(m_open);
    m_motion->stop();
    // Starts from the height now shown, so a tap in mid-run turns back without a jump: closing at
    // 120 pixels runs from 120 to 0.
    const int start = m_bodyBox->isHidden() ? 0 : m_bodyBox->height();
    int end = 0;
    if (m_open) {
        // Limited before it is shown, so the body does not appear at full height for a moment.
        m_bodyBox->setMaximumHeight(start);
        m_bodyBox->show();
        const QMargins margins = layout()->contentsMargins();
        // Wrapped text needs a width before its height is known. A panel 400 wide with a 27-pixel
        // side margin measures at 373; the floor of 1 covers a panel that has no width yet.
        const int bodyWidth = std::max(1, width() - margins.left() - margins.right());
        end = m_bodyBox->hasHeightForWidth() ? m_bodyBox->heightForWidth(bodyWidth)
                                             : m_bodyBox->sizeHint().height();
    }
    m_motion->setStartValue(start);
    m_motion->setEndValue(end);
    // Its clock is a bindable property: started inside a rebuild, each tick would run it again.
    engine::untracked([this] { m_motion->start(); });
}

void LectureDescription::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The side margin stays unpainted, so the grey ground begins where the header and body do.
    painter.fillRect(rect().marginsRemoved(layout()->contentsMargins()), panelGround);
}
