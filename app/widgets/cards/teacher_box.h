#pragma once

#include "models/teachers.h"
#include "widgets/cards/card_frame.h"

#include <QProperty>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class AppImage;
class ElidedLabel;
class HomeController;
class QAbstractButton;
namespace card_parts {
class CategoryRow;
}

// A teacher of a catalogue list: picture, name, university and the follow button. `prePage` is the
// label handed to the teacher page; `onReturn` runs when that page is closed.
class TeacherBox : public card_parts::CardFrame {
    Q_OBJECT

public:
    TeacherBox(models::teachers::Teachers teacher, bool fromHome, QString prePage = {},
               std::function<void()> onReturn = {}, QWidget* parent = nullptr);
    ~TeacherBox() override;

    const models::teachers::Teachers& teacher() const { return m_teacher; }
    // A reloaded record: the follow state is taken from it.
    void setTeacher(models::teachers::Teachers teacher);

    QProperty<bool> isFollowing{false};

    // Opens the teacher page; ends when it is closed.
    [[nodiscard]] QCoro::Task<> cardTap();
    // Ends when the follow request has been answered; while it runs the button sends nothing more.
    [[nodiscard]] QCoro::Task<> followTap();
    bool isFollowRunning() const { return m_followRunning; }

    QString fullName() const;

protected:
    void onTapped() override;

private:
    void showTeacher();
    void showFollowing();

    models::teachers::Teachers m_teacher;
    bool m_fromHome;
    QString m_prePage;
    std::function<void()> m_onReturn;
    std::shared_ptr<HomeController> m_home;
    bool m_followRunning = false;

    AppImage* m_image = nullptr;
    ElidedLabel* m_name = nullptr;
    card_parts::CategoryRow* m_category = nullptr;
    QAbstractButton* m_follow = nullptr;
};
