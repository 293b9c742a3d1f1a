#pragma once

#include "engine/registry/controller.h"

#include <QProperty>
#include <QString>
#include <QtGlobal>

// What the element sheets of one lecture page share: the names typed, the file chosen, the share
// flag and the live switch. Lives as long as the lecture page's route; every sheet opened on the
// page takes the same one, so what was typed carries from one sheet to the next.
class ManagerInnerElementLectureController : public engine::Controller {
    Q_OBJECT

public:
    ManagerInnerElementLectureController();
    ~ManagerInnerElementLectureController() override;

    // A file is chosen.
    QProperty<bool> attach{false};
    // The texts of the English and Arabic name fields.
    QProperty<QString> nameController;
    QProperty<QString> arabicNameController;
    // The element may be shared (notes).
    QProperty<bool> isChecked{false};
    QProperty<bool> isFocusedName{false};
    QProperty<bool> isFocusedArabicName{false};
    // The last path segment and the whole path of the chosen file.
    QProperty<QString> fileName;
    QProperty<QString> filePath;
    qint64 fileSize = 0;
    QProperty<bool> isLive{false};
    QProperty<bool> confirmStreaming{false};
    // Why the last file check failed.
    QString errorMessage;

protected:
    void onInit() override;
    void onClose() override;
};
