/*
 * Gathers the texts of the named routes as compile-time views over string literals, with no state
 * and nothing to set up. The members are static constexpr and so implicitly inline: the header can
 * be included in many files without a definition elsewhere, and no RouteName object is needed. The
 * build checks a member's name but not its text, so the texts have to stay different from one
 * another.
 */
#pragma once

#include <QLatin1StringView>

// The named routes of the client, one constant each: every caller and the route table use these,
// so that a mistyped name fails the build instead of opening nothing. Pages pushed by type take
// their class's name and need none.
struct RouteName {
    static constexpr QLatin1StringView activeClassDetails{"/ActiveClassDetails"};
    static constexpr QLatin1StringView activeClassMembers{"/ActiveClassMembers"};
    static constexpr QLatin1StringView alternateData{"/AlternateData"};
    static constexpr QLatin1StringView dateOfBirth{"/DateOfBirth"};
    static constexpr QLatin1StringView interests{"/Interests"};
    static constexpr QLatin1StringView basicInformation{"/BasicInformation"};
    static constexpr QLatin1StringView billingTeacher{"/BillingTeacher"};
    static constexpr QLatin1StringView billing{"/Billing"};
    static constexpr QLatin1StringView cart{"/Cart"};
    static constexpr QLatin1StringView confirmation{"/Confirmation"};
    static constexpr QLatin1StringView installmentsPage{"/InstallmentsPage"};
    static constexpr QLatin1StringView installmentPay{"/InstallmentPay"};
    static constexpr QLatin1StringView chatPage{"/ChatPage"};
    // This text and the next start with a small letter, unlike most here. Comparison is
    // case-sensitive by default, so "/ChooseTherRight" would be another route.
    static constexpr QLatin1StringView chooseTherRight{"/chooseTherRight"};
    static constexpr QLatin1StringView chooseTherRightReview{"/chooseTherRightReview"};
    static constexpr QLatin1StringView coupon{"/Coupon"};
    // Course, lecture and sub-course each have two routes with the words swapped, such as
    // "/CourseDetails" and "/DetailsCourse". They are separate routes, and taking one for the
    // other still compiles.
    static constexpr QLatin1StringView courseDetails{"/CourseDetails"};
    static constexpr QLatin1StringView detailsCourse{"/DetailsCourse"};
    static constexpr QLatin1StringView detailsLecture{"/DetailsLecture"};
    static constexpr QLatin1StringView detailsSubCourse{"/DetailsSubCourse"};
    static constexpr QLatin1StringView favorites{"/Favorites"};
    static constexpr QLatin1StringView helpCenter{"/HelpCenter"};
    static constexpr QLatin1StringView homePageTeacher{"/HomePageTeacher"};
    static constexpr QLatin1StringView home{"/home"};
    static constexpr QLatin1StringView initialSettings{"/InitialSettings"};
    static constexpr QLatin1StringView lectureDetails{"/LectureDetails"};
    static constexpr QLatin1StringView login{"/Login"};
    static constexpr QLatin1StringView newActiveCourse{"/NewActiveCourse"};
    static constexpr QLatin1StringView newCourse{"/NewCourse"};
    static constexpr QLatin1StringView newQuizzes{"/NewQuizzes"};
    static constexpr QLatin1StringView passQuizze{"/PassQuizze"};
    static constexpr QLatin1StringView profile{"/Profile"};
    static constexpr QLatin1StringView rightAndWrong{"/RightAndWrong"};
    // Small r, though "/RightAndWrong" has a capital: appending "Review" to that text gives
    // "/RightAndWrongReview", which does not match this one.
    static constexpr QLatin1StringView rightAndWrongReview{"/rightAndWrongReview"};
    static constexpr QLatin1StringView notificationCenter{"/NotificationCenter"};
    static constexpr QLatin1StringView notificationsHistory{"/NotificationsHistory"};
    static constexpr QLatin1StringView searchAdv{"/SearchAdv"};
    static constexpr QLatin1StringView searchTeacherPage{"/SearchTeacherPage"};
    static constexpr QLatin1StringView search{"/Search"};
    static constexpr QLatin1StringView seeAllTeacher{"/SeeAllTeacher"};
    // Also the beginning of "/SeeAllTeacher", so routes have to be compared whole: a prefix test
    // for this one would accept the teacher's as well.
    static constexpr QLatin1StringView seeAll{"/SeeAll"};
    static constexpr QLatin1StringView setting{"/setting"};
    static constexpr QLatin1StringView signUpForm{"/SignUpForm"};
    static constexpr QLatin1StringView signup{"/Signup"};
    static constexpr QLatin1StringView splash{"/Splash"};
    static constexpr QLatin1StringView subCourseDetails{"/SubCourseDetails"};
    static constexpr QLatin1StringView subscriptions{"/Subscriptions"};
    static constexpr QLatin1StringView totalCoins{"/TotalCoins"};
    static constexpr QLatin1StringView wallet{"/wallet"};
    static constexpr QLatin1StringView teacherDetailsPage{"/TeacherDetailsPage"};
    static constexpr QLatin1StringView verification{"/Verification"};
    static constexpr QLatin1StringView versioning{"/Versioning"};
    static constexpr QLatin1StringView contactUs{"/ContactUs"};
    // Two capitals: raising only the member's first letter would give "/QrScan", a different text.
    static constexpr QLatin1StringView qrScan{"/QRScan"};
};
