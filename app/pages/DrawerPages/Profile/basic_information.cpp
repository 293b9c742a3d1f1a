/*
 * Builds the profile step for the photo, the names, the phone, the email and the three study
 * levels. Text fields are bound to the profile controller, and the photo is rebuilt from the
 * controller's picked path and stored address. The level rows are filled by fillLevels(), once
 * during construction and again at each show event, so they pick up choices made on the settings
 * page they open. The next button hands over to the controller's update.
 */
#include "pages/DrawerPages/Profile/basic_information.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/profile_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "pages/Auth/auth_widgets.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/kit_support.h"
#include "widgets/tap_frame.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// A picture on this machine, cut to a circle of `side`.
QPixmap circled(const QString& path, int side, qreal ratio) {
    const QPixmap source(path);
    if (source.isNull())
        return {};
    QPixmap round(QSize(side, side) * ratio);
    round.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content; without this the corners outside the circle would not be
    // transparent.
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addEllipse(0, 0, side, side);
    painter.setClipPath(clip);
    painter.drawPixmap(
        QRect(0, 0, side, side),
        source.scaled(QSize(side, side) * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    return round;
}

} // namespace

// The rows are refreshed before the base class handles the event, so the page appears with the
// current titles.
void BasicInformation::showEvent(QShowEvent* event) {
    fillLevels();
    StepPage::showEvent(event);
}

// Empties and refills m_levels, so it can be called repeatedly, but only after the constructor has
// given that widget its layout. Both ways out call fieldsDone(), as the rows may have changed.
void BasicInformation::fillLevels() {
    // takeAt() hands over the layout item, and deleting the item does not delete its widget, so
    // both are deleted here.
    while (QLayoutItem* item = m_levels->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_levels->setVisible(!homeRedirectDone.value());
    if (homeRedirectDone.value())
        return fieldsDone();
    const double w = kitW();
    // The order matters: the position in this array is sent as the step when a row is tapped.
    const models::SelectedSections levels[] = {sectionData, unvData, subjectData};
    for (int k = 0; k < 3; ++k) {
        auto* row = new TapFrame(m_levels);
        row->setObjectName(QStringLiteral("levelRow%1").arg(k + 1));
        auto* inside = new QHBoxLayout(row);
        inside->setContentsMargins(px(w / 30), px(w / 50), px(w / 30), px(w / 50));
        const QString title = levels[k].title.translated();
        auto* text = new QLabel(title, row);
        // Without a choice the visible label is empty, so assistive tools are given "Choose"
        // instead.
        text->setAccessibleName(title.isEmpty() ? Translation::translate(QStringLiteral("Choose")) : title);
        inside->addWidget(text, 1);
        auto* arrow = new QLabel(row);
        arrow->setPixmap(assetPixmap(QStringLiteral("assets/images/arrow_down.svg"),
                                     QSize(px(w / 25), px(w / 25)), false, devicePixelRatioF()));
        arrow->setAccessibleName(Translation::translate(QStringLiteral("Choose")));
        inside->addWidget(arrow);
        row->setAccessibleName(title.isEmpty() ? Translation::translate(QStringLiteral("Choose")) : title);
        // The TapFrame selector keeps the border off the labels inside the row, which would
        // otherwise inherit it.
        row->setStyleSheet(QStringLiteral("TapFrame { border: 1px solid %1; border-radius: %2px; }")
                               .arg(theme::css(theme::crumbGrey))
                               .arg(px(w / 50)));
        // k is captured by value and counts from 0, while the object names count from 1: tapping
        // "levelRow2" opens step 1.
        connect(row, &TapFrame::tapped, this, [k] {
            engine::detach(nullptr,
                           engine::navigator().pushNamed(RouteName::initialSettings,
                                                         QVariantMap{{QStringLiteral("step"), k},
                                                                     {QStringLiteral("fromProfile"), true}}));
        });
        m_levels->layout()->addWidget(row);
    }
    fieldsDone();
}

BasicInformation::BasicInformation(QWidget* parent)
    : StepPage(QStringLiteral("BasicInformation"), parent) {
    const double w = kitW();
    const auto profile = controller();
    const auto summary = drawer();
    // Runs before the photo and the fields below read the controller's properties.
    profile->initDataProfile();
    profile_parts::addCompletion(this, false);

    // The photo: the picture picked here, else the stored one, else the placeholder; a tap picks.
    auto* photoRow = new QHBoxLayout;
    auto* photo = new TapFrame(this);
    photo->setObjectName(QStringLiteral("photoButton"));
    photo->setAccessibleName(Translation::translate(QStringLiteral("Change photo")));
    const int side = px(w / 4);
    photo->setFixedSize(side, side);
    // The layout must be there before the builder below runs, since it adds its picture through
    // box->layout().
    new QVBoxLayout(photo);
    photo->layout()->setContentsMargins(0, 0, 0, 0);
    engine::rebuildLater(photo, [profile, side, w](QWidget* box) {
        // Both properties are read before the branch, so a rebuild depends on both, whichever
        // picture is shown.
        const QString path = profile->imagePath.value();
        const QString url = profile->imageUrl.value();
        QWidget* shown = nullptr;
        if (path.isEmpty() && !url.isEmpty()) {
            shown = new AppImage(url, w / 4, w / 4, w / 8, nullptr, box);
            shown->setObjectName(QStringLiteral("photoStored"));
        } else {
            auto* label = new QLabel(box);
            // A picked path wins over the stored picture even if its file cannot be read; in that
            // case the placeholder appears, not the stored one.
            const QPixmap picked = path.isEmpty() ? QPixmap() : circled(path, side, box->devicePixelRatioF());
            label->setObjectName(picked.isNull() ? QStringLiteral("photoPlaceholder")
                                                 : QStringLiteral("photoPicked"));
            label->setPixmap(picked.isNull() ? assetPixmap(QStringLiteral("assets/images/editphoto.svg"),
                                                           QSize(side, side), false, box->devicePixelRatioF())
                                             : picked);
            shown = label;
        }
        shown->setAccessibleName(Translation::translate(QStringLiteral("Image")));
        box->layout()->addWidget(shown);
    });
    connect(photo, &TapFrame::tapped, this,
            [profile] { engine::detach(profile.get(), profile->uploadImage(false)); });
    photoRow->addWidget(photo);
    column()->addLayout(photoRow);
    // Added after the photo, the stretch takes the spare width and holds the photo at the row's
    // leading edge.
    photoRow->addStretch(1);
    profile_parts::addCoinsLabel(this, [summary] { return summary->fieldCoins.value().image; });

    profile_parts::addField(this, QStringLiteral("First Name"), profile->firstNameController,
                            QStringLiteral("firstName"));
    profile_parts::addField(this, QStringLiteral("Father Name"), profile->fatherNameController,
                            QStringLiteral("fatherName"));
    profile_parts::addField(this, QStringLiteral("Last Name"), profile->lastNameController,
                            QStringLiteral("lastName"));

    // The phone, with its dial code, always left to right.
    auto* phone = new QWidget(this);
    phone->setLayoutDirection(Qt::LeftToRight);
    auto* phoneLayout = new QHBoxLayout(phone);
    phoneLayout->setContentsMargins(0, 0, 0, 0);
    auto* picker = new auth::CountryCodePicker(profile->codePhoneNumberController, phone);
    picker->setMaximumWidth(px(w / 3));
    phoneLayout->addWidget(picker);
    auto* phoneEdit = new QLineEdit(phone);
    phoneEdit->setObjectName(QStringLiteral("phoneNumber"));
    const QString phoneHint = Translation::translate(QStringLiteral("Phone Number"));
    phoneEdit->setPlaceholderText(phoneHint);
    phoneEdit->setAccessibleName(phoneHint);
    phoneEdit->setMinimumHeight(px(kitH() / 20));
    phoneEdit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    auth::bindText(phoneEdit, profile->phoneNumberController);
    phoneLayout->addWidget(phoneEdit, 1);
    connect(picker, &auth::CountryCodePicker::chosen, phoneEdit, [phoneEdit] { phoneEdit->setFocus(); });
    column()->addWidget(phone);

    profile_parts::addCoinsLabel(this, [summary] { return summary->fieldCoins.value().email; });
    QLineEdit* email = profile_parts::addField(this, QStringLiteral("Email"), profile->emailController,
                                               QStringLiteral("email"));
    // An address reads from left to right whatever the interface's direction.
    email->setLayoutDirection(Qt::LeftToRight);

    // The three levels, while the home may still send the student to choose them; drawn again
    // when the level choice returns here.
    m_levels = new QWidget(this);
    new QVBoxLayout(m_levels);
    m_levels->layout()->setContentsMargins(0, 0, 0, 0);
    column()->addWidget(m_levels);
    fillLevels();
    profile_parts::addFailure(this);
    column()->addStretch(1);
    fieldsDone();
    // The page checks nothing itself before the update starts.
    connect(nextButton(), &QAbstractButton::clicked, this,
            [profile] { engine::detach(profile.get(), profile->updateBasicInfo()); });
}
