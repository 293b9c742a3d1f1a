/*
 * Draws a round story thumbnail inside a gradient ring with the name beneath it, and opens the
 * story on a click or key press. All sizes derive from one circle diameter fixed in the
 * constructor; child widgets supply the picture, badge and name, while the ring is painted by the
 * frame itself underneath them. Mouse and keyboard end in the same open step, which picks between
 * the teacher's hook and the viewer page.
 */
#include "pages/student/stories/story.h"

#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "pages/student/stories/story_page.h"
#include "utils/helper.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int ring = 3;
constexpr int innerBorder = 2;
} // namespace

Story::Story(models::home::Storys story, bool teacher, QWidget* parent)
    : QFrame(parent)
    , m_story(std::move(story))
    , m_teacher(teacher) {
    setObjectName(QStringLiteral("Story"));
    const QString name = m_story.name.value_or(QString());
    setAccessibleName(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Falls back to 400 while no window width is known, which makes the circle 67.
    const double w = NumberParsing::w() > 0 ? NumberParsing::w() : 400;
    // A sixth of the width, but at least 40: a width of 360 gives 60, and anything under 240 stays
    // at 40.
    m_circle = std::max(40, qRound(w / 6));
    const int textWidth = m_circle + 16;
    setFixedWidth(textWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* circle = new QWidget(this);
    circle->setFixedSize(m_circle, m_circle);
    // The picture leaves room for the ring and the white border, 5 on each side: a circle of 60
    // holds a picture of 50 with a corner radius of 25, which makes it round.
    const int inset = ring + innerBorder;
    auto* thumb = new AppImage(m_story.thumb.value_or(QString()), m_circle - 2 * inset, m_circle - 2 * inset,
                               (m_circle - 2 * inset) / 2.0, nullptr, circle);
    thumb->setObjectName(QStringLiteral("storyThumb"));
    thumb->setAccessibleName(name);
    thumb->move(inset, inset);
    if (m_story.isLive.value_or(0) == 1) {
        auto* live = new QLabel(Translation::translate(QStringLiteral("Live")), circle);
        live->setObjectName(QStringLiteral("storyLiveBadge"));
        live->setAccessibleName(live->text());
        live->setAlignment(Qt::AlignCenter);
        live->setStyleSheet(QStringLiteral("background: #F44336; color: white; border-radius: 4px; "
                                           "font-size: 9px; font-weight: bold; padding: 0 4px;"));
        // The badge is in no layout, so it needs its size from the text first; the centring on the
        // lower edge uses it.
        live->adjustSize();
        live->move((m_circle - live->width()) / 2, m_circle - live->height());
    }
    column->addWidget(circle, 0, Qt::AlignHCenter);

    // Elided to the width it is given, in the face it is drawn with (Arabic comes from a face loaded
    // after the page is built).
    auto* title = new ElidedLabel(QString(), this);
    title->setObjectName(QStringLiteral("storyName"));
    title->setAccessibleName(name);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(theme::font(11));
    // The colour on the palette, not by a style sheet, which would cost the row's first paint (see
    // card_parts::setTextColour).
    QPalette colours = title->palette();
    colours.setColor(QPalette::WindowText, QColor(0x33, 0x35, 0x34));
    title->setPalette(colours);
    title->setFullText(name);
    title->setToolTip(name);
    column->addWidget(title);
}

Story::~Story() = default;

void Story::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Must match where the layout centres the circle widget: a frame 76 wide with a circle of 60
    // starts at 8, and the top is 0 because the column has no margins.
    const QRectF outer((width() - m_circle) / 2.0, 0, m_circle, m_circle);
    QLinearGradient gradient(outer.topRight(), outer.bottomLeft());
    gradient.setColorAt(0, theme::primary);
    gradient.setColorAt(1, QColor(0xE1, 0x30, 0x6C));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(outer);
    // The white disc covers all but the outer 3 of the gradient; the picture, a child painted
    // afterwards, leaves 2 of the white visible.
    p.setBrush(Qt::white);
    p.drawEllipse(outer.adjusted(ring, ring, -ring, -ring));
}

void Story::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the entry does not open it, so a press can be cancelled by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
    QFrame::mouseReleaseEvent(event);
}

void Story::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        open();
        return;
    }
    QFrame::keyPressEvent(event);
}

void Story::open() {
    if (m_teacher) {
        if (const auto& openTeacherStory = kitPages().openTeacherStory)
            openTeacherStory(m_story);
        return;
    }
    // The factory holds its own copy of the story and so does not depend on this entry still
    // existing when the page is built.
    engine::detach(this,
                   engine::navigator().push<StoryPage>([story = m_story] { return new StoryPage(story); }));
}
