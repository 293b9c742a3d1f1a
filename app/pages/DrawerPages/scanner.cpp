/*
 * Reads QR codes from two sources, live camera frames and a picture file, and reports both through
 * found(). The constructor stacks the camera preview, or a notice that there is none, under a
 * viewfinder, with the status, the code and the file button below. Frames without a code pass
 * silently, whereas read() tells the user when a picture has none. The decoded signal is how a
 * result leaves the widget.
 */
#include "pages/DrawerPages/scanner.h"

#include "Controller/controller_views.h"
#include "engine/async/detach.h"
#include "media/media_face.h"
#include "pages/student/stories/story_media_library.h"
#include "utils/qr_reader.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QDebug>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The square viewfinder over the picture: a thick orange border with rounded corners.
class Viewfinder : public QWidget {
public:
    explicit Viewfinder(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(Translation::translate(QStringLiteral("Viewfinder")));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Three quarters of the shorter side, centred: a stage of 800 by 600 gives a side of 450,
        // placed 175 from the left and 75 from the top.
        const int side = std::min(width(), height()) * 3 / 4;
        const QRectF square((width() - side) / 2.0, (height() - side) / 2.0, side, side);
        painter.setPen(QPen(theme::primary, 10));
        painter.drawRoundedRect(square, 10, 10);
    }
};

} // namespace

Scanner::Scanner(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Scanner"));
    setAccessibleName(Translation::translate(QStringLiteral("QR Scan")));
    const double w = kitW();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(w / 20), px(w / 30), px(w / 20), px(w / 20));
    column->setSpacing(px(w / 30));

    auto* stage = new QWidget(this);
    stage->setObjectName(QStringLiteral("scannerStage"));
    stage->setMinimumHeight(px(w * 0.8));
    card_parts::fill(stage, Qt::black);
    auto* layers = new QGridLayout(stage);
    layers->setContentsMargins(0, 0, 0, 0);
    // There may be no media library, no camera widget, or a widget without a device; all three
    // leave m_camera null and lead to the notice below.
    if (const StoryMediaFactories* media = storyMediaLibrary()) {
        std::unique_ptr<QrCamera> camera = media->qrCamera(stage);
        if (camera && camera->hasCamera()) {
            // Until here the unique_ptr would delete a widget that has no device. From here on the
            // stage owns the camera as its child, and m_camera merely points to it.
            m_camera = camera.release();
            m_camera->setObjectName(QStringLiteral("scannerCamera"));
            m_camera->setPreviewName(Translation::translate(QStringLiteral("Camera preview")));
            layers->addWidget(m_camera, 0, 0);
            // A frame without a code is no news: the camera keeps looking.
            connect(m_camera, &QrCamera::frameShown, this, [this](const QImage& frame) {
                if (const std::optional<QString> code = readQrCode(frame))
                    found(*code);
            });
            // Started after the connection is made, so that no early frame is missed.
            m_camera->start();
        }
    }
    if (!m_camera) {
        auto* none = card_parts::text(Translation::translate(QStringLiteral("No camera found")), w / 26,
                                      QFont::DemiBold, Qt::white, stage);
        none->setObjectName(QStringLiteral("scannerNoCamera"));
        none->setAlignment(Qt::AlignCenter);
        layers->addWidget(none, 0, 0);
    }
    // Shares cell 0, 0 with the preview or the notice. Being made last, it is drawn on top, and it
    // lets mouse events through.
    layers->addWidget(new Viewfinder(stage), 0, 0);
    column->addWidget(stage, 1);

    m_status = card_parts::text(Translation::translate(QStringLiteral("Point the camera at a QR code")),
                                w / 28, QFont::Medium, theme::darkGrey, this);
    m_status->setObjectName(QStringLiteral("scannerStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    column->addWidget(m_status);
    m_code = card_parts::text(QString(), w / 30, QFont::Normal, theme::subtleGrey, this);
    m_code->setObjectName(QStringLiteral("scannerCode"));
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setWordWrap(true);
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A code is often a link or an identifier, so it reads left to right even when the page runs
    // right to left.
    m_code->setLayoutDirection(Qt::LeftToRight);
    m_code->hide();
    column->addWidget(m_code);

    m_openImage = kitButton(Translation::translate(QStringLiteral("Open image")), theme::darkBlue, Qt::white,
                            {}, w / 9, w / 26, 10, QFont::Medium, this);
    m_openImage->setObjectName(QStringLiteral("scannerOpenImage"));
    connect(m_openImage, &QAbstractButton::clicked, this, [this] { engine::detach(this, openImage()); });
    column->addWidget(m_openImage);
}

// The camera is let go while m_camera is still valid; the widget itself is deleted later, with the
// stage.
Scanner::~Scanner() {
    stopCamera();
}

bool Scanner::hasCamera() const {
    return m_camera != nullptr;
}

// Does nothing without a camera. The pointer is kept, so hasCamera() still answers true after a
// stop.
void Scanner::stopCamera() {
    if (m_camera)
        m_camera->stop();
}

bool Scanner::read(const QImage& picture) {
    const std::optional<QString> code = readQrCode(picture);
    if (!code) {
        // A failure changes the status line alone: m_lastCode and a code shown earlier stay as
        // they were.
        m_status->setText(Translation::translate(QStringLiteral("No QR code was found in the picture")));
        m_status->setAccessibleName(m_status->text());
        return false;
    }
    found(*code);
    return true;
}

// Runs for each frame that holds a code, with no check for repeats, so listeners must expect the
// same code several times while it stays in view.
void Scanner::found(const QString& code) {
    // What a code says may be private (a payment's link): the console gets its length alone.
    qInfo().noquote() << QStringLiteral("Data: a code of %1 characters").arg(code.size());
    m_lastCode = code;
    m_status->setText(Translation::translate(QStringLiteral("QR code read")));
    m_status->setAccessibleName(m_status->text());
    m_code->setText(code);
    m_code->setAccessibleName(code);
    m_code->show();
    // Emitted last, so a listener already finds m_lastCode and the labels up to date.
    emit decoded(code);
}

QCoro::Task<> Scanner::openImage() {
    const auto& pick = controllerViews().pickFile;
    // Without a file picker set, the button does nothing.
    if (!pick)
        co_return;
    QPointer<Scanner> self(this);
    auto picking = pick(PickKind::Image);
    const std::optional<PickedFile> file = co_await picking;
    // The scanner may be gone by the time the picker closes, so self is checked before any member
    // is used. No file means that nothing was picked, and the status stays as it is.
    if (!self || !file)
        co_return;
    QImageReader reader(file->path);
    // Applies the orientation stored in the file, which QImageReader leaves out by default. If the
    // file cannot be decoded, read() is given a null image.
    reader.setAutoTransform(true);
    read(reader.read());
}
