/*
 * Joins pages to the engine's overlays and navigator: snack bar, busy overlay, subscribe dialog
 * and icon mirroring. Reporting a stopped story and opening a course go through callbacks in
 * kitPages(), which may be unset. Each is tested before use: without a reporter the dialog is
 * shown straight away, and without an opener its buttons do nothing.
 */
#include "widgets/view_helpers.h"

#include "app_controller.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "utils/helper.h"
#include "utils/translation.h"
#include "widgets/kit_pages.h"

#include <QFrame>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

void showCustomSnackBar(const QString& message, bool isError) {
    engine::showSnackBar(message, isError);
}

// Makes a new box without a parent on each call, so the receiver has to take ownership. The label
// and the movie are its descendants and are deleted with it.
QWidget* busyOverlayContent() {
    const double w = NumberParsing::w();
    const double h = NumberParsing::h();
    auto* box = new QFrame; // inside the overlay, which is named "Loading" itself
    // With w 600 and h 900 the box is 400 by 180.
    box->setFixedSize(qRound(w / 1.5), qRound(h / 5));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* animation = new QLabel(box);
    animation->setAccessibleName(QStringLiteral("Loading animation"));
    animation->setAlignment(Qt::AlignCenter);
    auto* movie = new QMovie(QString::fromUtf8(loadingAnimationPath), {}, animation);
    // If the animation cannot be read, the label stays blank and the box keeps its size.
    if (movie->isValid()) {
        movie->setScaledSize(QSize(qRound(w), qRound(h / 4)));
        animation->setMovie(movie);
        movie->start();
    }
    layout->addWidget(animation);
    return box;
}

void BotToastOverride() {
    // The function is handed over, not a widget, and before showBusy, so that the overlay about to
    // open can get its content from it.
    engine::setBusyContent(busyOverlayContent);
    engine::showBusy();
}

namespace {
QWidget* subscribeDialog(qint64 classId, qint64 courseId, qint64 subCourseId) {
    const double w = NumberParsing::w();
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("subscribeCard"));
    card->setAccessibleName(QStringLiteral("Subscribe"));
    // The selector names the card alone; a bare rule would also give the labels and buttons inside
    // it the white background and round corners.
    card->setStyleSheet(QStringLiteral("#subscribeCard { background: white; border-radius: 30px; }"));
    auto* layout = new QVBoxLayout(card);

    auto* image = new QLabel(card);
    image->setAccessibleName(QStringLiteral("Subscribe"));
    image->setAlignment(Qt::AlignCenter);
    const QPixmap picture(QString::fromUtf8(subscribeImagePath));
    if (!picture.isNull())
        image->setPixmap(picture.scaledToWidth(65, Qt::SmoothTransformation));
    layout->addWidget(image);

    const QString message =
        Translation::translate(QStringLiteral("You need to subscribe to Course/Lecture to continue viewing"));
    auto* text = new QLabel(message, card);
    text->setAccessibleName(message);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    // The floor of 1 keeps the style sheet valid when a tiny width would round to 0 pixels; a
    // width of 600 gives 30.
    text->setStyleSheet(QStringLiteral("color: #333534; font-weight: bold; font-size: %1px;")
                            .arg(std::max(1, qRound(w / 20))));
    layout->addWidget(text);

    // The click handler copies the ids because it runs long after this function has returned. It
    // looks up the opener at the click, so one set after the dialog was built still counts.
    const auto button = [&](const QString& key, qint64 subCourse, qint64 klass) {
        const QString caption = Translation::translate(key);
        auto* b = new QPushButton(caption, card);
        b->setAccessibleName(caption);
        b->setStyleSheet(
            QStringLiteral("QPushButton { background: #333534; border-radius: 16px; color: white; "
                           "font-weight: bold; font-size: %1px; padding: 8px; }")
                .arg(std::max(1, qRound(w / 28))));
        // The dialog stays open; closing it is the user's own step.
        QObject::connect(b, &QPushButton::clicked, b, [courseId, subCourse, klass] {
            if (const auto& open = kitPages().openCourseDetails)
                open(courseId, subCourse, klass);
        });
        layout->addWidget(b);
    };
    button(QStringLiteral("Go To Lecture"), subCourseId, classId);
    // Both lecture ids are passed as -1 here, which leaves courseId as the only real id handed to
    // the opener.
    button(QStringLiteral("Go To Course"), -1, -1);
    return card;
}
} // namespace

[[nodiscard]] QCoro::Task<> showSubscribeDialog(qint64 classId, qint64 courseId,
                                                std::function<void()> onClose, qint64 storyId,
                                                qint64 subCourseId) {
    if (const auto& stopped = kitPages().reportStoryStopped) {
        auto report = stopped(storyId);
        const bool reported = co_await report;
        // Leaving here skips onClose as well as the dialog.
        if (!reported)
            co_return;
    }
    auto dialog = engine::navigator().showDialog(
        [classId, courseId, subCourseId] { return subscribeDialog(classId, courseId, subCourseId); });
    co_await dialog;
    if (onClose)
        onClose();
}

QPixmap respectRtLWidget(const QPixmap& icon) {
    engine::Registry& registry = engine::registry();
    // The registration test comes first, so that find is not called before an AppController
    // exists. The comparison covers the territory too: Arabic with another country leaves the icon
    // as it is.
    if (!registry.isRegistered<AppController>() ||
        registry.find<AppController>()->lang() != QLocale(QLocale::Arabic, QLocale::Kuwait))
        return icon;
    return QPixmap::fromImage(icon.toImage().mirrored(true, false));
}
