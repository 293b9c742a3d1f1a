/*
 * Builds a teacher's card and runs its two actions, opening the teacher page and following or
 * unfollowing. The constructor lays the widgets out once; later setTeacher swaps the record and
 * refreshes the name, the category and the flag. The follow state is held twice, in the
 * isFollowing property that the button is drawn from and in m_teacher.isFollowing that teacher()
 * hands out, and followTap changes both together. Both actions are coroutines that may outlive the
 * card, so after a wait they check a QPointer before they touch a member.
 */
#include "widgets/cards/teacher_box.h"

#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QDebug>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace {

struct Sizes {
    double card;
    double pictureWidth;
    double pictureHeight;
};

// Sizes are fractions of the kit width. With w = 400 and isLargeScreen false, the home gives a
// card of 160 with a picture of about 138 by 190, and the other lists a card of about 174 with a
// picture of about 154 by 190.
Sizes sizesFor(bool fromHome) {
    const double w = kitW();
    if (fromHome)
        return isLargeScreen ? Sizes{w / 5.2, w / 5.9, w / 4.4} : Sizes{w / 2.5, w / 2.9, w / 2.1};
    return isLargeScreen ? Sizes{w / 4.3, w / 4.9, w / 4.0} : Sizes{w / 2.3, w / 2.6, w / 2.1};
}

const QColor unfollowGrey{0xF4, 0xF4, 0xF4};

} // namespace

TeacherBox::TeacherBox(models::teachers::Teachers teacher, bool fromHome, QString prePage,
                       std::function<void()> onReturn, QWidget* parent)
    : CardFrame(QStringLiteral("TeacherBox"), parent)
    , m_teacher(std::move(teacher))
    , m_fromHome(fromHome)
    , m_prePage(std::move(prePage))
    , m_onReturn(std::move(onReturn)) {
    // Without a registered HomeController the card is still built; m_home stays null and followTap
    // ends before it sends anything.
    if (engine::registry().isRegistered<HomeController>())
        m_home = engine::registry().find<HomeController>();
    // Just the value 1 means following; a record without the flag counts as not following.
    isFollowing = m_teacher.isFollowing.value_or(0) == 1;

    const Sizes size = sizesFor(m_fromHome);
    const double w = kitW();
    QVBoxLayout* column = layOut(size.card);

    m_image = new AppImage(m_teacher.image.value_or(QString()), px(size.pictureWidth), px(size.pictureHeight),
                           10, nullptr, this);
    m_image->setObjectName(QStringLiteral("teacherCardImage"));
    m_image->setFixedSize(px(size.pictureWidth), px(size.pictureHeight));
    column->addWidget(m_image, 0, Qt::AlignHCenter);

    m_name = card_parts::title(QStringLiteral("teacherCardName"), w / 28, this);
    m_name->setAlignment(Qt::AlignCenter);
    column->addWidget(m_name);

    m_category = new card_parts::CategoryRow(m_teacher.secondCategoryName, w / 34, this);
    column->addWidget(m_category);

    const double buttonWidth = isLargeScreen ? w / 5.9 : w / 2.8;
    const double buttonHeight = isLargeScreen ? w / 25 : w / 12.5;
    m_follow =
        kitButton(QString(), theme::darkBlue, Qt::white, {}, buttonHeight, w / 32, 8, QFont::Medium, this);
    m_follow->setObjectName(QStringLiteral("teacherCardFollow"));
    m_follow->setFixedWidth(px(buttonWidth));
    connect(m_follow, &QAbstractButton::clicked, this, [this] { engine::detach(this, followTap()); });
    column->addWidget(m_follow, 0, Qt::AlignHCenter);

    // Fills m_name and m_category, so it has to come after both are created; showFollowing below
    // needs m_follow in the same way.
    showTeacher();
    // The button follows the flag.
    engine::watch(this, [this] { showFollowing(); });
}

TeacherBox::~TeacherBox() = default;

QString TeacherBox::fullName() const {
    return m_teacher.firstName.value_or(QString()) + u' ' + m_teacher.lastName.value_or(QString());
}

void TeacherBox::setTeacher(models::teachers::Teachers teacher) {
    m_teacher = std::move(teacher);
    isFollowing = m_teacher.isFollowing.value_or(0) == 1;
    showTeacher();
}

void TeacherBox::showTeacher() {
    setAccessibleName(fullName());
    m_name->setFullText(fullName());
    m_category->setName(m_teacher.secondCategoryName);
}

void TeacherBox::showFollowing() {
    const bool following = isFollowing.value();
    const QString label =
        Translation::translate(following ? QStringLiteral("UnFollow") : QStringLiteral("Follow"));
    m_follow->setText(label);
    m_follow->setAccessibleName(label);
    m_follow->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                           " border-radius: 8px; }")
                                .arg(theme::css(following ? unfollowGrey : theme::darkBlue),
                                     following ? QStringLiteral("black") : QStringLiteral("white")));
}

// The values for the page are read before the wait. A card on the home hands on an empty label,
// whatever prePage it was given. If the card is deleted while the page is open, its m_onReturn is
// gone with it and is not run.
QCoro::Task<> TeacherBox::cardTap() {
    const QString name = fullName();
    const QString prePage = m_fromHome ? QString() : m_prePage;
    const qint64 id = m_teacher.id.value_or(0);
    const auto& push = kitPages().pushTeacherDetails;
    if (!push)
        co_return;
    QPointer<TeacherBox> self(this);
    auto page = push(name, prePage, id);
    co_await page;
    if (!self)
        co_return;
    card_parts::runHook(m_onReturn);
}

QCoro::Task<> TeacherBox::followTap() {
    if (m_followRunning)
        co_return;
    if (sessionToken.value().isEmpty()) {
        engine::detach(this, engine::navigator().pushNamed(RouteName::login));
        co_return;
    }
    if (!m_home)
        co_return;
    // The local pointer keeps the controller alive through the wait even when the card, and m_home
    // with it, is deleted.
    const std::shared_ptr<HomeController> home = m_home;
    QPointer<TeacherBox> self(this);
    // Set after the early returns, so that a tap that sends no request cannot leave the card
    // locked.
    m_followRunning = true;
    m_follow->setEnabled(false);
    auto follow = home->followingTeacher(m_teacher.id.value_or(0));
    const bool done = co_await follow;
    if (!self)
        co_return;
    m_followRunning = false;
    m_follow->setEnabled(true);
    // Only a follow the server took changes the button.
    if (done) {
        // From a true flag, a confirmed tap makes the property false and the record's value 0; the
        // label then goes from UnFollow to Follow.
        isFollowing = !isFollowing.value();
        m_teacher.isFollowing = isFollowing.value() ? 1 : 0;
    }
}

void TeacherBox::onTapped() {
    engine::detach(this, cardTap());
}
