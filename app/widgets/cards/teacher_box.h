#pragma once

#include "models/teachers.h"

#include <QFrame>

#include <functional>

// A teacher of a catalogue list: picture, name, university and the follow button. `prePage` is the
// label handed to the teacher page; `onReturn` runs when that page is closed.
class TeacherBox : public QFrame {
    Q_OBJECT

public:
    TeacherBox(models::teachers::Teachers teacher, bool fromHome, QString prePage = {},
               std::function<void()> onReturn = {}, QWidget* parent = nullptr);
    ~TeacherBox() override;

    const models::teachers::Teachers& teacher() const { return m_teacher; }

private:
    models::teachers::Teachers m_teacher;
    bool m_fromHome;
    QString m_prePage;
    std::function<void()> m_onReturn;
};
