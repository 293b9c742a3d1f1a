#pragma once

#include "engine/navigation/navigator.h"

#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The pages and controllers of other areas that the shared views open or call. The start-up
// wiring installs them once; one left unset does nothing, so that the kit can be shown alone
// (tests, screenshots) before those areas exist.
struct KitPages {
    // The notifications history as a new page with the notification binding; `isTeacher` is
    // handed on to its app bar.
    std::function<QCoro::Task<QVariant>(bool isTeacher)> pushNotifications;
    // The teacher's conversation list of the current lecture, with its binding.
    std::function<QCoro::Task<QVariant>()> pushChatPage;
    // The student see-all page of a section, with the course binding.
    std::function<QCoro::Task<QVariant>(QString title, std::optional<bool> isCourse, bool isPackages)>
        pushSeeAll;
    // The teacher's see-all page, with the binding of the teacher home controller.
    std::function<QCoro::Task<QVariant>(QString title, bool isCourseActive)> pushSeeAllTeacher;
    // The teacher's page from a teacher card; `prePage` names the page it came from (empty from home).
    std::function<QCoro::Task<QVariant>(QString name, QString prePage, qint64 id)> pushTeacherDetails;
    // Clears the billing pay-all mark and its selected total (the due-instalment page's back).
    std::function<void()> resetBillingSelection;
    // From a quiz question back to its lecture: sets the current lecture, replaces the page with the
    // lecture page and marks the course controller as loading.
    std::function<void()> backFromQuiz;
    // Empties the category tree that the home controller holds.
    std::function<void()> clearCategoryTree;
    // Registers CourseController lazily (the course binding).
    engine::Binding courseBinding;
    // Ends the process; by default the event loop is left with `code`.
    std::function<void(int code)> endProcess;
};

KitPages& kitPages();
