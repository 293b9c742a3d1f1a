#include "router/app_wiring.h"

#include "Controller/cart_controller.h"
#include "Controller/chat_controller.h"
#include "Controller/controller_views.h"
#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "Controller/notification_controller.h"
#include "Controller/profile_controller.h"
#include "Controller/quizze_controller.h"
#include "Controller/sign_in_controller.h"
#include "Controller/subscriptions_controller.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "Controller/teacherController/manager_inner_element_lecture_controller.h"
#include "Controller/teacherController/new_course_controller.h"
#include "binding/chat_binding.h"
#include "binding/course_binding.h"
#include "binding/home_teacher_controller_binding.h"
#include "binding/new_course_binding.h"
#include "binding/notification_binding.h"
#include "binding/subscriptions_controller_binding.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/side_drawer.h"
#include "engine/registry/registry.h"
#include "engine/share/share.h"
#include "pages/DrawerPages/Setting/setting.h"
#include "pages/DrawerPages/contact_us.h"
#include "pages/DrawerPages/drawer_page.h"
#include "pages/InAppPurchaseView/app_purchase_view.h"
#include "pages/student/Cart/webview_page.h"
#include "pages/student/CourseDetails/course_details.h"
#include "pages/student/Quizze/quiz_parts.h"
#include "pages/student/Quizze/quiz_routes.h"
#include "pages/student/home/home_page.h"
#include "pages/student/notifications/notifications_history.h"
#include "pages/student/search/search_bar.h"
#include "pages/student/see_all/see_all.h"
#include "pages/student/teacher/teacher_details.h"
#include "pages/student/videos/stream_screen.h"
#include "pages/teacher/chat/chat_messages.h"
#include "pages/teacher/course/current_courses.h"
#include "pages/teacher/course/details_course.h"
#include "pages/teacher/drawerPages/subscribers.h"
#include "pages/teacher/lecture/new_lecture_course.h"
#include "pages/teacher/quiz/quiz_editor_routes.h"
#include "pages/teacher/see_all_teacher.h"
#include "pages/teacher/story_page_teacher.h"
#include "pages/teacher/subCourse/details_sub_course.h"
#include "pages/teacher/subCourse/new_sub_course.h"
#include "pages/video_webview.h"
#include "services/auth_service.h"
#include "services/network_service/status_hooks.h"
#include "utils/translation.h"
#include "widgets/cards/card_requests.h"
#include "widgets/cart/addation_basket.h"
#include "widgets/cart/alert_to_add_cart_bottom_sheet.h"
#include "widgets/cart/attendens_basket.h"
#include "widgets/cart/continue_shopping.h"
#include "widgets/coupons/friend_coupon_choices.h"
#include "widgets/custom_dialog.h"
#include "widgets/equation_place.h"
#include "widgets/file_pick_dialog.h"
#include "widgets/gift_pop_up.h"
#include "widgets/insert_question_math.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/share_coupon_from_cart.h"
#include "widgets/share_sheet.h"
#include "widgets/status_dialogs.h"
#include "widgets/successfully_paid_dialog_widget.h"
#include "widgets/teacher/attach_bottom_sheet.h"
#include "widgets/teacher/element_sheet_parts.h"
#include "widgets/teacher/setting_bottom_sheet.h"
#include "widgets/teacher/update_file_bottom_sheet.h"
#include "widgets/verfication_code_bottom_sheet.h"

#include <QDebug>
#include <QPointer>

namespace {

// The locked-courses load as the course cards start it: the controller is registered on first use.
[[nodiscard]] QCoro::Task<> lockedCourses(qint64 courseId) {
    engine::Registry& registry = engine::registry();
    if (!registry.isRegistered<SubscriptionsController>())
        registry.put(std::make_shared<SubscriptionsController>());
    return registry.find<SubscriptionsController>()->getLockedCourse(courseId);
}

void installCards() {
    kitPages().addOnBasket = [](const AddOnBasketRequest& request) -> QWidget* {
        BasketPlace place;
        place.fromhome = request.place.fromHome;
        place.fromFav = request.place.fromFav;
        place.fromTeach = request.place.fromTeach;
        place.fromseeAll = request.place.fromSeeAll;
        return new AddationBasket(request.course, place, request.fromdet, request.onChanged);
    };
    kitPages().attendanceBasket = [](const models::course_details::SubCourse& sub,
                                     std::function<void()> onAdded) -> QWidget* {
        return new AttendensBasket(sub, std::nullopt, std::move(onAdded));
    };
    kitPages().termPageAttendanceBasket = [](const models::sub_course_details::SubCourse& subDet,
                                             std::function<void()> onAdded) -> QWidget* {
        return new AttendensBasket(std::nullopt, subDet, std::move(onAdded));
    };
}

// The course page opens on its placeholder: the load it starts lowers the flag.
void raiseCourseLoading() {
    if (engine::registry().isRegistered<CourseController>())
        engine::registry().find<CourseController>()->courseDetailsLoading = true;
}

void installCourse() {
    KitPages& kit = kitPages();
    kit.courseDetails = [](const CoursePageRequest& request) -> QWidget* {
        CourseDetails::Options options;
        options.courseId = request.courseId;
        options.subCourseId = request.subCourseId;
        options.classId = request.classId;
        options.refreshCaller = request.onChanged;
        options.openedFromSeeAll = request.fromSeeAll;
        auto* page = new CourseDetails(options);
        raiseCourseLoading();
        return page;
    };
    kit.openCourseDetails = [](qint64 courseId, qint64 subCourseId, qint64 classId) {
        CourseDetails::Options options;
        // No course: the page finds the lecture's course, or shows the current one.
        if (courseId >= 0)
            options.courseId = courseId;
        if (courseId < 0 && classId != -1)
            options.subCourseId = std::nullopt;
        else
            options.subCourseId = subCourseId;
        options.classId = classId;
        const QVariant argument = courseId >= 0 ? QVariant::fromValue(courseId) : QVariant();
        engine::detach(nullptr,
                       engine::navigator().pushPage(
                           RouteName::courseDetails, [options] { return new CourseDetails(options); },
                           argument, bindingOf<CourseBinding>())); // the page lives on the stack
        raiseCourseLoading();
    };
}

void installControllerViews() {
    ControllerViews& views = controllerViews();
    views.alertToAddCart = [](qint64 id, int type, const CartAddOptions& options) -> QWidget* {
        return new AlertToAddCartBottomSheet(id, type, options);
    };
    views.continueShopping = []() -> QWidget* { return new ContinueShopping; };
    views.videoWebView = VideoWebView::open;
}

void installHome() {
    KitPages& kit = kitPages();
    kit.searchBar = [] { return static_cast<QWidget*>(new SearchBar); };
    kit.lockedCourses = lockedCourses;
    kit.reportStoryStopped = [](qint64 storyId) -> QCoro::Task<bool> {
        auto report = engine::registry().find<HomeController>()->liveStoryStoppedApi(storyId);
        const std::optional<bool> stopped = co_await report;
        co_return stopped.has_value();
    };
}

void installKit() {
    KitPages& kit = kitPages();
    kit.courseBinding = bindingOf<CourseBinding>();
    kit.searchBinding = bindingOf<SubscriptionsControllerBinding>();
    kit.pushSeeAll = [](QString title, std::optional<bool> isCourse, bool isPackages) {
        return engine::navigator().push<SeeAll>(
            [title, course = isCourse.value_or(false), isPackages] {
                return new SeeAll(title, course, isPackages);
            },
            {}, bindingOf<CourseBinding>());
    };
    kit.pushTeacherDetails = [](QString name, QString prePage, qint64 id) {
        return engine::navigator().push<TeacherDetails>(
            [name, prePage, id] { return new TeacherDetails(name, prePage, id); });
    };
    kit.pushNotifications = [](bool isTeacher) {
        return engine::navigator().push<NotificationsHistory>(
            [isTeacher] { return new NotificationsHistory(isTeacher); }, {},
            bindingOf<NotificationBinding>());
    };
    kit.clearCategoryTree = [] {
        if (engine::registry().isRegistered<HomeController>())
            engine::registry().find<HomeController>()->sections = QList<models::sections::Sections>();
    };
}

// The teacher home's story circles open the teacher's story viewer.
void installTeacherStories() {
    kitPages().openTeacherStory = [](const models::home::Storys& story) {
        engine::detach(nullptr, engine::navigator().push<StoryPageTeacher>(
                                    [story] { return new StoryPageTeacher(story); }));
    };
}

// The teacher drawer's entries and its pay-link sheet: the share sheet the pay link goes to.
void installTeacherDrawer() {
    engine::setShareBackend(showShareSheet);
}

// The teacher home's section titles open the teacher's full lists.
void installTeacherLists() {
    // The section title hands over its key: the list shows it translated.
    kitPages().pushSeeAllTeacher = [](QString title, bool isCourseActive) {
        const QString shown = Translation::translate(title);
        return engine::navigator().push<SeeAllTeacher>(
            [shown, isCourseActive] { return new SeeAllTeacher(shown, isCourseActive); }, {},
            bindingOf<HomeTeacherControllerBinding>());
    };
}

// The teacher's course tree: the course and term pages (each under its route's name, with its id),
// and the current courses in their order.
void installTeacherCourseTree() {
    KitPages& kit = kitPages();
    kit.openTeacherCourse = [](qint64 courseId) {
        engine::detach(nullptr,
                       engine::navigator().pushPage(
                           RouteName::detailsCourse, [courseId] { return new DetailsCourse(courseId); }, {},
                           bindingOf<HomeTeacherControllerBinding>()));
    };
    kit.openTeacherSubCourse = [](qint64 subCourseId) {
        engine::detach(nullptr, engine::navigator().pushPage(
                                    RouteName::detailsSubCourse,
                                    [subCourseId] { return new DetailsSubCourse(subCourseId); }, {},
                                    bindingOf<HomeTeacherControllerBinding>()));
    };
    kit.openCurrentCourses = [](QSize windowSize) {
        engine::detach(nullptr, engine::navigator().push<CurrentCourses>(
                                    [windowSize] { return new CurrentCourses(windowSize); }, {},
                                    bindingOf<HomeTeacherControllerBinding>()));
    };
}

// The student's conversation about a lecture, from the lecture page and its comments.
void installLectureChat() {
    kitPages().openLectureChat = [](qint64 lectureId, QString title) {
        ChatMessages::Options options;
        options.lectureId = lectureId;
        if (!title.isEmpty())
            options.title = title; // else the lecture's name, once the first poll is in
        engine::detach(nullptr, engine::navigator().push<ChatMessages>(
                                    [options] { return new ChatMessages(options); }, {},
                                    bindingOf<ChatBinding>())); // ends when the page closes
    };
}

// The teacher's conversation list, from the lecture page's chat icon, and from it each student's
// conversation.
void installTeacherChats() {
    kitPages().pushChatPage = [] { return engine::navigator().pushNamed(RouteName::chatPage); };
    kitPages().openTeacherChat = [](qint64 lectureId, qint64 studentId, QString title) {
        ChatMessages::Options options;
        options.lectureId = lectureId;
        options.studentId = studentId;
        options.isTeacher = true;
        if (!title.isEmpty())
            options.title = title;
        engine::detach(nullptr, engine::navigator().push<ChatMessages>(
                                    [options] { return new ChatMessages(options); }, {},
                                    bindingOf<ChatBinding>())); // ends when the page closes
    };
}

// The student's quiz: the quiz rows start it on the lecture view's controller, and the controller opens
// the question, score and review pages.
void installQuiz() {
    controllerViews().quizPage = quizPageFor;
    kitPages().startQuiz = [](const models::lecture_details::LectureDetailsModel& lecture,
                              const models::Quizze& quiz) {
        // One quiz controller serves every quiz of the lecture view that starts one; one already
        // registered is kept.
        engine::registry().lazyPut<QuizzeController>();
        const std::shared_ptr<QuizzeController> quizze = quiz_parts::registeredQuiz();
        engine::detach(quizze.get(), quizze->openQuiz(quiz, lecture));
    };
    kitPages().backFromQuiz = [] {
        if (engine::registry().isRegistered<QuizzeController>())
            engine::registry().find<QuizzeController>()->backToLecture();
    };
}

// The checkout's friends coupon: the dialog's two choices, the sheet of a new coupon, and the "Sorry"
// of one that another student has just used up.
void installFriendsCoupon() {
    kitPages().typesFriendCoupon = typesFriendCoupon;
    ControllerViews& views = controllerViews();
    views.shareCouponFromCart = [](const models::FriendsCoupons& coupon, bool hideUse) -> QWidget* {
        return new ShareCouponFromCart(coupon, hideUse);
    };
    views.sorryFriendCoupon = []() -> QWidget* {
        return new CustomDialog(QStringLiteral("assets/images/care_icon.svg"), true, new SorryFriendCoupon);
    };
}

// The payment page and the paid dialog of the checkout, and the store purchase page.
void installPayments() {
    controllerViews().paymentWebView = [](const QString& link, const QString& title,
                                          const models::cart::Order& paid) -> QWidget* {
        return new WebViewContainer(link, title, paid);
    };
    controllerViews().paidDialog = [](bool freeOrder, const models::cart::Order& paid) {
        return successfullyPaidDialog(freeOrder, paid);
    };
    kitPages().storePurchase = [](const QString& displayName) {
        engine::detach(nullptr, engine::navigator().push<AppleView>(
                                    [displayName] { return new AppleView(displayName); }));
    };
}

// The teacher's lecture page, and the item settings sheet of every card and element row of the
// teacher's course tree.
void installTeacherLecture() {
    KitPages& kit = kitPages();
    kit.openTeacherLecture = [](qint64 lectureId) {
        engine::detach(nullptr, engine::navigator().pushNamed(
                                    RouteName::detailsLecture,
                                    QVariant::fromValue(lectureId))); // the page lives on the stack
        // The page opens on its placeholder: the load it starts lowers the flag.
        registerOrKeep<CourseTeacherController>()->treeLoad = engine::LoadState::loading();
    };
    kit.teacherItemSettings = [](const TeacherItemSettingsRequest& request) {
        engine::detach(nullptr, engine::navigator().showBottomSheet([request] {
            return new SettingBottomSheet(request);
        })); // completes when the sheet closes
    };
}

// The add and edit sheets of a lecture's elements, over the lecture page, and the file dialog their
// pickers open.
void installElementSheets() {
    KitPages& kit = kitPages();
    kit.attachElementSheet = [](int kind, qint64 lectureId) {
        if (!element_sheet::kindOf(kind)) {
            qInfo().noquote() << "no element sheet for the kind" << kind;
            return;
        }
        engine::detach(nullptr, engine::navigator().showBottomSheet([kind, lectureId] {
            return new AttachBottomSheet(kind, lectureId);
        })); // completes when the sheet closes
    };
    kit.updateElementSheet = [](int kind, qint64 lectureId, qint64 elementId) {
        if (!element_sheet::kindOf(kind)) {
            qInfo().noquote() << "no element sheet for the kind" << kind;
            return;
        }
        engine::detach(nullptr, engine::navigator().showBottomSheet([kind, lectureId, elementId] {
            return new updateFileBottomSheet(kind, lectureId, elementId);
        })); // completes when the sheet closes
    };
    controllerViews().pickFile = pickWithFileDialog;
}

// The term and lecture forms, opened as pages over the course and term pages with the controllers
// of the course form's binding.
void installTeacherForms() {
    KitPages& kit = kitPages();
    kit.openSubCourseForm = [](QString courseName, qint64 courseId,
                               std::optional<models::sub_courses::SubCourses> subCourse, std::optional<int>) {
        engine::detach(nullptr, engine::navigator().push<NewSubCourse>(
                                    [courseName, courseId, subCourse] {
                                        return new NewSubCourse(courseName, courseId, !subCourse, subCourse);
                                    },
                                    {}, bindingOf<NewCourseBinding>())); // the page lives on the stack
    };
    kit.openLectureForm = [](QString courseName, QString subCourseName, qint64 subCourseId,
                             std::optional<models::lectures::Lectures> lecture) {
        engine::detach(nullptr, engine::navigator().push<NewLectureCourse>(
                                    [courseName, subCourseName, subCourseId, lecture] {
                                        return new NewLectureCourse(courseName, subCourseName, subCourseId,
                                                                    !lecture, lecture);
                                    },
                                    {}, bindingOf<NewCourseBinding>()));
    };
}

// The equation sheet of the quiz editor's equation places; `onClosed` runs however it closes.
QCoro::Task<> showEquationSheet(EquationPlace place, std::function<void()> onClosed) {
    const EquationPlace shown = std::move(place);
    const std::function<void()> closed = std::move(onClosed);
    auto sheet = engine::navigator().showBottomSheet([shown] { return new InsertQuestionMath(shown); });
    co_await sheet;
    if (closed)
        closed();
}

void installEquationSheet() {
    kitPages().insertQuestionMath = [](const EquationPlace& place, std::function<void()> onClosed) {
        engine::detach(nullptr, showEquationSheet(place, std::move(onClosed))); // ends when the sheet closes
    };
}

// The quiz editor, from a lecture's chooser (a new quiz) or a quiz's Edit entry, and its
// question-kind sheet, which the controller opens after a create and a "New Question".
void installQuizEditor() {
    kitPages().openQuizEditor = [](std::optional<qint64> quizzId) { openQuizEditor(quizzId); };
    controllerViews().quizzeTypeSheet = [] { openQuizzeTypeSheet(); };
}

// The live broadcast of a live video just created.
void installLiveBroadcast() {
    controllerViews().openStreamScreen = [](const QString& rtmpLink, const QString& streamKey,
                                            qint64 videoId) {
        engine::detach(nullptr, engine::navigator().push<StreamScreen>([rtmpLink, streamKey, videoId] {
            return new StreamScreen(rtmpLink, streamKey, videoId);
        })); // the page lives on the stack
    };
}

// The subscribers of a teacher's course, term or lecture, from the counters of their pages.
void installTeacherSubscribers() {
    kitPages().openTeacherSubscribers = [](QString type, qint64 id, QString title) {
        engine::detach(nullptr,
                       engine::navigator().push<Subscribers>(
                           [type, id, title] { return new Subscribers(type, id, title); }, {},
                           bindingOf<HomeTeacherControllerBinding>())); // the page lives on the stack
    };
}

// Where the REST client's status policy and the account deletion reach the views and controllers
// above them.
void installStatusHooks() {
    setStatusDialogPresenter([](int status, const QString& message) { showStatusDialog(status, message); });
    // Status 410: the category choice is void; the wizard reloads the tree.
    setHomeSectionsReset([] {
        if (engine::registry().isRegistered<HomeController>())
            engine::registry().find<HomeController>()->sections = QList<models::sections::Sections>();
    });
    // 443 at a one-time-code sign-in sends the registration code at once (not awaited).
    setRegisterOtpSend([] {
        if (engine::registry().isRegistered<SignInController>()) {
            const auto signIn = engine::registry().find<SignInController>();
            engine::detach(signIn.get(), signIn->registerOtpSend());
        }
    });
    // Registered outside any route, so that replacing the navigation stack afterwards keeps it.
    setSignInReplace([](bool prefillSavedPassword) {
        engine::Registry::BindingScope scope(engine::registry(), 0);
        engine::registry().put(std::make_shared<SignInController>(prefillSavedPassword));
    });
    setProfileReset([] {
        if (engine::registry().isRegistered<ProfileController>())
            engine::registry().find<ProfileController>()->resetWizard();
    });
}

// The student home's menu button: the side drawer over the home, with the student's side menu.
void installStudentSideMenu() {
    HomePage::openSideMenu() = [] {
        auto* home = qobject_cast<HomePage*>(engine::navigator().currentPage());
        if (!home)
            return;
        auto* drawer = home->findChild<engine::SideDrawer*>(QString(), Qt::FindDirectChildrenOnly);
        if (!drawer) {
            drawer = new engine::SideDrawer(
                home, [] { return static_cast<QWidget*>(new DrawerPage); }, 1 / 1.4);
            drawer->setNames(Translation::translate(QStringLiteral("Side menu")),
                             Translation::translate(QStringLiteral("Side menu panel")));
        }
        drawer->open();
    };
}

// The account menu, from the student's side menu by route and from the teacher's drawer as a page
// of its own whose back leads to the teacher home.
void installSettings() {
    kitPages().openSettings = [](bool fromTeacherDrawer) {
        if (!fromTeacherDrawer) {
            engine::detach(nullptr, engine::navigator().pushNamed(RouteName::setting)); // lives on the stack
            return;
        }
        engine::detach(nullptr, engine::navigator().push<Setting>([] { return new Setting(true); }));
    };
}

// The side menus' reading pages: the teacher's drawer opens the contact page in its teacher form.
void installHelpPages() {
    kitPages().openContactUs = [](bool fromTeacherDrawer) {
        engine::detach(nullptr, engine::navigator().pushPage(RouteName::contactUs, [fromTeacherDrawer] {
            return new ContactUs(fromTeacherDrawer);
        })); // the page lives on the stack
    };
}

// The profile wizard's code sheet (one open at a time) and its coins-won dialog.
void installProfile() {
    static QPointer<QWidget> openSheet;
    controllerViews().profileCodeSheet = [](int kind) {
        if (openSheet)
            closeSheet(openSheet);
        engine::detach(nullptr, engine::navigator().showBottomSheet([kind] {
            auto* sheet = new VerficationCodeBottomSheet(kind);
            openSheet = sheet;
            return sheet;
        })); // ends as it closes
    };
    controllerViews().closeProfileCodeSheet = [] {
        if (openSheet)
            closeSheet(openSheet);
    };
    controllerViews().giftPopUp = [](std::optional<qint64> coinsWon, int profileStep) {
        engine::detach(nullptr, engine::navigator().showDialog([coinsWon, profileStep] {
            return new GiftPopUp(coinsWon, profileStep);
        })); // ends as it closes
    };
}

} // namespace

void installAppWiring() {
    installStatusHooks();
    installStudentSideMenu();
    installControllerViews();
    installCards();
    installCourse();
    installHome();
    installKit();
    installTeacherStories();
    installTeacherDrawer();
    installTeacherLists();
    installTeacherCourseTree();
    installLectureChat();
    installQuiz();
    installFriendsCoupon();
    installPayments();
    installTeacherLecture();
    installElementSheets();
    installTeacherForms();
    installLiveBroadcast();
    installEquationSheet();
    installQuizEditor();
    installSettings();
    installTeacherSubscribers();
    installHelpPages();
    installProfile();
    installTeacherChats();
}
