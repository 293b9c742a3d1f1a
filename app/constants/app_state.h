#pragma once

#include "models/course_details.h"
#include "models/selected_sections.h"
#include "models/upload_file_model.h"
#include "models/user.h"

#include <QList>
#include <QProperty>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

// Process-wide values shared by every subsystem; read and written on the UI event loop only.
// Observable ones are QProperty values: a view that reads one inside a binding follows its changes.

// --- Session and server ---

// Base of every request address; ends in "/public/api/". VASK_API_BASE in the environment overrides
// the built-in address.
extern QString apiBaseUrl;
// Scheme, host and port of the hosted-video service whose pages the hosted-video window shows (its
// subdomains serve the player's assets); VASK_VIDEO_HOST in the environment overrides the built-in
// one (the sandbox serves its stand-in player on loopback).
extern QUrl hostedVideoOrigin;
QUrl builtInHostedVideoOrigin();
// Scheme and host of the dynamic-link service that the share links (the teacher's pay link) live on;
// VASK_LINK_HOST in the environment overrides the built-in one.
extern QUrl dynamicLinkOrigin;
QUrl builtInDynamicLinkOrigin();
// The product's mobile app identifier that the share links carry; VASK_LINK_APP_ID in the
// environment overrides the built-in one.
extern QString mobileAppIdentifier;
QString builtInMobileAppIdentifier();
// Sent as "version" and "number" in the two version requests.
extern const QString appVersionNumber;
// Bearer token of the signed-in user; empty for a guest.
extern QProperty<QString> sessionToken;
// Sent in the "guest" header when there is no session token.
extern QString guestSessionToken;
extern QString deviceNumber;
// 0 none, 2 teacher, 3 student.
extern QProperty<int> currentRoleId;
// What the server said of "is_live"; only the value true shows the parts hidden otherwise.
extern QVariant serverIsLive;
bool serverIsLiveIsTrue();
// The student drawer's link banner: "1" in drawerLinkShown shows it. Null until the server says.
extern QString drawerLinkShown;
extern QString drawerLinkTitle;
extern QString drawerLinkUrl;
extern QString directDownloadLink;
// The one redirect to the student home on status 411 has happened.
extern QProperty<bool> homeRedirectDone;
// The session wipe of status 403 has run; the splash clears it when it routes.
extern QProperty<bool> after403Res;
// The first-run wizard was opened by the start-up sequence.
extern QProperty<bool> isSplash;

// --- Window and layout ---

// The window was wider than 500 logical pixels at start-up: chooses the divisor of sizes.
extern bool isLargeScreen;
// The fixed window size, written once by the window set-up.
extern std::optional<QSizeF> lockedWindowSize;

// --- User and choices ---

// The signed-in user; an empty User until sign-in or the profile load.
extern models::User userMain;
// The chosen categories of level one, two and three; SelectedSections::none() until chosen.
extern models::SelectedSections sectionData;
extern models::SelectedSections unvData;
extern models::SelectedSections subjectData;

// The remembered password, from the credential store.
extern QProperty<QString> savedPassword;

// --- Counters ---

extern QProperty<int> cartCount;
extern QProperty<int> notificationCount;
extern QProperty<int> installmentCount;

// --- Where the course page was opened from ---

extern QProperty<bool> fromHome;
extern QProperty<bool> fromFav;
extern QProperty<bool> fromSearchPage;
extern QProperty<bool> fromSearchPur;
extern QProperty<bool> fromSubscription;
// The page on top was opened from a link into the application: leaving it through the course page's
// back button or the inner-page app bar goes to the home of the stored role. Cleared when either is
// disposed.
extern bool openedFromLink;

// --- Current content ---

extern int currentCourseId;
extern int currentSubCourseId;
extern int currentLectureId;
extern int teacherCourseId;
extern int teacherSubCourseId;
extern int teacherLectureId;
// True: the first breadcrumb opens a new teacher course list; false: the route "/SeeAllTeacher".
extern bool teacherCourseFromSeeAll;
// Tab the student lecture page opens on.
extern int lectureTabIndex;
extern QProperty<QString> seeAllTitle;
// The teacher's full list shows paid classes instead of courses.
extern QProperty<bool> seeAllIsActive;
// Last scroll position of the see-all list; none until it has been scrolled.
extern std::optional<double> seeAllScrollOffset;

// --- Cart and baskets ---

// Add-ons chosen for the item being added to the cart.
extern QProperty<QList<models::course_details::AddOn>> addonsListAddToCart;

// The item being added is a term with attendance.
extern QProperty<bool> addonsSubCourseToAddCart;
extern bool addOnBasketOpen;
extern bool continueShoppingOpen;

// --- Teacher uploads ---

// Uploads waiting or running, and the same uploads as the lecture manager shows them.
extern QList<models::UploadFileModel> uploadList;
extern QList<models::UploadFileModel> uploadViewList;

inline constexpr qint64 maxUploadBytes = 1500000000;
extern bool uploadTooLargePending;

// --- Other ---

extern QProperty<bool> shareApp;
extern QProperty<bool> shareIns;
extern QString qrReturnText;
extern bool qrScanHandled;
extern bool lectureMediaLeft;
// Set by the lecture's back handling: a video player page that opens while it is set leaves at
// once, and clears it.
extern bool exitVideoRequested;
// The one date format of the billing, subscriber and course-card pages.
extern const QString format;

// The built-in API base, before any override.
QString builtInApiBaseUrl();
