#pragma once

#include "models/search.h"

#include <QWidget>

class SubscriptionsController;

// A course of a search result: picture (veiled with a lock when locked or blocked), name, teacher
// and university. A tap sets where the course page returns to and opens the course page, or the
// locked-courses sheet of a locked course.
class SearchCourse : public QWidget {
    Q_OBJECT

public:
    // `subscriptionsController` is not read: the locked-courses sheet opens through its hook.
    SearchCourse(models::search::Course course, bool isLocked, bool isBlocked, bool onSubscriptionsPage,
                 bool onAdvancedSearch, SubscriptionsController* subscriptionsController = nullptr,
                 QWidget* parent = nullptr);

    // What a tap does.
    void onTap();

    // is_locked and is_blocked as the pages compute them (an absent key is 0).
    static bool lockedOf(const models::search::Course& course) { return course.isLocked.value_or(0) == 1; }
    static bool blockedOf(const models::search::Course& course) { return course.isBlocked.value_or(0) == 1; }

private:
    models::search::Course m_course;
    bool m_isLocked;
    bool m_isBlocked;
    bool m_onSubscriptionsPage;
    bool m_onAdvancedSearch;
};

// The veil over a locked or blocked item's picture: white at 60 % with the lock icon.
QWidget* lockVeil(QWidget* picture);
