#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/in_flight.h"
#include "models/upload_file_model.h"

#include <QHash>
#include <QList>
#include <QProperty>
#include <QString>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <optional>

// One queued upload as the lecture page shows it.
struct UploadRow {
    // The queue entry's id (a random number for a new element, the element's id for a replacement).
    QString id;
    // Tells the row apart from any other, whatever the ids: two saves may draw the same id.
    quint64 serial = 0;
    qint64 classId = 0;
    // "video", "note" or "file".
    QString kind;
    QString name;
    qint64 sent = 0;
    qint64 total = 0;
    bool running = false;
    // Why the last attempt failed; empty while waiting or sending.
    QString failure;

    // Whole per cent of the body sent; 0 until the size is known.
    int percent() const { return total > 0 ? int(sent * 100 / total) : 0; }
    bool operator==(const UploadRow&) const = default;
};

// Sends the teacher's queued element files one at a time (a multipart "elements/create" or
// "elements/update"), reports each row's progress, removes an entry once the server took it and
// keeps a failed one for a retry or its removal. The session token is added when a request is
// sent, never stored in an entry. Lives for the process.
class UploadWorker : public SendingController {
    Q_OBJECT

public:
    static constexpr bool livesForTheProcess = true;

    UploadWorker();
    ~UploadWorker() override;

    // Appends the entry to uploadList and uploadViewList and starts sending when idle.
    void enqueue(models::UploadFileModel entry);
    // Sends a failed entry again.
    void retry(const QString& id);
    // Takes a failed entry off the queue and both lists; one waiting or sending stays.
    void remove(quint64 serial);
    // A row of that serial is on screen (or no longer): a failure of a row the teacher does not see
    // is said in a snack bar.
    void rowShown(quint64 serial, bool shown);
    // The rows of one lecture, of every kind or of one kind word.
    QList<UploadRow> rowsOf(qint64 classId, std::optional<QString> kind = {}) const;
    // The row of that serial, if it is still queued.
    std::optional<UploadRow> row(quint64 serial) const;

    // Every queued entry, in queue order; a row's progress changes it a whole per cent at a time.
    QProperty<QList<UploadRow>> rows;
    // The rows' serials in queue order: changes only when an entry joins or leaves.
    QProperty<QList<quint64>> queued;

signals:
    // An entry the server took: the lecture it belongs to may reload.
    void uploaded(qint64 classId);

private:
    enum class State { Waiting, Sending, Failed };
    struct Entry {
        quint64 serial = 0;
        models::UploadFileModel model;
        State state = State::Waiting;
        qint64 sent = 0;
        qint64 total = 0;
        QString failure;
    };

    [[nodiscard]] QCoro::Task<> pump();
    Entry* find(quint64 serial);
    // Takes the entry of `serial` (which is there) off the queue and both upload lists.
    models::UploadFileModel drop(quint64 serial);
    void publish();
    void progressed(quint64 serial, qint64 sent, qint64 total);
    void finished(quint64 serial, bool taken, const QString& failure);

    QList<Entry> m_entries;
    // How many views show each row now.
    QHash<quint64, int> m_shown;
    quint64 m_nextSerial = 1;
    engine::InFlight m_pump;
};
