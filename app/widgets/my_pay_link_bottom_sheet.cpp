/*
 * Shows the pay link in a bottom sheet with a button that passes it to the system's share
 * function. The link is fixed at construction, while the name in the subject is read from the
 * drawer controller at the moment of the tap. The shared pointer keeps that controller alive as
 * long as the sheet exists.
 */
#include "widgets/my_pay_link_bottom_sheet.h"

#include "Controller/my_drawer_controller.h"
#include "constants/app_state.h"
#include "engine/share/share.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

MyPayLinkBottomSheet::MyPayLinkBottomSheet(const QString& link, std::shared_ptr<MyDrawerController> drawer,
                                           QWidget* parent)
    : QWidget(parent)
    , m_linkText(link)
    , m_drawer(std::move(drawer)) {
    setLayoutDirection(kitDirection());
    const double w = kitW();
    // Half the window's width on a large screen, otherwise the height divided by 3.5: 700 gives
    // 200.
    setFixedHeight(px(isLargeScreen ? w / 2 : kitH() / 3.5));
    SheetFrame* sheet = fillWithSheet(this, 30, px(w / 20));
    // Relies on fillWithSheet having given the frame a QVBoxLayout; the cast does not check it.
    auto* layout = static_cast<QVBoxLayout*>(sheet->layout());

    m_title = new QLabel(Translation::translate(QStringLiteral("My Pay link")), sheet);
    m_title->setAccessibleName(m_title->text());
    m_title->setFont(theme::font(w / 20, QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    layout->addWidget(m_title);
    layout->addSpacing(px(w / 30));

    m_link = new ElidedLabel(link, sheet);
    m_link->setObjectName(QStringLiteral("payLink"));
    m_link->setFont(theme::font(w / 26));
    m_link->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
    // Links read left to right in either language.
    m_link->setLayoutDirection(Qt::LeftToRight);
    m_link->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_link);
    layout->addStretch(1);

    m_share = kitButton(Translation::translate(QStringLiteral("Share")), theme::darkBlue, Qt::white, {},
                        w / 8, w / 24, 10, QFont::Normal, sheet);
    const QSize iconSize(px(w / 18), px(w / 18));
    m_share->setIcon(QIcon(
        assetPixmap(QStringLiteral("assets/images/sharelink.svg"), iconSize, false, devicePixelRatioF())));
    m_share->setIconSize(iconSize);
    layout->addWidget(m_share);
    connect(m_share, &QAbstractButton::clicked, this, &MyPayLinkBottomSheet::share);
}

void MyPayLinkBottomSheet::share() {
    // The name as it is now: the summary may have loaded after the sheet opened.
    models::Shortprofile profile;
    // Without a controller the profile stays empty, and the subject is then just the fixed words
    // and a blank.
    if (m_drawer)
        profile = m_drawer->shortprofile.value();
    engine::ShareRequest request;
    request.text = m_linkText;
    request.subject = QStringLiteral("Pay to Teacher :") + profile.firstName.value_or(QString()) + u' ' +
                      profile.lastName.value_or(QString());
    // Both corners belong to a QRect built from two points, so this one is 401 wide and 631 high.
    if (isLargeScreen)
        request.anchor = QRect(QPoint(400, 550), QPoint(800, 1180));
    // Closed first: the share sheet opens over the page, not over this sheet.
    closeSheet(this);
    // Works from the local request alone, which already holds its own link and subject, so nothing
    // is read from the sheet after it was closed.
    engine::share(request);
}
