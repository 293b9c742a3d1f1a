#include "Controller/teacherController/upload_worker.h"

#include "constants/app_state.h"

UploadWorker::UploadWorker() = default;

UploadWorker::~UploadWorker() = default;

void UploadWorker::enqueue(models::UploadFileModel entry) {
    uploadViewList.append(entry);
    uploadList.append(std::move(entry));
}

void UploadWorker::retry(const QString&) {}

QList<UploadRow> UploadWorker::rowsOf(qint64, std::optional<QString>) const {
    return {};
}
