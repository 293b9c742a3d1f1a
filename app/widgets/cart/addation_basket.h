#pragma once

#include "models/course_details.h"
#include "models/home.h"

#include <QFrame>
#include <QList>

#include <QCoro/QCoroTask>

#include <functional>

class QAbstractButton;
class QCheckBox;

// Where the basket was opened from; handed on to the add.
struct BasketPlace {
    bool fromhome = false;
    bool fromFav = false;
    bool fromTeach = false;
    bool fromseeAll = false;
};

// The add-on chooser of a course: one row per add-on with a tick box, then "Confirm", which adds the
// course with the ticked add-ons and then runs `callback` (not after a failed add). Opened from the
// home (`fromdet` false), only the add-ons for sale can be ticked.
class AddationBasket : public QFrame {
    Q_OBJECT
public:
    AddationBasket(qint64 courseId, QList<models::course_details::AddOn> addOns, BasketPlace place,
                   bool fromdet, std::function<void()> callback, QWidget* parent = nullptr);
    AddationBasket(const models::home::Course& course, BasketPlace place, bool fromdet,
                   std::function<void()> callback, QWidget* parent = nullptr);
    AddationBasket(const models::course_details::CourseDetails& course, BasketPlace place, bool fromdet,
                   std::function<void()> callback, QWidget* parent = nullptr);
    ~AddationBasket() override;

    const QList<models::course_details::AddOn>& addOns() const { return m_addOns; }
    // One per add-on, null where the add-on cannot be chosen.
    QList<QCheckBox*> tickBoxes() const { return m_ticks; }
    QAbstractButton* confirmButton() const { return m_confirm; }

private:
    [[nodiscard]] QCoro::Task<> confirm();
    bool choosable(const models::course_details::AddOn& addOn) const;
    static QString helpOf(const models::course_details::AddOn& addOn);

    qint64 m_courseId;
    QList<models::course_details::AddOn> m_addOns;
    BasketPlace m_place;
    bool m_fromdet;
    std::function<void()> m_callback;
    QList<QCheckBox*> m_ticks;
    QAbstractButton* m_confirm;
};
