/*
 * Builds the profile's entry page: the photo, one row for each wizard step, and a button to
 * complete the profile if the summary asks for it. A row first has the profile controller prepare
 * that step's fields and then pushes the step's route, so the step page opens on prepared data.
 * The photo is rebuilt from the drawer controller's summary, whereas the button is decided once,
 * during construction. With a session token present, the constructor ends by starting a reload of
 * the profile.
 */
#include "pages/DrawerPages/Profile/profile.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/profile_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/setting_item.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

void openStep(QLatin1StringView route) {
    engine::detach(nullptr, engine::navigator().pushNamed(route)); // the page lives on the stack
}

} // namespace

Profile::Profile(QWidget* parent)
    : QWidget(parent)
    , m_controller(engine::registry().find<ProfileController>())
    , m_drawer(engine::registry().find<MyDrawerController>()) {
    setObjectName(QStringLiteral("Profile"));
    setLayoutDirection(kitDirection());
    setAccessibleName(Translation::translate(QStringLiteral("Profile")));
    card_parts::fill(this, theme::background);
    const double w = kitW();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new CusAppbar(
        QStringLiteral("Profile"),
        CusAppbar::Options{.prePage = Translation::translate(QStringLiteral("Settings"))}, this));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    const int side = px(w / 20);
    column->setContentsMargins(side, px(w / 20), side, px(w / 20));
    column->setSpacing(px(w / 30));

    // The photo follows the summary.
    auto* photo = new QWidget(body);
    photo->setObjectName(QStringLiteral("profilePhoto"));
    const int size = px(w / 3.5);
    photo->setFixedSize(size, size);
    // The layout installs itself on the photo box. It is made once, outside the builder below,
    // which relies on finding it through box->layout().
    new QVBoxLayout(photo);
    photo->layout()->setContentsMargins(0, 0, 0, 0);
    engine::rebuildLater(photo, [drawer = m_drawer, w](QWidget* box) {
        // A missing image and an empty one are treated alike, and both lead to the placeholder.
        const QString image = drawer->shortprofile.value().image.value_or(QString());
        QWidget* shown = nullptr;
        if (image.isEmpty()) {
            auto* placeholder = new QLabel(box);
            placeholder->setObjectName(QStringLiteral("photoPlaceholder"));
            placeholder->setPixmap(assetPixmap(QStringLiteral("assets/images/editphoto.svg"),
                                               QSize(px(w / 3.5), px(w / 3.5)), false,
                                               box->devicePixelRatioF()));
            shown = placeholder;
        } else {
            // Both sides are w / 3.5 and the next value, w / 7, is half of that: with a width of
            // 350 they are 100 and 50.
            auto* picture = new AppImage(image, w / 3.5, w / 3.5, w / 7, nullptr, box);
            picture->setObjectName(QStringLiteral("photoPicture"));
            shown = picture;
        }
        shown->setAccessibleName(Translation::translate(QStringLiteral("Image")));
        box->layout()->addWidget(shown);
    });
    column->addWidget(photo, 0, Qt::AlignHCenter);

    // Ties each route to the controller method that prepares its fields, so that a row cannot open
    // one step with another step's data. A new step needs its entry here as well as in
    // profileRoutes().
    struct Row {
        const char* title;
        const char* icon;
        QLatin1StringView route;
        void (ProfileController::*fill)();
    };
    const Row rows[] = {
        {"basic information", "sterms.svg", RouteName::basicInformation, &ProfileController::initDataProfile},
        {"Alternate phone number & Address", "call.svg", RouteName::alternateData,
         &ProfileController::initAlternateDate},
        {"Date of Birth", "cal.svg", RouteName::dateOfBirth, &ProfileController::initDateOfBirthday},
        {"Interests", "intrest.svg", RouteName::interests, &ProfileController::initBio},
    };
    // Each row is captured by value, because the array is local to the constructor and the click
    // comes long after it has ended.
    for (const Row& row : rows) {
        auto* item = new SettingItem(
            QStringLiteral("assets/images/") + QLatin1String(row.icon), QLatin1String(row.title),
            [controller = m_controller, row] {
                (controller.get()->*row.fill)();
                // Has to come after the fill: the Interests page, for one, shows whatever text the
                // controller holds and does not load it itself.
                openStep(row.route);
            },
            std::nullopt, body);
        // mid(1) drops the leading slash of the route, so "/Interests" gives the object name
        // "stepRowInterests".
        item->setObjectName(QStringLiteral("stepRow") + QString(row.route).mid(1));
        column->addWidget(item);
    }
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // Built from the summary held now.
    if (m_drawer->shortprofile.value().profileCompleted != 1) {
        m_complete =
            kitButton(Translation::translate(QStringLiteral("Complete information")), theme::darkBlue,
                      Qt::white, theme::darkBlue, kitH() / 16, w / 24, px(w / 40), QFont::Bold, this);
        m_complete->setObjectName(QStringLiteral("completeInformation"));
        m_complete->setAccessibleName(m_complete->text());
        // Does the same two steps as the first row, in the same order: prepare the basic data,
        // then open its page.
        connect(m_complete, &QAbstractButton::clicked, this, [controller = m_controller] {
            controller->initDataProfile();
            openStep(RouteName::basicInformation);
        });
        auto* bottom = new QHBoxLayout;
        bottom->setContentsMargins(side, px(w / 40), side, px(w / 30));
        bottom->addWidget(m_complete);
        outer->addLayout(bottom);
    }

    // Without a session token no reload is started, and the page shows the summary already held.
    if (!sessionToken.value().isEmpty())
        engine::detach(m_drawer.get(), m_drawer->myprofile());
}

Profile::~Profile() {
    // Called in the destructor's body, so the children go while m_controller and m_drawer still
    // exist. Left to QWidget's own destructor, they would go after those members.
    engine::deleteChildren(this);
}
