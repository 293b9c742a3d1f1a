/*
 * Holds what a lecture's element sheets edit, checks a chosen file against the rules for its kind,
 * and sends a rename or a new live video to the server. The pickers only fill the file fields;
 * checkExt and checkSize are separate steps, and a file that breaks a rule there closes the open
 * sheet. The names typed in such a sheet can be carried to its next opening with keepNames and
 * restoreNames. updateElement and createLiveVideo each let one request run at a time, and both
 * stop quietly if the controller was closed during the wait.
 */
#include "Controller/teacherController/manager_inner_element_lecture_controller.h"

#include "Controller/controller_views.h"
#include "Controller/keep_registered.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"
#include "utils/translation.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

using envelope::dataOf;
using envelope::refusal;
using envelope::succeeded;

namespace {

// Extensions are stored in lower case without a dot, and `largest` is the greatest accepted size
// in bytes, itself included.
struct FileRule {
    QString word;
    QStringList extensions;
    QString extensionRefusal;
    qint64 largest = 0;
    QString sizeRefusal;
};

// Returns a pointer into a static table, so it stays valid after the call; a word outside the
// table gives null. The sizes are binary: 104857600 is 100 * 1024 * 1024, and 2147483648 is 2 *
// 1024 * 1024 * 1024, one more than a signed 32-bit integer can hold.
const FileRule* ruleOf(const QString& word) {
    static const FileRule rules[] = {
        {QStringLiteral("video"),
         {QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("mpeg"), QStringLiteral("mpg"),
          QStringLiteral("avi")},
         QStringLiteral("Extention must be MOV.MP4.MPEG.MPG.AVI"),
         2147483648LL,
         QStringLiteral("Video size should be less than 2Gb")},
        {QStringLiteral("note"),
         {QStringLiteral("pdf")},
         QStringLiteral("Extention must be pdf"),
         104857600LL,
         QStringLiteral("Note size should be less than 100Mb")},
        {QStringLiteral("file"),
         {QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("zip"), QStringLiteral("doc"),
          QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ppt"), QStringLiteral("pptx"),
          QStringLiteral("docx"), QStringLiteral("jpeg"), QStringLiteral("bmp"), QStringLiteral("gif")},
         QStringLiteral("Extention must be jpg,png,zip,doc,xls,xlsx,ppt,pptx,docx,jpeg,bmp,gif"),
         2147483648LL,
         QStringLiteral("Note size should be less than 2Gb")},
    };
    for (const FileRule& rule : rules)
        if (rule.word == word)
            return &rule;
    return nullptr;
}

// The element sheet, when it is the entry on top: nothing under it is closed.
void closeOpenSheet() {
    if (engine::navigator().isOverlayOpen())
        engine::navigator().back();
}

using envelope::messageOf;

// A missing key and a value that is not text both give an empty string, so callers need only one
// test.
QString textMember(const models::JsonValue& data, QStringView key) {
    const models::JsonValue* value = data.member(key);
    return value && value->isText() ? value->text() : QString();
}

// Only an RTMP ingest address goes to the broadcaster.
bool isRtmpAddress(const QString& link) {
    // Strict parsing makes a malformed address invalid instead of repairing it. The host test is
    // needed besides, since "rtmp:" alone parses but leads nowhere.
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("rtmp") || scheme == QLatin1String("rtmps"));
}

} // namespace

ManagerInnerElementLectureController::ManagerInnerElementLectureController() = default;

ManagerInnerElementLectureController::~ManagerInnerElementLectureController() = default;

// Covers the names, the file's name and path, and two flags; the focus flags, the live switches,
// fileSize and errorMessage are reset by resetForm.
void ManagerInnerElementLectureController::onInit() {
    elementNameEnController = QString();
    elementNameArController = QString();
    fileName = QString();
    filePath = QString();
    attach = false;
    isChecked = false;
}

void ManagerInnerElementLectureController::onClose() {
    // Nothing typed on one lecture page reaches the next one.
    m_keptNames.reset();
    elementNameEnController = QString();
    elementNameArController = QString();
    fileName = QString();
    filePath = QString();
    isChecked = false;
}

// Leaves the kept names alone, so a sheet that opens calls this first and restoreNames after it;
// the other way round, the restored names would be wiped.
void ManagerInnerElementLectureController::resetForm() {
    elementNameEnController = QString();
    elementNameArController = QString();
    isFocusedName = false;
    isFocusedArabicName = false;
    fileName = QString();
    filePath = QString();
    fileSize = 0;
    attach = false;
    isChecked = false;
    liveMode = false;
    confirmLive = false;
    errorMessage.clear();
}

// There is one slot: keeping the names of a second sheet replaces those of the first.
void ManagerInnerElementLectureController::keepNames(int kind, qint64 elementId) {
    m_keptNames =
        KeptNames{kind, elementId, elementNameEnController.value(), elementNameArController.value()};
}

// A call for another sheet leaves the slot as it is. After keepNames(2, 7), restoreNames(1, 7) is
// false and keeps the names, restoreNames(2, 7) puts them back, and a repeat of that is false
// because the slot has been emptied.
bool ManagerInnerElementLectureController::restoreNames(int kind, qint64 elementId) {
    if (!m_keptNames || m_keptNames->kind != kind || m_keptNames->elementId != elementId)
        return false;
    elementNameEnController = m_keptNames->english;
    elementNameArController = m_keptNames->arabic;
    m_keptNames.reset();
    return true;
}

// The public pickers all end here and differ only in the kind they ask the dialog for. When no
// file dialog is installed, nothing happens.
QCoro::Task<> ManagerInnerElementLectureController::pickInto(PickKind kind) {
    auto self = shared_from_this();
    const auto pick = controllerViews().pickFile;
    if (!pick)
        co_return;
    auto picking = pick(kind);
    const std::optional<PickedFile> picked = co_await picking;
    // A cancelled dialog changes nothing; a choice made after the sheet closed still lands here.
    if (!picked || picked->path.isEmpty() || isClosed())
        co_return;
    fileSize = picked->size;
    filePath = picked->path;
    // The part after the last slash: "/docs/week1.pdf" shows as "week1.pdf".
    fileName = picked->path.section(u'/', -1);
    // Raised last, so whatever reacts to `attach` finds the size, path and name already filled in.
    attach = true;
}

QCoro::Task<> ManagerInnerElementLectureController::pickFile() {
    return pickInto(PickKind::AnyFile);
}

QCoro::Task<> ManagerInnerElementLectureController::uploadIntroFromGallary() {
    return pickInto(PickKind::Video);
}

QCoro::Task<> ManagerInnerElementLectureController::uploadOtherFromGallary() {
    return pickInto(PickKind::Image);
}

// Offers any file, just as pickFile does; the dialog limited to videos is the one
// uploadIntroFromGallary opens.
QCoro::Task<> ManagerInnerElementLectureController::uploadIntro() {
    return pickInto(PickKind::AnyFile);
}

void ManagerInnerElementLectureController::removeFile() {
    attach = false;
    fileName = QString();
    filePath = QString();
    fileSize = 0;
}

// An unknown word fails at once, without setting errorMessage or closing the sheet; only a known
// word with a wrong extension does both.
bool ManagerInnerElementLectureController::checkExt(const QString& word, const QString& extension) {
    if (!ruleOf(word))
        return false;
    const std::optional<QString> refusal = extensionRefusal(word, extension);
    if (!refusal)
        return true;
    errorMessage = *refusal;
    closeOpenSheet();
    return false;
}

std::optional<QString> ManagerInnerElementLectureController::extensionRefusal(const QString& word,
                                                                              const QString& extension) {
    const FileRule* rule = ruleOf(word);
    // An unknown word is refused with an empty reason. Callers must therefore test whether the
    // optional holds a value, not whether its text is empty.
    if (!rule)
        return QString();
    // The match is exact, so the extension has to come in lower case and without its dot: "mp4"
    // passes as a video, "MP4" and ".mp4" do not.
    if (rule->extensions.contains(extension))
        return std::nullopt;
    return rule->extensionRefusal;
}

bool ManagerInnerElementLectureController::checkSize(const QString& word, const QFileInfo& file) {
    const FileRule* rule = ruleOf(word);
    if (!rule)
        return false;
    // The length as the file is now, and only of a file that can be read at all.
    QFile opened(file.filePath());
    // A folder, a missing file or an unreadable one fails without a reason: errorMessage keeps its
    // earlier text and the sheet stays open.
    if (!QFileInfo(file.filePath()).isFile() || !opened.open(QIODevice::ReadOnly))
        return false;
    const qint64 length = opened.size();
    // The limit itself passes: a note of 104857600 bytes is accepted and one of 104857601 is
    // refused.
    if (length <= rule->largest)
        return true;
    errorMessage = rule->sizeRefusal;
    closeOpenSheet();
    return false;
}

// The strings are taken by value because the coroutine still uses them after its wait, when the
// caller's own may be gone. A second call while one is running returns without a message.
QCoro::Task<> ManagerInnerElementLectureController::updateElement(QString type, qint64 elementId,
                                                                  QString currentUrl) {
    auto self = shared_from_this();
    auto flight = m_update.enter();
    if (!flight)
        co_return;
    engine::showBusy();
    // Tied to the scope, so the busy overlay goes away on every return below as well as on an
    // exception.
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    MultipartFields fields{
        {QStringLiteral("id"), QString::number(elementId)},
        {QStringLiteral("name_en"), elementNameEnController.value()},
        {QStringLiteral("name_ar"), elementNameArController.value()},
        {QStringLiteral("type"), type},
    };
    // The share flag belongs to notes only; other types are sent without the field.
    if (type == CourseTeacherController::noteType)
        fields.append(
            {QStringLiteral("can_share"), isChecked.value() ? QStringLiteral("1") : QStringLiteral("0")});
    ApiResponse reply;
    try {
        auto sending = network.dioPost(QStringLiteral("teacher/courses/elements/update"), std::move(fields));
        reply = co_await sending;
    } catch (const ApiException& error) {
        qWarning().noquote() << "updateElement:" << error.toString();
        co_return;
    }
    if (!reply || isClosed())
        co_return;
    if (!succeeded(reply)) {
        engine::showSnackBar(messageOf(reply), true);
        co_return;
    }
    // Passes the new names and share flag to the course controller, so the lecture it holds
    // follows the change without being requested again.
    registerOrKeep<CourseTeacherController>()->updateInLecture(
        type, elementId, elementNameEnController.value(), currentUrl, isChecked.value(),
        elementNameArController.value());
    closeOpenSheet();
    engine::showSnackBar(messageOf(reply), false);
}

// The Arabic name comes before the English one here, and both are plain strings, so swapped
// arguments would compile unnoticed.
QCoro::Task<> ManagerInnerElementLectureController::createLiveVideo(qint64 lectureId, QString nameAr,
                                                                    QString nameEn) {
    auto self = shared_from_this();
    // A live video belongs to a lecture: without one the server would be asked for lecture 0.
    if (lectureId <= 0) {
        engine::showSnackBar(
            Translation::translate(QStringLiteral("The lecture of this live video is not known")), true);
        co_return;
    }
    auto flight = m_live.enter();
    if (!flight)
        co_return;
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    JsonBody body;
    body.append({QStringLiteral("class_id"), models::JsonValue(lectureId)});
    body.append({QStringLiteral("name_en"), models::JsonValue(nameEn)});
    body.append({QStringLiteral("name_ar"), models::JsonValue(nameAr)});
    body.append({QStringLiteral("is_live"), models::JsonValue(qint64(1))});
    ApiResponse reply;
    try {
        auto sending =
            network.postwithtoken(QStringLiteral("teacher/courses/elements/create"), std::move(body));
        reply = co_await sending;
    } catch (const ApiException& error) {
        qWarning().noquote() << "createLiveVideo:" << error.toString();
        co_return;
    }
    if (!reply) {
        qWarning().noquote() << "createLiveVideo: the reply was handled by its status" << reply.statusCode();
        co_return;
    }
    if (isClosed())
        co_return;
    if (!succeeded(reply)) {
        engine::showSnackBar(refusal(reply), true);
        co_return;
    }
    // Nothing of this reply is logged: it holds the stream key.
    const models::JsonValue& data = dataOf(reply);
    const QString link = textMember(data, u"rtmp_link");
    const QString key = textMember(data, u"stream_key");
    const models::JsonValue* id = data.member(u"id");
    // All three values are needed to broadcast, so they are checked together before the page
    // opens. An id sent as text, such as "15", does not count as an integer and ends in the
    // message below.
    if (!isRtmpAddress(link) || key.isEmpty() || !id || !id->isInteger()) {
        engine::showSnackBar(Translation::translate(QStringLiteral("The live video cannot be started")),
                             true);
        co_return;
    }
    if (const auto open = controllerViews().openStreamScreen)
        open(link, key, id->toInteger());
}
