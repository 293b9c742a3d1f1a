#pragma once

#include "Controller/teacherController/active_class_controller.h"

#include <QWidget>

#include <memory>

class QAbstractButton;
class QLabel;

// One session row of the paid-class form: its number and day, the edit control (the session
// editor on a copy of the row) and the remove control (a session the server holds only after a
// confirmation, and once).
class SessionItem : public QWidget {
    Q_OBJECT
public:
    SessionItem(const SessionCreate& session, int position, const QString& message,
                QWidget* parent = nullptr);

    QAbstractButton* editButton() const { return m_edit; }
    QAbstractButton* removeButton() const { return m_remove; }
    void edit();
    void remove();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SessionCreate m_session;
    int m_position;
    std::shared_ptr<ActiveClassController> m_controller;
    QAbstractButton* m_edit;
    QAbstractButton* m_remove;
};

// The session editor over the form: the block on its own copy of the row at `position`; Save puts
// the copy into the row (nothing goes to the server before the form's Save), Cancel leaves the row
// as it was.
class EditSession : public QWidget {
    Q_OBJECT
public:
    EditSession(const SessionCreate& session, int position, QWidget* parent = nullptr);
    ~EditSession() override;

    QAbstractButton* saveButton() const { return m_save; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    QProperty<SessionCreate>& draft() { return m_draft; }
    void save();

private:
    QProperty<SessionCreate> m_draft;
    int m_position;
    std::shared_ptr<ActiveClassController> m_controller;
    class SessionWedjet* m_block;
    QAbstractButton* m_save;
    QAbstractButton* m_cancel;
};
