/*
 * Draws one video of a lecture as a tappable row and offers its link or QR picture for sharing.
 * The constructor lays out the thumbnail, the texts, the share menu and the lock once; afterwards
 * the row changes just its background. That follows m_current, which the watch callback works out
 * from the controller's list of videos and the page's currentVideoIndex, so a row without media or
 * a registered CourseController is never current. The menu's actions lead to shareLink and
 * shareQr, and the latter opens a ShareQrDialog.
 */
#include "widgets/lecture/video_widget.h"

#include "Controller/course_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/app_loading.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/lecture_parts.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// fromRgba takes alpha first: 0x1A is 26 of 255, about a tenth, so what lies behind the row shows
// through the tint.
const QColor currentTint = QColor::fromRgba(0x1A435DA5);
const QColor plainGround = QColor::fromRgba(0xFFFBFBFB);
const QColor rowBorder{0xE0, 0xE0, 0xE0};
const QColor watchRed{0xE3, 0x2E, 0x2E};
const QColor watchTrack{0xE6, 0xE6, 0xE6};

// The watch bar along the thumbnail's bottom edge.
class WatchBar : public QWidget {
public:
    WatchBar(int percentage, QWidget* parent)
        : QWidget(parent)
        , m_percentage(percentage) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(QString::number(percentage) + u'%');
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const qreal r = height() / 2.0;
        painter.setBrush(watchTrack);
        painter.drawRoundedRect(QRectF(rect()), r, r);
        if (m_percentage <= 0)
            return;
        QRectF filled(rect());
        // A bar 120 wide at 25 percent gets 30 filled; right to left, moveRight keeps that width
        // and shifts it to run from 90 to 120.
        filled.setWidth(filled.width() * m_percentage / 100.0);
        // The filled part starts at the bar's start side.
        if (layoutDirection() == Qt::RightToLeft)
            filled.moveRight(width());
        painter.setBrush(watchRed);
        painter.drawRoundedRect(filled, r, r);
    }

private:
    int m_percentage;
};

QIcon menuIcon(const QString& asset) {
    return QIcon(assetPixmap(asset, {24, 24}, false, 2.0));
}

} // namespace

VideoWidget::VideoWidget(models::lecture_details::Video video, std::function<void()> onTap,
                         std::shared_ptr<const HeaderMedia> media, QWidget* parent)
    : TapFrame(parent)
    , m_video(std::move(video))
    , m_onTap(std::move(onTap))
    , m_media(std::move(media)) {
    const double w = kitW();
    const bool large = isLargeScreen;
    // The parameters were moved from above, so from here on the members are read instead.
    const QString name = m_video.name.translated();
    setObjectName(QStringLiteral("videoRow"));
    setAccessibleName(name);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(w / 40), px(w / 40), px(w / 40), px(w / 40));
    row->setSpacing(px(w / 40));

    // Large screens get a thumbnail of about 1.78 to 1, others one of about 1.59 to 1; at a kit
    // width of 441 the latter is 100 by 63.
    const int thumbWidth = px(large ? w / 3.17 : w / 4.41);
    const int thumbHeight = px(large ? w / 5.64 : w / 7);
    auto* thumb = new QWidget(this);
    thumb->setObjectName(QStringLiteral("videoThumbnail"));
    thumb->setFixedSize(thumbWidth, thumbHeight);
    // Presses on the picture or the bar fall through to the row, which can then take them as a
    // tap.
    thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* image = new AppImage(m_video.thumbnail.value_or(QString()), thumbWidth, thumbHeight, 2,
                               new AppLoading(thumbWidth, thumbHeight, 2), thumb);
    image->setAccessibleName(name);
    // Created after the image, so it is stacked above it.
    auto* bar = new WatchBar(lecture_parts::watchPercentage(m_video.watchPercentage), thumb);
    bar->setObjectName(QStringLiteral("videoWatchBar"));
    // Placed by hand, as thumb has no layout; this holds because thumb's size is fixed.
    bar->setGeometry(0, thumbHeight - 3, thumbWidth, 3);
    row->addWidget(thumb, 0, Qt::AlignTop);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(px(w / 80));
    auto* title = new lecture_parts::LinesLabel(name, 2, this);
    title->setObjectName(QStringLiteral("videoName"));
    title->setFont(theme::font(w / 30, QFont::DemiBold));
    card_parts::setTextColour(title, theme::darkGrey);
    title->setFixedWidth(px(w / 2.5));
    middle->addWidget(title);
    auto* facts = new QHBoxLayout;
    facts->setSpacing(px(w / 80));
    const int clockSide = px(w / 30);
    // A missing duration leaves an empty label beside the clock.
    const QString duration = m_video.duration.value_or(QString());
    facts->addWidget(card_parts::picture(QStringLiteral("assets/images/akar-icons_clock.svg"),
                                         {clockSide, clockSide}, duration, this));
    auto* durationText = new QLabel(duration, this);
    durationText->setObjectName(QStringLiteral("videoDuration"));
    durationText->setAccessibleName(duration);
    durationText->setFont(theme::font(w / 34));
    card_parts::setTextColour(durationText, theme::subtleGrey);
    // A duration reads left to right in both languages.
    durationText->setLayoutDirection(Qt::LeftToRight);
    facts->addWidget(durationText);
    facts->addStretch(1);
    middle->addLayout(facts);
    middle->addStretch(1);
    row->addLayout(middle);
    // Takes the spare width, so the menu and the lock stay at the row's end.
    row->addStretch(1);

    auto* end = new QVBoxLayout;
    end->setSpacing(px(w / 60));
    const int side = px(w / 18);
    m_menuButton = new IconButton(QStringLiteral("assets/images/more_vert.svg"), {side, side},
                                  Translation::translate(QStringLiteral("Share")), false, this);
    m_menuButton->setObjectName(QStringLiteral("videoShareMenu"));
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("videoShareEntries"));
    m_menu->setAccessibleName(Translation::translate(QStringLiteral("Share")));
    m_shareLink = m_menu->addAction(menuIcon(QStringLiteral("assets/images/share_link.svg")),
                                    Translation::translate(QStringLiteral("Share Link")));
    m_shareQr = m_menu->addAction(menuIcon(QStringLiteral("assets/images/scan_qr.svg")),
                                  Translation::translate(QStringLiteral("Share QR")));
    connect(m_shareLink, &QAction::triggered, this, &VideoWidget::shareLink);
    connect(m_shareQr, &QAction::triggered, this, &VideoWidget::shareQr);
    // popup returns at once, unlike exec, so no nested event loop runs inside this slot. The menu
    // opens with its corner just below the button.
    connect(m_menuButton, &QAbstractButton::clicked, this,
            [this] { m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height()))); });
    end->addWidget(m_menuButton);
    const int lockSide = px(w / 22);
    // Other rows get a gap of the lock's height in its place; m_lock then stays null, which is
    // what showsLock reports.
    if (m_video.isPurchased == 0) {
        m_lock = card_parts::picture(QStringLiteral("assets/images/lock.svg"), {lockSide, lockSide},
                                     Translation::translate(QStringLiteral("Locked")), this);
        m_lock->setObjectName(QStringLiteral("videoLock"));
        end->addWidget(m_lock, 0, Qt::AlignHCenter);
    } else {
        end->addSpacing(lockSide);
    }
    end->addStretch(1);
    row->addLayout(end);

    // Touch no member of the row once tap() has run: the row may be gone by then, and the local
    // copy keeps the function alive while it runs.
    connect(this, &TapFrame::tapped, this, [this] {
        // The view may rebuild its list, this row included.
        const std::function<void()> tap = m_onTap;
        if (tap)
            tap();
    });

    if (m_media && engine::registry().isRegistered<CourseController>()) {
        m_course = engine::registry().find<CourseController>();
        engine::watch(this, [this] {
            const int position = positionIn(m_course->lectureData.value().videos);
            // positionIn gives -1 for a video that is not in the held lecture; the first test
            // keeps that from matching an index of -1.
            const bool current = position >= 0 && position == m_media->currentVideoIndex.value();
            // Repaints just when the state flips, so a change of index costs nothing in the rows
            // it does not concern.
            if (current != m_current) {
                m_current = current;
                update();
            }
        });
    }
}

// Members are destroyed before the QWidget base deletes its children, so without this call the
// link could outlive the row's hold on m_course. The pointers to the menu, its actions and the
// button dangle afterwards.
VideoWidget::~VideoWidget() {
    // The link reads the controller this row holds: it goes first.
    engine::deleteChildren(this);
}

// The first match wins. A video with an id is compared by id alone, so id 9 in a list of ids 7 and
// 9 gives 1; a video without one skips entries that have an id and needs both url and name to be
// equal.
int VideoWidget::positionIn(const QList<models::lecture_details::Video>& videos) const {
    for (qsizetype i = 0; i < videos.size(); ++i) {
        const models::lecture_details::Video& other = videos[i];
        const bool same = m_video.id ? other.id == m_video.id
                                     : !other.id && other.url == m_video.url && other.name == m_video.name;
        if (same)
            return int(i);
    }
    return -1;
}

QColor VideoWidget::background() const {
    return m_current ? currentTint : plainGround;
}

// Uses the same helper as the bar, so 45 percent drawn is 0.45 here.
double VideoWidget::watchFraction() const {
    return lecture_parts::watchPercentage(m_video.watchPercentage) / 100.0;
}

bool VideoWidget::showsLock() const {
    return m_lock != nullptr;
}

void VideoWidget::shareLink() {
    // Trimmed first, so a link of blanks counts as missing and leaves the clipboard as it was.
    const QString link = m_video.url.value_or(QString()).trimmed();
    if (link.isEmpty()) {
        showCustomSnackBar(Translation::translate(QStringLiteral("This video has no link to share")));
        return;
    }
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setText(link);
    showCustomSnackBar(Translation::translate(QStringLiteral("The link was copied")), false);
}

void VideoWidget::shareQr() {
    const QString qr = m_video.qrUrl.value_or(QString()).trimmed();
    if (qr.isEmpty()) {
        showCustomSnackBar(
            Translation::translate(QStringLiteral("Can't open QR right now please try again later")));
        return;
    }
    // The builder captures the string, not the row, so the dialog does not depend on the row
    // staying alive.
    engine::detach(nullptr, engine::navigator().showDialog([qr] { return new ShareQrDialog(qr); }));
}

void VideoWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(rowBorder, 1));
    painter.setBrush(background());
    // Half a pixel in, so the one-pixel border falls on whole pixels and is not cut at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

ShareQrDialog::ShareQrDialog(const QString& qrUrl, QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    setObjectName(QStringLiteral("shareQrDialog"));
    setFixedWidth(px(w / 1.08));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(w / 20), px(w / 20), px(w / 20), px(w / 20));
    column->setSpacing(px(w / 30));

    const int side = px(w / 2);
    // The border is made of two stacked fills: a black one and, one pixel in, a white one whose
    // radius is smaller by that pixel. With a side of 200 the frame is 202 wide and the inner
    // square covers pixels 1 to 200.
    auto* frame = new card_parts::RoundedFill(Qt::black, 8, this);
    frame->setObjectName(QStringLiteral("shareQrFrame"));
    frame->setFixedSize(side + 2, side + 2);
    auto* inner = new card_parts::RoundedFill(Qt::white, 7, frame);
    inner->setGeometry(1, 1, side, side);
    auto* picture = new AppImage(qrUrl, side, side, 7, nullptr, inner);
    picture->setObjectName(QStringLiteral("shareQrPicture"));
    picture->setAccessibleName(QStringLiteral("QR"));
    column->addWidget(frame, 0, Qt::AlignHCenter);

    const QString line = Translation::translate(QStringLiteral("Scan the qrcode to share the course"));
    auto* text = new QLabel(line, this);
    text->setObjectName(QStringLiteral("shareQrText"));
    text->setAccessibleName(line);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    text->setFont(theme::font(w / 28, QFont::DemiBold));
    card_parts::setTextColour(text, theme::darkGrey);
    column->addWidget(text);

    m_cancel = kitButton(Translation::translate(QStringLiteral("Cancel")), theme::darkBlue, Qt::white, {},
                         w / 9, w / 26, 10, QFont::Normal, this);
    m_cancel->setObjectName(QStringLiteral("shareQrCancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
    column->addWidget(m_cancel);
}

void ShareQrDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the fill can reach the edge, so rect() needs no inset here, unlike in the row.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}
