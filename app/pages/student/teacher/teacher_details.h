#pragma once

#include "engine/async/load_state.h"
#include "models/teachers_details.h"

#include <QPointer>
#include <QProperty>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class HomeController;
class QAbstractButton;

// A teacher's public page: photo, counts, follow, biography, categories and courses.
class TeacherDetails : public QWidget {
    Q_OBJECT

public:
    // `prePage`: the crumb of the page it was opened from (a translation key, or empty).
    TeacherDetails(QString name, QString prePage, qint64 id, QWidget* parent = nullptr);
    ~TeacherDetails() override;

    qint64 teacherId() const { return m_id; }

    // The student follows the teacher, as the page last learned it.
    QProperty<bool> follow{false};

    // What the follow button does: a guest goes to the sign-in page; otherwise the server toggles
    // the follow, and the flag flips once it has said "success".
    [[nodiscard]] QCoro::Task<> onFollow();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] QCoro::Task<> load();
    void build(QWidget* body);
    void applyFollow();

    QString m_name;
    QString m_prePage;
    qint64 m_id;
    std::shared_ptr<HomeController> m_home;
    // This teacher's record as last loaded; kept when a later load fails.
    QProperty<models::teachers_details::TeachersDetails> m_record;
    QProperty<engine::LoadState> m_load;
    bool m_followRunning = false;
    QPointer<QAbstractButton> m_followButton;
    QPropertyNotifier m_followNotifier;
};
