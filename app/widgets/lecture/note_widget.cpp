/*
 * Lays out one note's row in the constructor and runs its two taps: one on the row calls the
 * view's callback, one on the share icon starts shareTap. Colours, check mark, share icon and
 * divider are settled once from the record handed in, so a changed note needs a new row. shareTap
 * downloads first, then builds the share request, and leaves the report to a callback that holds
 * only the note's id.
 */
#include "widgets/lecture/note_widget.h"
#include "utils/note_paths.h"

#include "Controller/course_controller.h"
#include "Controller/note_download.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "engine/share/share.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/lecture_parts.h"
#include "widgets/my_divider.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using lecture_parts::isSet;
using lecture_parts::watchedGreen;

NoteWidget::NoteWidget(models::lecture_details::Note note, bool hideDivider, std::function<void()> onTap,
                       QWidget* parent)
    : TapFrame(parent)
    , m_note(std::move(note))
    , m_onTap(std::move(onTap)) {
    const double w = kitW();
    const QString name = m_note.name.translated();
    const bool watched = isSet(m_note.isWatched);
    // The icon turns green for a watched note alone, while the name and the check mark also need
    // it bought. With isWatched 1 and isPurchased 0 the icon is green, the name black and there is
    // no check.
    const bool boughtAndWatched = isSet(m_note.isPurchased) && watched;
    setObjectName(QStringLiteral("noteRow"));
    setAccessibleName(name);

    auto* column = new QVBoxLayout(this);
    // No bottom margin: the divider, or the spacing put in its place, closes the row.
    column->setContentsMargins(px(w / 40), px(w / 40), px(w / 40), 0);
    column->setSpacing(px(w / 80));

    auto* line = new QHBoxLayout;
    line->setSpacing(px(w / 50));
    const int side = px(w / 18);
    m_icon = lecture_parts::tintedPicture(QStringLiteral("assets/images/note_icon.svg"), {side, side},
                                          watched ? watchedGreen : QColor(Qt::black), name, this);
    m_icon->setObjectName(QStringLiteral("noteIcon"));
    line->addWidget(m_icon, 0, Qt::AlignTop);
    auto* title = new lecture_parts::LinesLabel(name, 3, this);
    title->setObjectName(QStringLiteral("noteName"));
    title->setFont(theme::font(w / 30, QFont::DemiBold));
    card_parts::setTextColour(title, boughtAndWatched ? watchedGreen : QColor(Qt::black));
    m_name = title;
    // The name takes the width the icons leave, and they are aligned to the top so that they stay
    // by its first line when it runs to three.
    line->addWidget(title, 1);
    if (boughtAndWatched) {
        const int check = px(w / 24);
        m_check = card_parts::picture(QStringLiteral("assets/images/watched_check.svg"), {check, check},
                                      Translation::translate(QStringLiteral("Watched")), this);
        m_check->setObjectName(QStringLiteral("noteCheck"));
        line->addWidget(m_check, 0, Qt::AlignTop);
    }
    if (isSet(m_note.canShare)) {
        m_share = new IconButton(QStringLiteral("assets/images/share_icon.svg"), {side, side},
                                 Translation::translate(QStringLiteral("Share")), false, this);
        m_share->setObjectName(QStringLiteral("noteShare"));
        connect(m_share, &QAbstractButton::clicked, this, [this] {
            engine::detach(this, shareTap()); // its own overlay and snack bars tell how it went
        });
        line->addWidget(m_share, 0, Qt::AlignTop);
    }
    column->addLayout(line);

    const QString description = m_note.description.translated();
    // A description of blanks alone gets no label, which would otherwise add the column's spacing
    // for nothing.
    if (!description.trimmed().isEmpty()) {
        QLabel* body = lecture_parts::htmlText(description, w / 32, theme::darkGrey, this);
        body->setObjectName(QStringLiteral("noteDescription"));
        column->addWidget(body);
    }
    if (!hideDivider) {
        m_divider = new MyDivider(true, true, this);
        m_divider->setObjectName(QStringLiteral("noteDivider"));
        column->addWidget(m_divider);
    } else {
        column->addSpacing(px(w / 40));
    }

    connect(this, &TapFrame::tapped, this, [this] {
        // The view may rebuild its list, this row included.
        const std::function<void()> tap = m_onTap;
        if (tap)
            tap();
    });
}

// The share icon is shown for canShare alone, so a tap on a note not bought gets this far and ends
// here without a message.
QCoro::Task<> NoteWidget::shareTap() {
    if (!isSet(m_note.isPurchased) || !isSet(m_note.canShare))
        co_return;
    // Held until the coroutine ends: a second tap during the download finds it taken and returns,
    // with no second overlay or download. The guard belongs to the row, so it does not hold back
    // other rows.
    auto flight = m_sharing.enter();
    if (!flight)
        co_return;
    // Read now: the row may be rebuilt away while the file downloads.
    const models::lecture_details::Note note = m_note;
    // Turns null when the row is destroyed. After the wait below use only locals such as `note`
    // and `row`, not members, since `this` may be gone.
    const QPointer<NoteWidget> row(this);
    {
        // The block ends the life of `ending`, so the busy overlay is taken down before the share
        // request is made, and on a failed download too.
        BotToastOverride();
        const auto ending = engine::finalStep([] { engine::hideBusy(); });
        auto download = downloadNote(note);
        const QString failure = co_await download;
        if (!failure.isEmpty()) {
            showCustomSnackBar(failure);
            co_return;
        }
    }
    const QString path = notePath(note.id.value_or(0));

    const QString name = note.name.translated();
    engine::ShareRequest request;
    request.text = name;
    request.subject = name;
    // Tested for null before use: if the row went away during the download, the request goes out
    // without an anchor. The rectangle is in screen coordinates.
    if (row && isLargeScreen)
        request.anchor = QRect(row->mapToGlobal(QPoint(0, 0)), row->size());
    // The file on disk is found by the note's id; the translated name serves only as the name
    // given to the share.
    request.file = engine::SharedFile{path, name + QStringLiteral(".pdf")};
    // The callback may run after the row and this coroutine have ended, so it captures the bare
    // number.
    const qint64 id = note.id.value_or(0);
    // Counted as shared only once the file was saved or opened.
    request.handedOn = [id] {
        // Looked up when the callback runs, not captured, as the controller may have been
        // unregistered by then; the share then goes unreported.
        if (!engine::registry().isRegistered<CourseController>())
            return;
        const std::shared_ptr<CourseController> course = engine::registry().find<CourseController>();
        engine::detach(course.get(), course->noteSharePrintApi(id));
    };
    engine::share(request);
}
