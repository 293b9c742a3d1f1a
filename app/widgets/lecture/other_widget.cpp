/*
 * Draws one file's card and keeps its watched state in step with the controller. open() changes
 * nothing on the row: it opens the address and sends the report, and the new flag comes back
 * through the watch on lectureData, which copies it into m_other and calls showState. The download
 * icon stays outside this loop, with its colour set once from the purchase flag the row was built
 * with.
 */
#include "widgets/lecture/other_widget.h"

#include "Controller/course_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/observable/observable.h"
#include "engine/overlay/overlays.h"
#include "utils/safe_links.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/lecture_parts.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QHBoxLayout>
#include <QPainter>

using lecture_parts::isSet;
using lecture_parts::watchedGreen;

namespace {

const QColor cardBorder{0xE0, 0xE0, 0xE0};

// Used both to build the icon and to recolour it, so the two sizes agree: a kitW() of 360 gives
// px(20).
int iconSide() {
    return px(kitW() / 18);
}

} // namespace

// `course` may be null: the row still opens its file, but neither follows the watched flag nor
// reports it.
OtherWidget::OtherWidget(models::lecture_details::Other other, std::shared_ptr<CourseController> course,
                         QWidget* parent)
    : TapFrame(parent)
    , m_other(std::move(other))
    , m_course(std::move(course)) {
    const double w = kitW();
    const QString name = m_other.name.translated();
    setObjectName(QStringLiteral("otherRow"));
    setAccessibleName(name);
    if (!isSet(m_other.isPurchased))
        unsetCursor(); // a file not bought does not open

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(w / 30), px(w / 30), px(w / 30), px(w / 30));
    row->setSpacing(px(w / 40));
    const int side = iconSide();
    m_icon = lecture_parts::tintedPicture(QStringLiteral("assets/images/other.svg"), {side, side}, Qt::black,
                                          name, this);
    m_icon->setObjectName(QStringLiteral("otherIcon"));
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* title = new lecture_parts::LinesLabel(name, 2, this);
    title->setObjectName(QStringLiteral("otherName"));
    title->setFont(theme::font(w / 30, QFont::DemiBold));
    m_name = title;
    row->addWidget(title, 1);
    const int check = px(w / 24);
    // Made for each file, watched or not, because the flag can change while the row lives;
    // showState then only shows or hides it.
    m_check = card_parts::picture(QStringLiteral("assets/images/watched_check.svg"), {check, check},
                                  Translation::translate(QStringLiteral("Watched")), this);
    m_check->setObjectName(QStringLiteral("otherCheck"));
    row->addWidget(m_check, 0, Qt::AlignTop);
    // Half opacity while the file is not bought.
    QColor download = theme::darkGrey;
    if (!isSet(m_other.isPurchased))
        download.setAlphaF(0.5);
    m_download = lecture_parts::tintedPicture(QStringLiteral("assets/images/download_icon.svg"), {side, side},
                                              download, Translation::translate(QStringLiteral("Open")), this);
    m_download->setObjectName(QStringLiteral("otherDownload"));
    row->addWidget(m_download, 0, Qt::AlignTop);
    // Has to come after the icon, the name and the check are made, as it writes to all three.
    showState();

    connect(this, &TapFrame::tapped, this, &OtherWidget::open);

    // The watched mark comes from the controller's lecture, once the server took the report.
    if (m_course && m_other.id) {
        engine::watch(this, [this] {
            for (const models::lecture_details::Other& held : m_course->lectureData.value().others) {
                // The flags are compared as optionals, so a change from absent to 0 is copied as
                // well and just draws the same black again. Only isWatched is taken over; a change
                // to isPurchased in the controller's lecture does not reach this row.
                if (held.id == m_other.id && held.isWatched != m_other.isWatched) {
                    m_other.isWatched = held.isWatched;
                    showState();
                }
            }
        });
    }
}

// Left to the base class, the children would be deleted only after m_other and m_course had been
// destroyed.
OtherWidget::~OtherWidget() {
    // The link reads the controller this row holds: it goes first.
    engine::deleteChildren(this);
}

bool OtherWidget::showsCheck() const {
    // Asks for the row's own setting: isVisible() would be false until the window is on screen,
    // even for a watched file.
    return !m_check->isHidden();
}

// Both flags must be 1: a file watched but not bought stays black with no check. setTint draws
// from the asset again, so no earlier colour shows through.
void OtherWidget::showState() {
    const bool green = isSet(m_other.isPurchased) && isSet(m_other.isWatched);
    const QColor colour = green ? watchedGreen : QColor(Qt::black);
    lecture_parts::setTint(m_icon, QStringLiteral("assets/images/other.svg"), {iconSide(), iconSide()},
                           colour);
    card_parts::setTextColour(m_name, colour);
    m_check->setVisible(green);
}

void OtherWidget::open() {
    if (!isSet(m_other.isPurchased))
        return;
    // The overlay covers just the opening of the address, since the report below is detached and
    // not waited for.
    BotToastOverride();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    // Only a web address leaves; anything else shows why in a snack bar.
    if (!openWebLink(m_other.url.value_or(QString())))
        return;
    // Reached only once the address was opened, so a refused link is not reported as watched. With
    // no controller, no id or an empty session token the file opens all the same, unreported.
    if (m_course && m_other.id && !sessionToken.value().isEmpty())
        engine::detach(m_course.get(), m_course->watchOtherFile(*m_other.id));
}

void OtherWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(cardBorder, 1));
    painter.setBrush(Qt::white);
    // Half a pixel inside the edge, so that the whole width of the border line is drawn.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
