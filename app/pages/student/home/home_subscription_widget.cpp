/*
 * Builds a fixed-size card for one subscription and decides what opening it means. The constructor
 * derives every size from kitW() and isLargeScreen, then lays out an icon, the two names, the
 * journey words and an arrow in a row. Mouse and keyboard both end in onTap, which reads the
 * stored subscription, checks the blocked and locked flags first and only then looks at the model
 * type. The pages it opens are reached through the navigator or through KitPages hooks, and an
 * unset hook makes the tap do nothing.
 */
#include "pages/student/home/home_subscription_widget.h"

#include "Controller/course_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Renders the asset for the parent's device pixel ratio, so the parent must not be null.
QLabel* picture(const QString& asset, QSize size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(assetPixmap(asset, size, false, parent->devicePixelRatioF()));
    label->setFixedSize(size);
    return label;
}

} // namespace

HomeSubscriptionWidget::HomeSubscriptionWidget(models::home::MySubscriptions subscription, QWidget* parent)
    : QFrame(parent)
    , m_subscription(std::move(subscription)) {
    setObjectName(QStringLiteral("HomeSubscriptionWidget"));
    // Read from the member, because the parameter has been moved from by now.
    const QString name = m_subscription.name.translated();
    setAccessibleName(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const double w = kitW();
    // With a kitW() of 380 on a small screen the card is 200 wide and about 63 high, which gives
    // text sizes of about 11.2, 9.0 and 8.3.
    const double cardWidth = w / (isLargeScreen ? 3.2 : 1.9);
    setFixedSize(px(cardWidth), px(w / (isLargeScreen ? 10 : 6)));
    // The texts follow the card, not the window: a large screen's card is narrower for its window,
    // and texts sized to the window left the name no room.
    const double nameSize = cardWidth / 17.9;
    const double placeSize = cardWidth / 22.1;
    const double journeySize = cardWidth / 24.2;
    // The class selector keeps the background and the radius off the labels inside the card.
    setStyleSheet(QStringLiteral("HomeSubscriptionWidget { background: #F3F4F6; border-radius: 8px; }"));

    // Half the height fixed above, so setFixedSize has to come first. A height of 63 gives an icon
    // of 31, a university picture of 10 and an arrow of 20; the lower bounds of 12 and 8 keep the
    // pictures visible on tiny cards.
    const int icon = qMax(12, height() / 2);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(8), px(4), px(8), px(4));
    row->setSpacing(px(6));
    row->addWidget(picture(QStringLiteral("assets/images/subscriptions_bar.svg"), {icon, icon}, this));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(px(2));
    auto* title = new ElidedLabel(name, this);
    title->setObjectName(QStringLiteral("subscriptionName"));
    title->setAccessibleName(name);
    title->setFont(theme::font(nameSize, QFont::Bold));
    texts->addWidget(title);
    auto* place = new QHBoxLayout;
    place->setSpacing(px(4));
    const int small = qMax(8, icon / 3);
    place->addWidget(picture(QStringLiteral("assets/images/fa-solid_university.svg"), {small, small}, this));
    auto* university = new ElidedLabel(m_subscription.secondCategoryName.translated(), this);
    // The full name goes to assistive tools, even where the label has no room for all of it.
    university->setAccessibleName(university->fullText());
    university->setFont(theme::font(placeSize));
    university->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
    place->addWidget(university, 1);
    texts->addLayout(place);
    row->addLayout(texts, 1);

    auto* journey = new QVBoxLayout;
    journey->setSpacing(0);
    for (const char* key : {"Continue", "Journey"}) {
        auto* word = new QLabel(Translation::translate(QString::fromLatin1(key)), this);
        word->setAccessibleName(word->text());
        word->setFont(theme::font(journeySize, QFont::DemiBold));
        word->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkBlue)));
        journey->addWidget(word);
    }
    row->addLayout(journey);
    row->addWidget(
        picture(QStringLiteral("assets/images/continue_journey.svg"), {small * 2, small * 2}, this));
}

void HomeSubscriptionWidget::onTap() {
    // An absent flag counts as 0, and so does an absent model id.
    const qint64 blocked = m_subscription.isBlocked.value_or(0);
    const qint64 locked = m_subscription.isLocked.value_or(0);
    const qint64 modelId = m_subscription.modelId.value_or(0);
    // Blocked is tested before locked, so a subscription that is both leads to billing, not to its
    // locked courses.
    if (blocked == 1) {
        engine::detach(this, engine::navigator().pushNamed(RouteName::billing, 1));
        return;
    }
    if (locked == 1) {
        if (const auto& load = kitPages().lockedCourses)
            engine::detach(nullptr, load(modelId)); // the busy overlay covers it
        return;
    }
    // Flag values other than 0 and 1 open nothing; the course is reached only when both are 0.
    if (blocked != 0 || locked != 0)
        return;
    // Only the two types below lead anywhere. The model id goes in the first place for a course
    // and in the last for a lecture, with -1 in the places that do not apply.
    const QString type = m_subscription.modelType.value_or(QString());
    if (type == u"Course") {
        if (const auto& open = kitPages().openCourseDetails)
            open(modelId, -1, -1);
    } else if (type == u"ClassCourse") {
        // No course id: the course page finds the lecture's course itself.
        if (const auto& open = kitPages().openCourseDetails)
            open(-1, -1, modelId);
    }
}

void HomeSubscriptionWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onTap();
}

void HomeSubscriptionWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        onTap();
    else
        QFrame::keyPressEvent(event);
}
