#pragma once

#include "engine/registry/controller.h"
#include "models/upload_file_model.h"

#include <QList>
#include <QProperty>
#include <QString>
#include <QtGlobal>

#include <optional>

// One queued upload as the lecture page shows it.
struct UploadRow {
    // The queue entry's id (a random number for a new element, the element's id for a replacement).
    QString id;
    qint64 classId = 0;
    // "video", "note" or "file".
    QString kind;
    QString name;
    qint64 sent = 0;
    qint64 total = 0;
    bool running = false;
    // Why the last attempt failed; empty while waiting or sending.
    QString failure;

    bool operator==(const UploadRow&) const = default;
};

// Sends the teacher's queued element files one at a time (a multipart "elements/create" or
// "elements/update"), reports each row's progress, removes an entry once the server took it and
// keeps a failed one for a retry. The session token is added when a request is sent, never stored
// in an entry. Lives for the process.
class UploadWorker : public engine::Controller {
    Q_OBJECT

public:
    static constexpr bool livesForTheProcess = true;

    UploadWorker();
    ~UploadWorker() override;

    // Appends the entry to uploadList and uploadViewList and starts sending when idle.
    void enqueue(models::UploadFileModel entry);
    // Sends a failed entry again.
    void retry(const QString& id);
    // The rows of one lecture, of every kind or of one kind word.
    QList<UploadRow> rowsOf(qint64 classId, std::optional<QString> kind = {}) const;

    QProperty<QList<UploadRow>> rows;

signals:
    // An entry the server took: the lecture it belongs to may reload.
    void uploaded(qint64 classId);
};
