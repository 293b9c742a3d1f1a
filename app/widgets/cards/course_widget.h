#pragma once

#include "models/home.h"

#include <QFrame>

#include <functional>

// Where a course card stands; each hosting page sets exactly one.
struct CourseCardPlace {
    bool fromHome = false;
    bool fromFav = false;
    bool fromTeach = false;
    bool fromSeeAll = false;
};

// A course of a catalogue list: picture, names, price, heart and cart button. `onChanged` is the
// hosting page's redraw, run after a cart or favourite change.
class CourseWidget : public QFrame {
    Q_OBJECT

public:
    CourseWidget(models::home::Course data, bool isLocked, bool isBlocked, CourseCardPlace place,
                 std::function<void()> onChanged, QWidget* parent = nullptr);
    ~CourseWidget() override;

    const models::home::Course& data() const { return m_data; }

private:
    models::home::Course m_data;
    bool m_isLocked;
    bool m_isBlocked;
    CourseCardPlace m_place;
    std::function<void()> m_onChanged;
};
