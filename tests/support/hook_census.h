#pragma once

// The hooks of kitPages() and controllerViews() by name: which are still empty after the wiring, and
// recorders in their place that note a call, so that a page calling an empty hook shows up.

#include "Controller/controller_views.h"
#include "widgets/kit_pages.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <type_traits>

namespace testing {

// One member a line (clang-format would fold the lists into lines it cannot keep stable).
// clang-format off
#define VASK_KIT_PAGES(X)       \
    X(courseDetails)            \
    X(openCourseDetails)        \
    X(addOnBasket)              \
    X(attendanceBasket)         \
    X(termPageAttendanceBasket) \
    X(searchBar)                \
    X(lockedCourses)            \
    X(searchBinding)            \
    X(reportStoryStopped)       \
    X(openTeacherCourse)        \
    X(openTeacherSubCourse)     \
    X(openTeacherLecture)       \
    X(pushNotifications)        \
    X(pushChatPage)             \
    X(pushSeeAll)               \
    X(pushSeeAllTeacher)        \
    X(openTeacherStory)         \
    X(openContactUs)            \
    X(openSettings)             \
    X(pushTeacherDetails)       \
    X(resetBillingSelection)    \
    X(backFromQuiz)             \
    X(clearCategoryTree)        \
    X(courseBinding)            \
    X(endProcess)               \
    X(openCurrentCourses)       \
    X(teacherItemSettings)      \
    X(openLectureChat)          \
    X(openTeacherChat)          \
    X(startQuiz)                \
    X(storePurchase)            \
    X(typesFriendCoupon)        \
    X(attachElementSheet)       \
    X(updateElementSheet)       \
    X(openQuizEditor)           \
    X(openSubCourseForm)        \
    X(openLectureForm)          \
    X(openTeacherSubscribers)   \
    X(insertQuestionMath)

#define VASK_CONTROLLER_VIEWS(X) \
    X(alertToAddCart)            \
    X(continueShopping)          \
    X(paymentWebView)            \
    X(paidDialog)                \
    X(sorryFriendCoupon)         \
    X(shareCouponFromCart)       \
    X(withdrawSureSheet)         \
    X(withdrawPopUp)             \
    X(courseLockedSheet)         \
    X(videoWebView)              \
    X(pickFile)                  \
    X(openStreamScreen)          \
    X(quizPage)                  \
    X(quizzeTypeSheet)           \
    X(profileCodeSheet)          \
    X(closeProfileCodeSheet)     \
    X(giftPopUp)
// clang-format on

#define VASK_COUNT_HOOK(name) +1
// Every member is a std::function of the same size: a member added to either struct and not to its
// list above fails the build here.
static_assert(sizeof(KitPages) == (0 VASK_KIT_PAGES(VASK_COUNT_HOOK)) * sizeof(std::function<void()>));
static_assert(sizeof(ControllerViews) ==
              (0 VASK_CONTROLLER_VIEWS(VASK_COUNT_HOOK)) * sizeof(std::function<void()>));
#undef VASK_COUNT_HOOK

// "kitPages().name" or "controllerViews().name" for each member that is empty now.
inline QStringList emptyHooks() {
    QStringList out;
#define VASK_EMPTY_KIT(name)                                                                                 \
    if (!kitPages().name)                                                                                    \
        out << QStringLiteral("kitPages()." #name);
#define VASK_EMPTY_VIEWS(name)                                                                               \
    if (!controllerViews().name)                                                                             \
        out << QStringLiteral("controllerViews()." #name);
    VASK_KIT_PAGES(VASK_EMPTY_KIT)
    VASK_CONTROLLER_VIEWS(VASK_EMPTY_VIEWS)
#undef VASK_EMPTY_KIT
#undef VASK_EMPTY_VIEWS
    return out;
}

namespace hook_census {

template <class T> struct IsTask : std::false_type {};
template <class T> struct IsTask<QCoro::Task<T>> : std::true_type { using Value = T; };

// A stand-in that notes `name` in `calls` and answers with an empty value of its kind.
template <class R, class... A>
void record(std::function<R(A...)>& hook, QString name, std::shared_ptr<QStringList> calls) {
    if constexpr (IsTask<R>::value) {
        hook = [name, calls](A...) -> R {
            calls->append(name);
            co_return typename IsTask<R>::Value{};
        };
    } else {
        hook = [name, calls](A...) -> R {
            calls->append(name);
            if constexpr (!std::is_void_v<R>)
                return R{};
        };
    }
}

template <class... A>
void record(std::function<QCoro::Task<>(A...)>& hook, QString name, std::shared_ptr<QStringList> calls) {
    hook = [name, calls](A...) -> QCoro::Task<> {
        calls->append(name);
        co_return;
    };
}

} // namespace hook_census

// Puts a recorder in every empty hook; each call of one adds its name to `calls`.
inline void recordEmptyHooks(const std::shared_ptr<QStringList>& calls) {
#define VASK_RECORD_KIT(name)                                                                                \
    if (!kitPages().name)                                                                                    \
        hook_census::record(kitPages().name, QStringLiteral("kitPages()." #name), calls);
#define VASK_RECORD_VIEWS(name)                                                                              \
    if (!controllerViews().name)                                                                             \
        hook_census::record(controllerViews().name, QStringLiteral("controllerViews()." #name), calls);
    VASK_KIT_PAGES(VASK_RECORD_KIT)
    VASK_CONTROLLER_VIEWS(VASK_RECORD_VIEWS)
#undef VASK_RECORD_KIT
#undef VASK_RECORD_VIEWS
}

} // namespace testing
