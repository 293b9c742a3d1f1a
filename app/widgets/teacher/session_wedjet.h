#pragma once

#include "Controller/teacherController/active_class_controller.h"

#include <QProperty>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;

// The editor of one session of the paid-class form: its day, its start and end on the quarter hour
// and its room. It edits `draft`, the form's pending session or the edit sheet's own copy of a row,
// and `message` (when not empty) says under it why the session cannot go yet. The end follows a
// new start two hours later, and an end not after the start is refused.
class SessionWedjet : public QWidget {
    Q_OBJECT
public:
    // `onDelete`, when set, is what the block's Delete does.
    SessionWedjet(int number, QProperty<SessionCreate>& draft, std::function<void()> onDelete,
                  QWidget* parent = nullptr);
    ~SessionWedjet() override;

    void setMessage(const QString& message);
    // The choices, as the pickers make them.
    void chooseDay(const QDate& day);
    void chooseStart(const QTime& start);
    void chooseEnd(const QTime& end);
    void chooseRoom(qint64 roomId);

    QAbstractButton* dayButton() const { return m_day; }
    QComboBox* startBox() const { return m_start; }
    QComboBox* endBox() const { return m_end; }
    QAbstractButton* roomButton() const { return m_room; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QLabel* messageLabel() const { return m_message; }

private:
    void show(const SessionCreate& session);
    void openDay();
    void openRooms();

    QProperty<SessionCreate>& m_draft;
    std::shared_ptr<ActiveClassController> m_controller;
    QAbstractButton* m_day;
    QComboBox* m_start;
    QComboBox* m_end;
    QAbstractButton* m_room;
    QAbstractButton* m_delete = nullptr;
    QLabel* m_message;
    bool m_showing = false;
};
