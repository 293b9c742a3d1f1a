/*
 * Builds lecture models with fixed texts for the tests and extends the course page fixture so that
 * opening a web link is recorded instead of reaching the desktop. The builders take the flags a
 * test varies as arguments. LectureFixture replaces the shared link opener when it is built and
 * installs a desktop opener again when it is destroyed, so the recorded addresses are read while
 * the fixture lives.
 */
#pragma once

#include "../course_page/course_page_fixture.h"

#include "models/lecture_details.h"
#include "utils/safe_links.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QTest>

namespace testing {

namespace lecture {

inline models::Name name(const QString& en, const QString& ar) {
    models::Name n;
    n.en = en;
    n.ar = ar;
    return n;
}

inline models::lecture_details::Video video(qint64 id, std::optional<qint64> purchased = 1) {
    models::lecture_details::Video v;
    v.id = id;
    v.name = name(QStringLiteral("Video %1").arg(id), QStringLiteral("فيديو %1").arg(id));
    v.isPurchased = purchased;
    v.duration = QStringLiteral("00:10:00");
    v.watchPercentage = 30;
    return v;
}

inline models::lecture_details::Note note(qint64 id, std::optional<qint64> purchased,
                                          std::optional<qint64> watched, std::optional<qint64> canShare) {
    models::lecture_details::Note n;
    n.id = id;
    n.name = name(QStringLiteral("Lecture notes"), QStringLiteral("ملاحظات المحاضرة"));
    n.description = name(QStringLiteral("<p>Chapter one</p>"), QStringLiteral("<p>الفصل الأول</p>"));
    n.isPurchased = purchased;
    n.isWatched = watched;
    n.canShare = canShare;
    return n;
}

inline models::lecture_details::Other other(qint64 id, std::optional<qint64> purchased,
                                            std::optional<qint64> watched, const QString& url) {
    models::lecture_details::Other o;
    o.id = id;
    o.name = name(QStringLiteral("Exercise sheet"), QStringLiteral("ورقة التمارين"));
    o.isPurchased = purchased;
    o.isWatched = watched;
    o.url = url;
    return o;
}

} // namespace lecture

// The course page fixture with a recorder in place of the system browser.
class LectureFixture : public CoursePageFixture {
public:
    LectureFixture() {
        // Returning true tells the caller that the link was opened; the addresses stay in the
        // order of the calls.
        webLinkOpener() = [this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        };
    }
    ~LectureFixture() {
        // The recorder captures this fixture, so it must not stay installed once the fixture is
        // gone.
        webLinkOpener() = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }

    // A reply of the server's envelope, accepted or refused.
    void scriptReport(const QString& path, bool success) {
        // A refusal is still sent with status 200; the envelope alone carries the difference.
        server.on(path, ScriptedReply::json(200, courseEnvelope("null", success)));
    }

    QStringList opened;
};

// QPoint(0, 0) counts as null and so means the centre, while QPoint(2, 2) is clicked as given.
inline void click(QWidget* widget, QPoint at = {}) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

} // namespace testing
