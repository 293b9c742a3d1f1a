/*
 * Builds lecture records as the scripted server sends them, and replaces the inline video view
 * with a fake that a test can steer and inspect. A test fills a LectureShape, serve() turns it
 * into JSON under that lecture's id, and the page under test then fetches it, so serve() has to
 * come before the page asks. Video and note addresses in the record point back at the same server,
 * where the fixture's constructor has PDF replies ready. The view factory is shared state: the
 * constructor swaps it and the destructor puts the former one back.
 */
#pragma once

#include "../course_page/course_page_fixture.h"

#include "sandbox/files.h"

#include "engine/async/later_turn.h"
#include "media/media_face.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace testing {

// What a lecture record of the tests holds.
struct LectureShape {
    // The id also ends the paths that serve() registers: 31 is answered at "lecture/31" and
    // "comments_by_lecture/31".
    int id = 31;
    int bought = 1;
    // The price is sent as text. Tests that need a free lecture set "0.00".
    QString price = QStringLiteral("2.000");
    int blocked = 0;
    int locked = 0;
    // One entry per video: whether it is bought; each has a hosted address.
    QList<int> videos{1, 1, 0};
    // One entry per note: whether it is bought.
    QList<int> notes{1, 1};
    // Quizzes and others are plain counts; their entries take the purchase state from `bought`,
    // not from a list of their own.
    int quizzes = 1;
    int others = 1;
};

inline QJsonObject bilingual(const QString& en, const QString& ar) {
    return {{"en", en}, {"ar", ar}};
}

// A lecture record of that shape; its notes are served at "files/note-<id>.pdf".
inline QByteArray lectureRecord(const LectureShape& shape, const ScriptedServer& server) {
    QJsonArray videos, notes, quizzes, others;
    // Ids start at 50 for videos, 70 for notes, 80 for others and 90 for quizzes. They stay
    // distinct up to 20 videos, 10 notes and 10 others.
    for (int i = 0; i < shape.videos.size(); ++i)
        videos.append(QJsonObject{
            {"id", 50 + i},
            {"name", bilingual(QStringLiteral("Video %1").arg(i + 1), QStringLiteral("فيديو %1").arg(i + 1))},
            {"url", server.url(QStringLiteral("player/%1").arg(50 + i)).toString()},
            {"vimeo_uri", QStringLiteral("/videos/%1").arg(50 + i)},
            {"duration", "00:10:00"},
            {"watch_percentage", 20},
            {"is_purchased", shape.videos[i]}});
    // The constructor below serves PDFs for ids 70 to 73, so a fifth note (74) needs its own reply
    // before a test can download it.
    for (int i = 0; i < shape.notes.size(); ++i)
        notes.append(QJsonObject{
            {"id", 70 + i},
            {"name", bilingual(QStringLiteral("Note %1").arg(i + 1), QStringLiteral("ملاحظة %1").arg(i + 1))},
            {"description", bilingual(QStringLiteral("<p>Summary</p>"), QStringLiteral("<p>ملخص</p>"))},
            {"url", server.url(QStringLiteral("files/note-%1.pdf").arg(70 + i)).toString()},
            {"is_purchased", shape.notes[i]},
            {"is_watched", 0},
            {"can_share", 1}});
    for (int i = 0; i < shape.quizzes; ++i)
        quizzes.append(
            QJsonObject{{"id", 90 + i},
                        {"name", bilingual(QStringLiteral("Quiz %1").arg(i + 1), QStringLiteral("اختبار"))},
                        {"is_purchased", shape.bought},
                        {"total_questions", 4},
                        {"answered_questions", 0},
                        {"mark", 0}});
    // Unlike videos and notes, these carry a fixed address outside the scripted server.
    for (int i = 0; i < shape.others; ++i)
        others.append(
            QJsonObject{{"id", 80 + i},
                        {"name", bilingual(QStringLiteral("Sheet %1").arg(i + 1), QStringLiteral("ورقة"))},
                        {"url", "https://files.example/sheet.pdf"},
                        {"is_purchased", shape.bought},
                        {"is_watched", 0}});
    const QJsonObject lecture{
        {"id", shape.id},
        {"course_id", 7},
        {"sub_course_id", 101},
        {"name", bilingual(QStringLiteral("Limits"), QStringLiteral("النهايات"))},
        {"description", bilingual(QStringLiteral("What a limit is."), QStringLiteral("ما النهاية."))},
        {"price", shape.price},
        {"for_sale", 1},
        {"is_purchased", shape.bought},
        {"is_blocked", shape.blocked},
        {"is_locked", shape.locked},
        {"in_cart", 0},
        {"is_favorite", 0}};
    // The four lists sit beside the lecture object, not inside it.
    const QJsonObject data{{"cart_count", 2}, {"lecture", lecture}, {"videos", videos},
                           {"notes", notes},  {"quizzes", quizzes}, {"others", others}};
    return courseEnvelope(QJsonDocument(data).toJson(QJsonDocument::Compact));
}

inline QByteArray notePdf(int pages = 2) {
    return sandbox::notePdf(QStringLiteral("Note"), {QStringLiteral("A line of the note.")}, pages);
}

// An inline view that answers its scripts on a later turn with `answer`, and records what it loads.
class FakeInlineView : public InlineVideoView {
public:
    explicit FakeInlineView(QWidget* parent)
        : m_widget(new QWidget(parent)) {
        m_widget->setAccessibleName(QStringLiteral("Video"));
    }
    // The parent widget may have destroyed the inner widget already. The QPointer is null then,
    // and deleting null does nothing.
    ~FakeInlineView() override { delete m_widget; }
    QWidget* widget() const override { return m_widget; }
    void load(const QUrl& address) override { loads.append(address.toString()); }
    void runScript(const QString& script, Answer reply) override {
        scripts.append(script);
        // The reply runs from the event loop, never inside runScript(). `answer` is read when the
        // timer fires, so a value set after the call still counts. With this view as the timer's
        // context, a destroyed view sends no reply.
        QTimer::singleShot(0, this, [this, reply] { reply(answer); });
    }
    bool isFullScreen() const override { return false; }

    // Empty until a test sets it; the probe test uses "true" to play the end of a video.
    std::optional<QString> answer;
    QStringList loads;
    QStringList scripts;

private:
    QPointer<QWidget> m_widget;
};

// The course page fixture with the inline view replaced by a fake, the notes served as PDFs and the
// lecture's comments refused (no threads).
class LecturePageFixture : public CoursePageFixture {
public:
    // The former factory is copied in the initializer list, before the body overwrites it.
    LecturePageFixture()
        : m_factory(inlineVideoViewFactory()) {
        inlineVideoViewFactory() = [this](const InlineVideoView::Options&, QWidget* parent) {
            auto view = std::make_unique<FakeInlineView>(parent);
            // The pointer is recorded before ownership moves to the caller. Entries are not
            // removed, so the size of `views` counts the views made, and an entry turns null once
            // its view is destroyed.
            views.append(view.get());
            return std::unique_ptr<InlineVideoView>(std::move(view));
        };
        for (int id = 70; id < 74; ++id)
            server.on(QStringLiteral("files/note-%1.pdf").arg(id),
                      ScriptedReply::text(200, notePdf()).withHeader("Content-Type", "application/pdf"));
    }
    ~LecturePageFixture() { inlineVideoViewFactory() = m_factory; }

    // The record is built during the call; later changes to the shape do not reach the server.
    void serve(const LectureShape& shape) {
        server.on(QStringLiteral("lecture/") + QString::number(shape.id),
                  ScriptedReply::json(200, lectureRecord(shape, server)));
        server.on(QStringLiteral("comments_by_lecture/") + QString::number(shape.id),
                  ScriptedReply::json(200, courseEnvelope("[]")));
    }

    QList<QPointer<FakeInlineView>> views;

private:
    InlineVideoViewFactory m_factory;
};

} // namespace testing
