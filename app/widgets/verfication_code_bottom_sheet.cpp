/*
 * Builds a sheet that asks for a code: a translated message, the digit boxes and a failure line in
 * one column. The boxes work on the controller's codeDigitControllers, so the digits belong to the
 * controller and not to the sheet. When the boxes report an entry, the controller's check for this
 * kind is started, and a failure comes back through the watch on codeFailure.
 */
#include "widgets/verfication_code_bottom_sheet.h"

#include "Controller/profile_controller.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/code_boxes.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QVBoxLayout>

// Only kind 3 gets the e-mail text; any other value falls back to the SMS text.
QString VerficationCodeBottomSheet::messageKey(int codeType) {
    return codeType == 3 ? QStringLiteral("Check you Email - The OTP may take up to 5 minumtes to arrive")
                         : QStringLiteral("Enter the code you received SMS");
}

VerficationCodeBottomSheet::VerficationCodeBottomSheet(int codeType, QWidget* parent)
    : QWidget(parent)
    , m_codeType(codeType)
    , m_controller(engine::registry().find<ProfileController>()) {
    setObjectName(QStringLiteral("VerficationCodeBottomSheet"));
    setLayoutDirection(kitDirection());
    const QString message = Translation::translate(messageKey(codeType));
    setAccessibleName(message);
    const double w = kitW();
    setMinimumHeight(px(kitH() / 3));
    SheetFrame* frame = fillWithSheet(this, px(w / 20), px(w / 20));
    // The cast is unchecked: it relies on fillWithSheet giving the frame a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(frame->layout());
    column->setSpacing(px(w / 25));
    auto* text = new QLabel(message, frame);
    text->setObjectName(QStringLiteral("codeMessage"));
    text->setAccessibleName(message);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(theme::font(w / 26, QFont::Medium));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    column->addWidget(text);
    m_boxes = new CodeBoxes(m_controller->codeDigitControllers, frame);
    column->addWidget(m_boxes, 0, Qt::AlignHCenter);
    auto* failure = new QLabel(frame);
    failure->setObjectName(QStringLiteral("codeFailure"));
    failure->setAlignment(Qt::AlignCenter);
    failure->setWordWrap(true);
    failure->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::deleteRed)));
    // An empty text hides the label, so it takes no room in the column until there is a failure to
    // show.
    engine::watch(failure, [failure, controller = m_controller] {
        const QString why = Translation::translate(controller->codeFailure.value());
        failure->setText(why);
        failure->setAccessibleName(why);
        failure->setVisible(!why.isEmpty());
    });
    column->addWidget(failure);
    column->addStretch(1);
    // The controller outlives the sheet, which it closes when the code is taken.
    connect(m_boxes, &CodeBoxes::entered, this, [controller = m_controller, codeType] {
        // The lambda's shared pointer keeps the controller alive for as long as the connection
        // exists.
        engine::detach(controller.get(), controller->verifyKind(codeType));
    });
}

VerficationCodeBottomSheet::~VerficationCodeBottomSheet() {
    // The children go while m_controller is still held; QWidget's own destructor would delete them
    // only after the members were gone.
    engine::deleteChildren(this);
}
