/*
 * Draws one course as a tappable card and decides what the tap leads to. The constructor builds
 * the row and veils the picture of a course that is locked or blocked; onTap first records in
 * shared flags which page the user came from, then opens the course page or the sheet of locked
 * courses. Both of these are reached through hooks in kitPages, and a tap has no further effect
 * while the hook it needs is unset.
 */
#include "pages/student/search/search_course.h"

#include "Controller/course_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/registry/registry.h"
#include "widgets/app_image.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/search_field.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString firstMediaUrl(const QList<models::search::Media>& media) {
    return media.isEmpty() ? QString() : media.first().url.value_or(QString());
}

// Ends at once when no hook is set; otherwise it lasts as long as the hook's own task.
[[nodiscard]] QCoro::Task<> showLockedCourses(qint64 courseId) {
    const auto& load = kitPages().lockedCourses;
    if (!load)
        co_return;
    auto locked = load(courseId);
    co_await locked;
}

} // namespace

// The veil takes the picture's size once, at the moment of the call, and does not follow later
// changes. The picture must therefore have its final size before this is called.
QWidget* lockVeil(QWidget* picture) {
    auto* veil = new QLabel(picture);
    veil->setObjectName(QStringLiteral("lockVeil"));
    veil->setAccessibleName(QStringLiteral("Locked"));
    veil->setAlignment(Qt::AlignCenter);
    veil->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 153);"));
    // A third of the shorter side, but at least 12: a picture of 90 by 60 gets an icon of 20, and
    // one of 30 by 30 gets 12 instead of 10.
    const int side = qMax(12, qMin(picture->width(), picture->height()) / 3);
    veil->setPixmap(assetPixmap(QStringLiteral("assets/images/lockIcon.svg"), {side, side}));
    veil->setGeometry(picture->rect());
    // Lets taps through to the card, so that a locked course can still open its sheet.
    veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    return veil;
}

SearchCourse::SearchCourse(models::search::Course course, bool isLocked, bool isBlocked,
                           bool onSubscriptionsPage, bool onAdvancedSearch, SubscriptionsController*,
                           QWidget* parent)
    : QWidget(parent)
    , m_course(std::move(course))
    , m_isLocked(isLocked)
    , m_isBlocked(isBlocked)
    , m_onSubscriptionsPage(onSubscriptionsPage)
    , m_onAdvancedSearch(onAdvancedSearch) {
    setObjectName(QStringLiteral("SearchCourse"));
    const double w = kitW();
    const QString name = m_course.name.translated();
    auto* card = searchRowCard(this, name, [this] { onTap(); });
    const SearchPictureRow row =
        searchPictureRow(card, firstMediaUrl(m_course.media), w / 4.5, w / 6, 8, name);
    // Locked and blocked courses look the same here; the difference shows only in onTap.
    if (m_isLocked || m_isBlocked)
        lockVeil(row.picture);
    row.column->addLayout(
        searchTeacherLine(m_course.teacherImage.value_or(QString()),
                          searchPersonName(m_course.teacherFirstName, m_course.teacherLastName),
                          m_course.secondCategoryName.translated(), card));
}

// The flags are written before anything opens, so that the course page finds them set.
void SearchCourse::onTap() {
    // Exactly one came-from flag stays set, so that the course page's back arrow returns here and
    // not to a page that an earlier open left behind.
    if (m_onAdvancedSearch) {
        fromSearchPage = true;
        fromSearchPur = false;
    } else {
        fromSearchPur = true;
        fromSearchPage = false;
    }
    fromSubscription = false;
    fromFav = false;
    fromHome = false;
    const qint64 id = m_course.id.value_or(0);
    // Three outcomes: a course that is neither locked nor blocked opens its page, a locked one
    // opens the sheet even if it is blocked as well, and one that is only blocked opens nothing.
    if (!m_isLocked && !m_isBlocked) {
        currentCourseId = int(id);
        if (m_onSubscriptionsPage)
            fromSubscription = true;
        if (const auto& open = kitPages().openCourseDetails)
            open(id, -1, -1);
    } else if (m_isLocked) {
        engine::detach(this,
                       showLockedCourses(id)); // the sheet opens when the courses have loaded
    }
}
