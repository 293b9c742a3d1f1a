#pragma once

#include "Controller/header_media.h"
#include "models/lecture_details.h"

#include <QWidget>

#include <functional>
#include <memory>

class InlineVideoView;

// The lecture video's hosted page embedded in the lecture page's header. It hands its view to
// `onCreated` once made, which the page keeps to run its own scripts and switch videos; where no
// web view can be made it says so instead. After every load it tidies the player with the client's
// own script (never the record's scripts) and lowers its header's isVideoFinished.
//
// On the desktop the view takes the mouse as any web view does: no drag needs claiming from the
// page's scroll area, which scrolls by the wheel.
class VideoWebViewWidget : public QWidget {
    Q_OBJECT

public:
    VideoWebViewWidget(const models::lecture_details::Video& video, std::shared_ptr<HeaderMedia> media,
                       std::function<void(InlineVideoView* view)> onCreated, QWidget* parent = nullptr);
    ~VideoWebViewWidget() override;

    // Null where no view could be made.
    InlineVideoView* view() const { return m_view.get(); }

private:
    void loaded();

    std::shared_ptr<HeaderMedia> m_media;
    std::unique_ptr<InlineVideoView> m_view;
};
