// The elements a teacher adds to a lecture or changes: an uploaded video, note or other file
// (multipart), a live video (JSON), their renaming and replacement, and the end of a live video.
#include "sandbox/router.h"
#include "sandbox/uploads.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSaveFile>

namespace sandbox {
namespace {

// Serves the routes through which a teacher adds, changes and ends elements. create builds a JSON
// object, lets attach fill in its address and then adds it to the teacher tree, while a body
// marked live goes to createLive, which also hands out a stream key. update runs the same attach
// inside changeElement's callback. Ids come from the shared counter c.state.lastElementId and are
// part of file names and video addresses. Body texts are read through a helper that turns numbers
// into text and trims strings, so both forms work alike.
QString field(const Call& c, const char* key) {
    const QJsonValue v = c.request.body.value(QLatin1String(key));
    return v.isDouble() ? QString::number(v.toInteger()) : v.toString().trimmed();
}

// Only the first uploaded part counts. The pointer refers into the request's own list, so it must
// not outlive the request; null means that nothing was uploaded.
const FormPart* fileOf(const Call& c) {
    return c.request.files.isEmpty() ? nullptr : &c.request.files.first();
}

// "video", "Video" -> "Video"; "note" -> "Note"; "file", "OtherFile" -> "OtherFile"; else empty.
QString elementType(const QString& word) {
    const QString lower = word.toLower();
    if (lower == u"video")
        return QStringLiteral("Video");
    if (lower == u"note")
        return QStringLiteral("Note");
    if (lower == u"file" || lower == u"otherfile")
        return QStringLiteral("OtherFile");
    return {};
}

// Any word other than the first two lands in "others", so an empty elementType result has to be
// refused before this is called.
QString listOf(const QString& type) {
    return type == u"Video"  ? QStringLiteral("videos")
           : type == u"Note" ? QStringLiteral("notes")
                             : QStringLiteral("others");
}

// Lower-case letters and digits of the uploaded name's extension, or "bin".
QString extensionOf(const QString& fileName) {
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,5}$"));
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // "Notes.PDF" gives "pdf" and "archive.tar.gz" gives "gz"; a name without a dot, or ending in
    // one, gives an empty text, which fails the pattern and becomes "bin".
    const QString ext = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    return plain.match(ext).hasMatch() ? ext : QStringLiteral("bin");
}

// Saves an uploaded file under a name of the sandbox's own; its address below "/files/uploads/".
std::optional<QString> keep(Call& c, const QString& name, const QByteArray& data) {
    const QString folder = c.state.runFolder();
    if (folder.isEmpty())
        return std::nullopt;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so each early
    // return below leaves an earlier file of the same name as it was. That matters in update,
    // where the name can repeat.
    QSaveFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    // In slices, as a server writes what it receives.
    constexpr qsizetype slice = 1 << 20;
    // A slice is 1 MiB, so 2.5 MiB takes three writes, the last of half a slice. Empty data skips
    // the loop and commits an empty file.
    for (qsizetype at = 0; at < data.size(); at += slice)
        if (file.write(data.constData() + at, qMin(slice, data.size() - at)) < 0)
            return std::nullopt;
    if (!file.commit())
        return std::nullopt;
    return c.state.seed().origin() + uploadsPrefix + name;
}

Reply notYours(const Call& c) {
    return refuse(c.say("This item is not one of your courses.", "هذا العنصر ليس من دوراتك."));
}

Reply notSaved(const Call& c) {
    return refuse(c.say("The file could not be saved.", "تعذر حفظ الملف."), 500);
}

Reply notPdf(const Call& c) {
    return refuse(c.say("The note must be a PDF file.", "يجب أن تكون الملاحظة ملف PDF."));
}

QJsonObject bilingual(const QString& en, const QString& ar) {
    // One given language stands in for the other: "Intro" and an empty Arabic name give "Intro"
    // twice. Two empty names stay empty, which create and update refuse beforehand.
    return {{"en", en.isEmpty() ? ar : en}, {"ar", ar.isEmpty() ? en : ar}};
}

// Points the element at its new file; a video plays the sandbox's clip under its own id.
std::optional<Reply> attach(Call& c, const QString& type, int id, const FormPart& file,
                            QJsonObject& element) {
    // An empty result means success here, the reverse of keep, where it means failure. For a video
    // the uploaded bytes are neither checked nor stored, so this branch cannot refuse.
    if (type == u"Video") {
        element["url"] = c.state.seed().origin() + QStringLiteral("/files/video-%1.mp4").arg(id);
        element["duration"] = QStringLiteral("00:00:10");
        element["is_compressed"] = 1;
        return std::nullopt;
    }
    // Looks at the first five bytes instead of the file name, and before keep, so a refused note
    // writes nothing to disk.
    if (type == u"Note" && !file.data.startsWith("%PDF-"))
        return notPdf(c);
    // Id 12 gives "note-12.pdf" for a note, and "file-12.xlsx" for another file uploaded as
    // "data.XLSX".
    const QString name =
        type == u"Note"
            ? QStringLiteral("note-%1.pdf").arg(id)
            : QStringLiteral("file-%1.%2").arg(id).arg(extensionOf(file.fileName.value_or(QString())));
    const std::optional<QString> url = keep(c, name, file.data);
    if (!url)
        return notSaved(c);
    // The element is touched only once the file is stored, so a refusal leaves it unchanged;
    // update relies on this.
    element["url"] = *url;
    if (type == u"OtherFile")
        element["ext"] = extensionOf(file.fileName.value_or(QString()));
    return std::nullopt;
}

Reply createLive(Call& c) {
    const int lectureId = field(c, "class_id").toInt();
    if (!c.state.teacherTree.lecture(c.caller.userId, lectureId))
        return notYours(c);
    // Taken after the lecture check, so a refused request uses up no number. Videos, notes and
    // other files share the counter.
    const int id = ++c.state.lastElementId;
    // Live: no recording yet, so no link; the lecture page says it is being prepared.
    const QJsonObject video{{"id", id},         {"name", bilingual(field(c, "name_en"), field(c, "name_ar"))},
                            {"url", QString()}, {"duration", QStringLiteral("00:00:00")},
                            {"is_live", 1},     {"is_compressed", 0},
                            {"active", true}};
    c.state.teacherTree.addElement(c.caller.userId, lectureId, QStringLiteral("videos"), video);
    // The id makes the key traceable to its video, as in "live-41-" followed by the token. The key
    // is recorded in the state before the client receives it.
    const QString key = QStringLiteral("live-%1-").arg(id) + c.state.randomToken(16);
    c.state.liveStreamKeys.append(key);
    return ok(QJsonObject{{"rtmp_link", c.state.rtmpBase}, {"stream_key", key}, {"id", id}},
              c.say("The live video was created.", "تم إنشاء البث المباشر."));
}

Reply create(Call& c) {
    // toInt gives 0 for a JSON text, so the number 1 and the text "1" each need their own test.
    // This comes before the file check because a live video has no file.
    if (c.request.body.value(QStringLiteral("is_live")).toInt() == 1 ||
        c.request.body.value(QStringLiteral("is_live")).toString() == u"1")
        return createLive(c);
    const int lectureId = field(c, "class_id").toInt();
    if (!c.state.teacherTree.lecture(c.caller.userId, lectureId))
        return notYours(c);
    const QString en = field(c, "name_en");
    const QString ar = field(c, "name_ar");
    if (en.isEmpty() && ar.isEmpty())
        return refuse(c.say("The name field is required.", "حقل الاسم مطلوب."));
    const QString type = elementType(field(c, "type"));
    const FormPart* file = fileOf(c);
    if (type.isEmpty() || !file)
        return refuse(c.say("The file field is required.", "حقل الملف مطلوب."));
    // attach needs the id for the file name, so it is taken first. A refused upload leaves a gap:
    // if 42 is refused, the next element gets 43.
    const int id = ++c.state.lastElementId;
    QJsonObject element{{"id", id}, {"name", bilingual(en, ar)}, {"active", true}};
    // Sharing is on unless the field is exactly "0"; a missing field reads as empty and gives 1.
    if (type == u"Note")
        element["can_share"] = field(c, "can_share") == u"0" ? 0 : 1;
    // Must come before addElement, so that a refused file leaves no entry without an address in
    // the lecture.
    if (const std::optional<Reply> refused = attach(c, type, id, *file, element))
        return *refused;
    c.state.teacherTree.addElement(c.caller.userId, lectureId, listOf(type), element);
    return ok(QJsonObject{{"id", id}}, c.say("Uploaded successfully.", "تم الرفع بنجاح."));
}

Reply update(Call& c) {
    const int id = field(c, "id").toInt();
    const QString type = elementType(field(c, "type"));
    if (type.isEmpty())
        return notYours(c);
    const QString en = field(c, "name_en");
    const QString ar = field(c, "name_ar");
    if (en.isEmpty() && ar.isEmpty())
        return refuse(c.say("The name field is required.", "حقل الاسم مطلوب."));
    const FormPart* file = fileOf(c);
    // The callback returns nothing, so a refusal from attach is carried out through this variable
    // and read after changeElement is done.
    std::optional<Reply> refused;
    const bool found =
        c.state.teacherTree.changeElement(c.caller.userId, type, id, [&](QJsonObject& element) {
            // Without a new file the address and duration stay as they are and the request is a
            // plain renaming.
            if (file)
                refused = attach(c, type, id, *file, element);
            // Leaves before the name is set, so a refused file does not bring about half a change.
            if (refused)
                return;
            element["name"] = bilingual(en, ar);
            // Unlike in create, a missing field keeps the present setting instead of switching
            // sharing on.
            if (type == u"Note" && c.request.body.contains(QStringLiteral("can_share")))
                element["can_share"] = field(c, "can_share") == u"0" ? 0 : 1;
        });
    if (!found)
        return notYours(c);
    if (refused)
        return *refused;
    return ok(QJsonObject{{"id", id}}, c.say("Updated successfully.", "تم التعديل بنجاح."));
}

} // namespace

void addElementRoutes(Router& r) {
    r.add("POST", "teacher/courses/elements/create", Access::Teacher, create);
    r.add("POST", "teacher/courses/elements/update", Access::Teacher, update);
    r.add("GET", "teacher/courses/elements/close_live_video", Access::Teacher, [](Call& c) {
        const int id = c.request.queryValue(QStringLiteral("video_id")).toInt();
        // Stays false both when the callback is not run and when the video is not live, so both
        // cases get the same refusal. A second call for the same id is refused too, as the first
        // one cleared is_live.
        bool wasLive = false;
        const QString clip = c.state.seed().origin() + QStringLiteral("/files/video-%1.mp4").arg(id);
        c.state.teacherTree.changeElement(c.caller.userId, QStringLiteral("Video"), id,
                                          [&](QJsonObject& video) {
                                              wasLive = video["is_live"].toInt() == 1;
                                              if (!wasLive)
                                                  return;
                                              // The broadcast's recording: the sandbox's clip.
                                              video["is_live"] = 0;
                                              video["is_compressed"] = 1;
                                              video["url"] = clip;
                                              video["duration"] = QStringLiteral("00:00:10");
                                          });
        if (!wasLive)
            return refuse(c.say("There is no live video with this id.", "لا يوجد بث مباشر بهذا الرقم."));
        return ok(QJsonObject{}, c.say("The live video has ended.", "انتهى البث المباشر."));
    });
}

} // namespace sandbox
