/*
 * Defines the state shared by the whole process, and works out the server, video and link settings
 * it starts with. Each of those settings comes from an environment variable when that holds an
 * acceptable value, and otherwise from the built-in one. The variables are read once, while the
 * globals are initialised, so changing them later has no effect here. Values in a QProperty notify
 * their observers; the plain ones have to be read again.
 */
#include "constants/app_state.h"

#include <QtGlobal>

QString builtInApiBaseUrl() {
    return QStringLiteral("https://api.vask.example/public/api/");
}

QUrl builtInHostedVideoOrigin() {
    return QUrl(QStringLiteral("https://player.vask.example"));
}

QUrl builtInDynamicLinkOrigin() {
    return QUrl(QStringLiteral("https://vask.page.link"));
}

QString builtInMobileAppIdentifier() {
    return QStringLiteral("com.marlo.zeph");
}

namespace {
QUrl initialDynamicLinkOrigin() {
    // Only a web address: the link is handed to other people, who open it in a browser.
    const QUrl fromEnvironment(qEnvironmentVariable("VASK_LINK_HOST"));
    // QUrl lower-cases the scheme, so one written in capitals passes too. A bare host name has no
    // scheme and leaves the built-in origin in force.
    const bool web = fromEnvironment.scheme() == u"https" || fromEnvironment.scheme() == u"http";
    return fromEnvironment.isValid() && web && !fromEnvironment.host().isEmpty() ? fromEnvironment
                                                                                 : builtInDynamicLinkOrigin();
}

QString initialMobileAppIdentifier() {
    const QString fromEnvironment = qEnvironmentVariable("VASK_LINK_APP_ID");
    return fromEnvironment.isEmpty() ? builtInMobileAppIdentifier() : fromEnvironment;
}

QUrl initialHostedVideoOrigin() {
    const QUrl fromEnvironment(qEnvironmentVariable("VASK_VIDEO_HOST"));
    // Any scheme will do here, but a host is required: a bare host name is parsed as a path, so
    // its host is empty and the built-in origin is used.
    return fromEnvironment.isValid() && !fromEnvironment.host().isEmpty() ? fromEnvironment
                                                                          : builtInHostedVideoOrigin();
}

QString initialApiBaseUrl() {
    const QString fromEnvironment = qEnvironmentVariable("VASK_API_BASE");
    if (fromEnvironment.isEmpty())
        return builtInApiBaseUrl();
    // Endpoint names such as "coupon/create_friends_coupon" have no leading slash, so the base
    // must end in one: "host/api" becomes "host/api/".
    return fromEnvironment.endsWith(u'/') ? fromEnvironment : fromEnvironment + u'/';
}
} // namespace

// The built-in values come from functions rather than other globals, so these initialisers do not
// depend on the order in which globals are set up.
QString apiBaseUrl = initialApiBaseUrl();
QUrl hostedVideoOrigin = initialHostedVideoOrigin();
QUrl dynamicLinkOrigin = initialDynamicLinkOrigin();
QString mobileAppIdentifier = initialMobileAppIdentifier();
const QString appVersionNumber = QStringLiteral("12");
QProperty<QString> sessionToken;
QString guestSessionToken;
QString deviceNumber;
QProperty<int> currentRoleId{0};
QVariant serverIsLive = false;
QString drawerLinkShown;
QString drawerLinkTitle;
QString drawerLinkUrl;
QString directDownloadLink;
QProperty<bool> homeRedirectDone(false);
QProperty<bool> after403Res(false);
QProperty<bool> isSplash(false);

bool serverIsLiveIsTrue() {
    // The type is tested first because toBool() converts: a stored 1 or "true" would otherwise
    // count as true, while here only a real bool does.
    return serverIsLive.typeId() == QMetaType::Bool && serverIsLive.toBool();
}

bool isLargeScreen = false;
std::optional<QSizeF> lockedWindowSize;

models::User userMain{};
models::SelectedSections sectionData = models::SelectedSections::none();
models::SelectedSections unvData = models::SelectedSections::none();
models::SelectedSections subjectData = models::SelectedSections::none();
QProperty<QString> savedPassword;

QProperty<int> cartCount(0);
QProperty<int> notificationCount(0);
QProperty<int> installmentCount(0);

QProperty<bool> fromHome(false);
QProperty<bool> fromFav(false);
QProperty<bool> fromSearchPage(false);
QProperty<bool> fromSearchPur(false);
QProperty<bool> fromSubscription(false);
bool openedFromLink = false;

int currentCourseId = 0;
int currentSubCourseId = 0;
int currentLectureId = 0;
int teacherCourseId = 0;
int teacherSubCourseId = 0;
int teacherLectureId = 0;
bool teacherCourseFromSeeAll = false;
int lectureTabIndex = 0;
QProperty<QString> seeAllTitle;
QProperty<bool> seeAllIsActive(false);
// Empty means that no offset is stored, which is different from a stored 0.
std::optional<double> seeAllScrollOffset;

QProperty<QList<models::course_details::AddOn>> addonsListAddToCart;
QProperty<bool> addonsSubCourseToAddCart(false);
bool addOnBasketOpen = false;
bool continueShoppingOpen = false;

QList<models::UploadFileModel> uploadList;
QList<models::UploadFileModel> uploadViewList;
bool uploadTooLargePending = false;

QProperty<bool> shareApp(false);
QProperty<bool> shareIns(false);
QString qrReturnText;
bool qrScanHandled = false;
bool lectureMediaLeft = false;
bool exitVideoRequested = false;
// Case matters in Qt's date patterns: MM is the month in two digits, so March gives 03, while mm
// would be minutes.
const QString format = QStringLiteral("yyyy/MM/dd");
