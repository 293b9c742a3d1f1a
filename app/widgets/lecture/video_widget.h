#pragma once

#include "Controller/header_media.h"
#include "models/lecture_details.h"
#include "widgets/tap_frame.h"

#include <functional>
#include <memory>

class CourseController;
class IconButton;
class QAbstractButton;
class QAction;
class QMenu;

// One video of a lecture: its thumbnail with the watch bar, its name and duration, the share menu
// and the lock of a video not bought. A tap outside the menu runs `onTap`; what it opens is the
// view's business. The row is drawn as the current one while its video's position in the
// registered CourseController's lecture equals the currentVideoIndex of its page's `media`.
class VideoWidget : public TapFrame {
    Q_OBJECT

public:
    VideoWidget(models::lecture_details::Video video, std::function<void()> onTap,
                std::shared_ptr<const HeaderMedia> media, QWidget* parent = nullptr);
    ~VideoWidget() override;

    const models::lecture_details::Video& video() const { return m_video; }
    bool isCurrent() const { return m_current; }
    QColor background() const;
    // The filled share of the watch bar, from 0 to 1.
    double watchFraction() const;
    bool showsLock() const;
    IconButton* menuButton() const { return m_menuButton; }
    QMenu* shareMenu() const { return m_menu; }
    QAction* shareLinkAction() const { return m_shareLink; }
    QAction* shareQrAction() const { return m_shareQr; }

    // "Share Link": the video's link on the clipboard, and a snack bar that says so.
    void shareLink();
    // "Share QR": the dialog with the video's QR picture, or a red snack bar without one.
    void shareQr();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The video's position in the held lecture: matched by id, else by its link and name.
    int positionIn(const QList<models::lecture_details::Video>& videos) const;

    models::lecture_details::Video m_video;
    std::function<void()> m_onTap;
    std::shared_ptr<CourseController> m_course;
    std::shared_ptr<const HeaderMedia> m_media;
    bool m_current = false;
    IconButton* m_menuButton = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_shareLink = nullptr;
    QAction* m_shareQr = nullptr;
    QWidget* m_lock = nullptr;
};

// The dialog of a video's QR picture: the picture, a line asking to scan it and "Cancel".
class ShareQrDialog : public QWidget {
    Q_OBJECT

public:
    explicit ShareQrDialog(const QString& qrUrl, QWidget* parent = nullptr);
    QAbstractButton* cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QAbstractButton* m_cancel;
};
