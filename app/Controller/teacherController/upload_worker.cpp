/*
 * Holds the teacher's element uploads in a queue and sends them in turn. enqueue and retry leave
 * an entry Waiting, publish the rows and start pump, which takes the first Waiting entry, sends it
 * and hands the outcome to finished. A success drops the entry and emits uploaded; a failure keeps
 * it as Failed until retry or remove. m_entries is the source of truth, and publish rebuilds rows
 * and queued from it after a change. Since the queue may change while pump awaits a reply, an
 * entry is found again by its serial, not by a kept pointer.
 */
#include "Controller/teacherController/upload_worker.h"

#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/overlay/overlays.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"
#include "utils/translation.h"

#include <QDebug>
#include <QPointer>

namespace {

QString text(const std::optional<QString>& value) {
    return value.value_or(QString());
}

// The request of one entry: its path and its form, or none for an entry of no known kind.
std::optional<std::pair<QString, MultipartForm>> requestOf(const models::UploadFileModel& entry) {
    MultipartForm form;
    QString path;
    const QString classId = entry.classId ? QString::number(*entry.classId) : QString();
    if (entry.funType == u"create") {
        path = QStringLiteral("teacher/courses/elements/create");
        form.addField(QStringLiteral("class_id"), classId);
    } else if (entry.funType == u"update") {
        path = QStringLiteral("teacher/courses/elements/update");
        form.addField(QStringLiteral("id"), text(entry.id));
    } else {
        return std::nullopt;
    }
    form.addField(QStringLiteral("name_en"), text(entry.nameEn));
    form.addField(QStringLiteral("name_ar"), text(entry.nameAr));
    form.addField(QStringLiteral("type"), text(entry.type));
    form.addField(QStringLiteral("can_share"), text(entry.canShare));
    form.addFile(text(entry.fileNameToSend), FilePart{text(entry.path), {}, {}});
    return std::pair{path, form};
}

// Two entries count as equal when their JSON forms match, so a field that toJson leaves out plays
// no part.
bool sameEntry(const models::UploadFileModel& a, const models::UploadFileModel& b) {
    return a.toJson() == b.toJson();
}

// The first entry of the list that holds the same values; the view list and the send list are
// appended together, so each holds one for every queued entry.
void dropOne(QList<models::UploadFileModel>& list, const models::UploadFileModel& entry) {
    // Stops after one removal: when two queued entries hold equal values, the other keeps its
    // place in the list.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (sameEntry(list.at(i), entry)) {
            list.removeAt(i);
            return;
        }
}

QString refusalOf(const ApiResponse& reply) {
    return envelope::messageOr(reply, Translation::translate(QStringLiteral("Something went wrong")));
}

// What the teacher is told of a transport failure that is neither a lost connection nor a time-out.
QString transportFailure(const TransportException& e) {
    if (e.networkError() == contentNotFoundError)
        return Translation::translate(QStringLiteral("The file cannot be read"));
    // The connection closed once the body had started; it is not sent twice.
    if (e.networkError() == contentReSendError)
        return Translation::translate(noInternetMessage);
    return Translation::translate(QStringLiteral("Something went wrong"));
}

} // namespace

UploadWorker::UploadWorker() = default;

UploadWorker::~UploadWorker() = default;

// The entry joins m_entries last, because that append moves it. Publishing before pump starts lets
// the row show as waiting even when another upload is running.
void UploadWorker::enqueue(models::UploadFileModel entry) {
    uploadViewList.append(entry);
    uploadList.append(entry);
    m_entries.append(Entry{m_nextSerial++, std::move(entry)});
    publish();
    engine::detach(this, pump());
}

// Restarts every failed entry with this id, as ids may repeat. An entry keeps its place in the
// queue, so it goes out before Waiting entries behind it.
void UploadWorker::retry(const QString& id) {
    bool again = false;
    for (Entry& entry : m_entries)
        if (entry.state == State::Failed && entry.model.id == id) {
            entry.state = State::Waiting;
            entry.failure.clear();
            entry.sent = entry.total = 0;
            again = true;
        }
    if (!again)
        return;
    publish();
    engine::detach(this, pump());
}

// The serial must be queued, since the result of find is used unchecked. The model is copied first
// because removing the entry ends the life of what find pointed to.
models::UploadFileModel UploadWorker::drop(quint64 serial) {
    const models::UploadFileModel model = find(serial)->model;
    m_entries.removeIf([serial](const Entry& e) { return e.serial == serial; });
    dropOne(uploadViewList, model);
    dropOne(uploadList, model);
    publish();
    return model;
}

// An entry being sent has to stay: without it, finished would find nothing and uploaded would not
// be emitted for a file the server took.
void UploadWorker::remove(quint64 serial) {
    const Entry* entry = find(serial);
    if (!entry || entry->state != State::Failed)
        return;
    drop(serial);
}

void UploadWorker::rowShown(quint64 serial, bool shown) {
    int& views = m_shown[serial];
    views = qMax(0, views + (shown ? 1 : -1));
    if (views == 0)
        m_shown.remove(serial);
}

// Reads the published rows, not m_entries, so a property binding that calls this is evaluated
// again when rows changes.
QList<UploadRow> UploadWorker::rowsOf(qint64 classId, std::optional<QString> kind) const {
    QList<UploadRow> out;
    for (const UploadRow& row : rows.value())
        if (row.classId == classId && (!kind || row.kind == *kind))
            out.append(row);
    return out;
}

std::optional<UploadRow> UploadWorker::row(quint64 serial) const {
    for (const UploadRow& row : rows.value())
        if (row.serial == serial)
            return row;
    return std::nullopt;
}

// The pointer is good only until m_entries next gains or loses an entry; don't hold it across a
// co_await.
UploadWorker::Entry* UploadWorker::find(quint64 serial) {
    for (Entry& entry : m_entries)
        if (entry.serial == serial)
            return &entry;
    return nullptr;
}

void UploadWorker::publish() {
    QList<UploadRow> out;
    QList<quint64> serials;
    for (const Entry& entry : m_entries) {
        const models::UploadFileModel& m = entry.model;
        out.append(UploadRow{text(m.id), entry.serial, m.classId.value_or(0), text(m.fileNameToSend),
                             text(m.nameEn), entry.sent, entry.total, entry.state == State::Sending,
                             entry.failure});
        serials.append(entry.serial);
    }
    // A QProperty notifies only when the new value differs, so a progress step leaves observers of
    // queued alone while those of rows hear of it.
    queued = serials;
    rows = out;
}

void UploadWorker::progressed(quint64 serial, qint64 sent, qint64 total) {
    Entry* entry = find(serial);
    if (!entry || entry->state != State::Sending || total <= 0)
        return;
    // With a total of 1000, going from 14 to 19 bytes stays at 1 per cent and publishes nothing;
    // 20 gives 2 and publishes. The -1 makes the first report after a start publish even at 0 per
    // cent.
    const int before = entry->total > 0 ? int(entry->sent * 100 / entry->total) : -1;
    entry->sent = sent;
    entry->total = total;
    // The shown rows follow whole per cents: a large file reports thousands of steps.
    if (int(sent * 100 / total) != before)
        publish();
}

void UploadWorker::finished(quint64 serial, bool wasTaken, const QString& failure) {
    Entry* entry = find(serial);
    if (!entry)
        return;
    if (!wasTaken) {
        entry->state = State::Failed;
        entry->failure = failure;
        publish();
        // The row says why where it shows; anywhere else the teacher hears it now. A worker the
        // registry let go says nothing more.
        if (!m_shown.contains(serial) && !isClosed())
            engine::showSnackBar(Translation::translate(QStringLiteral("%1 was not uploaded: %2"))
                                     .arg(text(entry->model.nameEn), failure));
        return;
    }
    // Dropped before the signal, so a slot that reloads the lecture no longer sees the row. From
    // here entry points to nothing valid, hence the returned copy.
    const models::UploadFileModel model = drop(serial);
    emit uploaded(model.classId.value_or(0));
}

QCoro::Task<> UploadWorker::pump() {
    // Keeps the worker alive while the coroutine is suspended in an upload.
    auto self = shared_from_this();
    // One entry at a time; a pump already running takes the new ones in turn.
    auto flight = m_pump.enter();
    if (!flight)
        co_return;
    for (;;) {
        // A worker the registry let go sends nothing more.
        if (isClosed())
            co_return;
        // Searched from the front in each round, as entries may have been added, retried or
        // removed during the last upload.
        Entry* next = nullptr;
        for (Entry& entry : m_entries)
            if (entry.state == State::Waiting) {
                next = &entry;
                break;
            }
        if (!next)
            co_return;
        // Taken before the await: afterwards next may point into a list that has changed.
        const quint64 serial = next->serial;
        next->state = State::Sending;
        next->sent = 0;
        next->total = 0;
        publish();

        const std::optional<std::pair<QString, MultipartForm>> request = requestOf(next->model);
        // An entry of unknown kind fails without a request, and the loop goes on to the next one.
        if (!request) {
            finished(serial, false, Translation::translate(QStringLiteral("Something went wrong")));
            continue;
        }
        bool wasTaken = false;
        QString failure;
        try {
            // The progress callback may be called when the worker is gone; the QPointer is then
            // null and the report is ignored.
            const QPointer<UploadWorker> worker(this);
            auto sending =
                network.upload(request->first, request->second, [worker, serial](qint64 sent, qint64 total) {
                    if (worker)
                        worker->progressed(serial, sent, total);
                });
            const ApiResponse reply = co_await sending;
            wasTaken = envelope::succeeded(reply);
            if (!wasTaken)
                failure = refusalOf(reply);
        } catch (const TransportException& e) {
            qInfo().noquote() << QStringLiteral("upload: ") + QString::fromUtf8(e.what());
            failure = transportFailure(e);
        } catch (const std::exception& e) {
            qInfo().noquote() << QStringLiteral("upload: ") + QString::fromUtf8(e.what());
            // current_exception is only set inside the handler, so the message has to be made
            // here.
            failure = Translation::translate(failureMessage(std::current_exception()));
        }
        // Both outcomes end here, and the entry leaves the Sending state. A failed one is no
        // longer Waiting, so the next round passes over it instead of trying it forever.
        finished(serial, wasTaken, failure);
    }
}
