/*
 * Drives a teacher's quiz editor: loads a quiz, keeps an editable copy of it beside the fields of
 * the question being edited, and sends saves, reorderings, deletions and publishing to the server.
 * Loading fills quizzDetails, from which the drag rows and the order of ids are derived. A
 * question save passes a check, then a create or update method that packs its differences into a
 * QuestionSave, then saveQuestion, and ends in publishing or a reload. The editor works on
 * listAnswer, which leaves out the correct answer, while quizzDetails keeps them together, so
 * positions are mapped between the two.
 */
#include "Controller/teacherController/quizz_teacher_controller.h"

#include "Controller/controller_views.h"
#include "Controller/keep_registered.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "services/network_service/api_exception.h"
#include "services/network_service/api_path.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"
#include "utils/translation.h"
#include "utils/validator.h"

#include <QSet>
#include <QVariant>

#include <algorithm>
#include <functional>

using envelope::dataOf;
using envelope::succeeded;

namespace {

// Lets one language stand in for the other: with "" and "Algebra" the result is "Algebra". When
// both are empty the result is empty too.
QString orOther(const QString& text, const QString& other) {
    return text.isEmpty() ? other : text;
}

using envelope::messageOf;

// The "data" "id" of a create or update reply.
std::optional<qint64> idOf(const ApiResponse& reply) {
    const models::JsonValue* id = dataOf(reply).member(u"id");
    // A missing id and an id that is not an integer both end as no value, which sendQuizz treats
    // as a failed save.
    if (id && id->isInteger())
        return id->toInteger();
    return std::nullopt;
}

// Section -1 counts from the end, so "/a/b/cat.png" gives "cat.png". A text without a slash comes
// back whole, and a path ending in a slash gives an empty text.
QString lastSegment(const QString& path) {
    return path.section(u'/', -1);
}

// The server takes the picture as "image.<extension>"; a name without a dot is its own extension.
QString pictureName(const QString& path) {
    // The folders are cut off first, so a dot in a folder name is not taken for the extension:
    // "/my.dir/cat.big.png" gives "image.png" and "/my.dir/cat" gives "image.cat".
    return QStringLiteral("image.") + lastSegment(path).section(u'.', -1);
}

QList<qint64> idsOf(const QList<models::quizz_details::Question>& questions) {
    QList<qint64> ids;
    // A question without an id still gets an entry, 0, so the list has the length of the questions
    // and the positions match.
    for (const auto& question : questions)
        ids.append(question.id.value_or(0));
    return ids;
}

QString number(qint64 value) {
    return QString::number(value);
}

// An answer without the flag counts as not correct.
bool isCorrect(const models::quizz_details::Answer& answer) {
    return answer.correct.value_or(0) == 1;
}

// A saved answer has the server's id; answers added on the page have none (or, in create mode, a
// local one below one).
bool isSaved(const models::quizz_details::Answer& answer) {
    return answer.id.value_or(0) > 0;
}

void refuse(const QString& key) {
    engine::showSnackBar(Translation::translate(key), true);
}

// Shows the message as given, without the translation that refuse does, and shows no bar for an
// empty one.
void tell(const QString& message) {
    if (!message.isEmpty())
        engine::showSnackBar(message, false);
}

} // namespace

struct QuizzTeacherController::Impl {
    // Weak, so this controller does not keep the course controller alive; every use has to lock it
    // and cope with null.
    std::weak_ptr<CourseTeacherController> course;
    // Three separate guards, because a publish runs inside a question save: with a shared guard,
    // sendPublish would be turned away by the save that called it.
    engine::InFlight quizzSave;
    engine::InFlight questionSave;
    engine::InFlight publish;
    // Holds "type:id" keys of deletions under way, so equal ids of different types do not block
    // each other.
    QSet<QString> deleting;
    // Loads and deletions running; isLoading follows them.
    int running = 0;
    // Of two loads the later one decides.
    quint64 loadTicket = 0;
    // The next local id of an answer added in create mode; only grows.
    qint64 nextLocalId = -1;
    // The loaded question the editor was filled from (multiple choice), if any.
    std::optional<qint64> editing;
};

QuizzTeacherController::QuizzTeacherController()
    : d(std::make_unique<Impl>()) {
    d->course = registerOrKeep<CourseTeacherController>();
}

// Defaulted here and not in the header because destroying the unique_ptr needs the complete Impl
// type.
QuizzTeacherController::~QuizzTeacherController() = default;

void QuizzTeacherController::onInit() {
    resetQuestion();
}

qint64 QuizzTeacherController::lectureId() const {
    // The lecture open in the course controller goes first; currentLectureId serves when that
    // controller is gone or its lecture has no id.
    if (const auto course = d->course.lock())
        if (const auto id = course->currentLecture.value().id)
            return *id;
    return currentLectureId;
}

// Empties everything typed or picked for a question, the rich text editors included. The quiz
// itself, meaning its names, its id and the loaded questions, is left alone.
void QuizzTeacherController::resetQuestion() {
    questionEnController = QString();
    questionArController = QString();
    questionEquationController = QString();
    correctAnswerEnController = QString();
    correctAnswerArController = QString();
    correctAnswerEquationController = QString();
    newAnswerEnController = QString();
    newAnswerArController = QString();
    newAnswerEquationController = QString();
    questionMathController = MathExpression{};
    correctAnswerMathController = MathExpression{};
    newAnswerMathController = MathExpression{};
    fileName = QString();
    filePath = QString();
    storedFileName = QString();
    attach = false;
    isRight = false;
    isWrong = false;
    listAnswer = QList<Answer>{};
    d->nextLocalId = -1;
    d->editing.reset();
    for (HtmlEditorHandle* editor : {&questionEnEditor, &questionArEditor, &correctAnswerEnEditor,
                                     &correctAnswerArEditor, &newAnswerEnEditor, &newAnswerArEditor})
        editor->clear();
}

// ---- the quiz ----

QCoro::Task<> QuizzTeacherController::getInitData(qint64 quizzId) {
    // Keeps the controller alive while the coroutine is suspended. It is declared before the final
    // step so that it is destroyed after it: that step captures a bare this.
    auto self = shared_from_this();
    // If load A takes ticket 1 and load B ticket 2, A's reply finds 1 against 2 and is dropped,
    // whichever reply arrives first.
    const quint64 ticket = ++d->loadTicket;
    ++d->running;
    isLoading = true;
    // Counting keeps the flag right when work overlaps: with two tasks the first to end brings
    // running from 2 to 1 and isLoading stays true; the second brings it to 0 and clears it.
    const auto ending = engine::finalStep([this] { isLoading = --d->running > 0; });
    auto request = network.getwithToken(
        withQuery(QStringLiteral("teacher/courses/quizz"), {{"quizz_id", number(quizzId)}}));
    const ApiResponse reply = co_await request;
    // A stale, missing or failed reply leaves the quiz that is already on the page untouched.
    if (ticket != d->loadTicket || !reply || !succeeded(reply))
        co_return;
    const QuizzDetails details = QuizzDetails::fromJson(dataOf(reply));
    quizzDetails = details;
    // A reply without an id falls back to the id that was asked for, so later saves still address
    // this quiz.
    currentQuizz = details.id.value_or(quizzId);
    quizzNameArController = details.nameAr.value_or(QString());
    quizzNameEnController = details.name.value_or(QString());
    // An absent value shows as an empty field, which is different from a stored 0.
    canRepeatController = details.canRepeat ? number(*details.canRepeat) : QString();
    questionOrder = idsOf(details.questions);
    updateContentQuestion();
}

// Rebuilds the rows from quizzDetails, so it has to run after quizzDetails is assigned. Row i
// stands for question i, and one filler row follows: three questions give four rows, a count that
// the reordering checks.
void QuizzTeacherController::updateContentQuestion() {
    QuizzeDragList rows;
    for (const Question& question : quizzDetails.value().questions)
        rows.append(QuizzeItemData{false, question.equation.value_or(QString()), question.id.value_or(0),
                                   question.question.value_or(QString()), question.multi.value_or(0)});
    rows.append(QuizzeItemData{.filler = true});
    questionLists = QList<QuizzeDragList>{rows};
}

bool QuizzTeacherController::refusedUnnamedQuizz() {
    // One language is enough; the refusal comes only when both names are empty.
    if (!quizzNameEnController.value().isEmpty() || !quizzNameArController.value().isEmpty())
        return false;
    // Validating an empty name is the way to get the validator's own message for it.
    engine::showSnackBar(Validator::validateName(QString()).value_or(QString()), true);
    return true;
}

// Shared by creating and renaming. The result is true only when the server accepted the request
// and returned an id, which currentQuizz then holds.
QCoro::Task<bool> QuizzTeacherController::sendQuizz(QString path, JsonBody body) {
    auto self = shared_from_this();
    // A second call while one is running ends here with false, before the overlay is touched, so
    // it cannot hide the overlay of the first. The guard lives as long as this coroutine.
    auto flight = d->quizzSave.enter();
    if (!flight)
        co_return false;
    engine::showBusy();
    // Tied to the scope, so the overlay goes away on every exit below, an exception included.
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    auto request = network.postwithtoken(path, std::move(body));
    const ApiResponse reply = co_await request;
    if (!reply || !succeeded(reply))
        co_return false;
    const std::optional<qint64> id = idOf(reply);
    if (!id)
        co_return false;
    // After a creation this makes the id non-zero, which is how the next createQuizz knows to send
    // an update.
    currentQuizz = *id;
    co_return true;
}

QCoro::Task<> QuizzTeacherController::createQuizz(qint64 classId) {
    auto self = shared_from_this();
    if (refusedUnnamedQuizz())
        co_return;
    const QString english = quizzNameEnController.value();
    const QString arabic = quizzNameArController.value();
    // Once the quiz exists a second "Next" renames it rather than making another.
    const bool created = currentQuizz.value() != 0;
    JsonBody body;
    if (created)
        body.append({QStringLiteral("quizz_id"), currentQuizz.value()});
    else
        body.append({QStringLiteral("class_id"), classId});
    // Each empty name is filled from the other language, so English "Algebra" with no Arabic name
    // sends "Algebra" twice.
    body.append({QStringLiteral("name_en"), orOther(english, arabic)});
    body.append({QStringLiteral("name_ar"), orOther(arabic, english)});
    body.append({QStringLiteral("can_repeat"), canRepeatController.value()});
    auto sending = sendQuizz(created ? QStringLiteral("teacher/courses/quizz/update")
                                     : QStringLiteral("teacher/courses/quizz/create"),
                             std::move(body));
    const bool sent = co_await sending;
    if (!sent)
        co_return;
    // The page may have been closed while the request ran, and the view may have set no sheet; in
    // both cases the quiz is saved and nothing opens.
    if (const auto& sheet = controllerViews().quizzeTypeSheet; sheet && !isClosed())
        sheet();
}

QCoro::Task<> QuizzTeacherController::updateQuizz() {
    auto self = shared_from_this();
    if (refusedUnnamedQuizz())
        co_return;
    // The names go out as they stand here: unlike createQuizz, an empty language is not filled
    // from the other one.
    JsonBody body{
        {QStringLiteral("quizz_id"), currentQuizz.value()},
        {QStringLiteral("name_en"), quizzNameEnController.value()},
        {QStringLiteral("name_ar"), quizzNameArController.value()},
        {QStringLiteral("can_repeat"), canRepeatController.value()},
    };
    auto sending = sendQuizz(QStringLiteral("teacher/courses/quizz/update"), std::move(body));
    const bool sent = co_await sending;
    if (!sent)
        co_return;
    if (!isClosed())
        goToLecture();
}

void QuizzTeacherController::goToLecture() {
    // Two ways lead to the lecture page: if it is already on the stack, the pages above it are
    // dropped and its data is loaded again; otherwise a new page is pushed with the lecture id as
    // its argument.
    const qint64 lecture = lectureId();
    engine::Navigator& navigator = engine::navigator();
    const auto course = d->course.lock();
    if (navigator.holds(RouteName::detailsLecture)) {
        // The lecture page stays where it was; it shows the quiz as the server has it now.
        navigator.backUntil(RouteName::detailsLecture);
        if (course)
            engine::detach(course.get(), course->lectureDetails(lecture));
        return;
    }
    engine::detach(nullptr, navigator.pushNamed(RouteName::detailsLecture,
                                                QVariant::fromValue(lecture))); // the page lives on the stack
    if (course)
        course->treeLoad = engine::LoadState::loading(); // the page's own load ends it
}

void QuizzTeacherController::onItemReorderCurrentCourses(int oldItemIndex, int oldListIndex, int newItemIndex,
                                                         int newListIndex) {
    QList<QuizzeDragList> lists = questionLists.value();
    QuizzDetails details = quizzDetails.value();
    const int count = int(details.questions.size());
    // One list only; the blank row never moves and a drop below it lands on the last question.
    if (oldListIndex != 0 || newListIndex != 0 || lists.size() != 1 || oldItemIndex < 0 ||
        oldItemIndex >= count || newItemIndex < 0 || lists[0].size() != count + 1)
        return;
    // With three questions the rows are 0 to 2 and the blank one is 3, so a drop at 3 becomes 2.
    // Dragging the blank row itself was refused above, since 3 is not below the count.
    newItemIndex = std::min(newItemIndex, count - 1);
    if (newItemIndex == oldItemIndex)
        return;
    // Rows and questions get the same move, so row i still describes question i; moving just one
    // of them would send or show the wrong order.
    lists[0].move(oldItemIndex, newItemIndex);
    details.questions.move(oldItemIndex, newItemIndex);
    const QList<qint64> order = idsOf(details.questions);
    quizzDetails = details;
    questionLists = lists;
    questionOrder = order;
    // The page already shows the new order; the request runs on its own and the drag does not wait
    // for it.
    engine::detach(this, showOrder(order));
}

// Moves whole lists on the page and sends nothing. updateContentQuestion builds a single list, and
// with that the one move that passes the check is 0 to 0, which changes nothing.
void QuizzTeacherController::onListReorderCurrentCourses(int oldListIndex, int newListIndex) {
    QList<QuizzeDragList> lists = questionLists.value();
    if (oldListIndex < 0 || oldListIndex >= lists.size() || newListIndex < 0 || newListIndex >= lists.size())
        return;
    lists.move(oldListIndex, newListIndex);
    questionLists = lists;
}

// The ids are taken by value because the coroutine is detached and outlives the caller's list.
QCoro::Task<> QuizzTeacherController::showOrder(QList<qint64> ids) {
    auto self = shared_from_this();
    FormFields form{{QStringLiteral("type"), questionType}};
    // The position is part of the field name: ids 7 and 3 are sent as order_array[0]=7 and
    // order_array[1]=3.
    for (qsizetype i = 0; i < ids.size(); ++i)
        form.append({QStringLiteral("order_array[%1]").arg(i), number(ids[i])});
    auto posting = network.postListwithtoken(QStringLiteral("teacher/courses/show_order"), std::move(form));
    const ApiResponse reply = co_await posting;
    // The reply is not examined, so the order on the page stays as dropped whatever the server
    // answers.
    Q_UNUSED(reply);
}

// For callers with no use for the outcome; afterQuestionSave needs it and calls sendPublish
// directly.
QCoro::Task<> QuizzTeacherController::publishQuizz() {
    auto self = shared_from_this();
    auto publishing = sendPublish();
    co_await publishing;
}

// On success this also leaves for the lecture page, so a caller that gets true must not navigate
// again. False covers a refused request as well as a publish already under way.
QCoro::Task<bool> QuizzTeacherController::sendPublish() {
    auto self = shared_from_this();
    auto flight = d->publish.enter();
    if (!flight)
        co_return false;
    // Publishing changes the server's state: a time-out is not followed by a second one.
    auto request = network.getwithTokenOnce(withQuery(QStringLiteral("teacher/courses/quizz/publish"),
                                                      {{"quizz_id", number(currentQuizz.value())}}));
    const ApiResponse reply = co_await request;
    if (!reply || !succeeded(reply))
        co_return false;
    tell(messageOf(reply));
    if (!isClosed())
        goToLecture();
    co_return true;
}

QCoro::Task<bool> QuizzTeacherController::deleteItem(qint64 id, QString type) {
    auto self = shared_from_this();
    // Blocks a second deletion of the same item, for example "type:12" twice, while different
    // items can be deleted side by side.
    const QString key = type + u':' + number(id);
    if (d->deleting.contains(key))
        co_return false;
    d->deleting.insert(key);
    ++d->running;
    isLoading = true;
    // Runs on an exception too, so a failed request neither blocks the item for good nor leaves
    // isLoading on.
    const auto ending = engine::finalStep([this, key] {
        d->deleting.remove(key);
        isLoading = --d->running > 0;
    });
    auto request = network.getwithTokenOnce(withQuery(QStringLiteral("teacher/delete_item"),
                                                      {{QStringLiteral("type"), type}, {"id", number(id)}}));
    const ApiResponse reply = co_await request;
    if (!reply || !succeeded(reply))
        co_return false;
    // Only a question is removed from the local data here. For an answer,
    // deleteAnswerFromCurrentQuestion has already taken it off the page before the request.
    if (type == questionType) {
        QuizzDetails details = quizzDetails.value();
        details.questions.removeIf([id](const Question& question) { return question.id == id; });
        quizzDetails = details;
        // The order and the drag rows are derived from the questions, so both are brought in line
        // with the shortened list.
        QList<qint64> order = questionOrder.value();
        order.removeAll(id);
        questionOrder = order;
        updateContentQuestion();
    }
    tell(messageOf(reply));
    co_return true;
}

// ---- question saves ----

namespace {

// The "image" field: the picture chosen on the page, or an empty text when none was chosen (a
// stored picture stays as it is on the server).
QVariant pictureField(const QString& path) {
    if (path.isEmpty())
        return QString();
    return QVariant::fromValue(FilePart{path, pictureName(path), {}});
}

// What every question save sends first: the picture, the quiz or question it goes to, the names.
MultipartFields questionHead(const QString& picture, std::pair<QString, QVariant> owner, const QString& en,
                             const QString& ar) {
    // The owner is the quiz when creating and the question when updating. Both names may be empty,
    // since a question can consist of an equation alone.
    return {{QStringLiteral("image"), pictureField(picture)},
            std::move(owner),
            {QStringLiteral("name_en"), orOther(en, ar)},
            {QStringLiteral("name_ar"), orOther(ar, en)}};
}

QString answerKey(int k, const char* member) {
    // answerKey(2, "is_correct") gives "answer[2][is_correct]".
    return QStringLiteral("answer[%1][%2]").arg(k).arg(QLatin1String(member));
}

// True when the server took the question.
[[nodiscard]] QCoro::Task<bool> sendQuestion(const RequestSender& network, QString path,
                                             MultipartFields fields) {
    // The sender is held by reference, so it must outlive this coroutine; saveQuestion sees to
    // that by awaiting the result while it holds the controller.
    auto request = network.dioPost(std::move(path), std::move(fields));
    const ApiResponse reply = co_await request;
    co_return reply&& succeeded(reply);
}

} // namespace

// Runs inside saveQuestion, under its guard and overlay. With addAnother it reloads, closes the
// editor and offers the next question type; otherwise it publishes, and it takes the reload path
// only when publishing did not succeed.
QCoro::Task<> QuizzTeacherController::afterQuestionSave(bool addAnother, qint64 reloadId) {
    if (!addAnother) {
        auto publishing = sendPublish();
        const bool published = co_await publishing;
        // sendPublish has already gone to the lecture page, so another step back from here would
        // leave that page as well.
        if (published)
            co_return;
    }
    // Saved: the editor closes, so that pressing again (a refused publish too) never saves the
    // question a second time.
    engine::detach(this, getInitData(reloadId));
    if (isClosed())
        co_return;
    engine::navigator().back(); // the question editor
    if (const auto& sheet = controllerViews().quizzeTypeSheet; sheet && addAnother)
        sheet();
}

// Picks up an answer left in the input fields when a save starts; empty fields are passed over in
// silence. The add methods empty the fields afterwards, so repeating a failed save does not add
// the answer twice.
void QuizzTeacherController::takeTypedAnswer(std::optional<qint64> questionId) {
    if (newAnswerEnController.value().isEmpty() && newAnswerArController.value().isEmpty() &&
        newAnswerEquationController.value().isEmpty())
        return;
    if (questionId)
        addAnswerToCurrentQuesstion(*questionId);
    else
        addAnswerTolistAnswer();
}

// The parts in which the four question saves differ; saveQuestion supplies the common frame and
// calls before, fields and saved in that order.
struct QuizzTeacherController::QuestionSave {
    // "update" edits a loaded question, and the loaded quiz is the one reloaded after.
    bool update = false;
    // True skips publishing and leads on to the next question; false tries to publish the quiz
    // after the save.
    bool addAnother = false;
    // Runs once the save holds the flight, before the overlay shows.
    std::function<void()> before;
    // Read under the overlay, as the fields stand then.
    std::function<MultipartFields()> fields;
    // Runs once the server took the question.
    std::function<void()> saved;
};

// The description is taken by value, so its closures live in the coroutine's frame across the
// waits. They capture a bare this, which self keeps valid. The guard is held until publishing or
// the step back is done.
QCoro::Task<> QuizzTeacherController::saveQuestion(QuestionSave save) {
    auto self = shared_from_this();
    auto flight = d->questionSave.enter();
    if (!flight)
        co_return;
    // Placed after the guard so that a press that is turned away does not move the typed answer
    // into the list.
    if (save.before)
        save.before();
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    auto sending = sendQuestion(network,
                                save.update ? QStringLiteral("teacher/courses/quizz/question/update")
                                            : QStringLiteral("teacher/courses/quizz/question/create"),
                                save.fields());
    const bool saved = co_await sending;
    // A refused save leaves the fields and the chosen picture as they are, so the teacher can
    // press again.
    if (!saved)
        co_return;
    // Has to come before filePath is emptied: the closure of updateRightRongQuestion reads it to
    // learn whether a picture was sent.
    if (save.saved)
        save.saved();
    // Whatever is saved is no longer new: the next save of this question sends no picture again.
    filePath = QString();
    const qint64 reloadId =
        save.update ? quizzDetails.value().id.value_or(currentQuizz.value()) : currentQuizz.value();
    auto after = afterQuestionSave(save.addAnother, reloadId);
    co_await after;
}

QCoro::Task<> QuizzTeacherController::createMultiAnswerQuestion(bool addAnother) {
    QuestionSave save;
    save.addAnother = addAnother;
    // An answer typed but not added goes with the question.
    save.before = [this] { takeTypedAnswer(std::nullopt); };
    save.fields = [this] {
        const QString en = questionEnController.value();
        const QString ar = questionArController.value();
        const QString correctEn = correctAnswerEnController.value();
        const QString correctAr = correctAnswerArController.value();
        // Slot 0 belongs to the correct answer and the rest follow from 1. With "4" correct and
        // "3" and "5" as the others, answer[0] has is_correct 1 while answer[1] and answer[2] have
        // 0.
        MultipartFields fields =
            questionHead(filePath.value(), {QStringLiteral("quizz_id"), number(currentQuizz.value())}, en,
                         ar) +
            MultipartFields{
                {QStringLiteral("multi"), QStringLiteral("1")},
                {QStringLiteral("equation"), questionEquationController.value()},
                {answerKey(0, "name_en"), orOther(correctEn, correctAr)},
                {answerKey(0, "name_ar"), orOther(correctAr, correctEn)},
                {answerKey(0, "is_correct"), QStringLiteral("1")},
                {answerKey(0, "equation"), correctAnswerEquationController.value()},
            };
        const QList<Answer> others = listAnswer.value();
        for (int k = 1; k <= others.size(); ++k) {
            // Slot k takes list entry k - 1, because slot 0 is not part of the list.
            const Answer& answer = others[k - 1];
            const QString text = answer.answer.value_or(QString());
            const QString textAr = answer.answerAr.value_or(QString());
            fields.append({answerKey(k, "name_en"), orOther(text, textAr)});
            fields.append({answerKey(k, "name_ar"), orOther(textAr, text)});
            fields.append({answerKey(k, "is_correct"), QStringLiteral("0")});
            fields.append({answerKey(k, "equation"), answer.equation.value_or(QString())});
        }
        return fields;
    };
    save.saved = [this, addAnother] {
        if (addAnother)
            listAnswer = QList<Answer>{};
    };
    auto saving = saveQuestion(std::move(save));
    co_await saving;
}

QCoro::Task<> QuizzTeacherController::updateMultiAnswerQuestion(qint64 questionId, bool addAnother) {
    QuestionSave save;
    save.update = true;
    save.addAnother = addAnother;
    // With a question id the typed answer goes into the loaded question as well as into
    // listAnswer.
    save.before = [this, questionId] { takeTypedAnswer(questionId); };
    save.fields = [this, questionId] {
        QList<Answer> others = listAnswer.value();
        // The correct answer is sent from its own fields in slot 0; one left in this list would go
        // out a second time, marked as wrong.
        others.removeIf(isCorrect);
        listAnswer = others;
        const QString en = questionEnController.value();
        const QString ar = questionArController.value();
        const QString correctEn = correctAnswerEnController.value();
        const QString correctAr = correctAnswerArController.value();
        // Slot 0 carries correctAnswerId, which initMultiAnswerQuestion sets, so the editor has to
        // be filled before this save. Unlike a creation, an update does not send "multi".
        MultipartFields fields =
            questionHead(filePath.value(), {QStringLiteral("quizz_question_id"), number(questionId)}, en,
                         ar) +
            MultipartFields{
                {QStringLiteral("equation"), questionEquationController.value()},
                {answerKey(0, "name_en"), orOther(correctEn, correctAr)},
                {answerKey(0, "name_ar"), orOther(correctAr, correctEn)},
                {answerKey(0, "id"), number(correctAnswerId.value())},
                {answerKey(0, "is_correct"), QStringLiteral("1")},
                {answerKey(0, "equation"), correctAnswerEquationController.value()},
            };
        for (int k = 1; k <= others.size(); ++k) {
            const Answer& answer = others[k - 1];
            const QString text = answer.answer.value_or(QString());
            const QString textAr = answer.answerAr.value_or(QString());
            fields.append({answerKey(k, "name_en"), orOther(text, textAr)});
            fields.append({answerKey(k, "name_ar"), orOther(textAr, text)});
            fields.append({answerKey(k, "is_correct"), QStringLiteral("0")});
            // An answer without the server's id is a new answer of the question.
            fields.append({answerKey(k, "id"), isSaved(answer) ? number(*answer.id) : QString()});
            fields.append({answerKey(k, "equation"), answer.equation.value_or(QString())});
        }
        return fields;
    };
    auto saving = saveQuestion(std::move(save));
    co_await saving;
}

QCoro::Task<> QuizzTeacherController::createRightRongQuestion(bool addAnother) {
    QuestionSave save;
    save.addAnother = addAnother;
    // A single word carries the answer, taken from isRight alone. saveRightWrongQuestion has made
    // sure one of the two is ticked, so not right means wrong.
    save.fields = [this] {
        const QString en = questionEnController.value();
        const QString ar = questionArController.value();
        return questionHead(filePath.value(), {QStringLiteral("quizz_id"), number(currentQuizz.value())}, en,
                            ar) +
               MultipartFields{
                   {QStringLiteral("multi"), QStringLiteral("0")},
                   {QStringLiteral("correct"),
                    isRight.value() ? QStringLiteral("right") : QStringLiteral("wrong")},
                   {QStringLiteral("equation"), questionEquationController.value()},
               };
    };
    auto saving = saveQuestion(std::move(save));
    co_await saving;
}

QCoro::Task<> QuizzTeacherController::updateRightRongQuestion(qint64 questionId, bool addAnother) {
    QuestionSave save;
    save.update = true;
    save.addAnother = addAnother;
    save.fields = [this, questionId] {
        const QString en = questionEnController.value();
        const QString ar = questionArController.value();
        return questionHead(filePath.value(), {QStringLiteral("quizz_question_id"), number(questionId)}, en,
                            ar) +
               MultipartFields{
                   {QStringLiteral("correct"),
                    isRight.value() ? QStringLiteral("right") : QStringLiteral("wrong")},
                   {QStringLiteral("equation"), questionEquationController.value()},
               };
    };
    // The stored name follows only when a new picture was sent; without one, the server's picture
    // and its name stay as they were.
    save.saved = [this] {
        if (!filePath.value().isEmpty())
            storedFileName = fileName.value();
    };
    auto saving = saveQuestion(std::move(save));
    co_await saving;
}

bool QuizzTeacherController::refusedUnnamed() {
    // Any one of the three is enough, so a question made of an equation alone is accepted.
    if (!questionEnController.value().isEmpty() || !questionArController.value().isEmpty() ||
        !questionEquationController.value().isEmpty())
        return false;
    refuse(QStringLiteral("Name question field is required"));
    return true;
}

QCoro::Task<> QuizzTeacherController::saveRightWrongQuestion(std::optional<qint64> questionId,
                                                             bool addAnother) {
    // The checks come before saveQuestion, so a refused press neither takes the guard nor shows
    // the overlay.
    if (refusedUnnamed())
        co_return;
    if (!isRight.value() && !isWrong.value()) {
        refuse(QStringLiteral("The correct answer must be chosen"));
        co_return;
    }
    auto saving =
        questionId ? updateRightRongQuestion(*questionId, addAnother) : createRightRongQuestion(addAnother);
    co_await saving;
}

QCoro::Task<> QuizzTeacherController::saveMultiAnswerQuestion(std::optional<qint64> questionId,
                                                              bool addAnother) {
    if (refusedUnnamed())
        co_return;
    // An answer may be an equation alone, as the question may.
    if (correctAnswerEnController.value().isEmpty() && correctAnswerArController.value().isEmpty() &&
        correctAnswerEquationController.value().isEmpty()) {
        refuse(QStringLiteral("Correct Answer field is required"));
        co_return;
    }
    // An answer still in the input fields counts as one of the others, because the save takes it
    // into the list first. With an empty list and "5" typed, the save goes ahead.
    const bool typed = !newAnswerEnController.value().isEmpty() || !newAnswerArController.value().isEmpty() ||
                       !newAnswerEquationController.value().isEmpty();
    if (listAnswer.value().isEmpty() && !typed) {
        refuse(QStringLiteral("Enter at least one rest answer "));
        co_return;
    }
    auto saving = questionId ? updateMultiAnswerQuestion(*questionId, addAnother)
                             : createMultiAnswerQuestion(addAnother);
    co_await saving;
}

// ---- picture ----

QCoro::Task<> QuizzTeacherController::pickFile() {
    auto self = shared_from_this();
    // The picker is supplied by the view; without one the call does nothing.
    const auto pick = controllerViews().pickFile;
    if (!pick)
        co_return;
    auto picking = pick(PickKind::Image);
    const std::optional<PickedFile> picked = co_await picking;
    // Cancelling keeps the earlier choice, and a picture picked after the page closed is dropped.
    if (picked && !picked->path.isEmpty() && !isClosed()) {
        // Nothing is uploaded yet: the path is read when the next question save builds its "image"
        // field.
        filePath = picked->path;
        fileName = lastSegment(picked->path);
        attach = true;
    }
}

void QuizzTeacherController::removeFile() {
    // Only the choice on the page is dropped: no request is sent and storedFileName keeps its
    // value.
    attach = false;
    fileName = QString();
    filePath = QString();
}

// ---- filling the editors ----

const QuizzTeacherController::Question* QuizzTeacherController::loadedQuestion(qint64 questionId) const {
    // The result points into the loaded quiz, so it must be used before quizzDetails is assigned
    // again. Null means that no loaded question has this id.
    for (const Question& question : quizzDetails.value().questions)
        if (question.id == questionId)
            return &question;
    return nullptr;
}

// The common part of both fill methods. It leaves the answer list and the correct answer's fields
// alone; initMultiAnswerQuestion empties those itself.
void QuizzTeacherController::clearForFill() {
    // Nothing of the question edited before reaches this one; each equation sheet starts from its
    // field.
    questionMathController = MathExpression{};
    correctAnswerMathController = MathExpression{};
    newAnswerMathController = MathExpression{};
    newAnswerEnController = QString();
    newAnswerArController = QString();
    newAnswerEquationController = QString();
    fileName = QString();
    filePath = QString();
    storedFileName = QString();
    attach = false;
}

// Splits the question's answers: the correct one goes to its own fields and correctAnswerId, the
// others to listAnswer in their order. If several are marked correct, the last one ends up in the
// fields.
void QuizzTeacherController::initMultiAnswerQuestion(qint64 questionId) {
    listAnswer = QList<Answer>{};
    clearForFill();
    correctAnswerEnController = QString();
    correctAnswerArController = QString();
    correctAnswerEquationController = QString();
    correctAnswerId = 0;
    // Records whose answers listAnswer holds; deleteSavedAnswer compares it before putting an
    // answer back.
    d->editing = questionId;
    if (const Question* question = loadedQuestion(questionId)) {
        questionEnController = question->question.value_or(QString());
        questionArController = question->questionAr.value_or(QString());
        questionEquationController = question->equation.value_or(QString());
        // The stored picture is shown by name while filePath stays empty, so a save sends no
        // picture unless a new one is chosen.
        if (question->hasMedia.value_or(false) && !question->media.isEmpty()) {
            fileName = lastSegment(question->media.first().name.value_or(QString()));
            attach = true;
        }
        QList<Answer> others;
        for (const Answer& answer : question->answers) {
            if (isCorrect(answer)) {
                correctAnswerArController = answer.answerAr.value_or(QString());
                correctAnswerEnController = answer.answer.value_or(QString());
                correctAnswerEquationController = answer.equation.value_or(QString());
                correctAnswerId = answer.id.value_or(0);
            } else {
                others.append(answer);
            }
        }
        listAnswer = others;
    }
}

void QuizzTeacherController::initRightWrongQuestion(qint64 questionId) {
    clearForFill();
    isRight = false;
    isWrong = false;
    // This kind of question does not use listAnswer, so an answer whose deletion fails later must
    // not be put back into it.
    d->editing.reset();
    if (const Question* question = loadedQuestion(questionId)) {
        questionEnController = question->question.value_or(QString());
        questionArController = question->questionAr.value_or(QString());
        questionEquationController = question->equation.value_or(QString());
        if (question->hasMedia.value_or(false) && !question->media.isEmpty()) {
            fileName = lastSegment(question->media.first().url.value_or(QString()));
            storedFileName = fileName.value();
            attach = true;
        }
        // The ticks are read by place and exact text: "Right" first, "Wrong" second. With other
        // texts or fewer answers the tick stays off.
        const QList<Answer>& answers = question->answers;
        if (answers.size() >= 1 && answers[0].answer == QStringLiteral("Right"))
            isRight = isCorrect(answers[0]);
        if (answers.size() >= 2 && answers[1].answer == QStringLiteral("Wrong"))
            isWrong = isCorrect(answers[1]);
    }
}

// The other tick is cleared even when this one is being removed, so setRight(false) leaves neither
// chosen, and saveRightWrongQuestion refuses that state.
void QuizzTeacherController::setRight(bool ticked) {
    isRight = ticked;
    isWrong = false;
}

void QuizzTeacherController::setWrong(bool ticked) {
    isWrong = ticked;
    isRight = false;
}

// ---- the other answers ----

namespace {

// The place in the question's answers of its `position`-th answer that is not the correct one.
int otherAnswerIndex(const models::quizz_details::Question& question, int position) {
    // Counts the answers that are not correct. For B, the correct A, then C, position 1 passes B,
    // skips A and returns 2, the place of C; position 2 finds nothing and returns -1.
    int seen = 0;
    for (int i = 0; i < question.answers.size(); ++i) {
        if (isCorrect(question.answers[i]))
            continue;
        if (seen == position)
            return i;
        ++seen;
    }
    return -1;
}

QList<models::quizz_details::Answer> othersOf(const models::quizz_details::Question& question) {
    // Keeps the order in which otherAnswerIndex counts; the mapping of positions between
    // listAnswer and the question rests on that.
    QList<models::quizz_details::Answer> others = question.answers;
    others.removeIf(isCorrect);
    return others;
}

} // namespace

// Clears the new answer in each form it takes: the plain fields, the equation sheet and the two
// rich text editors.
void QuizzTeacherController::emptyNewAnswer() {
    newAnswerEnController = QString();
    newAnswerArController = QString();
    newAnswerEquationController = QString();
    newAnswerMathController = MathExpression{};
    newAnswerEnEditor.clear();
    newAnswerArEditor.clear();
}

// The explicit way to add: unlike takeTypedAnswer, it answers empty fields with a message.
void QuizzTeacherController::addNewAnswer(std::optional<qint64> questionId) {
    if (newAnswerEnController.value().isEmpty() && newAnswerArController.value().isEmpty() &&
        newAnswerEquationController.value().isEmpty()) {
        refuse(QStringLiteral("Must fill Answer fields"));
        return;
    }
    if (questionId)
        addAnswerToCurrentQuesstion(*questionId);
    else
        addAnswerTolistAnswer();
}

void QuizzTeacherController::addAnswerTolistAnswer() {
    const QString en = newAnswerEnController.value();
    const QString ar = newAnswerArController.value();
    QList<Answer> answers = listAnswer.value();
    // Local ids stay unique however answers came and went.
    for (const Answer& answer : answers)
        if (answer.id)
            d->nextLocalId = std::max(d->nextLocalId, *answer.id + 1);
    Answer added;
    added.id = d->nextLocalId++;
    // A missing language is filled in at once: "four" with no Arabic text is stored as "four" in
    // both.
    added.answer = orOther(en, ar);
    added.answerAr = orOther(ar, en);
    added.equation = newAnswerEquationController.value();
    answers.append(added);
    listAnswer = answers;
    emptyNewAnswer();
}

void QuizzTeacherController::addAnswerToCurrentQuesstion(qint64 questionId) {
    // The answer gets no id, which marks it as new to the server when the question is updated. The
    // texts stay as typed; updateMultiAnswerQuestion fills an empty language when it sends them.
    Answer added;
    added.answer = newAnswerEnController.value();
    added.answerAr = newAnswerArController.value();
    added.equation = newAnswerEquationController.value();
    added.quizzQuestionId = questionId;
    QuizzDetails details = quizzDetails.value();
    auto question = std::find_if(details.questions.begin(), details.questions.end(),
                                 [questionId](const Question& q) { return q.id == questionId; });
    if (question != details.questions.end()) {
        question->answers.append(added);
        // Rebuilt from the question rather than appended to, so that list positions and the
        // question's answers agree again.
        listAnswer = othersOf(*question);
        quizzDetails = details;
    } else {
        // Without a loaded question of this id, the answer is kept in the page's list alone.
        QList<Answer> answers = listAnswer.value();
        answers.append(added);
        listAnswer = answers;
    }
    emptyNewAnswer();
}

// Changes the page's list alone; updateAnswer also carries the change into the loaded question. A
// position outside the list is ignored.
void QuizzTeacherController::updateListAnswer(int position, const QString& english, const QString& arabic,
                                              const QString& equation) {
    QList<Answer> answers = listAnswer.value();
    if (position < 0 || position >= answers.size())
        return;
    answers[position].answer = english;
    answers[position].answerAr = arabic;
    answers[position].equation = equation;
    listAnswer = answers;
}

void QuizzTeacherController::updateAnswer(int position, qint64 questionId, const QString& english,
                                          const QString& arabic, const QString& equation) {
    QList<Answer> answers = listAnswer.value();
    if (position < 0 || position >= answers.size())
        return;
    answers[position].answer = english;
    answers[position].answerAr = arabic;
    answers[position].equation = equation;
    QuizzDetails details = quizzDetails.value();
    auto question = std::find_if(details.questions.begin(), details.questions.end(),
                                 [questionId](const Question& q) { return q.id == questionId; });
    if (question != details.questions.end()) {
        // The list leaves out the correct answer, so the same position can mean a different place
        // in the question: if the correct answer stands first, list position 0 is place 1.
        const int index = otherAnswerIndex(*question, position);
        if (index >= 0) {
            // Nothing is sent here; the changed text reaches the server with the next save of the
            // question.
            question->answers[index] = answers[position];
            quizzDetails = details;
        }
    }
    listAnswer = answers;
}

// Takes the answer off the page's list without a request or a change to the loaded question;
// deleteAnswerFromCurrentQuestion does both.
void QuizzTeacherController::deleteAnswer(int position) {
    QList<Answer> answers = listAnswer.value();
    if (position < 0 || position >= answers.size())
        return;
    answers.removeAt(position);
    listAnswer = answers;
}

void QuizzTeacherController::deleteAnswerFromCurrentQuestion(qint64 questionId, int position) {
    QList<Answer> answers = listAnswer.value();
    if (position < 0 || position >= answers.size())
        return;
    const Answer removed = answers.takeAt(position);
    // Stays -1 when the question or the answer's place in it is not found, which tells
    // deleteSavedAnswer to leave the loaded question alone.
    int index = -1;
    QuizzDetails details = quizzDetails.value();
    auto question = std::find_if(details.questions.begin(), details.questions.end(),
                                 [questionId](const Question& q) { return q.id == questionId; });
    if (question != details.questions.end()) {
        // Looked up before the question's answers change, while the position still counts the
        // removed answer.
        index = otherAnswerIndex(*question, position);
        if (index >= 0) {
            question->answers.removeAt(index);
            quizzDetails = details;
        }
    }
    listAnswer = answers;
    // The answer is off the page before the server replies. One without a server id exists only
    // here, so there is nothing to request.
    if (isSaved(removed))
        engine::detach(this, deleteSavedAnswer(questionId, position, index, removed));
}

QCoro::Task<> QuizzTeacherController::deleteSavedAnswer(qint64 questionId, int position, int index,
                                                        Answer answer) {
    // The removed answer is this coroutine's own copy, so it can be put back even though the page
    // no longer has it.
    auto self = shared_from_this();
    bool deleted = false;
    // A thrown error and a plain false lead to the same place: the answer is restored below.
    try {
        auto deleting = deleteItem(*answer.id, answerType);
        deleted = co_await deleting;
    } catch (const ApiException&) {
        refuse(QStringLiteral("The answer could not be deleted"));
    }
    if (deleted)
        co_return;
    // The server kept it: it comes back where it was, unless a reload brought it back already.
    const auto sameAnswer = [&answer](const Answer& a) { return a.id == answer.id; };
    // Read again after the wait, because a reload or an edit may have replaced the questions in
    // the meantime.
    QuizzDetails details = quizzDetails.value();
    auto question = std::find_if(details.questions.begin(), details.questions.end(),
                                 [questionId](const Question& q) { return q.id == questionId; });
    if (question != details.questions.end() && index >= 0 &&
        std::none_of(question->answers.begin(), question->answers.end(), sameAnswer)) {
        // The list may have shrunk during the wait: with a remembered index of 3 and two answers
        // left, the answer goes in at 2, the end.
        question->answers.insert(std::min<qsizetype>(index, question->answers.size()), answer);
        quizzDetails = details;
    }
    QList<Answer> answers = listAnswer.value();
    // By now the editor may show another question; listAnswer gets the answer back only if it
    // still belongs to this one and does not already hold it.
    if (d->editing == questionId && std::none_of(answers.begin(), answers.end(), sameAnswer)) {
        answers.insert(std::min<qsizetype>(position, answers.size()), answer);
        listAnswer = answers;
    }
}
