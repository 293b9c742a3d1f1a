/*
 * Builds and paints one row of an account page in one of two shapes, a title or a profile. The
 * icon path alone picks the shape, whichever constructor ran; both store their arguments first and
 * then call build(), which creates just the labels that shape needs. Profile data reaches the
 * screen through setProfile(), on the first build as well as on later updates. The card behind the
 * content is drawn in paintEvent(), in red for the destructive entry.
 */
#include "widgets/setting_item.h"

#include "constants/app_state.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString defaultAvatar = QStringLiteral("assets/images/default_avatar.svg");

} // namespace

SettingItem::SettingItem(const QString& icon, const QString& title, std::function<void()> onTap,
                         std::optional<bool> isLogout, QWidget* parent)
    : TapFrame(parent)
    , m_icon(icon)
    , m_title(title)
    , m_isLogout(isLogout.value_or(false)) {
    // An empty std::function throws when it is called, so it is not connected; such a row shows
    // its content and a tap runs nothing here.
    if (onTap)
        connect(this, &TapFrame::tapped, this, std::move(onTap));
    build();
}

SettingItem::SettingItem(const QString& icon, const QString& title, std::function<void()> onTap,
                         const Profile& profile, QWidget* parent)
    : TapFrame(parent)
    , m_icon(icon)
    , m_title(title)
    , m_profile(profile) {
    if (onTap)
        connect(this, &TapFrame::tapped, this, std::move(onTap));
    build();
}

// Every branch on the row's shape goes through this test, so it has to agree with the widgets
// build() created: m_avatar, m_name and m_number exist only when it is true, m_titleLabel only
// when it is false.
bool SettingItem::isProfile() const {
    return m_icon == QLatin1String(profileIcon);
}

// A profile named "A" with number "1" gives "A", a line break, then "1".
QString SettingItem::shownText() const {
    if (isProfile())
        return m_name->text() + u'\n' + m_number->text();
    return m_titleLabel->text();
}

void SettingItem::build() {
    const double w = kitW();
    // The same order in both languages: text at the left, icon at the right.
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    const int margin = px(w / 25);
    row->setContentsMargins(margin, px(w / 30), margin, px(w / 30));
    row->setSpacing(px(w / 30));
    if (isProfile()) {
        const int side = px(w / 7);
        auto* avatarBox = new QWidget(this);
        avatarBox->setFixedSize(side, side);
        avatarBox->setAccessibleName(Translation::translate(QStringLiteral("Image")));
        m_avatar = avatarBox;
        row->addWidget(avatarBox);
        auto* column = new QVBoxLayout;
        column->setSpacing(px(w / 80));
        m_name = new QLabel(this);
        m_name->setFont(theme::font(w / 24, QFont::Bold));
        m_name->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
        m_number = new QLabel(this);
        m_number->setFont(theme::font(w / 28));
        m_number->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
        m_name->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
        m_number->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
        column->addWidget(m_name);
        column->addWidget(m_number);
        row->addLayout(column, 1);
        // Comes after the avatar box and both labels are created, because setProfile() writes into
        // them. It is handed the member itself, so the assignment inside leaves m_profile as it
        // was.
        setProfile(m_profile);
    } else {
        m_titleLabel = new QLabel(Translation::translate(m_title), this);
        m_titleLabel->setFont(theme::font(w / 24, QFont::Bold));
        m_titleLabel->setStyleSheet(
            QStringLiteral("color: %1;").arg(theme::css(m_isLogout ? QColor(Qt::white) : theme::darkGrey)));
        m_titleLabel->setAccessibleName(m_titleLabel->text());
        // At the left in Arabic too.
        m_titleLabel->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
        row->addWidget(m_titleLabel, 1);
        setAccessibleName(m_titleLabel->text());
    }
    auto* icon = new QLabel(this);
    const int iconSide = px(w / 15);
    icon->setFixedSize(iconSide, iconSide);
    icon->setPixmap(assetPixmap(m_icon, QSize(iconSide, iconSide), false, devicePixelRatioF()));
    icon->setAccessibleName(isProfile() ? Translation::translate(QStringLiteral("Profile"))
                                        : Translation::translate(m_title));
    row->addWidget(icon);
}

// Does nothing on a title row, whose profile widgets are null. On a profile row it can run
// repeatedly: the texts are overwritten and the picture is replaced.
void SettingItem::setProfile(const Profile& profile) {
    if (!isProfile())
        return;
    m_profile = profile;
    m_name->setText(profile.name);
    m_name->setAccessibleName(profile.name);
    m_number->setText(profile.number);
    m_number->setAccessibleName(profile.number);
    // A name of spaces only would leave the row without a readable accessible name, so "Profile"
    // stands in; the visible label keeps the name as given.
    setAccessibleName(profile.name.trimmed().isEmpty() ? Translation::translate(QStringLiteral("Profile"))
                                                       : profile.name);
    // Removes the picture of the previous call, which would otherwise stay under the new one. On
    // the first call there is none.
    qDeleteAll(m_avatar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    const int side = m_avatar->width();
    QWidget* picture = nullptr;
    if (profile.profileImg.isEmpty()) {
        auto* label = new QLabel(m_avatar);
        label->setPixmap(assetPixmap(defaultAvatar, QSize(side, side), false, devicePixelRatioF()));
        picture = label;
    } else {
        // Half the side is passed as a double: a side of 51 gives 25.5, where integer division
        // would give 25.
        picture = new AppImage(profile.profileImg, side, side, side / 2.0, nullptr, m_avatar);
    }
    picture->setObjectName(QStringLiteral("avatar"));
    picture->setAccessibleName(Translation::translate(QStringLiteral("Image")));
    // The avatar box has no layout, so the picture is placed by hand to fill it.
    picture->setGeometry(0, 0, side, side);
    // Qt does not show a child added to a parent that is already visible, so an update on an open
    // page needs this call.
    picture->show();
}

void SettingItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int radius = isLargeScreen ? 25 : 20;
    const QColor border = m_isLogout ? theme::deleteRed : theme::shimmerBase;
    painter.setPen(QPen(border, 1));
    painter.setBrush(m_isLogout ? theme::deleteRed : QColor(Qt::white));
    // The one-pixel pen is centred on the path, so the path is moved in by half a pixel: for a
    // width of 100 it runs from 0.5 to 99.5 and the stroke covers 0 to 100, with no edge cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
