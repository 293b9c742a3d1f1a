#pragma once

#include "models/search.h"

#include <QWidget>

// A sub-course or lecture of a search result or of the subscriptions: lock icon, name, course (and
// term), teacher and university. A tap opens the course page at the item, unless the item is
// blocked, locked or empty.
class SubCourseLectureWidget : public QWidget {
    Q_OBJECT

public:
    SubCourseLectureWidget(models::search::Lecture item, bool onSubscriptionsPage, bool fromSearch,
                           bool isLecture, QWidget* parent = nullptr);

    void onTap();

    // The text inside the first pair of parentheses of `courseName`, or all of it when it has none.
    static QString shortCourseName(const QString& courseName);

private:
    models::search::Lecture m_item;
    bool m_onSubscriptionsPage;
    bool m_fromSearch;
    bool m_isLecture;
};
