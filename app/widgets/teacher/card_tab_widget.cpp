/*
 * Builds the two cards of a lecture's page: one for a finished element, one for an upload still in
 * the queue. The element card is laid out once from its fields and does not follow later changes,
 * so a change needs a new card. The upload card takes its name and icon from the worker's row at
 * construction, then watches the worker's list and redraws its status from the row with the same
 * serial. Both use the same kind numbers for icon and spoken name. A note's download runs as a
 * coroutine that fetches the file first and then hands it to the share sheet.
 */
#include "widgets/teacher/card_tab_widget.h"
#include "utils/note_paths.h"

#include "Controller/note_download.h"
#include "Controller/teacherController/upload_worker.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/observable/observable.h"
#include "engine/overlay/overlays.h"
#include "engine/share/share.h"
#include "models/lecture_details.h"
#include "utils/helper.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cards/teacher_item_settings_request.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// A quiz (4) has no picture of its own and falls to the default with the other files, though
// kindName() does name it apart.
QString kindAsset(int kind) {
    switch (kind) {
    case 1:
        return QStringLiteral("assets/images/video.svg");
    case 2:
        return QStringLiteral("assets/images/notesvg.svg");
    default:
        return QStringLiteral("assets/images/other.svg");
    }
}

QString kindName(int kind) {
    switch (kind) {
    case 1:
        return Translation::translate(QStringLiteral("Video"));
    case 2:
        return Translation::translate(QStringLiteral("Note"));
    case 4:
        return Translation::translate(QStringLiteral("Quizz"));
    default:
        return Translation::translate(QStringLiteral("File"));
    }
}

// The accessible name is set from the starting text only; code that changes the text later must
// set both, as showRow() does.
QLabel* greyText(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAccessibleName(text);
    label->setFont(theme::font(kitW() / 32, QFont::Medium));
    card_parts::setTextColour(label, theme::subtleGrey);
    return label;
}

// The note's download: the picture of the kit is white, drawn here on a round ground.
class DownloadButton : public IconButton {
public:
    // The picture takes three fifths of the side in whole pixels, so a side of 25 gives a picture
    // of 15 and leaves the rest as a coloured rim.
    DownloadButton(int side, const QString& name, QWidget* parent)
        : IconButton(QStringLiteral("assets/images/download.svg"), {side * 3 / 5, side * 3 / 5}, name, false,
                     parent)
        , m_side(side) {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner block ends this painter before the base class paints the picture over the
            // disc: Qt allows one active painter on a widget at a time.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(isEnabled() ? theme::primary : theme::shimmerBase);
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        IconButton::paintEvent(event);
    }

private:
    int m_side;
};

} // namespace

// The name is trimmed before the test, so a title of blanks counts as empty. "Unit 1/2" becomes
// "Unit 1-2.pdf", while "  " and ".." both become "note.pdf".
QString sharedNoteName(const QString& title) {
    QString name = title;
    // Slashes of either kind would make the copy land in another folder.
    name.replace(u'/', u'-');
    name.replace(u'\\', u'-');
    name = name.trimmed();
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("note");
    return name + QStringLiteral(".pdf");
}

// The order in which widgets are added is their order on the card. Parts that do not apply are
// never created, which is why the getters can return null.
CardTabWidget::CardTabWidget(CardTabFields fields, std::function<void()> onTap, QWidget* parent)
    : CardFrame(QStringLiteral("cardTab"), parent)
    , m_fields(std::move(fields))
    , m_onTap(std::move(onTap)) {
    setAccessibleName(m_fields.title);
    setContentsMargins(1, 1, 1, 1);
    const double w = kitW();
    auto* row = new QHBoxLayout(this);
    const int inset = px(w / 30);
    row->setContentsMargins(inset, inset / 2, inset, inset / 2);
    row->setSpacing(px(w / 50));
    setMinimumHeight(px(w / 7));

    const int side = px(w / 16);
    m_kind = card_parts::picture(kindAsset(m_fields.kind), {side, side}, kindName(m_fields.kind), this);
    m_kind->setObjectName(QStringLiteral("cardTabKind"));
    row->addWidget(m_kind);
    auto* title = new ElidedLabel(m_fields.title, this);
    title->setObjectName(QStringLiteral("cardTabTitle"));
    title->setAccessibleName(m_fields.title);
    title->setFont(theme::font(w / 28, QFont::DemiBold));
    card_parts::setTextColour(title, theme::darkGrey);
    // The stretch gives the title all the spare width: the marks and buttons after it stay at the
    // far end, and a long title is shortened instead of pushing them out.
    row->addWidget(title, 1);
    if (m_fields.isLiveVideo) {
        m_live = card_parts::picture(QStringLiteral("assets/images/live.svg"), {side * 2, side},
                                     Translation::translate(QStringLiteral("Live")), this);
        m_live->setObjectName(QStringLiteral("cardTabLive"));
        row->addWidget(m_live);
    }

    const int small = px(w / 24);
    // The early return below leaves out the counters, the download and the settings button, so
    // their pointers stay null for a video in preparation. Anything that must show in both states
    // has to be added above this point.
    if (!isReady()) {
        const QString text = Translation::translate(m_fields.isLiveVideo ? QStringLiteral("Processing")
                                                                         : QStringLiteral("Compressing"));
        m_preparing = greyText(text, QStringLiteral("cardTabPreparing"), this);
        row->addWidget(m_preparing);
        auto* dots = new QLabel(this);
        dots->setObjectName(QStringLiteral("cardTabDots"));
        dots->setAccessibleName(text);
        // QLabel does not take ownership of a movie, so the label is made its parent and the two
        // are destroyed together.
        auto* movie =
            new QMovie(assetPath(QStringLiteral("assets/images/Loading dots - Loading.gif")), {}, dots);
        movie->setScaledSize({small * 3, small});
        dots->setMovie(movie);
        // Its clock must not count as a read of the list that builds this card.
        engine::untracked([movie] { movie->start(); });
        row->addWidget(dots);
        return;
    }

    // This tests whether a count is present, not its value: zero views are shown, and only a
    // missing count drops the eye and the label.
    if (m_fields.views) {
        QLabel* eye = card_parts::picture(QStringLiteral("assets/images/visiblepw.svg"), {small, small},
                                          QString(), this);
        eye->setObjectName(QStringLiteral("cardTabEye"));
        row->addWidget(eye);
        m_views = greyText(getShortViews(*m_fields.views), QStringLiteral("cardTabViews"), this);
        row->addWidget(m_views);
    }
    // Only an explicit false hides the element; one the server said nothing of is shown.
    if (m_fields.active == false) {
        m_hidden = card_parts::picture(QStringLiteral("assets/images/invisible_course.svg"), {small, small},
                                       Translation::translate(QStringLiteral("Invisible")), this);
        m_hidden->setObjectName(QStringLiteral("cardTabHidden"));
        row->addWidget(m_hidden);
    }
    if (m_fields.kind == 1) {
        QLabel* clock = card_parts::picture(QStringLiteral("assets/images/akar-icons_clock.svg"),
                                            {small, small}, QString(), this);
        clock->setObjectName(QStringLiteral("cardTabClock"));
        row->addWidget(clock);
        // A ready video without a duration keeps the clock beside an empty label, so the label
        // exists for every ready video.
        m_duration = greyText(m_fields.duration.value_or(QString()), QStringLiteral("cardTabDuration"), this);
        row->addWidget(m_duration);
    }
    if (m_fields.kind == 2) {
        m_download = new DownloadButton(
            side, Translation::translate(QStringLiteral("Download %1")).arg(m_fields.title), this);
        m_download->setObjectName(QStringLiteral("cardTabDownload"));
        // The click only starts the coroutine; repeated clicks are dropped inside downloadNote(),
        // not here.
        connect(m_download, &QAbstractButton::clicked, this, [this] {
            engine::detach(this, downloadNote()); // its overlay and snack bars tell how it went
        });
        row->addWidget(m_download);
    }
    m_settings = new IconButton(QStringLiteral("assets/images/settingsTeacher.svg"), {side, side},
                                Translation::translate(QStringLiteral("Settings of %1")).arg(m_fields.title),
                                false, this);
    m_settings->setObjectName(QStringLiteral("cardTabSettings"));
    connect(m_settings, &QAbstractButton::clicked, this, &CardTabWidget::openSettings);
    row->addWidget(m_settings);
}

// A missing link and an empty one count the same. Only a video is held back by this; a note
// without a link is ready.
bool CardTabWidget::isReady() const {
    return m_fields.kind != 1 || !m_fields.link.value_or(QString()).isEmpty();
}

// The local copy keeps the function object alive while it runs, even if the call destroys this
// card and m_onTap with it. For the same reason no member may be touched after the call.
void CardTabWidget::onTapped() {
    // What it opens may rebuild the list that holds this card.
    if (const std::function<void()> tap = m_onTap)
        tap();
}

// The request carries values and no pointer to the card. An unset `active` is passed on unset, so
// it stays distinct from false; `type` takes the element's word and `typeFile` its number.
void CardTabWidget::openSettings() {
    TeacherItemSettingsRequest request;
    request.visible = m_fields.active;
    request.id = m_fields.elementId;
    request.type = m_fields.elementType;
    request.classid = m_fields.lectureId;
    request.typeFile = m_fields.kind;
    if (const auto show = kitPages().teacherItemSettings)
        show(request);
    else
        qInfo().noquote() << "no view for the item settings sheet";
}

// Everything needed after the wait is copied into locals first, and the code after it reads no
// field of the card. The kind is tested here too because the method is public and can be called
// without the button.
QCoro::Task<> CardTabWidget::downloadNote() {
    if (m_fields.kind != 2)
        co_return;
    // The entry is held until the coroutine ends, through the share request as well, so a second
    // call in that time returns at once.
    auto flight = m_downloading.enter();
    if (!flight)
        co_return; // one download at a time
    // Read now: the card may be rebuilt away while the file downloads.
    models::lecture_details::Note note;
    note.id = m_fields.elementId;
    note.url = m_fields.link;
    const QString title = m_fields.title;
    {
        // The busy overlay is tied to this block: `ending` takes it down on the failure return and
        // on success alike, and on success that happens before the share sheet is asked for.
        BotToastOverride();
        const auto ending = engine::finalStep([] { engine::hideBusy(); });
        // The leading `::` picks the free function; without it the name would find this method. An
        // empty result means success, any other text is the message to show.
        auto download = ::downloadNote(note);
        const QString failure = co_await download;
        if (!failure.isEmpty()) {
            showCustomSnackBar(failure);
            co_return;
        }
    }
    const QString path = notePath(note.id.value_or(0));
    qInfo().noquote() << "File is saved to download folder.";
    engine::ShareRequest request;
    request.text = title;
    request.subject = title;
    // These are two corners, not a corner and a size: the rectangle spans x 400 to 800 and y 550
    // to 1180.
    if (isLargeScreen)
        request.anchor = QRect(QPoint(400, 550), QPoint(800, 1180));
    // The path says where the file lies, the second value the name it is offered under, so the
    // stored file keeps its own name.
    request.file = engine::SharedFile{path, sharedNoteName(title)};
    engine::share(request);
}

// The parameter has been moved from by the time the body runs, so the body must go through
// m_worker.
CardTabProgressWidget::CardTabProgressWidget(std::shared_ptr<UploadWorker> worker, quint64 serial,
                                             QWidget* parent)
    : CardFrame(QStringLiteral("cardTabProgress"), parent)
    , m_worker(std::move(worker))
    , m_serial(serial) {
    // This card takes no tap, so it gives up the keyboard focus and the cursor of a tappable one.
    setFocusPolicy(Qt::NoFocus);
    unsetCursor();
    setContentsMargins(1, 1, 1, 1);
    const std::optional<UploadRow> first = m_worker->row(serial);
    // If the row has already left the queue, an empty one stands in and the card is built with a
    // blank name.
    const UploadRow shown = first.value_or(UploadRow{});
    setAccessibleName(shown.name);
    // The queue names kinds by word: "note" gives 2, "video" gives 1, and any other word, or none,
    // gives 3.
    const int kind = shown.kind == u"note" ? 2 : shown.kind == u"video" ? 1 : 3;
    const double w = kitW();
    auto* row = new QHBoxLayout(this);
    const int inset = px(w / 30);
    row->setContentsMargins(inset, inset / 2, inset, inset / 2);
    row->setSpacing(px(w / 50));
    setMinimumHeight(px(w / 7));
    const int side = px(w / 16);
    QLabel* icon = card_parts::picture(kindAsset(kind), {side, side}, kindName(kind), this);
    icon->setObjectName(QStringLiteral("cardTabProgressKind"));
    row->addWidget(icon);

    auto* column = new QVBoxLayout;
    column->setSpacing(px(w / 80));
    m_name = new ElidedLabel(shown.name, this);
    m_name->setObjectName(QStringLiteral("cardTabProgressName"));
    m_name->setAccessibleName(shown.name);
    m_name->setFont(theme::font(w / 28, QFont::DemiBold));
    card_parts::setTextColour(m_name, theme::darkGrey);
    column->addWidget(m_name);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("cardTabProgressBar"));
    m_bar->setAccessibleName(Translation::translate(QStringLiteral("Upload of %1")).arg(shown.name));
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(qMax(4, px(w / 90)));
    column->addWidget(m_bar);
    row->addLayout(column, 1);

    m_status = greyText(QString(), QStringLiteral("cardTabWaiting"), this);
    m_status->setWordWrap(true);
    row->addWidget(m_status);
    m_retry = kitButton(Translation::translate(QStringLiteral("Retry")), theme::darkBlue, Qt::white, {},
                        w / 12, w / 32, 8, QFont::Medium, this);
    m_retry->setObjectName(QStringLiteral("cardTabRetry"));
    m_retry->setAccessibleName(Translation::translate(QStringLiteral("Retry %1")).arg(shown.name));
    row->addWidget(m_retry);
    // Retry finds its upload by id, while Remove and the watch below use the serial.
    const QString id = shown.id;
    QPointer<CardTabProgressWidget> self(this);
    connect(m_retry, &QAbstractButton::clicked, this, [self, id] {
        if (self)
            self->m_worker->retry(id);
    });
    const int bin = px(w / 16);
    m_remove =
        new IconButton(QStringLiteral("assets/images/deletefile.svg"), {bin, bin},
                       Translation::translate(QStringLiteral("Remove %1")).arg(shown.name), false, this);
    m_remove->setObjectName(QStringLiteral("cardTabRemove"));
    row->addWidget(m_remove);
    // The row goes with its entry: the page rebuilds its rows when the queue changes.
    connect(m_remove, &QAbstractButton::clicked, this, [self, serial] {
        if (self)
            self->m_worker->remove(serial);
    });

    // Only the list is read tracked, so a change of the list is what runs this again; reads made
    // while drawing add no dependency. If the serial is no longer in the list, the card keeps what
    // it last showed.
    engine::watch(this, [this, serial] {
        const QList<UploadRow> rows = m_worker->rows.value();
        engine::untracked([&] {
            for (const UploadRow& r : rows)
                if (r.serial == serial)
                    showRow(r);
        });
    });
}

// A card can be destroyed while still visible, and a hide event would no longer reach this class
// by then. This makes sure the worker is told; after an ordinary hide it does nothing.
CardTabProgressWidget::~CardTabProgressWidget() {
    setOnScreen(false);
}

void CardTabProgressWidget::showEvent(QShowEvent* event) {
    CardFrame::showEvent(event);
    setOnScreen(true);
}

void CardTabProgressWidget::hideEvent(QHideEvent* event) {
    CardFrame::hideEvent(event);
    setOnScreen(false);
}

// The worker hears changes only, so its calls alternate between true and false. Show, hide and
// destruction in turn report true, then false, and nothing more.
void CardTabProgressWidget::setOnScreen(bool shown) {
    if (shown == m_onScreen)
        return;
    m_onScreen = shown;
    m_worker->rowShown(m_serial, shown);
}

// A failure wins over running, and running over waiting, so a row at 40 that is running reads "40
// %" and a failed one shows its reason. Every property is set on each call, because the same card
// passes from one state to another: after a retry the red text must turn grey and the buttons must
// go.
void CardTabProgressWidget::showRow(const UploadRow& row) {
    const bool failed = !row.failure.isEmpty();
    // Not translated: the queue's own word.
    QString status = QStringLiteral("Waiting");
    if (failed)
        status = row.failure;
    else if (row.running)
        status = QStringLiteral("%1 %").arg(row.percent());
    m_status->setText(status);
    m_status->setAccessibleName(status);
    card_parts::setTextColour(m_status, failed ? theme::error : theme::subtleGrey);
    m_bar->setValue(row.percent());
    m_bar->setVisible(row.running);
    m_retry->setVisible(failed);
    m_remove->setVisible(failed);
}
