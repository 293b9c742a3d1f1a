#pragma once

#include "../teacher_lecture/lecture_fixture.h"

#include "Controller/controller_views.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/manager_inner_element_lecture_controller.h"
#include "Controller/teacherController/upload_worker.h"
#include "binding/manager_inner_element_lecture_controller_binding.h"
#include "engine/async/later_turn.h"
#include "router/app_wiring.h"

#include <QFile>
#include <QTemporaryDir>

namespace testing {

// One field of a multipart body: its name and its text.
using FormPart = std::pair<QString, QString>;

// The text fields of a multipart request, in the order they were sent.
inline QList<FormPart> formParts(const RecordedRequest& request) {
    const QByteArray type = request.header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    QList<FormPart> parts;
    if (at < 0)
        return parts;
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray separator = "--" + boundary;
    qsizetype from = request.body.indexOf(separator);
    while (from >= 0) {
        const qsizetype start = from + separator.size();
        const qsizetype next = request.body.indexOf(separator, start);
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(start, next - start);
        const qsizetype head = part.indexOf("\r\n\r\n");
        const qsizetype nameAt = part.indexOf("name=\"");
        if (head >= 0 && nameAt >= 0 && nameAt < head) {
            const qsizetype nameEnd = part.indexOf('"', nameAt + 6);
            QByteArray value = part.mid(head + 4);
            if (value.endsWith("\r\n"))
                value.chop(2);
            parts.append(
                {QString::fromUtf8(part.mid(nameAt + 6, nameEnd - nameAt - 6)), QString::fromUtf8(value)});
        }
        from = next;
    }
    return parts;
}

// A fake file dialog: answers on a later turn with `answer`, and records what it was asked for.
[[nodiscard]] inline QCoro::Task<std::optional<PickedFile>> answerLater(std::optional<PickedFile> answer) {
    auto later = engine::laterTurn();
    co_await later;
    co_return answer;
}

// The lecture fixture with the program's element sheets, a fake file dialog and a recorder in the
// broadcast page's hook.
class ElementFixture : public LectureFixture {
public:
    ElementFixture() {
        installAppWiring(); // the program's sheets in place of the lecture fixture's recorders
        ControllerViews& views = controllerViews();
        views.pickFile = [this](PickKind kind) {
            asked.append(kind);
            return answerLater(answer);
        };
        views.openStreamScreen = [this](const QString& link, const QString& key, qint64 id) {
            streams.append(QStringList{link, key, QString::number(id)});
        };
        uploadList.clear();
        uploadViewList.clear();
        elements(); // the sheets open over the lecture page, whose binding registers it
        ManagerInnerElementLectureControllerBinding().dependencies(); // and the uploads' controller
        loaded(lectureWith({videoOf(71)}, {noteOf(72, 1)}, {}, {otherOf(73)}));
    }
    ~ElementFixture() { uploadList.clear(); }

    static models::lecture_details::Note noteOf(qint64 id, qint64 canShare) {
        models::lecture_details::Note note =
            lectureNote(id, QStringLiteral("https://files.example/n/summary.pdf"));
        note.canShare = canShare;
        return note;
    }
    static models::lecture_details::Other otherOf(qint64 id) {
        models::lecture_details::Other other;
        other.id = id;
        other.name = bilingual(QStringLiteral("Slides"), QStringLiteral("الشرائح"));
        other.url = QStringLiteral("https://files.example/o/slides.pptx");
        other.active = true;
        return other;
    }

    // A sparse file of `size` bytes named `name` in the test's folder.
    QString fileOf(const QString& name, qint64 size) {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
            qFatal("cannot make the test file");
        return path;
    }

    // The element manager the lecture page's binding registers.
    std::shared_ptr<ManagerInnerElementLectureController> elements() {
        if (!engine::registry().isRegistered<ManagerInnerElementLectureController>())
            engine::registry().put(std::make_shared<ManagerInnerElementLectureController>());
        return engine::registry().find<ManagerInnerElementLectureController>();
    }

    QTemporaryDir folder;
    std::optional<PickedFile> answer;
    QList<PickKind> asked;
    QList<QStringList> streams;
};

} // namespace testing
