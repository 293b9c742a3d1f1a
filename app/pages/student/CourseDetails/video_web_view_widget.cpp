/*
 * Puts a web view for one video on a black panel, or a message when the factory yields none. The
 * constructor makes the view, connects its load signal, starts the load and then hands the view to
 * the caller; each finished load comes back through loaded().
 */
#include "pages/student/CourseDetails/video_web_view_widget.h"

#include "constants/app_state.h"
#include "media/media_face.h"
#include "pages/video_probe.h"
#include "utils/translation.h"
#include "widgets/theme.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>

VideoWebViewWidget::VideoWebViewWidget(const models::lecture_details::Video& video,
                                       std::shared_ptr<HeaderMedia> media,
                                       std::function<void(InlineVideoView* view)> onCreated, QWidget* parent)
    : QWidget(parent)
    , m_media(std::move(media)) {
    setObjectName(QStringLiteral("VideoWebViewWidget"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    InlineVideoView::Options options;
    options.hostedOrigin = hostedVideoOrigin;
    // The hosted-video window's folder: in the application's own data, never among the documents.
    options.dataFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                             .filePath(QStringLiteral("hosted-video"));
    options.openOutside = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    const InlineVideoViewFactory& make = inlineVideoViewFactory();
    // An empty factory and a factory that returns null end the same way, in the message below.
    m_view = make ? make(options, this) : nullptr;
    if (!m_view) {
        const QString text = Translation::translate(QStringLiteral("The video cannot be shown here"));
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("videoUnavailable"));
        label->setAccessibleName(text);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFont(theme::font(16));
        QPalette white = label->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(white);
        layout->addWidget(label);
        // Leaves before onCreated, so a caller is never handed a null view.
        return;
    }
    const QString name = video.name.translated();
    m_view->widget()->setAccessibleName(
        name.isEmpty() ? Translation::translate(QStringLiteral("Video is playing")) : name);
    layout->addWidget(m_view->widget());
    // Connected before load() is called, so even a load that finishes at once is noticed.
    connect(m_view.get(), &InlineVideoView::loadFinished, this, [this] { loaded(); });
    m_view->load(QUrl(video.url.value_or(QString())));
    // The pointer passed on is not owned by the caller: the view is destroyed with this widget.
    if (onCreated)
        onCreated(m_view.get());
}

// Defined here because destroying the unique_ptr needs the full InlineVideoView type, which the
// header just declares.
VideoWebViewWidget::~VideoWebViewWidget() = default;

// Connected only once a view exists, so m_view needs no test here, while m_media may be null.
void VideoWebViewWidget::loaded() {
    m_view->runScript(video_probe::tidyScript, {});
    if (m_media)
        m_media->isVideoFinished = false;
}
