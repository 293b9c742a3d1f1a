/*
 * Builds the sheet with a switch for face login and one for fingerprint login, and paints those
 * switches by hand. The constructor makes both rows from a small table and reads each switch's
 * starting state from the drawer controller under the row's key. From then on a flip goes straight
 * back to the controller under the same key, so there is no save step and the sheet holds no copy
 * of the flags beyond the switches themselves.
 */
#include "pages/DrawerPages/Setting/change_biometrics.h"

#include "Controller/my_drawer_controller.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/confirm_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

BiometricSwitch::BiometricSwitch(const QString& name, QWidget* parent)
    : QAbstractButton(parent) {
    setAccessibleName(name);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

// The width is doubled from the finished integer height, so the hint is exactly 2:1 whatever the
// conversion did to the height.
QSize BiometricSwitch::sizeHint() const {
    const int height = px(kitW() / 16);
    return {height * 2, height};
}

// A 48 by 24 switch gives a track from 1 to 47 across and 22 high, with end radius 11. The knob is
// 22 - 4 = 18 wide and starts at x = 3 when off or 47 - 2 - 18 = 27 when on, which leaves 2 units
// to the track on either side.
void BiometricSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? QColor(0x43, 0x5D, 0xA5) : theme::crumbGrey);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

ChangeBiometrics::ChangeBiometrics(QWidget* parent)
    : QWidget(parent)
    , m_drawer(engine::registry().find<MyDrawerController>()) {
    setObjectName(QStringLiteral("ChangeBiometrics"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    QVBoxLayout* column =
        confirmSheetFrame(this, Translation::translate(QStringLiteral("Biometrics")), w / 20, w / 30);
    QWidget* sheet = column->parentWidget();
    // The last member points at the sheet's own pointer, so the loop can fill m_face and m_finger
    // without a branch.
    struct Row {
        const char* key;
        const char* title;
        const char* icon;
        BiometricSwitch** into;
    };
    for (const Row& r : {Row{"face", "Face ID", "face.svg", &m_face},
                         Row{"finger", "finger print", "finger.svg", &m_finger}}) {
        const QString key = QLatin1String(r.key);
        const QString title = Translation::translate(QLatin1String(r.title));
        auto* frame = new QFrame(sheet);
        frame->setObjectName(key + QStringLiteral("Row"));
        // The rule is tied to the frame's object name, which must therefore be set first. A bare
        // border rule would also reach the labels inside, since style sheets cascade to children.
        frame->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 12px; }")
                                 .arg(frame->objectName(), theme::css(theme::shimmerBase)));
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(px(w / 30), px(w / 40), px(w / 30), px(w / 40));
        auto* icon = new QLabel(frame);
        const int side = px(w / 16);
        icon->setPixmap(assetPixmap(QStringLiteral("assets/images/") + QLatin1String(r.icon),
                                    QSize(side, side), false, devicePixelRatioF()));
        icon->setAccessibleName(title);
        row->addWidget(icon);
        auto* text = new QLabel(title, frame);
        text->setAccessibleName(title);
        text->setFont(theme::font(w / 26, QFont::Medium));
        row->addWidget(text, 1);
        auto* toggle = new BiometricSwitch(title, frame);
        toggle->setObjectName(key + QStringLiteral("Switch"));
        // Set before the connection is made, so loading the stored flag does not write it back.
        toggle->setChecked(m_drawer->biometricFlag(key));
        connect(toggle, &QAbstractButton::toggled, this,
                [this, key](bool on) { m_drawer->setBiometricFlag(key, on); });
        row->addWidget(toggle);
        *r.into = toggle;
        column->addWidget(frame);
        column->addSpacing(px(w / 40));
    }
}
