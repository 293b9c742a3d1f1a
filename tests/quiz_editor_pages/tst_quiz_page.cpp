/*
 * Tests the quiz page on which a teacher names a quiz, sets its number of attempts and manages its
 * questions. Each test gets a fresh fixture with the lecture page open, then opens either a new
 * quiz or quiz 5, whose loaded questions are 11, 12 and 13 in that order. Widgets are driven by
 * taps and keys, and the outcome is read from the page, the controller and the requests the
 * scripted server recorded. The flow runs from creating and loading a quiz through its rows to
 * deleting, reordering and adding questions.
 */
#include "quiz_fixture.h"

#include "engine/dragdrop/drag_list.h"
#include "engine/overlay/overlays.h"
#include "pages/teacher/subCourse/teacher_form_fields.h"
#include "widgets/kit_support.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/tex_label.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QUrlQuery>

using namespace testing;

namespace {

// The list also holds a blank row, which is not a QuizzeItem; the cast leaves such rows out. For
// quiz 5 the list counts four rows while this gives three. The order on screen is kept.
QList<QuizzeItem*> rowsOf(NewQuizzes* page) {
    QList<QuizzeItem*> rows;
    for (QWidget* row : page->questionList()->rows())
        if (auto* item = qobject_cast<QuizzeItem*>(row))
            rows.append(item);
    return rows;
}

// Keeps the order of the rows, so comparing the result checks both which questions are shown and
// their sequence.
QList<qint64> idsOf(const QList<QuizzeItem*>& rows) {
    QList<qint64> ids;
    for (const QuizzeItem* row : rows)
        ids.append(row->id());
    return ids;
}

// A body that is not a JSON object gives an empty object, so a bad request fails the value
// comparisons instead of crashing the test.
QJsonObject jsonOf(const RecordedRequest& request) {
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class TestQuizPage : public QObject {
    Q_OBJECT

    std::unique_ptr<QuizFixture> f;

    // Row `index` of the loaded quiz 5's page; null when the page or the row is missing.
    QuizzeItem* rowOfQuiz5(int index) {
        // QList::value gives null for an index out of range, where at() would assert, so the
        // caller's QVERIFY can report the missing row.
        NewQuizzes* page = f->openQuiz(5);
        return page ? rowsOf(page).value(index) : nullptr;
    }

private slots:
    // No quiz is opened here, because the tests differ in what they open and some must script the
    // server's reply before the page loads.
    void init() {
        f = std::make_unique<QuizFixture>();
        // The lecture page under the editor, as the lecture's settings open it.
        f->openLecture();
    }
    void cleanup() { f.reset(); }

    // A new quiz: the three fields, "Next", no question part, the lecture's crumbs.
    void aNewQuizShowsItsNamesAndNext() {
        // std::nullopt opens the page for a quiz that does not exist yet, so it starts outside
        // edit mode and has nothing to load.
        NewQuizzes* page = f->openQuiz(std::nullopt);
        QVERIFY(page);
        QVERIFY(!page->editMode());
        QCOMPARE(page->englishName()->edit()->accessibleName(), QStringLiteral("Quiz Name"));
        QCOMPARE(page->arabicName()->edit()->accessibleName(), QStringLiteral("Arabic Quiz Name"));
        QCOMPARE(page->replays()->edit()->accessibleName(), QStringLiteral("Number of Attempts"));
        QCOMPARE(page->mainButton()->text(), QStringLiteral("Next"));
        QVERIFY(!page->newQuestionLink()->isVisible());
        QVERIFY(!page->questionList()->isVisible());
        QVERIFY(!page->loader()->isVisible());
        auto* bar = page->findChild<MyCusAppbar*>();
        QVERIFY(bar);
        QCOMPARE(bar->titleLabel()->text().trimmed(), QStringLiteral("New Quiz"));
        QStringList crumbs;
        for (const TapLabel* crumb : bar->crumbs())
            crumbs.append(crumb->text());
        // The expected names go through the same crumbText as the shown ones, so the test pins the
        // trail and its order but not how a crumb is decorated.
        QCOMPARE(crumbs, (QStringList{MyCusAppbar::crumbText(QStringLiteral("My Courses")),
                                      MyCusAppbar::crumbText(QStringLiteral("Grade 10")),
                                      MyCusAppbar::crumbText(QStringLiteral("Term 1")),
                                      MyCusAppbar::crumbText(QStringLiteral("Vectors")),
                                      MyCusAppbar::crumbText(QStringLiteral("New Quiz"))}));
        // Opening a new quiz must not send any request the fixture has no reply for.
        QVERIFY(f->server.unexpected().isEmpty());
    }

    void replaysTakeDigitsOnly_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Dropped characters do not end the input: in "a1b2" the digits on either side of the b
        // join up to "12". The next row loses its minus, blank and point, so neither a negative
        // number nor a fraction can be entered.
        QTest::newRow("letters between digits") << "a1b2"
                                                << "12";
        QTest::newRow("signs and blanks") << "-3 4."
                                          << "34";
        QTest::newRow("nothing but letters") << "xyz"
                                             << "";
    }
    void replaysTakeDigitsOnly() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        NewQuizzes* page = f->openQuiz(std::nullopt);
        QVERIFY(page);
        QLineEdit* edit = page->replays()->edit();
        edit->setFocus();
        // Typing key by key shows that a refused character leaves the field usable for those after
        // it.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
        // The controller must hold the filtered text as well, since a later request is built from
        // more than what the field shows.
        QCOMPARE(f->quiz()->canRepeatController.value(), kept);
    }

    // "Next" makes the quiz once: the page is then the quiz's editor, and its button renames it.
    void nextMakesTheQuizOnceAndTheEditorGoesOnEditingIt() {
        f->server.on(QStringLiteral("teacher/courses/quizz/create"), ScriptedReply::json(200, okReply()));
        f->server.on(QStringLiteral("teacher/courses/quizz/update"), ScriptedReply::json(200, okReply()));
        NewQuizzes* page = f->openQuiz(std::nullopt);
        QVERIFY(page);
        // Only the Arabic name is filled in, so the request shows what is sent for the missing
        // English one. It is inserted directly because QTest::keyClicks cannot send characters
        // outside Latin-1.
        page->arabicName()->edit()->insert(QStringLiteral("اختبار"));
        QTest::keyClicks(page->replays()->edit(), QStringLiteral("3"));
        tap(page->mainButton());
        // The sheet of question kinds follows a successful create, so once it is shown the request
        // has been recorded and can be read without further waiting.
        QVERIFY(shownSheet<QuizzeTypeBottomSheet>());
        const QList<RecordedRequest> creates = f->requestsTo(QStringLiteral("teacher/courses/quizz/create"));
        QCOMPARE(creates.size(), 1);
        const QJsonObject body = jsonOf(creates.first());
        // The lecture's id travels as a JSON number, while the number of attempts is sent as the
        // string "3". Reading them by type keeps that difference under test.
        QCOMPARE(body.value("class_id").toInteger(), 40);
        QCOMPARE(body.value("name_en").toString(), QStringLiteral("اختبار")); // the Arabic name stands in
        QCOMPARE(body.value("can_repeat").toString(), QStringLiteral("3"));
        // The same page object switches to edit mode; no second page is opened, so the pointer
        // stays in use for the rest of the test.
        QTRY_VERIFY(page->editMode());
        QCOMPARE(page->mainButton()->text(), QStringLiteral("Save"));
        // No load runs for the quiz just made: the page shows its fields and "New question".
        QVERIFY(!page->loader()->isVisible());
        QVERIFY(page->newQuestionLink()->isVisible());

        engine::navigator().back(); // the kind sheet
        // The page has to be on top again before the next tap, which would otherwise meet the
        // sheet.
        QTRY_COMPARE(engine::navigator().currentPage(), page);
        tap(page->mainButton());
        QTRY_COMPARE(f->requestsTo(QStringLiteral("teacher/courses/quizz/update")).size(), 1);
        // The create count is still one after the second tap: a page that forgot its new id would
        // have made a second quiz.
        QCOMPARE(f->requestsTo(QStringLiteral("teacher/courses/quizz/create")).size(), 1);
        QCOMPARE(jsonOf(f->requestsTo(QStringLiteral("teacher/courses/quizz/update")).first())
                     .value("quizz_id")
                     .toInteger(),
                 5);
    }

    // With both names empty the save is refused. One name is enough, as the test before this one
    // gets through with only the Arabic name.
    void nextWithoutAnyNameIsRefused() {
        NewQuizzes* page = f->openQuiz(std::nullopt);
        QVERIFY(page);
        tap(page->mainButton());
        QTRY_COMPARE(engine::currentSnackBar(), QStringLiteral("The Name field is required"));
        // Gives a wrongly sent request time to be recorded before the list is checked for being
        // empty.
        QTest::qWait(20);
        QVERIFY(f->requestsTo(QStringLiteral("teacher/courses/quizz/create")).isEmpty());
        QCOMPARE(engine::navigator().currentPage(), page);
    }

    // Opened for a quiz: the loader until it came, then its names, "Save" and one row per question.
    void aQuizOpenedForEditingListsItsQuestions() {
        // The delay of 300 ms keeps the page loading long enough for the loader to be seen; an
        // immediate reply could be handled before the first check.
        f->server.on(QStringLiteral("teacher/courses/quizz"),
                     ScriptedReply::json(200, quizReply()).delayedBy(std::chrono::milliseconds(300)));
        kitPages().openQuizEditor(5);
        NewQuizzes* page = shownPage<NewQuizzes>();
        QVERIFY(page);
        QTRY_VERIFY(page->loader()->isVisible());
        // While the loader shows, the body is hidden, so no empty fields can be edited before the
        // quiz has come.
        QVERIFY(!page->body()->isVisible());
        QTRY_VERIFY(!page->loader()->isVisible());
        QVERIFY(page->editMode());
        QCOMPARE(f->requestsTo(QStringLiteral("teacher/courses/quizz")).first().queryValue("quizz_id"),
                 QStringLiteral("5"));
        QCOMPARE(page->englishName()->edit()->text(), QStringLiteral("Vectors quiz"));
        QCOMPARE(page->arabicName()->edit()->text(), QStringLiteral("اختبار المتجهات"));
        QCOMPARE(page->replays()->edit()->text(), QStringLiteral("2"));
        QCOMPARE(page->mainButton()->text(), QStringLiteral("Save"));
        QVERIFY(page->newQuestionLink()->isVisible());
        QCOMPARE(page->findChild<MyCusAppbar*>()->titleLabel()->text().trimmed(),
                 QStringLiteral("Vectors quiz"));
        QCOMPARE(idsOf(rowsOf(page)), (QList<qint64>{11, 12, 13}));
        // Three questions and the blank row, each half the window wide, once laid out.
        QCOMPARE(page->questionList()->count(), 4);
        // The height is retried because layout runs after the rows are added, and a small
        // allowance is taken off. With a kitW() of 400 and px() leaving values unchanged, it asks
        // for at least 4 * 200 - 20 = 780.
        QTRY_VERIFY(page->questionList()->height() >= 4 * px(kitW() / 2) - px(kitW() / 20));
    }

    // An edited quiz's title and last crumb are its name in the user's language.
    void anEditedQuizIsTitledByItsNameInTheLanguage_data() {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << false << "Vectors quiz";
        QTest::newRow("ar") << true << "اختبار المتجهات";
    }
    void anEditedQuizIsTitledByItsNameInTheLanguage() {
        QFETCH(bool, arabic);
        QFETCH(QString, title);
        // The language is set before the page opens, so the title and crumbs are built in it from
        // the start.
        if (arabic)
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        f->server.on(QStringLiteral("teacher/courses/quizz"), ScriptedReply::json(200, quizReply()));
        kitPages().openQuizEditor(5);
        NewQuizzes* page = shownPage<NewQuizzes>();
        QVERIFY(page);
        QTRY_VERIFY(page->editMode() && !page->loader()->isVisible());
        auto* bar = page->findChild<MyCusAppbar*>();
        // The shown texts are copied first and the locale is set back to English before they are
        // compared. A failed QCOMPARE returns at once and would otherwise leave later tests
        // running in Arabic.
        const QString shown = bar ? bar->titleLabel()->text().trimmed() : QString();
        const QString crumb = bar ? bar->crumbs().last()->accessibleName() : QString();
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(shown, title);
        // Only the first eight characters are looked for, "Vectors " in the English row, so a
        // crumb that shortens the end of the name or adds to it still passes. The message prints
        // the actual crumb.
        QVERIFY2(crumb.contains(title.left(8)), qPrintable(crumb));
    }

    void eachRowShowsItsQuestion_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("tex");
        // The rows cover a question with an equation, one whose equation is empty and one without
        // any. The last two must look the same, and an equation that is shown comes wrapped in
        // "$$".
        QTest::newRow("right or wrong, with an equation") << 0 << "Vectors add"
                                                          << "True or false"
                                                          << "$$a+b$$";
        QTest::newRow("multi 1, empty equation") << 1 << "Pick the unit"
                                                 << "Choose the Answer"
                                                 << "";
        QTest::newRow("multi 2, no equation") << 2 << "Pick the vector"
                                              << "Choose the Answer"
                                              << "";
    }
    void eachRowShowsItsQuestion() {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(QString, tex);
        QuizzeItem* row = rowOfQuiz5(index);
        QVERIFY(row);
        // The expected text is plain although the question is stored as HTML: "<p>Vectors add</p>"
        // has to be read out as "Vectors add".
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("questionText"))->accessibleName(), text);
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("questionKind"))->text(), kind);
        auto* label = row->findChild<TexLabel*>();
        // A row may have no TexLabel at all. An empty string then stands in, and since a null and
        // an empty QString compare equal, both kinds of missing equation match "".
        QCOMPARE(label ? label->tex() : QString(), tex);
        QCOMPARE(row->accessibleName(), text);
        QVERIFY(!row->deleteButton()->accessibleName().isEmpty());
    }

    // A row opens its question in the editor of its kind, filled from the loaded question.
    void aRowOpensItsQuestionInItsEditor_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("multipleChoice");
        QTest::addColumn<QString>("english");
        // The expected English text keeps its paragraph tags, because it is compared with the
        // controller's field, which holds HTML, and not with what the editor displays.
        QTest::newRow("multi 0") << 0 << false << "<p>Vectors add</p>";
        QTest::newRow("multi 1") << 1 << true << "<p>Pick the unit</p>";
        QTest::newRow("multi 2") << 2 << true << "<p>Pick the vector</p>";
    }
    void aRowOpensItsQuestionInItsEditor() {
        QFETCH(int, index);
        QFETCH(bool, multipleChoice);
        QFETCH(QString, english);
        QuizzeItem* row = rowOfQuiz5(index);
        QVERIFY(row);
        tap(row);
        if (multipleChoice) {
            ChooseTheAnswerQuestion* editor = shownPage<ChooseTheAnswerQuestion>();
            QVERIFY(editor);
            QVERIFY(editor->isEdit());
        } else {
            RightAndWrongQuestion* editor = shownPage<RightAndWrongQuestion>();
            QVERIFY(editor);
            QVERIFY(editor->isEdit());
            // Question 11 is stored as right, so this shows that the answer was loaded along with
            // the text.
            QVERIFY(f->quiz()->isRight.value());
        }
        QCOMPARE(f->quiz()->questionEnController.value(), english);
    }

    // The close button asks first: "cancel" keeps the question, "Delete" deletes it.
    void deletingAQuestionAsksFirst() {
        f->server.on(QStringLiteral("teacher/delete_item"), ScriptedReply::json(200, okReply("Deleted")));
        NewQuizzes* page = f->openQuiz(5);
        QVERIFY(page);
        // Index 1 is question 12, the middle one, so the final check can also show that the
        // questions on both sides stay.
        tap(rowsOf(page).at(1)->deleteButton());
        DeleteConformation* confirm = shownSheet<DeleteConformation>();
        QVERIFY(confirm);
        tap(confirm->cancelButton());
        // The sheet must be gone before going on, and the short wait after it lets a delete sent
        // by mistake reach the server's record.
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        QTest::qWait(20);
        QVERIFY(f->requestsTo(QStringLiteral("teacher/delete_item")).isEmpty());
        QCOMPARE(idsOf(rowsOf(page)), (QList<qint64>{11, 12, 13}));

        // The rows are looked up again instead of being kept from before, because the list may
        // replace its row widgets when it changes.
        tap(rowsOf(page).at(1)->deleteButton());
        confirm = shownSheet<DeleteConformation>();
        QVERIFY(confirm);
        tap(confirm->deleteButton());
        QTRY_COMPARE(f->requestsTo(QStringLiteral("teacher/delete_item")).size(), 1);
        const RecordedRequest request = f->requestsTo(QStringLiteral("teacher/delete_item")).first();
        // The kind and the id travel in the query of the address, not in the body.
        QCOMPARE(request.queryValue("type"), QStringLiteral("QuizzQuestion"));
        QCOMPARE(request.queryValue("id"), QStringLiteral("12"));
        QTRY_COMPARE(idsOf(rowsOf(page)), (QList<qint64>{11, 13}));
    }

    // Alt+Down on the first question puts it second and posts the new order.
    void aKeyboardMovePostsTheNewOrder() {
        NewQuizzes* page = f->openQuiz(5);
        QVERIFY(page);
        QuizzeItem* first = rowsOf(page).first();
        // The row needs the keyboard focus, as it is the row itself that receives the key press
        // with Alt held.
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Down, Qt::AltModifier);
        QTRY_COMPARE(f->requestsTo(QStringLiteral("teacher/courses/show_order")).size(), 1);
        // The body is a URL-encoded form, which QUrlQuery splits while keeping the order of its
        // fields. Full decoding turns escaped brackets back into "order_array[0]". Moving 11 below
        // 12 turns 11, 12, 13 into 12, 11, 13, and the whole list is posted, not just the two that
        // changed places.
        const QUrlQuery form(
            QString::fromUtf8(f->requestsTo(QStringLiteral("teacher/courses/show_order")).first().body));
        QStringList fields;
        for (const auto& [key, value] : form.queryItems(QUrl::FullyDecoded))
            fields.append(key + u'=' + value);
        QCOMPARE(fields, (QStringList{"type=QuizzQuestion", "order_array[0]=12", "order_array[1]=11",
                                      "order_array[2]=13"}));
        // The page must show the new order as well, not only send it.
        QTRY_COMPARE(idsOf(rowsOf(page)), (QList<qint64>{12, 11, 13}));
    }

    // Each kind opens its editor on an empty question, whatever was typed before.
    void theKindSheetOpensAnEmptyEditorOfItsKind_data() {
        QTest::addColumn<bool>("multipleChoice");
        QTest::newRow("Right and Wrong") << false;
        QTest::newRow("Choose the Answer") << true;
    }
    void theKindSheetOpensAnEmptyEditorOfItsKind() {
        QFETCH(bool, multipleChoice);
        NewQuizzes* page = f->openQuiz(5);
        QVERIFY(page);
        // Leftovers are planted on purpose: without them the fields would be empty anyway, and the
        // checks at the end would prove nothing about the reset.
        f->quiz()->questionEnController = QStringLiteral("<p>left over</p>");
        f->quiz()->isWrong = true;
        tap(page->newQuestionLink());
        QuizzeTypeBottomSheet* sheet = shownSheet<QuizzeTypeBottomSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->rightAndWrong()->accessibleName(), QStringLiteral("True or False"));
        QCOMPARE(sheet->chooseTheAnswer()->accessibleName(), QStringLiteral("Choose the Answer"));
        // Both kinds are taps on the same sheet, so only the button and the expected editor type
        // differ between the data rows.
        tap(multipleChoice ? sheet->chooseTheAnswer() : sheet->rightAndWrong());
        if (multipleChoice) {
            ChooseTheAnswerQuestion* editor = shownPage<ChooseTheAnswerQuestion>();
            QVERIFY(editor);
            QVERIFY(!editor->isEdit());
        } else {
            RightAndWrongQuestion* editor = shownPage<RightAndWrongQuestion>();
            QVERIFY(editor);
            QVERIFY(!editor->isEdit());
        }
        // Choosing a kind must close the sheet too, so that it does not stay open over the new
        // editor.
        QVERIFY(!engine::navigator().isOverlayOpen());
        // Both planted values have to be gone whichever editor was opened, even the tick, which
        // the multiple choice editor is not asked about here.
        QVERIFY(f->quiz()->questionEnController.value().isEmpty());
        QVERIFY(!f->quiz()->isWrong.value());
    }
};

QTEST_MAIN(TestQuizPage)
#include "tst_quiz_page.moc"
#include "utils/translation.h"
