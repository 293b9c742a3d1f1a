/*
 * Shows a win message for a limited time, then closes itself and may lead on to another page. The
 * constructor builds the content and starts a single-shot timer, whose timeout runs timeIsUp; that
 * checks the dialog is still on top, closes it and opens the page chosen by the step. Navigation
 * goes through the shared navigator, and the profile controller is looked up in the registry only
 * when a step needs it.
 */
#include "widgets/gift_pop_up.h"

#include "Controller/profile_controller.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// Returns a reference to one shared value, so assigning to it changes the delay for dialogs built
// afterwards. A dialog already showing keeps the interval its timer was started with.
std::chrono::milliseconds& GiftPopUp::shownFor() {
    static std::chrono::milliseconds shown{5000};
    return shown;
}

// With untranslated texts, 50 gives "Congratulations, you have won 50 coins"; without an amount
// the number and its space drop out and the sentence still reads on.
QString GiftPopUp::textFor(std::optional<qint64> coinsWon) {
    QString text = Translation::translate(QStringLiteral("Congratulations, you have won")) + u' ';
    if (coinsWon)
        text += QString::number(*coinsWon) + u' ';
    return text + Translation::translate(QStringLiteral("coins"));
}

// A step outside 0 to 4, such as -1 or 7, is stored as 0, so timeIsUp can rely on that range.
GiftPopUp::GiftPopUp(std::optional<qint64> coinsWon, int profileStep, QWidget* parent)
    : QWidget(parent)
    , m_profileStep(profileStep >= 0 && profileStep <= 4 ? profileStep : 0)
    , m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("GiftPopUp"));
    setLayoutDirection(kitDirection());
    const QString text = textFor(coinsWon);
    setAccessibleName(text);
    const double w = kitW();
    // A QWidget subclass does not paint its style sheet's background by itself; without this
    // attribute the white rounded panel would be missing.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("GiftPopUp { background: white; border-radius: %1px; }").arg(px(w / 30)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(w / 15), px(w / 15), px(w / 15), px(w / 15));
    column->setSpacing(px(w / 30));
    auto* gift = new QLabel(this);
    gift->setObjectName(QStringLiteral("giftPicture"));
    gift->setAccessibleName(Translation::translate(QStringLiteral("Gift")));
    gift->setAlignment(Qt::AlignCenter);
    gift->setPixmap(assetPixmap(QStringLiteral("assets/images/gift.svg"), QSize(px(w / 4), px(w / 4)), false,
                                devicePixelRatioF()));
    column->addWidget(gift);
    auto* message = new QLabel(text, this);
    message->setObjectName(QStringLiteral("giftText"));
    message->setAccessibleName(text);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setFont(theme::font(w / 22, QFont::Bold));
    message->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    column->addWidget(message);
    // A child of the dialog: closed earlier, the dialog takes its timer with it.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { timeIsUp(); });
    m_timer->start(shownFor());
}

bool GiftPopUp::waiting() const {
    return m_timer->isActive();
}

// When something else is on top, nothing is closed or opened. The timer is single-shot and does
// not try again, so the dialog then stays until it is closed some other way.
void GiftPopUp::timeIsUp() {
    auto& navigator = engine::navigator();
    // Only this dialog closes, and only while it is on top.
    if (!navigator.isOverlayOpen() || !navigator.currentPage() ||
        !navigator.currentPage()->isAncestorOf(this))
        return;
    // Copied to a local first, because the object must not be read once the navigator has been
    // told to go back.
    const int step = m_profileStep;
    navigator.back(); // deletes this dialog later; nothing below reads it
    if (step == 0 || !engine::registry().isRegistered<ProfileController>())
        return;
    const auto profile = engine::registry().find<ProfileController>();
    switch (step) {
    case 1:
        // Each of the first three steps prepares the controller before its page is pushed, so the
        // page opens on data already set up.
        profile->initAlternateDate();
        engine::detach(nullptr, navigator.pushNamed(RouteName::alternateData)); // lives on the stack
        break;
    case 2:
        profile->initDateOfBirthday();
        engine::detach(nullptr, navigator.pushNamed(RouteName::dateOfBirth));
        break;
    case 3:
        profile->initBio();
        engine::detach(nullptr, navigator.pushNamed(RouteName::interests));
        break;
    // Only step 4 gets here, since 0 has returned and 1 to 3 have their own cases. A profile page
    // already on the stack is returned to instead of being opened a second time.
    default:
        if (navigator.holds(RouteName::profile))
            navigator.backUntil(RouteName::profile);
        else
            engine::detach(nullptr, navigator.replaceNamed(RouteName::profile));
        break;
    }
}
