#include "pages/Initial/versioning.h"

#include "Controller/home_controller.h"
#include "Controller/main_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "models/selected_sections.h"
#include "utils/helper.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QDesktopServices>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel* line(const QString& key, double size, int weight, QWidget* parent) {
    auto* label = new QLabel(Translation::translate(key), parent);
    label->setAccessibleName(label->text());
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setFont(theme::font(size, weight));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    return label;
}

} // namespace

Versioning::Versioning(QWidget* parent)
    : QWidget(parent)
    , m_main(engine::registry().find<MainController>()) {
    setLayoutDirection(kitDirection());
    setObjectName(QStringLiteral("Versioning"));
    setAccessibleName(Translation::translate(QStringLiteral("Versioning")));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);

    const double w = NumberParsing::w() > 0 ? NumberParsing::w() : 600;
    const double h = NumberParsing::h() > 0 ? NumberParsing::h() : 900;
    auto* layout = new QVBoxLayout(this);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* column = new QWidget(scroll);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->addStretch(1);
    auto* picture = new QLabel(column);
    picture->setAccessibleName(Translation::translate(QStringLiteral("Update illustration")));
    picture->setAlignment(Qt::AlignHCenter);
    picture->setPixmap(QPixmap(QStringLiteral(":/assets/images/Group 1686551347.png"))
                           .scaled(int(w / 5), int(h / 5), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    columnLayout->addWidget(picture);
    columnLayout->addWidget(line(Translation::translate(QStringLiteral("Update application now !")), w / 15,
                                 QFont::Bold, column));
    columnLayout->addWidget(line(Translation::translate(QStringLiteral("new release is waiting for you !")),
                                 w / 20, QFont::Normal, column));
    columnLayout->addStretch(1);
    scroll->setWidget(column);
    layout->addWidget(scroll, 1);

    auto* download = new QPushButton(QIcon(QStringLiteral(":/assets/images/download.svg")),
                                     Translation::translate(QStringLiteral("Download Now")), this);
    download->setObjectName(QStringLiteral("downloadNow"));
    download->setAccessibleName(download->text());
    download->setFixedHeight(int(h / 16));
    download->setFont(theme::font(w / 24, QFont::Bold));
    download->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 20px; }")
            .arg(theme::css(theme::darkBlue)));
    connect(download, &QPushButton::clicked, this, &Versioning::downloadNow);
    layout->setContentsMargins(int(w / 30), 0, int(w / 30), 0);
    layout->addWidget(download);

    const std::optional<models::JsonValue>& required = m_main->isRequired;
    if (required && required->isNumber() && required->toReal() == 0) {
        layout->addSpacing(int(h / 30));
        auto* skipButton = new QPushButton(Translation::translate(QStringLiteral("Skip")), this);
        skipButton->setObjectName(QStringLiteral("skip"));
        skipButton->setAccessibleName(skipButton->text());
        skipButton->setFlat(true);
        skipButton->setFont(theme::font(w / 24, QFont::Bold));
        skipButton->setStyleSheet(
            QStringLiteral("QPushButton { border: none; color: %1; }").arg(theme::css(theme::darkGrey)));
        connect(skipButton, &QPushButton::clicked, this, &Versioning::skip);
        layout->addWidget(skipButton, 0, Qt::AlignHCenter);
    }
    layout->addSpacing(int(h / 30));
}

Versioning::~Versioning() = default;

void Versioning::downloadNow() {
    if (directDownloadLink.isEmpty())
        return;
    const QUrl url(directDownloadLink, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) {
        qWarning().noquote() << QStringLiteral("The download link is not opened: it is not an https address");
        return;
    }
    QDesktopServices::openUrl(url);
}

void Versioning::skip() {
    if (models::choiceComplete(sectionData, unvData, subjectData)) {
        engine::detach(nullptr, engine::navigator().clearAndOpen(
                                    currentRoleId == 2 ? RouteName::homePageTeacher : RouteName::home));
        return;
    }
    if (engine::registry().isRegistered<HomeController>())
        engine::registry().find<HomeController>()->sections = QList<models::sections::Sections>();
    engine::detach(nullptr, engine::navigator().clearAndOpen(RouteName::initialSettings));
}
