/*
 * Draws one teacher as a tappable card with a follow button. The button's look depends only on
 * isFollowing, which changes after the home controller reports success, so a failed request leaves
 * the row untouched. follow decides whether a request may be sent, and followTask sends it and
 * survives the row being deleted in the meantime.
 */
#include "pages/student/search/search_teacher.h"

#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "pages/student/teacher/teacher_details.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/search_field.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The argument is moved into m_teacher, so the body has to read the member. A follow state that is
// absent, or anything other than 1, counts as not following.
SearchTeacher::SearchTeacher(models::search::Teacher teacher, bool onFavoritesPage, QWidget* parent)
    : QWidget(parent)
    , isFollowing(teacher.isFollowing.value_or(0) == 1)
    , m_teacher(std::move(teacher))
    , m_onFavoritesPage(onFavoritesPage) {
    setObjectName(QStringLiteral("SearchTeacher"));
    // Without a home controller the row still appears and opens its teacher, but a signed-in
    // user's tap on the follow button does nothing.
    if (engine::registry().isRegistered<HomeController>())
        m_home = engine::registry().find<HomeController>();
    const double w = kitW();
    const QString name = searchPersonName(m_teacher.firstName, m_teacher.lastName);
    auto* card = searchRowCard(this, name, [this] { openTeacher(); });
    const SearchPictureRow row =
        searchPictureRow(card, m_teacher.image.value_or(QString()), w / 7, w / 7, 10, name);
    row.column->addWidget(universityLine(m_teacher.secondCategoryName.translated(), w / 34, card));

    m_followButton = new QPushButton(card);
    m_followButton->setObjectName(QStringLiteral("followButton"));
    m_followButton->setFont(theme::font(w / 32, QFont::DemiBold));
    row.row->addWidget(m_followButton);
    connect(m_followButton, &QPushButton::clicked, this, &SearchTeacher::follow);
    // Sets text, accessible name and colours together, now and after each change of isFollowing,
    // so the three cannot drift apart.
    engine::watch(m_followButton, [this] {
        const bool following = isFollowing.value();
        m_followButton->setText(
            Translation::translate(following ? QStringLiteral("UnFollow") : QStringLiteral("Follow")));
        m_followButton->setAccessibleName(m_followButton->text());
        m_followButton->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 6px; "
                           "padding: 4px 10px; }")
                .arg(following ? QStringLiteral("black") : QStringLiteral("white"),
                     following ? QStringLiteral("#F4F4F4") : theme::css(theme::darkBlue)));
    });
}

// The session is checked first, so a signed-out user is sent to the login page and no request is
// made.
void SearchTeacher::follow() {
    if (sessionToken.value().isEmpty()) {
        engine::detach(this, engine::navigator().pushNamed(RouteName::login));
        return;
    }
    // While one request is running further taps are dropped; otherwise two quick taps would each
    // flip the state.
    if (!m_home || m_following)
        return;
    engine::detach(this, followTask(this, m_home, m_teacher.id.value_or(0), m_onFavoritesPage));
}

// Reaches the row only through the QPointer, which turns null if the row is deleted during the
// wait. The home controller is held by value for the same span.
QCoro::Task<> SearchTeacher::followTask(QPointer<SearchTeacher> row, std::shared_ptr<HomeController> home,
                                        qint64 id, bool fromFav) {
    // QCoro tasks run at once up to their first wait, so the flag is already set when follow
    // returns.
    row->m_following = true;
    auto following = home->followingTeacher(id, fromFav);
    const bool done = co_await following; // refused or not sent: the button stays as it is
    if (!row)
        co_return;
    // Cleared on success and on failure alike, so that the user can try again.
    row->m_following = false;
    // Flips the state the row had: from not following, a success gives true and the button then
    // reads "UnFollow".
    if (done)
        row->isFollowing = !row->isFollowing.value();
}

// The page's builder captures plain values and not the row, so it does not need the row to exist
// when it runs. An absent id is passed on as 0.
void SearchTeacher::openTeacher() {
    const QString name = searchPersonName(m_teacher.firstName, m_teacher.lastName);
    const QString prePage = m_onFavoritesPage ? QStringLiteral("Favorites") : QString();
    const qint64 id = m_teacher.id.value_or(0);
    engine::detach(this, engine::navigator().push<TeacherDetails>(
                             [name, prePage, id] { return new TeacherDetails(name, prePage, id); }));
}
