#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/in_flight.h"

#include <QCoro/QCoroTask>

#include <QProperty>
#include <QString>
#include <QtGlobal>

#include <optional>

class QFileInfo;
enum class PickKind;

// What the element sheets of one lecture page share: the names typed, the file chosen, the share
// flag and the live switch, with the file pickers, the file checks, the renaming of an element and
// the creation of a live video. Every sheet opened on the page takes the same instance; each sheet
// resets what it shows when it opens, so nothing of one element reaches another, but the names
// typed in a sheet that a refused file closed come back in the next opening of that sheet.
class ManagerInnerElementLectureController : public SendingController {
    Q_OBJECT

public:
    ManagerInnerElementLectureController();
    ~ManagerInnerElementLectureController() override;

    // A file is chosen (in the edit sheet: the element's current file is shown).
    QProperty<bool> attach{false};
    QProperty<QString> elementNameEnController;
    QProperty<QString> elementNameArController;
    // "Can Share" of a note.
    QProperty<bool> isChecked{false};
    QProperty<bool> isFocusedName{false};
    QProperty<bool> isFocusedArabicName{false};
    // The last path segment of the chosen file or of the element's address, and the chosen file's
    // local path (empty: none chosen).
    QProperty<QString> fileName;
    QProperty<QString> filePath;
    qint64 fileSize = 0;
    // The add sheet's "Live streaming" switch, and its confirmation shown in place of the form.
    QProperty<bool> liveMode{false};
    QProperty<bool> confirmLive{false};
    // Why the last extension or size check failed.
    QString errorMessage;

    // Every field a sheet shows back to its empty state, for a sheet that opens.
    void resetForm();
    // The names typed now, for the next opening of the sheet of element kind `kind` (1 video, 2 note,
    // 3 other file) on `elementId` (0: the add sheet), which a refused file has closed.
    void keepNames(int kind, qint64 elementId);
    // Puts back the names kept for that sheet, once; true when there were some.
    bool restoreNames(int kind, qint64 elementId);

    [[nodiscard]] QCoro::Task<> pickFile();
    [[nodiscard]] QCoro::Task<> uploadIntroFromGallary();
    [[nodiscard]] QCoro::Task<> uploadOtherFromGallary();
    [[nodiscard]] QCoro::Task<> uploadIntro();
    void removeFile();
    // `word` is "video", "note" or "file"; on a refusal sets errorMessage and closes the open sheet.
    bool checkExt(const QString& word, const QString& extension);
    // Why a file of `extension` is no `word` ("video", "note" or "file"); none when it is one.
    static std::optional<QString> extensionRefusal(const QString& word, const QString& extension);
    bool checkSize(const QString& word, const QFileInfo& file);
    // Renames an element ("Video", "Note" or "OtherFile") without sending a file.
    [[nodiscard]] QCoro::Task<> updateElement(QString type, qint64 elementId, QString currentUrl);
    // Creates a live video of the lecture and opens its broadcast page.
    [[nodiscard]] QCoro::Task<> createLiveVideo(qint64 lectureId, QString nameAr, QString nameEn);

protected:
    void onInit() override;
    void onClose() override;

private:
    // Sets the chosen file's fields from what a file dialog handed back.
    [[nodiscard]] QCoro::Task<> pickInto(PickKind kind);

    struct KeptNames {
        int kind = 0;
        qint64 elementId = 0;
        QString english;
        QString arabic;
    };
    std::optional<KeptNames> m_keptNames;
    engine::InFlight m_update;
    engine::InFlight m_live;
};
