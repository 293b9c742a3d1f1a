#include "page_tour.h"

#include "core/fake_stores.h"
#include "support/fake_broadcaster.h"
#include "support/test_host.h"

#include "sandbox/http_front.h"
#include "sandbox/pictures.h"
#include "sandbox/sandbox.h"
#include "sandbox/seed.h"

#include "Controller/cart_controller.h"
#include "Controller/controller_views.h"
#include "Controller/keep_registered.h"
#include "Controller/profile_controller.h"
#include "Controller/quizze_controller.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/quizz_teacher_controller.h"
#include "Controller/teacherController/upload_worker.h"
#include "Controller/teacherController/zeph_live_streaming_controller.h"
#include "Controller/wallet_controller.h"
#include "binding/cart_binding.h"
#include "constants/app_state.h"
#include "constants/cart_kinds.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/async/later_turn.h"
#include "engine/host/host.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "engine/story/story_view.h"
#include "engine/window/window_manager.h"
#include "main.h"
#include "media/media_face.h"
#include "models/name_model.h"
#include "models/selected_sections.h"
#include "models/teacherModels/lectures.h"
#include "models/teacherModels/sub_courses.h"
#include "my_app.h"
#include "pages/DrawerPages/qr_scan_state.h"
#include "pages/Initial/splash.h"
#include "pages/student/Cart/webview_page.h"
#include "pages/student/CourseDetails/pdf_screen.h"
#include "pages/student/Quizze/quiz_parts.h"
#include "pages/student/Quizze/quiz_question_pages.h"
#include "pages/student/home/home_page.h"
#include "pages/student/stories/story.h"
#include "pages/student/stories/story_page.h"
#include "pages/student/videos/default_player.h"
#include "pages/student/videos/stream_screen.h"
#include "pages/teacher/billing/billing_teacher.h"
#include "pages/teacher/course/new_course.h"
#include "pages/teacher/home_page_teacher.h"
#include "pages/teacher/lecture/details_lecture.h"
#include "pages/teacher/lecture/view_pdf.h"
#include "pages/teacher/quiz/quiz_editor_routes.h"
#include "pages/teacher/subCourse/new_sub_course.h"
#include "pages/teacher/subCourse/teacher_form_fields.h"
#include "pdf/pdf_face.h"
#include "services/connection_manager_controller.h"
#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/network_service/status_hooks.h"
#include "services/note_file.h"
#include "services/selection_store.h"
#include "services/service_locator.h"
#include "utils/translation.h"
#include "widgets/accordion.h"
#include "widgets/app_image.h"
#include "widgets/app_loading.h"
#include "widgets/coupons/friend_coupon_choices.h"
#include "widgets/drawer_item.h"
#include "widgets/gift_pop_up.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/quisse_widget.h"
#include "widgets/loader.h"
#include "widgets/my_appbar.h"
#include "widgets/setting_item.h"
#include "widgets/tap_frame.h"
#include "widgets/teacher/answer_item.h"
#include "widgets/teacher/attach_bottom_sheet.h"
#include "widgets/teacher/card_tab_widget.h"
#include "widgets/teacher/session_item.h"
#include "widgets/tex_label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <tuple>

namespace tour {

namespace {

// The sandbox of the tour, and where in its list of requests the page's own opening begins: what
// a preparation asked for before (a cart filled through the client) is not the page's.
sandbox::Sandbox* openedSandbox = nullptr;
qsizetype openingFrom = 0;

void openingStartsHere() {
    openingFrom = openedSandbox ? openedSandbox->requests().size() : 0;
}

constexpr int studentId = 7; // Noura, in the seed's accounts
constexpr int teacherId = 2; // Ahmad

// Connected by Wi-Fi, as far as the connectivity monitor can tell; it answers on a later turn.
class Connected final : public ConnectivitySource {
public:
    [[nodiscard]] QCoro::Task<std::optional<ConnectivityState>> checkConnectivity() override {
        auto later = engine::laterTurn();
        co_await later;
        co_return ConnectivityState::Wifi;
    }
};

// One short wait on the event loop: animations and pictures move on.
void settle() {
    QCoreApplication::processEvents();
    QEventLoop loop;
    QTimer::singleShot(40, &loop, &QEventLoop::quit);
    loop.exec();
}

// Whether something on the page still loads: a placeholder, the loading animation, a picture, an
// equation.
bool stillLoading(const QWidget* window) {
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (qobject_cast<const AppLoading*>(w) || qobject_cast<const Loader*>(w))
            return true;
        if (const auto* image = qobject_cast<const AppImage*>(w);
            image && image->state() == AppImage::State::Loading)
            return true;
        if (const auto* tex = qobject_cast<const TexLabel*>(w); tex && tex->isRendering())
            return true;
    }
    return false;
}

// The first visible widget of type W under the current page whose accessible name passes `test`.
template <class W> W* first(QWidget* page, const std::function<bool(W*)>& test = {}) {
    for (W* w : page->findChildren<W*>())
        if (w->isVisible() && (!test || test(w)))
            return w;
    return nullptr;
}

void push(const QString& route, const QVariant& arguments = {}) {
    engine::detach(nullptr, engine::navigator().pushNamed(route, arguments));
}

// Types a search as a person does and sends it with Return.
void typeSearch(QWidget* page) {
    if (auto* field =
            first<QLineEdit>(page, [](QLineEdit* f) { return f->objectName() == u"searchField"; })) {
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("sta"));
        QTest::keyClick(field, Qt::Key_Return);
    }
}

// Taps the first category tile of the first-run wizard.
void tapFirstTile(QWidget* page) {
    if (auto* tile =
            first<QPushButton>(page, [](QPushButton* b) { return b->findChild<AppImage*>() != nullptr; }))
        QTest::mouseClick(tile, Qt::LeftButton);
}

void seeAll(const char* key, bool isCourse, bool isPackages) {
    // Not awaited: it completes when the page closes.
    engine::detach(nullptr, kitPages().pushSeeAll(QString::fromLatin1(key), isCourse, isPackages));
}

void seeAllTeacher(const char* key, bool isActive) {
    // Not awaited: it completes when the page closes.
    engine::detach(nullptr, kitPages().pushSeeAllTeacher(QString::fromLatin1(key), isActive));
}

// Opens the side menu with the app bar's logo, as a person does.
void openTeacherDrawer(QWidget* page) {
    if (auto* home = qobject_cast<HomePageTeacher*>(page))
        QTest::mouseClick(home->appBar()->logo(), Qt::LeftButton);
}

models::Name bilingual(const char* en, const char* ar) {
    models::Name name;
    name.en = QString::fromUtf8(en);
    name.ar = QString::fromUtf8(ar);
    return name;
}

// The seed's first note, downloaded from the sandbox as the course pages do, then its full page;
// a failed download opens the page on no file, which says so.
void openSeedNote() {
    models::lecture_details::Note note;
    note.id = 901;
    note.name = bilingual("Force vectors summary", "ملخص متجهات القوى");
    note.url = QUrl(apiBaseUrl).resolved(QUrl(QStringLiteral("/files/notes-901.pdf"))).toString();
    note.isPurchased = 1;
    auto path = std::make_shared<std::optional<QString>>();
    auto download = [](models::lecture_details::Note n,
                       std::shared_ptr<std::optional<QString>> into) -> QCoro::Task<> {
        try {
            auto fetching = createFileOfPdfUrl(n);
            *into = co_await fetching;
        } catch (const NoteFileException&) {
            *into = QString();
        }
    };
    engine::detach(nullptr, download(note, path));
    if (!QTest::qWaitFor([&path] { return path->has_value(); }, 10000))
        *path = QString();
    // Not awaited: it completes when the page is left.
    engine::detach(nullptr, PDFScreen::open(note, path->value_or(QString())));
}

// The page maximises the window; the tour looks at every page in a window of its own size, once
// Qt PDF has drawn the note's first page (it draws on later turns).
void backToTheToursWindow(QWidget* page) {
    if (engine::WindowManager* window = engine::windowManager()) {
        window->unmaximize();
        window->window()->resize(windowWidth, windowHeight);
    }
    auto* screen = qobject_cast<PDFScreen*>(page);
    if (!screen || !screen->document())
        return;
    QWidget* drawn = screen->document()->widget();
    const bool shown = QTest::qWaitFor(
        [drawn] {
            const QImage image = drawn->grab().toImage();
            for (int y = 0; y < image.height(); y += 4)
                for (int x = 0; x < image.width(); x += 4)
                    if (qGray(image.pixel(x, y)) < 80)
                        return true;
            return false;
        },
        5000);
    Q_UNUSED(shown); // a page still blank is drawn as it is
}

// Opens the student home's side menu with the app bar's logo, as a person does.
void openStudentDrawer(QWidget* page) {
    if (auto* home = qobject_cast<HomePage*>(page))
        QTest::mouseClick(home->appBar()->logo(), Qt::LeftButton);
}

// Taps the settings row of `key`.
std::function<void(QWidget*)> tapSettingRow(const char* key) {
    return [key](QWidget* page) {
        if (auto* row = first<SettingItem>(
                page, [key](SettingItem* r) { return r->titleKey() == QLatin1String(key); }))
            QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    };
}

// Ahmad's lecture "Force vectors" as the sandbox serves it, with one upload of the lecture whose
// file went away before it was sent: its row tells why and offers a retry.
void openSeedLecture() {
    uploadList.clear();
    uploadViewList.clear();
    models::UploadFileModel gone;
    gone.funType = QStringLiteral("create");
    gone.id = QStringLiteral("4711");
    gone.classId = 401;
    gone.nameEn = QStringLiteral("Week 4 recording.mp4");
    gone.nameAr = gone.nameEn;
    gone.path = QDir::temp().filePath(QStringLiteral("vask-tour-no-such-file.mp4"));
    gone.fileNameToSend = QStringLiteral("video");
    gone.type = QStringLiteral("video");
    gone.canShare = QStringLiteral("0");
    registerOrKeep<UploadWorker>()->enqueue(gone);
    kitPages().openTeacherLecture(401);
}

// Taps the settings button of the lecture page's first video card.
void openVideoSettings(QWidget* page) {
    if (auto* card =
            first<CardTabWidget>(page, [](CardTabWidget* c) { return c->settingsButton() != nullptr; }))
        QTest::mouseClick(card->settingsButton(), Qt::LeftButton);
}

// The add-element sheet of `kind` over the lecture page, as the chooser's rows open it.
std::function<void(QWidget*)> addElement(int kind) {
    return [kind](QWidget*) { kitPages().attachElementSheet(kind, 401); };
}

// The edit sheet of the lecture's first element of `kind`, as its settings entry opens it.
std::function<void(QWidget*)> editElement(int kind) {
    return [kind](QWidget*) {
        const auto lecture = engine::registry().find<CourseTeacherController>()->lectureElements.value();
        std::optional<qint64> id;
        if (kind == 1 && lecture.videos && !lecture.videos->isEmpty())
            id = lecture.videos->first().id;
        else if (kind == 2 && lecture.notes && !lecture.notes->isEmpty())
            id = lecture.notes->first().id;
        else if (kind == 3 && lecture.others && !lecture.others->isEmpty())
            id = lecture.others->first().id;
        if (id)
            kitPages().updateElementSheet(kind, 401, *id);
    };
}

// On the video sheet: a name typed, the live switch on and Start pressed.
void confirmLiveStart(QWidget* page) {
    auto* sheet = first<AttachBottomSheet>(page, [](AttachBottomSheet*) { return true; });
    if (!sheet || !sheet->liveSwitch())
        return;
    sheet->englishName()->setText(QStringLiteral("Revision session"));
    sheet->liveSwitch()->click();
    sheet->startButton()->click();
}

// Ahmad's course 101 in the course form, as its settings sheet's "Edit" opens it.
void openSeedCourseForm() {
    const auto tree = registerOrKeep<CourseTeacherController>();
    QCoro::waitFor(tree->currentCourseDetails(101));
    push(RouteName::newCourse, QVariantList{false, QVariant::fromValue(tree->currentCourse.value())});
}

// An edit shows its values once the cover has gone.
void waitForCourseForm(QWidget* page) {
    if (auto* form = qobject_cast<NewCourse*>(page))
        if (!QTest::qWaitFor([form] { return form->formRevealed.value(); }, 5000))
            qWarning("the course form stayed covered");
}

// The seed's note on the teacher's PDF page, downloaded as the lecture page does.
void openSeedNoteForTeacher() {
    models::lecture_details::Note note;
    note.id = 901;
    note.name = bilingual("Force vectors summary", "ملخص متجهات القوى");
    note.url = QUrl(apiBaseUrl).resolved(QUrl(QStringLiteral("/files/notes-901.pdf"))).toString();
    auto path = std::make_shared<std::optional<QString>>();
    auto download = [](models::lecture_details::Note n,
                       std::shared_ptr<std::optional<QString>> into) -> QCoro::Task<> {
        try {
            auto fetching = createFileOfPdfUrl(n);
            *into = co_await fetching;
        } catch (const NoteFileException&) {
            *into = QString();
        }
    };
    engine::detach(nullptr, download(note, path));
    if (!QTest::qWaitFor([&path] { return path->has_value(); }, 10000))
        *path = QString();
    // Not awaited: it completes when the page is left.
    engine::detach(nullptr, ViewPdf::open(note, path->value_or(QString())));
}

// Puts items into the cart the way the cart page's own ticks do, before the page opens.
void fillCart() {
    bindingOf<CartBinding>()();
    const auto cart = engine::registry().find<CartController>();
    const auto add = [](std::shared_ptr<CartController> cart) -> QCoro::Task<> {
        const std::pair<qint64, int> items[] = {{101, CartKind::course},
                                                {101, CartKind::attendance},
                                                {201, CartKind::subCourse},
                                                {201, CartKind::subAttendance},
                                                {406, CartKind::lecture}};
        for (const auto& [id, code] : items) {
            auto adding = cart->addToCartNew(id, code);
            co_await adding;
        }
    };
    QCoro::waitFor(add(cart));
    openingStartsHere();
}

// The payment page of an order over a page the sandbox serves. WebEngine runs as the tests run it.
void openPaymentPage() {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const QString link = QUrl(apiBaseUrl).resolved(QUrl(QStringLiteral("/pages/Payment"))).toString();
    models::cart::Order paid;
    paid.orderIds = {41};
    engine::detach(nullptr, engine::navigator().pushPage(QStringLiteral("/WebViewContainer"), [link, paid] {
        return controllerViews().paymentWebView(link, QStringLiteral("processing"), paid);
    }));
}

// Until the web view has shown the page (or has said it cannot).
void waitForPaymentPage(QWidget* page) {
    auto* payment = qobject_cast<WebViewContainer*>(page);
    const bool shown = QTest::qWaitFor(
        [payment] {
            return !payment || engine::navigator().isOverlayOpen() ||
                   (!payment->loading.value() && !payment->currentUrl.value().isEmpty());
        },
        30000);
    Q_UNUSED(shown); // a page still loading is drawn as it is
    QTest::qWait(500);
}

// The cart's controller with one course of the seed in the cart and its plans loaded, as the cart
// page leaves it for the checkout; the first instalment's total is what the checkout is opened for.
QString cartWithOneCourse() {
    CartBinding().dependencies();
    const std::shared_ptr<CartController> cart = engine::registry().find<CartController>();
    engine::detach(nullptr, cart->addToCartNew(101, CartKind::course));
    const bool ready = QTest::qWaitFor(
        [&cart] {
            return !cart->cartModel.value().courses.isEmpty() && !cart->plansLoad.state.value().isLoading() &&
                   !cart->installments.value().installments.isEmpty();
        },
        10000);
    Q_UNUSED(ready); // a cart that did not come shows the checkout of nothing
    openingStartsHere();
    const QList<models::Installment> list = cart->installments.value().installments;
    return list.isEmpty() ? QStringLiteral("0") : list.first().total.value_or(QStringLiteral("0"));
}

// The term form over Ahmad's Statics course: new, or editing its revision service (with its two
// description editors).
void openTermForm(bool edit) {
    std::optional<models::sub_courses::SubCourses> service;
    if (edit) {
        service.emplace();
        service->id = 301;
        service->courseId = 101;
        service->name = bilingual("Final exam revision session", "جلسة مراجعة الامتحان النهائي");
        service->description = bilingual("<p>Three hours of solved past papers before the final.</p>",
                                         "<p>ثلاث ساعات من حل امتحانات سابقة قبل النهائي.</p>");
        service->price = QStringLiteral("8.000");
        service->priceAfterDiscount = QStringLiteral("8.000");
        service->hasAttendance = 0;
        service->isOnline = false;
    }
    kitPages().openSubCourseForm(bilingual("Statics (CE 201)", "الاستاتيكا (CE 201)").translated(), 101,
                                 service, std::nullopt);
}

// The lecture form in the course's first term: new, or editing its first lecture.
void openLectureForm(bool edit) {
    std::optional<models::lectures::Lectures> lecture;
    if (edit) {
        lecture.emplace();
        lecture->id = 401;
        lecture->subCourseId = 201;
        lecture->name = bilingual("Force vectors", "متجهات القوى");
        lecture->price = QStringLiteral("5.000");
    }
    kitPages().openLectureForm(
        bilingual("Statics (CE 201)", "الاستاتيكا (CE 201)").translated(),
        bilingual("Term 1: Forces and equilibrium", "الفصل الأول: القوى والاتزان").translated(), 201,
        lecture);
}

// Taps the first visible button named `name` on the window of `page` (a dialog's too).
std::function<void(QWidget*)> tap(const char* name) {
    return [name](QWidget* page) {
        if (auto* button = first<QAbstractButton>(page->window(), [name](QAbstractButton* b) {
                return b->objectName() == QLatin1String(name);
            }))
            button->click(); // a tick box takes a press on its box only, wherever that is drawn
    };
}

// Opens the balance panel, as a tap on its row does.
void openBalancePanel(QWidget* page) {
    if (auto* row = first<QWidget>(page, [](QWidget* w) { return w->objectName() == u"balanceRow"; }))
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(4, 4));
}

// The live broadcast page of a live video of Ahmad's lecture, on the fake broadcaster (its preview
// is the generated test picture). `onAir`: past its count-down, with a still time on air; otherwise
// the count-down shows its first number.
void openStreamScreen(bool onAir) {
    static testing::FakeBroadcasters fakes; // every broadcaster of the tour
    const auto live = registerOrKeep<ZephLiveStreamingController>();
    live->tick = onAir ? std::chrono::milliseconds(10) : std::chrono::hours(1);
    live->zeroPause = std::chrono::milliseconds(10);
    live->closeAttempts = 1;
    controllerViews().openStreamScreen(QStringLiteral("rtmp://127.0.0.1:1935/live"),
                                       QStringLiteral("tour-key"), 951);
}

// Once on air, the ticker stops at a time that does not change between the two languages.
void holdTimeOnAir(QWidget*) {
    const auto live = engine::registry().find<ZephLiveStreamingController>();
    const bool onAir = QTest::qWaitFor([&live] { return live->isStreaming.value(); }, 5000);
    Q_UNUSED(onAir); // a page still counting down is drawn as it is
    live->cancelTimers();
    live->elapsedSeconds = 754;
    live->elapsedText = ZephLiveStreamingController::formatDuration(std::chrono::seconds(754));
}

// The lecture page of lecture 413 (course 103, which Noura bought) with its Quizzes tab chosen.
void openQuizLecture() {
    currentLectureId = 413;
    push(RouteName::lectureDetails);
}

// Taps the row of quiz `id` on the lecture page's Quizzes tab, as a person starts a quiz.
std::function<void(QWidget*)> tapQuiz(qint64 id) {
    return [id](QWidget* page) {
        if (auto* tab = first<QAbstractButton>(
                page, [](QAbstractButton* b) { return b->objectName() == u"lectureQuizzesTab"; }))
            QTest::mouseClick(tab, Qt::LeftButton);
        QWidget* row = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                row = first<QuisseWidget>(page, [id](QuisseWidget* r) { return r->quiz().id == id; });
                return row != nullptr;
            },
            5000);
        if (shown)
            QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    };
}

std::shared_ptr<QuizzeController> quizController() {
    return engine::registry().isRegistered<QuizzeController>() ? engine::registry().find<QuizzeController>()
                                                               : nullptr;
}

// Taps answer `index` of the question on screen and waits for the server's grade.
std::function<void(QWidget*)> answerQuestion(int index) {
    return [index](QWidget* page) {
        QList<QWidget*> rows;
        for (auto* row : page->findChildren<quiz_parts::ChoiceAnswerRow*>())
            rows.append(row);
        for (auto* row : page->findChildren<quiz_parts::MarkAnswerRow*>())
            rows.append(row);
        if (index >= rows.size())
            return;
        QTest::mouseClick(rows[index], Qt::LeftButton, {}, QPoint(4, 4));
        const bool graded = QTest::qWaitFor(
            [] {
                const auto quiz = quizController();
                return quiz && quiz->grade.value() && quiz->grade.value()->received && !engine::isBusy();
            },
            5000);
        Q_UNUSED(graded); // an answer without its grade is drawn as it is
    };
}

// "Next" on the question page, once the page after it is on top.
void nextQuestion(QWidget* page) {
    auto* question = qobject_cast<QuizQuestionPage*>(page);
    if (!question)
        return;
    QTest::mouseClick(question->nextButton(), Qt::LeftButton);
    const bool moved = QTest::qWaitFor([page] { return engine::navigator().currentPage() != page; }, 5000);
    Q_UNUSED(moved); // a page that stayed is drawn as it is
}

// Quiz 962 from its first question to its score: each answer in turn, the first two wrong.
QList<std::function<void(QWidget*)>> takeQuiz962() {
    QList<std::function<void(QWidget*)>> steps{tapQuiz(962)};
    for (int answer : {1, 1, 0, 1})
        steps << answerQuestion(answer) << nextQuestion;
    return steps;
}

// On the score page, taps the circle of question `number` (from 1), which opens its review.
std::function<void(QWidget*)> reviewQuestion(int number) {
    return [number](QWidget* page) {
        const auto circles = page->findChildren<quiz_parts::QuestionCircle*>();
        if (number <= circles.size())
            QTest::mouseClick(circles[number - 1], Qt::LeftButton);
    };
}

// The quiz editor over Ahmad's lecture page, for a new quiz.
void openNewQuiz(QWidget*) {
    kitPages().openQuizEditor(std::nullopt);
}

// A question being written in the quiz editor, as the kind sheet opens its editor, with an
// equation in the question and in each answer.
void openQuestionBeingWritten(bool multipleChoice) {
    const auto quiz = engine::registry().find<QuizzTeacherController>();
    quiz->resetQuestion();
    if (multipleChoice) {
        quiz->questionEnController = QStringLiteral("<p>Which force keeps the beam at rest?</p>");
        quiz->questionArController = QStringLiteral("<p>أي قوة تبقي العارضة ساكنة؟</p>");
        quiz->questionEquationController = QStringLiteral("\\sum F = 0");
        quiz->correctAnswerEnController = QStringLiteral("<p>The reaction at the support</p>");
        quiz->correctAnswerArController = QStringLiteral("<p>رد الفعل عند الركيزة</p>");
        quiz->correctAnswerEquationController = QStringLiteral("R = \\frac{W}{2}");
        QList<models::quizz_details::Answer> others;
        for (const auto& [id, en, ar, tex] :
             {std::tuple{-1, "<p>Friction</p>", "<p>الاحتكاك</p>", "F = \\mu N"},
              std::tuple{0, "<p>Tension</p>", "<p>الشد</p>", "T = m g"}}) {
            models::quizz_details::Answer answer;
            answer.id = id;
            answer.answer = QString::fromUtf8(en);
            answer.answerAr = QString::fromUtf8(ar);
            answer.equation = QString::fromUtf8(tex);
            others.append(answer);
        }
        quiz->listAnswer = others;
        openChooseTheAnswerQuestion(std::nullopt);
    } else {
        quiz->questionEnController =
            QStringLiteral("<p>Two equal and opposite forces have no resultant.</p>");
        quiz->questionArController = QStringLiteral("<p>محصلة قوتين متساويتين ومتعاكستين صفر.</p>");
        quiz->questionEquationController = QStringLiteral("\\vec{F}_1 + \\vec{F}_2 = 0");
        quiz->isRight = true;
        openRightAndWrongQuestion(std::nullopt);
    }
}

// Taps the edit icon of the multiple-choice editor's first other answer.
void openFirstAnswerSheet(QWidget*) {
    // The editor opened by the step before; its rows come on the turn after it.
    answerItem* row = nullptr;
    const bool shown = QTest::qWaitFor([&row] {
        QWidget* top = engine::navigator().currentPage();
        row = top ? first<answerItem>(top) : nullptr;
        return row != nullptr;
    });
    if (shown)
        row->editButton()->click(); // before its first layout the button has no size to tap
}

} // namespace

const QList<Page>& pages() {
    static const QList<Page> table{
        {QStringLiteral("splash"), Visitor::FirstRun, {}},
        {QStringLiteral("wizard_levels"), Visitor::FirstRun, [] {}},
        {QStringLiteral("wizard_universities"), Visitor::FirstRun, [] {}, {tapFirstTile}},
        {QStringLiteral("wizard_subjects"), Visitor::FirstRun, [] {}, {tapFirstTile, tapFirstTile}},
        {QStringLiteral("versioning"), Visitor::Guest,
         [] { engine::detach(nullptr, engine::navigator().clearAndOpen(RouteName::versioning)); }},
        {QStringLiteral("login"), Visitor::Guest, [] { push(RouteName::login); }},
        {QStringLiteral("phone_number"), Visitor::Guest, [] { push(RouteName::signup); }},
        {QStringLiteral("verification"), Visitor::Guest,
         [] {
             push(RouteName::verification, QVariantMap{{QStringLiteral("seconds"), 60}});
         }},
        {QStringLiteral("sign_up_form"), Visitor::Guest, [] { push(RouteName::signUpForm); }},
        {QStringLiteral("home_student"), Visitor::Student, [] {}},
        {QStringLiteral("home_guest"), Visitor::Guest, [] {}},
        {QStringLiteral("see_all_courses"), Visitor::Student, [] { seeAll("Courses", true, false); }},
        {QStringLiteral("see_all_packages"), Visitor::Student, [] { seeAll("Packages", false, true); }},
        {QStringLiteral("see_all_teachers"), Visitor::Student,
         [] { seeAll("Teachers' Guide", false, false); }},
        {QStringLiteral("teacher_details"), Visitor::Student,
         [] {
             engine::detach(nullptr,
                            kitPages().pushTeacherDetails(QStringLiteral("Ahmad Haddad"), {}, teacherId));
         }},
        {QStringLiteral("search"), Visitor::Student, [] { push(RouteName::search); }, {typeSearch}},
        {QStringLiteral("search_adv"), Visitor::Student, [] { push(RouteName::searchAdv); }, {typeSearch}},
        {QStringLiteral("search_teacher"),
         Visitor::Teacher,
         [] { push(RouteName::searchTeacherPage); },
         {typeSearch}},
        {QStringLiteral("notifications"), Visitor::Student,
         [] { engine::detach(nullptr, kitPages().pushNotifications(false)); }},
        // Noura bought course 103 (it has a WhatsApp link); course 101 has terms, services and an
        // attendance offer. The first term's lectures are shown open.
        {QStringLiteral("course_bought"), Visitor::Student,
         [] { kitPages().openCourseDetails(103, -1, -1); }},
        {QStringLiteral("course_not_bought"),
         Visitor::Student,
         [] { kitPages().openCourseDetails(101, -1, -1); },
         {[](QWidget* page) {
             if (auto* term =
                     first<QWidget>(page, [](QWidget* w) { return w->objectName() == u"subCourseCard"; }))
                 QTest::mouseClick(term, Qt::LeftButton, {}, QPoint(4, 4));
         }}},
        // A term the seed student bought, with its attendance; and one she has not bought.
        {QStringLiteral("sub_course_bought"), Visitor::Student,
         [] {
             currentSubCourseId = 204;
             push(RouteName::subCourseDetails);
         }},
        {QStringLiteral("sub_course"), Visitor::Student,
         [] {
             currentSubCourseId = 201;
             push(RouteName::subCourseDetails);
         }},
        // A lecture of the course Noura bought (videos, notes, a quiz, other files), and one she has
        // not bought; the first as the course page shows it in place of its tabs.
        {QStringLiteral("lecture_bought"), Visitor::Student,
         [] {
             currentLectureId = 408;
             push(RouteName::lectureDetails);
         }},
        {QStringLiteral("lecture_not_bought"), Visitor::Student,
         [] {
             currentLectureId = 401;
             push(RouteName::lectureDetails);
         }},
        {QStringLiteral("course_lecture_view"), Visitor::Student,
         [] { kitPages().openCourseDetails(103, 204, 408); }},
        // The full page of the seed's first note, from the sandbox's own PDF.
        {QStringLiteral("pdf_screen"), Visitor::Student, openSeedNote, {backToTheToursWindow}},
        {QStringLiteral("story"), Visitor::Student, [] {}, {[](QWidget* page) {
             if (auto* circle = first<Story>(page))
                 QTest::mouseClick(circle, Qt::LeftButton);
         }}},
        // Noura's conversation with Ahmad about the lecture of the course she bought.
        {QStringLiteral("chat_messages"), Visitor::Student,
         [] {
             kitPages().openLectureChat(408,
                                        bilingual("Limits and continuity", "النهايات والاتصال").translated());
         }},
        // Noura's cart: her debts, a course with its attendance, a term with its attendance and a
        // lecture of another course; and a guest's, empty.
        {QStringLiteral("cart_full"), Visitor::Student,
         [] {
             fillCart();
             push(RouteName::cart);
         }},
        {QStringLiteral("cart_empty"), Visitor::Guest, [] { push(RouteName::cart); }},
        // The add-to-cart bar of course 101, which has add-ons: the add-ons dialog, and the
        // added-to-cart dialog once one add-on is ticked and confirmed.
        {QStringLiteral("add_ons_basket"),
         Visitor::Student,
         [] { kitPages().openCourseDetails(101, -1, -1); },
         {tap("barCart")}},
        {QStringLiteral("added_to_cart"),
         Visitor::Student,
         [] { kitPages().openCourseDetails(101, -1, -1); },
         {tap("barCart"), tap("addOn0"), tap("confirmAddOns")}},
        // The teacher's side: Ahmad's home with his strips and this year's income, his drawer, his
        // two full lists and one of his stories.
        {QStringLiteral("home_teacher"), Visitor::Teacher, [] {}},
        {QStringLiteral("teacher_drawer"), Visitor::Teacher, [] {}, {openTeacherDrawer}},
        {QStringLiteral("pay_link_sheet"),
         Visitor::Teacher,
         [] {},
         {openTeacherDrawer,
          [](QWidget* page) {
              if (auto* entry = first<DrawerItem>(
                      page, [](DrawerItem* item) { return item->titleKey() == u"My Pay link"; }))
                  QTest::mouseClick(entry, Qt::LeftButton);
          }}},
        {QStringLiteral("see_all_teacher_courses"), Visitor::Teacher,
         [] { seeAllTeacher("My Courses", false); }},
        {QStringLiteral("see_all_teacher_classes"), Visitor::Teacher,
         [] { seeAllTeacher("Active Class", true); }},
        // The course tree: Ahmad's course with its terms and service, its first term's lectures and
        // his current courses in their order.
        {QStringLiteral("details_course"), Visitor::Teacher, [] { kitPages().openTeacherCourse(101); }},
        {QStringLiteral("details_sub_course"), Visitor::Teacher,
         [] { kitPages().openTeacherSubCourse(201); }},
        // The term and lecture forms, new and editing.
        {QStringLiteral("new_sub_course"), Visitor::Teacher, [] { openTermForm(false); }},
        {QStringLiteral("edit_sub_course"), Visitor::Teacher, [] { openTermForm(true); }},
        {QStringLiteral("date_picker"), Visitor::Teacher, [] { openTermForm(false); }, {[](QWidget* page) {
             if (auto* form = qobject_cast<NewSubCourse*>(page))
                 QTest::keyClick(form->field(QStringLiteral("startDateField"))->edit(), Qt::Key_Return);
         }}},
        {QStringLiteral("new_lecture_course"), Visitor::Teacher, [] { openLectureForm(false); }},
        {QStringLiteral("edit_lecture_course"), Visitor::Teacher, [] { openLectureForm(true); }},
        {QStringLiteral("current_courses"), Visitor::Teacher,
         [] { kitPages().openCurrentCourses(QSize(windowWidth, windowHeight)); }},
        // The course form: a new course, and Ahmad's course 101 once its cover has gone.
        {QStringLiteral("new_course"), Visitor::Teacher,
         [] { push(RouteName::newCourse, QVariantList{true}); }},
        {QStringLiteral("edit_course"), Visitor::Teacher, openSeedCourseForm, {waitForCourseForm}},
        {QStringLiteral("story_teacher"), Visitor::Teacher, [] {}, {[](QWidget* page) {
             if (auto* circle = first<Story>(page))
                 QTest::mouseClick(circle, Qt::LeftButton);
         }}},
        // One of Ahmad's lectures with its element cards; a video's settings sheet; the chooser of
        // what to add; the note's PDF page.
        {QStringLiteral("details_lecture"), Visitor::Teacher, openSeedLecture},
        {QStringLiteral("item_settings_sheet"), Visitor::Teacher, openSeedLecture, {openVideoSettings}},
        {QStringLiteral("element_chooser"), Visitor::Teacher, openSeedLecture, {[](QWidget* page) {
             if (auto* lecture = qobject_cast<DetailsLecture*>(page))
                 QTest::mouseClick(lecture->addButton(), Qt::LeftButton);
         }}},
        // The element sheets of that lecture: adding each kind, editing each kind, and the
        // confirmation before a live video starts.
        {QStringLiteral("attach_video_sheet"), Visitor::Teacher, openSeedLecture, {addElement(1)}},
        {QStringLiteral("attach_note_sheet"), Visitor::Teacher, openSeedLecture, {addElement(2)}},
        {QStringLiteral("attach_other_file_sheet"), Visitor::Teacher, openSeedLecture, {addElement(3)}},
        {QStringLiteral("update_video_sheet"), Visitor::Teacher, openSeedLecture, {editElement(1)}},
        {QStringLiteral("update_note_sheet"), Visitor::Teacher, openSeedLecture, {editElement(2)}},
        {QStringLiteral("update_other_file_sheet"), Visitor::Teacher, openSeedLecture, {editElement(3)}},
        {QStringLiteral("confirm_live_streaming"),
         Visitor::Teacher,
         openSeedLecture,
         {addElement(1), confirmLiveStart}},
        {QStringLiteral("view_pdf"), Visitor::Teacher, openSeedNoteForTeacher},
        // The quiz editor of that lecture: a new quiz and the lecture's quiz, the question-kind sheet the
        // quiz's creation opens, both question editors with equations, and the sheet of one other answer.
        {QStringLiteral("new_quizzes"), Visitor::Teacher, openSeedLecture, {openNewQuiz}},
        {QStringLiteral("edit_quizzes"), Visitor::Teacher, openSeedLecture, {[](QWidget*) {
             kitPages().openQuizEditor(951);
         }}},
        {QStringLiteral("quizze_type_sheet"),
         Visitor::Teacher,
         openSeedLecture,
         {openNewQuiz, [](QWidget*) { controllerViews().quizzeTypeSheet(); }}},
        {QStringLiteral("right_and_wrong_question"),
         Visitor::Teacher,
         openSeedLecture,
         {openNewQuiz, [](QWidget*) { openQuestionBeingWritten(false); }}},
        {QStringLiteral("choose_the_answer_question"),
         Visitor::Teacher,
         openSeedLecture,
         {openNewQuiz, [](QWidget*) { openQuestionBeingWritten(true); }}},
        {QStringLiteral("edit_answer_sheet"),
         Visitor::Teacher,
         openSeedLecture,
         {openNewQuiz, [](QWidget*) { openQuestionBeingWritten(true); }, openFirstAnswerSheet}},
        // The checkout of a cart of one course, with the balance panel open; and the payment of
        // Noura's due instalment from the billing pages.
        {QStringLiteral("checkout"),
         Visitor::Student,
         [] { push(RouteName::confirmation, cartWithOneCourse()); },
         {openBalancePanel}},
        // Pay Now on that checkout: the terms to agree to.
        {QStringLiteral("terms_dialog"),
         Visitor::Student,
         [] { push(RouteName::confirmation, cartWithOneCourse()); },
         {tap("payNow")}},
        {QStringLiteral("installments_page"), Visitor::Student,
         [] {
             cartWithOneCourse();
             push(RouteName::installmentsPage, QVariant());
         }},
        {QStringLiteral("installment_pay"),
         Visitor::Student,
         [] {
             CartBinding().dependencies();
             push(RouteName::installmentPay, QVariantList{5.0, QVariantList{310702}});
         },
         {openBalancePanel}},
        // A lecture's video file from the sandbox, as the teacher's lecture page plays it; paused
        // once it plays, for a still picture.
        {QStringLiteral("default_player"),
         Visitor::Teacher,
         [] {
             const QString address =
                 QUrl(apiBaseUrl).resolved(QUrl(QStringLiteral("/files/video-881.mp4"))).toString();
             const QString title = bilingual("Limits, an introduction", "مقدمة في النهايات").translated();
             engine::detach(nullptr, engine::navigator().push<DefaultPlayer>([address, title] {
                 auto* player = new DefaultPlayer(address, title, QStringLiteral("00:00:02"), true, {});
                 player->addAppBar(title);
                 return player;
             }));
         },
         {[](QWidget* page) {
             auto* player = qobject_cast<DefaultPlayer*>(page);
             const auto started = [player] {
                 return player && player->player() &&
                        player->player()->status() != NetworkVideoPlayer::Status::Loading &&
                        (player->player()->status() == NetworkVideoPlayer::Status::Failed ||
                         player->player()->isPlaying());
             };
             if (QTest::qWaitFor(started, 30000) && player->player()->isPlaying())
                 QTest::mouseClick(player->findChild<QAbstractButton*>(QStringLiteral("playPause")),
                                   Qt::LeftButton);
         }}},
        // The checkout's friends coupon: the sheet of one just created (with its Use), and the sheet
        // where a friend's code is typed.
        {QStringLiteral("friends_coupon_sheet"), Visitor::Student,
         [] {
             const auto wallet = registerOrKeep<WalletController>();
             engine::detach(wallet.get(), wallet->CreateFriendCoupons(true));
         }},
        {QStringLiteral("friend_code_sheet"), Visitor::Student,
         [] { engine::detach(nullptr, engine::navigator().showBottomSheet(writeCodeCoupon)); }},
        // The payment page on a page of the sandbox, as an order's link opens it; drawn once loaded.
        {QStringLiteral("payment_web_view"), Visitor::Student, openPaymentPage, {waitForPaymentPage}},
        {QStringLiteral("paid_dialog"),
         Visitor::Student,
         [] {
             models::cart::Order paid;
             paid.coins = 12;
             paid.orderIds = {41, 42};
             engine::detach(nullptr, engine::navigator().showDialog(
                                         [paid] { return controllerViews().paidDialog(false, paid); }));
         },
         {[](QWidget*) { QTest::qWait(1500); }}}, // the animation played to its end
        {QStringLiteral("store_purchase"), Visitor::Student,
         [] { kitPages().storePurchase(QStringLiteral("Package A")); }},
        // Noura takes quiz 962 from lecture 413's Quizzes tab: its right-or-wrong first question; its
        // multiple-choice second, with equations, before and after a wrong answer; the score; the
        // review of that second question.
        {QStringLiteral("quiz_right_or_wrong"), Visitor::Student, openQuizLecture, {tapQuiz(962)}},
        {QStringLiteral("quiz_question"),
         Visitor::Student,
         openQuizLecture,
         {tapQuiz(962), answerQuestion(0), nextQuestion}},
        {QStringLiteral("quiz_question_answered"),
         Visitor::Student,
         openQuizLecture,
         {tapQuiz(962), answerQuestion(0), nextQuestion, answerQuestion(1)}},
        {QStringLiteral("quiz_score"), Visitor::Student, openQuizLecture, takeQuiz962()},
        {QStringLiteral("quiz_review"), Visitor::Student, openQuizLecture,
         takeQuiz962() << reviewQuestion(2)},
        // A teacher's live lecture: the count-down over the preview; on air with its time; the stop
        // confirmation; the sheet of a lost stream.
        {QStringLiteral("stream_count_down"), Visitor::Teacher, [] { openStreamScreen(false); }},
        {QStringLiteral("stream_on_air"), Visitor::Teacher, [] { openStreamScreen(true); }, {holdTimeOnAir}},
        {QStringLiteral("stream_stop_sheet"),
         Visitor::Teacher,
         [] { openStreamScreen(true); },
         {holdTimeOnAir,
          [](QWidget* page) {
              if (auto* stream = qobject_cast<StreamScreen*>(page))
                  QTest::mouseClick(stream->stopButton(), Qt::LeftButton);
          }}},
        {QStringLiteral("stream_disconnection_sheet"),
         Visitor::Teacher,
         [] { openStreamScreen(true); },
         {holdTimeOnAir,
          [](QWidget* page) {
              if (auto* stream = qobject_cast<StreamScreen*>(page))
                  if (auto* fake = qobject_cast<testing::FakeBroadcaster*>(stream->broadcaster()))
                      fake->loseConnection();
          }}},
        // The student's side menu from the home, as Noura and as a guest; her settings, each of
        // their sheets (she has instalments due: the deletion ends on its refusal) and the legal
        // texts.
        {QStringLiteral("student_drawer"), Visitor::Student, [] {}, {openStudentDrawer}},
        {QStringLiteral("guest_drawer"), Visitor::Guest, [] {}, {openStudentDrawer}},
        {QStringLiteral("settings"), Visitor::Student, [] { push(RouteName::setting); }},
        {QStringLiteral("settings_guest"), Visitor::Guest, [] { push(RouteName::setting); }},
        {QStringLiteral("settings_teacher"),
         Visitor::Teacher,
         [] {},
         {openTeacherDrawer,
          [](QWidget* page) {
              if (auto* entry = first<DrawerItem>(
                      page, [](DrawerItem* item) { return item->titleKey() == u"Settings"; }))
                  QTest::mouseClick(entry, Qt::LeftButton);
          }}},
        {QStringLiteral("language_sheet"),
         Visitor::Student,
         [] { push(RouteName::setting); },
         {tapSettingRow("Language")}},
        {QStringLiteral("password_sheet"),
         Visitor::Student,
         [] { push(RouteName::setting); },
         {tapSettingRow("Change password")}},
        {QStringLiteral("biometrics_sheet"),
         Visitor::Student,
         [] { push(RouteName::setting); },
         {tapSettingRow("Biometrics")}},
        {QStringLiteral("logout_sheet"),
         Visitor::Student,
         [] { push(RouteName::setting); },
         {tapSettingRow("Logout")}},
        {QStringLiteral("delete_account_sheet"),
         Visitor::Student,
         [] { push(RouteName::setting); },
         {tap("deleteMyAccount")}},
        {QStringLiteral("cannot_delete_account_sheet"),
         Visitor::Student,
         [] { push(RouteName::setting); },
         {tap("deleteMyAccount"), tap("deleteOk")}},
        {QStringLiteral("terms_and_conditions"),
         Visitor::Student,
         [] { push(RouteName::setting); },
         {tapSettingRow("Terms & Conditions")}},
        {QStringLiteral("privacy_policy"),
         Visitor::Student,
         [] { push(RouteName::setting); },
         {tapSettingRow("Privacy Policy")}},
        // Ahmad's paid classes: the class form new and editing his first class, the session editor on
        // its first session, the class's details, its members, a session's members, and the
        // subscribers of his first course.
        {QStringLiteral("new_active_course"), Visitor::Teacher,
         [] { push(RouteName::newActiveCourse, QVariantList{true}); }},
        {QStringLiteral("edit_active_course"), Visitor::Teacher,
         [] {
             push(RouteName::newActiveCourse, QVariantList{false, 501});
         }},
        {QStringLiteral("edit_session_sheet"),
         Visitor::Teacher,
         [] {
             push(RouteName::newActiveCourse, QVariantList{false, 501});
         },
         {[](QWidget* page) {
             if (auto* row = first<SessionItem>(page))
                 row->editButton()->click();
         }}},
        {QStringLiteral("active_class_details"), Visitor::Teacher,
         [] {
             push(RouteName::activeClassDetails, QVariantList{501, false});
         }},
        {QStringLiteral("active_class_members"),
         Visitor::Teacher,
         [] {
             push(RouteName::activeClassDetails, QVariantList{501, true});
         },
         {tap("activeClassMembers")}},
        {QStringLiteral("active_class_session_members"),
         Visitor::Teacher,
         [] {
             push(RouteName::activeClassDetails, QVariantList{501, true});
         },
         {[](QWidget* page) {
             if (auto* row = first<TapFrame>(
                     page, [](TapFrame* f) { return f->objectName() == u"SessionInAtiveClass"; }))
                 emit row->tapped();
         }}},
        {QStringLiteral("course_subscribers"), Visitor::Teacher,
         [] {
             kitPages().openTeacherSubscribers(
                 QStringLiteral("Course"), 101,
                 bilingual("Statics (CE 201)", "الاستاتيكا (CE 201)").translated());
         }},
        // The side menu's reading pages: the contact page with its two offices, and as the
        // teacher's drawer opens it.
        {QStringLiteral("contact_us"), Visitor::Student, [] { push(RouteName::contactUs); }},
        {QStringLiteral("contact_us_teacher"), Visitor::Teacher, [] { kitPages().openContactUs(true); }},
        // Noura's favourites (a course, a lecture, Ahmad followed), and the page of a student with none.
        {QStringLiteral("favorites"), Visitor::Student,
         [] {
             sandbox::State& state = openedSandbox->state();
             state.toggleFavourite(studentId, QStringLiteral("course"), 101);
             state.toggleFavourite(studentId, QStringLiteral("lecture"), 401);
             state.toggleFollow(studentId, teacherId);
             push(RouteName::favorites);
         }},
        {QStringLiteral("favorites_empty"), Visitor::Student, [] { push(RouteName::favorites); }},
        // The QR scanner (no camera here: its picture-file choice) and the result page.
        {QStringLiteral("qr_scan"), Visitor::Student, [] { push(RouteName::qrScan); }},
        {QStringLiteral("qr_scan_state"), Visitor::Student,
         [] {
             engine::detach(nullptr, engine::navigator().push<QRScanState>([] {
                 return new QRScanState(
                     bilingual("Your payment went through", "تم الدفع بنجاح").translated());
             }));
         }},
        // Ahmad's notification centre, as the drawer opens it, and with a course chosen.
        {QStringLiteral("notification_center"), Visitor::Teacher,
         [] { push(RouteName::notificationCenter); }},
        {QStringLiteral("notification_center_course"),
         Visitor::Teacher,
         [] { push(RouteName::notificationCenter); },
         {tap("CourseGroupBox")}},
        // Ahmad's conversations about his limits lecture, as its chat icon opens them.
        {QStringLiteral("chat_list_teacher"), Visitor::Teacher,
         [] {
             currentLectureId = 408;
             engine::detach(nullptr, kitPages().pushChatPage());
         }},
        // The teacher's billing: each tab, and a course's billing opened from its row.
        {QStringLiteral("billing_teacher"), Visitor::Teacher, [] { push(RouteName::billingTeacher); }},
        {QStringLiteral("billing_teacher_courses"), Visitor::Teacher,
         [] { push(RouteName::billingTeacher, QVariantList{1}); }},
        {QStringLiteral("billing_teacher_pay_links"), Visitor::Teacher,
         [] { push(RouteName::billingTeacher, QVariantList{2}); }},
        {QStringLiteral("course_billing"),
         Visitor::Teacher,
         [] { push(RouteName::billingTeacher, QVariantList{1}); },
         {[](QWidget* page) {
             if (auto* billing = qobject_cast<BillingTeacher*>(page))
                 if (BillingRows* rows = billing->rows(1))
                     if (auto* card = rows->findChild<BillingCard*>())
                         QTest::mouseClick(card, Qt::LeftButton);
         }}},
        // The help centre's questions, closed, and with the first and the video's opened.
        {QStringLiteral("help_center"), Visitor::Student, [] { push(RouteName::helpCenter); }},
        {QStringLiteral("help_center_open"),
         Visitor::Student,
         [] { push(RouteName::helpCenter); },
         {[](QWidget* page) {
             const QList<Accordion*> entries = page->findChildren<Accordion*>();
             for (Accordion* entry : entries)
                 if (entry == entries.first() || entry == entries.last())
                     entry->setExpanded(true);
         }}},
        // Noura's profile, its four steps as its rows open them, the two kinds of code sheet and
        // the coins-won dialog (held open while it is looked at).
        {QStringLiteral("profile"), Visitor::Student, [] { push(RouteName::profile); }},
        {QStringLiteral("basic_information"),
         Visitor::Student,
         [] { push(RouteName::profile); },
         {tapSettingRow("basic information")}},
        {QStringLiteral("alternate_data"),
         Visitor::Student,
         [] { push(RouteName::profile); },
         {tapSettingRow("Alternate phone number & Address")}},
        {QStringLiteral("date_of_birth"),
         Visitor::Student,
         [] { push(RouteName::profile); },
         {tapSettingRow("Date of Birth")}},
        {QStringLiteral("interests"),
         Visitor::Student,
         [] { push(RouteName::profile); },
         {tapSettingRow("Interests")}},
        {QStringLiteral("phone_code_sheet"),
         Visitor::Student,
         [] { push(RouteName::basicInformation); },
         {[](QWidget*) { controllerViews().profileCodeSheet(1); }}},
        {QStringLiteral("email_code_sheet"),
         Visitor::Student,
         [] { push(RouteName::basicInformation); },
         {[](QWidget*) { controllerViews().profileCodeSheet(3); }}},
        {QStringLiteral("coins_won_dialog"),
         Visitor::Student,
         [] { push(RouteName::interests); },
         {[](QWidget*) {
             GiftPopUp::shownFor() = std::chrono::hours(1);
             controllerViews().giftPopUp(50, 4);
         }}},
    };
    return table;
}

struct World::Parts {
    testing::TestHost host;
    sandbox::Seed seed;
    sandbox::Pictures pictures;
    std::unique_ptr<sandbox::Sandbox> api;
    std::unique_ptr<sandbox::HttpFront> front;
    std::unique_ptr<MyApp> app;
    QString failure;
    bool ready = false;
    std::function<void()> afterStart;

    // Everything the last page left: pages, controllers, services, hooks and app-wide values.
    void forget() {
        app.reset();
        engine::navigator().reset();
        // What a page sends as it goes (a live video's close) ends before the next page opens; the
        // pages go on a later turn.
        settle();
        waitFor([] { return !engine::isBusy(); }, 100);
        engine::resetOverlays();
        engine::registry().reset();
        locator.reset();
        kitPages() = KitPages{};
        controllerViews() = ControllerViews{};
        setLanguageStore(nullptr);
        setStatusDialogPresenter({});
        setRegisterOtpSend({});
        sessionToken = QString();
        guestSessionToken = QString();
        currentRoleId = 0;
        deviceNumber = QString();
        cartCount = 0;
        notificationCount = 0;
        homeRedirectDone = false;
        after403Res = false;
        sectionData = unvData = subjectData = models::SelectedSections::none();
        QCoreApplication::processEvents();
    }

    bool waitFor(const std::function<bool()>& done, int rounds = 400) {
        for (int i = 0; i < rounds; ++i) {
            if (done())
                return true;
            settle();
        }
        return done();
    }

    // Waits until the window shows the same page, with nothing loading, three looks in a row.
    bool waitUntilLoaded() {
        QWidget* last = nullptr;
        int quiet = 0;
        return waitFor([&] {
            QWidget* page = engine::navigator().currentPage();
            const bool calm = page && page == last && !stillLoading(host.window());
            quiet = calm ? quiet + 1 : 0;
            last = page;
            return quiet >= 3;
        });
    }

    bool answered(const QString& path) const {
        for (const QJsonValue& entry : api->requests())
            if (entry[QStringLiteral("path")].toString() == path)
                return true;
        return false;
    }
};

World::World()
    : d(std::make_unique<Parts>()) {
    d->host.window()->resize(windowWidth, windowHeight);
    engine::attachHost(&d->host);
    d->host.window()->show();
    auto* tcp = new QTcpServer; // the front takes it over
    if (!tcp->listen(QHostAddress::LocalHost, 0)) {
        d->failure = QStringLiteral("the sandbox cannot listen: ") + tcp->errorString();
        delete tcp;
        return;
    }
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(tcp->serverPort());
    if (!d->seed.load(QStringLiteral(VASK_SANDBOX_SEED_DIR), origin, &d->failure)) {
        delete tcp;
        return;
    }
    const sandbox::Seed& s = d->seed;
    d->pictures.drawAll(s.pictures, sandbox::pictureKeys({s.app, s.categories, s.accounts, s.teachers,
                                                          s.courses, s.packages, s.stories}));
    d->api = std::make_unique<sandbox::Sandbox>(d->seed);
    openedSandbox = d->api.get();
    d->front = std::make_unique<sandbox::HttpFront>(*d->api, d->pictures);
    d->front->bind(tcp);
    apiBaseUrl = origin + QStringLiteral("/public/api/");
    d->ready = true;
}

World::~World() {
    openedSandbox = nullptr;
    d->forget();
    d->front.reset();
    d->api.reset();
    engine::attachHost(nullptr);
}

QWidget* World::window() const {
    return d->host.window();
}

QString World::failure() const {
    return d->failure;
}

QJsonArray World::requests() const {
    QJsonArray opening;
    if (d->api)
        for (qsizetype i = openingFrom; i < d->api->requests().size(); ++i)
            opening.append(d->api->requests()[i]);
    return opening;
}

void World::setAfterStart(std::function<void()> step) {
    d->afterStart = std::move(step);
}

QWidget* World::show(const Page& page, bool arabic) {
    if (!d->ready)
        return nullptr;
    d->forget();
    // Each page starts in a window of the tour's size, whatever the last one left.
    d->host.window()->resize(windowWidth, windowHeight);
    d->api->state() = sandbox::State(d->seed);
    d->api->clearRequests();
    openingFrom = 0;
    sandbox::State& state = d->api->state();
    apiBaseUrl = d->seed.origin() + QStringLiteral("/public/api/");

    // The stores as an earlier run left them: the language, the device, the session and the levels.
    const QString language = arabic ? QStringLiteral("ar") : QStringLiteral("en");
    auto preferences = std::make_shared<testing::MemoryKeyValueStore>();
    auto second = std::make_shared<testing::MemoryKeyValueStore>();
    auto credentials = std::make_shared<testing::MemoryCredentialStore>();
    preferences->values.insert(QStringLiteral("lang"), language);
    second->values.insert(QStringLiteral("lang"), language);
    QCoro::waitFor(setupAppCore(preferences, second, credentials));
    LocalStorageService& storage = *locator.get<LocalStorageService>();
    storage.saveToDisk(QStringLiteral("isCleared"), true);
    if (page.visitor != Visitor::FirstRun) {
        storage.saveToDisk(QStringLiteral("device_number"), state.newDeviceNumber());
        selection_store::store(storage, QStringLiteral("sectionData"), {bilingual("University", "جامعة"), 1});
        selection_store::store(storage, QStringLiteral("unvData"),
                               {bilingual("Kuwait University", "جامعة الكويت"), 11});
        selection_store::store(storage, QStringLiteral("subjectData"),
                               {bilingual("Engineering", "هندسة"), 111});
    }
    if (page.visitor == Visitor::Guest)
        guestSessionToken = state.createGuest();
    if (page.visitor == Visitor::Student || page.visitor == Visitor::Teacher) {
        const int user = page.visitor == Visitor::Student ? studentId : teacherId;
        storage.saveToDisk(QStringLiteral("token"), state.openSession(user));
        storage.saveToDisk(QStringLiteral("role_id"), page.visitor == Visitor::Student ? 3 : 2);
    }

    // The program's root object: theme, faces, routes, wiring, and the splash.
    MyApp::Options options;
    options.device.currentLocale = [language] { return std::optional(language); };
    options.device.preferredLanguages = [language] { return std::optional(QStringList{language}); };
    options.connectivity = std::make_shared<Connected>();
    d->app = std::make_unique<MyApp>(std::move(options));
    d->app->start();
    if (d->afterStart)
        d->afterStart();
    if (!page.open) // the splash's first frame
        return d->waitUntilLoaded() ? window() : nullptr;

    // The start-up sequence at once, without the splash's wait; it ends on the page the session
    // needs.
    auto* splash = qobject_cast<Splash*>(engine::navigator().currentPage());
    if (!splash) {
        d->failure = QStringLiteral("the program did not open on its splash");
        return nullptr;
    }
    splash->start();
    const bool started = d->waitFor([this] { return d->answered(QStringLiteral("phone_numbers")); }) &&
                         d->waitFor([] { return engine::navigator().currentRoute() != RouteName::splash; });
    if (!started) {
        d->failure =
            QStringLiteral("the start-up did not end; at %1").arg(engine::navigator().currentRoute());
        return nullptr;
    }
    if (!d->waitUntilLoaded()) {
        d->failure = QStringLiteral("%1 did not finish loading").arg(engine::navigator().currentRoute());
        return nullptr;
    }
    page.open();
    if (!d->waitUntilLoaded()) {
        d->failure = QStringLiteral("%1 did not finish loading").arg(engine::navigator().currentRoute());
        return nullptr;
    }
    for (const auto& step : page.steps) {
        step(engine::navigator().currentPage());
        if (!d->waitUntilLoaded()) {
            d->failure = QStringLiteral("%1 did not finish loading").arg(engine::navigator().currentRoute());
            return nullptr;
        }
    }
    // A story stands still for its picture.
    if (auto* story = qobject_cast<StoryPage*>(engine::navigator().currentPage()))
        story->controller()->pause();
    return window();
}

} // namespace tour
