/*
 * Drives the two question editors, right-or-wrong and multiple choice, through their widgets and
 * checks what reaches the controller and the scripted server. Each test starts on a fresh fixture
 * with the lecture and quiz 5 already open, because the editors work on the controller that
 * f->quiz() returns. The helpers for a new question reset that controller before they open an
 * editor; the tests for a saved question fill it from the loaded quiz first. Results are read back
 * from controller properties, recorded request parts, the snack bar or the navigator.
 */
#include "quiz_fixture.h"

#include "engine/overlay/overlays.h"
#include "widgets/rich_text_editor.h"
#include "widgets/teacher/answer_item.h"
#include "widgets/teacher/quiz_editor_parts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>

using namespace testing;
using quiz_editor::EquationRow;
using quiz_editor::HtmlField;

namespace {

// Sends key events to the inner text edit, so the text takes a user's route into the field. It
// suits Latin text only: QTest::keyClicks converts each character to Latin-1, which is why Arabic
// text goes in through insertPlainText or the controller instead.
void typeInto(HtmlField* field, const QString& text) {
    QTextEdit* edit = field->editor()->textEdit();
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

// Looks the rows up afresh on each call, so a QTRY macro around it sees rows added later. Only
// direct children count; an answerItem nested deeper would not.
QList<answerItem*> answerRows(ChooseTheAnswerQuestion* page) {
    return page->answerRows()->findChildren<answerItem*>(Qt::FindDirectChildrenOnly);
}

QStringList partNames(const RecordedRequest& request) {
    QStringList names;
    for (const auto& part : request.parts())
        names.append(part.name);
    return names;
}

// Gives the first part of that name. The "(absent)" marker keeps a missing part apart from one
// sent empty, and shows up readably in a failed comparison.
QString partValue(const RecordedRequest& request, const QString& name) {
    for (const auto& part : request.parts())
        if (part.name == name)
            return QString::fromUtf8(part.data);
    return QStringLiteral("(absent)");
}

} // namespace

// Qt Test calls init before and cleanup after each data row, so request counts and controller
// state start anew for each row. That is why tests can expect exactly one request.
class TestQuestionEditors : public QObject {
    Q_OBJECT

    std::unique_ptr<QuizFixture> f;

    // The reset must come before the opening, or the editor would start from the fields of an
    // earlier question; std::nullopt asks for a new one. QVERIFY cannot be used in a function that
    // returns a value, so callers check the pointer themselves.
    RightAndWrongQuestion* newRightAndWrong() {
        f->quiz()->resetQuestion();
        openRightAndWrongQuestion(std::nullopt);
        return shownPage<RightAndWrongQuestion>();
    }
    ChooseTheAnswerQuestion* newChooseTheAnswer() {
        f->quiz()->resetQuestion();
        openChooseTheAnswerQuestion(std::nullopt);
        return shownPage<ChooseTheAnswerQuestion>();
    }

private slots:
    // The lecture is opened before the quiz, so that it lies under the editor and a published
    // question can lead back to it. A failed QVERIFY here makes Qt Test skip the test body.
    void init() {
        f = std::make_unique<QuizFixture>();
        f->openLecture();
        QVERIFY(f->openQuiz(5));
        // Both saving paths answer with success, since the data rows below save new questions as
        // well as existing ones.
        for (const char* path :
             {"teacher/courses/quizz/question/create", "teacher/courses/quizz/question/update"})
            f->server.on(QString::fromLatin1(path), ScriptedReply::json(200, okReply()));
        f->server.on(QStringLiteral("teacher/courses/quizz/publish"),
                     ScriptedReply::json(200, okReply("Published")));
    }
    void cleanup() { f.reset(); }

    // At most one box is ticked, and unticking the ticked one leaves none.
    void theTwoBoxesExcludeEachOther() {
        RightAndWrongQuestion* page = newRightAndWrong();
        QVERIFY(page);
        QCOMPARE(page->rightBox()->accessibleName(), QStringLiteral("True"));
        QCOMPARE(page->wrongBox()->accessibleName(), QStringLiteral("False"));
        tap(page->rightBox());
        QTRY_VERIFY(page->rightBox()->isChecked());
        tap(page->wrongBox());
        QTRY_VERIFY(page->wrongBox()->isChecked());
        QVERIFY(!page->rightBox()->isChecked());
        // The ticks on screen and the flags in the controller are checked separately, so a box
        // that moves without its flag is caught.
        QCOMPARE(f->quiz()->isRight.value(), false);
        QCOMPARE(f->quiz()->isWrong.value(), true);
        // A second tap on the ticked box must clear it, which an exclusive QButtonGroup would not
        // allow.
        tap(page->wrongBox());
        QTRY_VERIFY(!page->wrongBox()->isChecked());
        QVERIFY(!page->rightBox()->isChecked());
        QVERIFY(!f->quiz()->isWrong.value());
    }

    // What the buttons of both editors send, and where the editor goes afterwards.
    void theButtonsSaveTheQuestion_data() {
        // The four rows cover every pairing of any two flags without running all eight
        // combinations. The path depends on "edit" alone: create for a new question, update for a
        // saved one.
        QTest::addColumn<bool>("multipleChoice");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("addAnother");
        QTest::addColumn<QString>("path");
        QTest::newRow("right or wrong, new, New Question")
            << false << false << true << "teacher/courses/quizz/question/create";
        QTest::newRow("right or wrong, saved, Save & publish")
            << false << true << false << "teacher/courses/quizz/question/update";
        QTest::newRow("multiple choice, new, Save & publish")
            << true << false << false << "teacher/courses/quizz/question/create";
        QTest::newRow("multiple choice, saved, New Question")
            << true << true << true << "teacher/courses/quizz/question/update";
    }
    void theButtonsSaveTheQuestion() {
        QFETCH(bool, multipleChoice);
        QFETCH(bool, edit);
        QFETCH(bool, addAnother);
        QFETCH(QString, path);
        // Each branch leaves the button to press here, so the checks after the tap are shared by
        // both editors.
        QAbstractButton* button = nullptr;
        if (multipleChoice) {
            ChooseTheAnswerQuestion* page = nullptr;
            if (edit) {
                // The controller is filled from question 12 before its editor opens, as the
                // new-question helper resets it before opening. Question 12 is multiple choice;
                // 11, used in the other branch, is right or wrong.
                f->quiz()->initMultiAnswerQuestion(12);
                openChooseTheAnswerQuestion(12);
                page = shownPage<ChooseTheAnswerQuestion>();
            } else {
                page = newChooseTheAnswer();
                QVERIFY(page);
                // A new multiple choice question gets its text, the correct answer and one further
                // answer. Typing "Joule" is not enough: the link has to turn it into a row, and
                // the wait makes sure that has happened before the save.
                typeInto(page->questionEnglish(), QStringLiteral("Unit of force"));
                typeInto(page->correctEnglish(), QStringLiteral("Newton"));
                typeInto(page->newAnswerEnglish(), QStringLiteral("Joule"));
                tap(page->newAnswerLink());
                QTRY_COMPARE(answerRows(page).size(), 1);
            }
            QVERIFY(page);
            button = addAnother ? page->newQuestionButton() : page->publishButton();
        } else {
            RightAndWrongQuestion* page = nullptr;
            if (edit) {
                f->quiz()->initRightWrongQuestion(11);
                openRightAndWrongQuestion(11);
                page = shownPage<RightAndWrongQuestion>();
            } else {
                page = newRightAndWrong();
                QVERIFY(page);
                typeInto(page->english(), QStringLiteral("Vectors have a size"));
                tap(page->rightBox());
            }
            QVERIFY(page);
            button = addAnother ? page->newQuestionButton() : page->publishButton();
        }
        // An empty name is ruled out first, because an empty text would otherwise match it. For
        // the publish button the name "Save & publish" becomes "Save && publish" before the
        // comparison; a name without an ampersand is compared unchanged.
        QVERIFY(!button->accessibleName().isEmpty());
        // The "&" of "Save & publish" is shown, not taken for a shortcut mark.
        QCOMPARE(button->text(), button->accessibleName().replace(u'&', QStringLiteral("&&")));
        tap(button);
        // Waiting for the count also guarantees that first() on the next line has an element to
        // return.
        QTRY_COMPARE(f->requestsTo(path).size(), 1);
        const RecordedRequest request = f->requestsTo(path).first();
        // An update names the question (12 or 11), while a create names the quiz the question
        // belongs to, 5.
        if (edit)
            QCOMPARE(partValue(request, QStringLiteral("quizz_question_id")),
                     QString::number(multipleChoice ? 12 : 11));
        else
            QCOMPARE(partValue(request, QStringLiteral("quizz_id")), QStringLiteral("5"));
        QVERIFY(partNames(request).contains(QStringLiteral("name_en")));
        // "New Question" leads to the sheet of question kinds and must not publish; the other
        // button publishes once and ends on the lecture page. The check for no publishing comes
        // after the sheet is shown, when the save has already run its course.
        if (addAnother) {
            QVERIFY(shownSheet<QuizzeTypeBottomSheet>());
            QVERIFY(f->requestsTo(QStringLiteral("teacher/courses/quizz/publish")).isEmpty());
        } else {
            QTRY_COMPARE(f->requestsTo(QStringLiteral("teacher/courses/quizz/publish")).size(), 1);
            QVERIFY(shownPage<DetailsLecture>());
        }
    }

    // A check that fails says why and sends nothing.
    void aRefusedSaveSendsNothing_data() {
        QTest::addColumn<bool>("multipleChoice");
        QTest::addColumn<QString>("message");
        QTest::newRow("right or wrong without a question") << false << "Name question field is required";
        QTest::newRow("multiple choice without a question") << true << "Name question field is required";
    }
    void aRefusedSaveSendsNothing() {
        QFETCH(bool, multipleChoice);
        QFETCH(QString, message);
        QWidget* page = nullptr;
        QAbstractButton* publish = nullptr;
        if (multipleChoice) {
            // The helper leaves all fields empty, so pressing publish at once is enough to be
            // refused.
            ChooseTheAnswerQuestion* editor = newChooseTheAnswer();
            QVERIFY(editor);
            page = editor;
            publish = editor->publishButton();
        } else {
            RightAndWrongQuestion* editor = newRightAndWrong();
            QVERIFY(editor);
            page = editor;
            publish = editor->publishButton();
        }
        tap(publish);
        QTRY_COMPARE(engine::currentSnackBar(), message);
        // Runs the event loop a little longer, so a request sent just after the message would be
        // recorded before the list is checked for being empty.
        QTest::qWait(20);
        QVERIFY(f->requestsTo(QStringLiteral("teacher/courses/quizz/question/create")).isEmpty());
        // A refused save must leave the user on the same editor, compared by pointer and not just
        // by type.
        QCOMPARE(engine::navigator().currentPage(), page);
    }

    // Each equation row: the link while its field is empty, the field once the equation sheet wrote
    // into it; the sheet edits that row's own state and field.
    void anEquationRowFollowsItsField_data() {
        // Each value is a two-letter editor prefix, a colon and the object name of the row.
        // "mc:correctEquation" opens the multiple choice editor, and mid(3) then leaves
        // "correctEquation" for findChild.
        QTest::addColumn<QString>("row");
        QTest::newRow("right or wrong: the question") << "rw:questionEquation";
        QTest::newRow("multiple choice: the question") << "mc:questionEquation";
        QTest::newRow("multiple choice: the correct answer") << "mc:correctEquation";
        QTest::newRow("multiple choice: the new answer") << "mc:newAnswerEquation";
    }
    void anEquationRowFollowsItsField() {
        QFETCH(QString, row);
        QuizzTeacherController& c = *f->quiz();
        const bool multipleChoice = row.startsWith(QStringLiteral("mc:"));
        // The casts give both branches one type, as the conditional operator cannot join two
        // unrelated page pointers by itself.
        QWidget* page = multipleChoice ? static_cast<QWidget*>(newChooseTheAnswer())
                                       : static_cast<QWidget*>(newRightAndWrong());
        QVERIFY(page);
        auto* equation = page->findChild<EquationRow*>(row.mid(3));
        QVERIFY(equation);
        const bool correct = row.endsWith(QStringLiteral("correctEquation"));
        const bool newAnswer = row.endsWith(QStringLiteral("newAnswerEquation"));
        // The text and its math state are chosen by the same two flags and must stay paired; a
        // name matching neither ending means the question's own equation. They are references, so
        // later reads see what the sheet and the field wrote.
        QProperty<QString>& field = correct     ? c.correctAnswerEquationController
                                    : newAnswer ? c.newAnswerEquationController
                                                : c.questionEquationController;
        QProperty<MathExpression>& state = correct     ? c.correctAnswerMathController
                                           : newAnswer ? c.newAnswerMathController
                                                       : c.questionMathController;
        QVERIFY(equation->addLink()->isVisible());
        QVERIFY(!equation->edit()->isVisible());
        QCOMPARE(equation->addLink()->accessibleName(), QStringLiteral("Add Equation"));
        tap(equation->addLink());
        QVERIFY(insertEquation(QStringLiteral("x+1")));
        // Inserting has to set both the plain text and the math state, as the sheet and the row's
        // field each work with their own one.
        QCOMPARE(field.value(), QStringLiteral("x+1"));
        QCOMPARE(state.value().tex, QStringLiteral("x+1"));
        QTRY_VERIFY(equation->edit()->isVisible());
        QVERIFY(!equation->addLink()->isVisible());
        QCOMPARE(equation->edit()->text(), QStringLiteral("x+1"));
        QCOMPARE(equation->edit()->accessibleName(), QStringLiteral("Equation"));
        QVERIFY(!equation->sigma()->accessibleName().isEmpty());
        // The sigma icon opens the sheet on the same place; closing it without "Insert" keeps the field.
        tap(equation->sigma());
        InsertQuestionMath* sheet = shownSheet<InsertQuestionMath>();
        QVERIFY(sheet);
        QVERIFY(sheet->previewTex().contains(QStringLiteral("x+1")));
        // The 2 is typed only into the sheet's keyboard. Going back throws it away, so the field
        // still reads "x+1".
        QTest::keyClicks(sheet->keyboard(), QStringLiteral("2"));
        engine::navigator().back();
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        QCOMPARE(field.value(), QStringLiteral("x+1"));
        QVERIFY(equation->edit()->isVisible());
        // What is typed into the field goes into it.
        equation->edit()->setFocus();
        // The caret is moved to the end first, so the outcome does not depend on where it stood:
        // "x+1" followed by "+y" gives "x+1+y".
        QTest::keyClick(equation->edit(), Qt::Key_End);
        QTest::keyClicks(equation->edit(), QStringLiteral("+y"));
        QCOMPARE(field.value(), QStringLiteral("x+1+y"));
    }

    // The picture box: a tap picks a picture, and once one is there a tap drops it.
    void thePictureBoxPicksAndDrops() {
        // The picker's answer is set before the tap that asks for it. The name has two dots, so a
        // label that cut it at the first one would fail the check below.
        f->picked = PickedFile{QStringLiteral("/tmp/scans/vector.final.png"), 1200};
        RightAndWrongQuestion* page = newRightAndWrong();
        QVERIFY(page);
        QWidget* box = nullptr;
        // The assignment sits inside the retried condition, so each try searches again; the extra
        // parentheses mark it as intended. The box is found under another object name once a
        // picture is there, so the pointer is fetched anew after each change.
        QTRY_VERIFY((box = page->findChild<QWidget*>(QStringLiteral("uploadQuestionImage"))));
        QCOMPARE(box->accessibleName(), QStringLiteral("Upload question Image"));
        tap(box);
        QTRY_VERIFY((box = page->findChild<QWidget*>(QStringLiteral("questionImage"))));
        QVERIFY(f->quiz()->attach.value());
        QVERIFY(box->accessibleName().contains(QStringLiteral("vector.final.png")));
        tap(box);
        QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("uploadQuestionImage")));
        // Dropping the picture has to clear both the flag and the path, leaving nothing of it for
        // a later save.
        QVERIFY(!f->quiz()->attach.value());
        QVERIFY(f->quiz()->filePath.value().isEmpty());
    }

    // The editors write HTML into their fields, start from them, and empty when their handle clears.
    void theEditorsFollowTheirFields() {
        QuizzTeacherController& c = *f->quiz();
        c.resetQuestion();
        // Set after the reset, which would wipe it, and before the page opens, so that the editor
        // must pick it up as its starting text.
        c.correctAnswerArController = QStringLiteral("<p>نيوتن</p>");
        openChooseTheAnswerQuestion(std::nullopt);
        ChooseTheAnswerQuestion* page = shownPage<ChooseTheAnswerQuestion>();
        QVERIFY(page);
        QCOMPARE(page->correctArabic()->editor()->textEdit()->toPlainText(), QStringLiteral("نيوتن"));
        QCOMPARE(page->correctArabic()->editor()->textEdit()->layoutDirection(), Qt::RightToLeft);
        typeInto(page->questionEnglish(), QStringLiteral("Force"));
        QVERIFY(c.questionEnController.value().contains(QStringLiteral("Force")));
        typeInto(page->newAnswerEnglish(), QStringLiteral("Watt"));
        // Clearing one handle must empty only its own editor; the question typed earlier has to
        // survive.
        c.newAnswerEnEditor.clear();
        QTRY_VERIFY(page->newAnswerEnglish()->editor()->textEdit()->toPlainText().isEmpty());
        QVERIFY(
            page->questionEnglish()->editor()->textEdit()->toPlainText().contains(QStringLiteral("Force")));
    }

    // "New Answer" moves the typed answer into the rows; a lone row has no delete button.
    void newAnswerAddsARow() {
        ChooseTheAnswerQuestion* page = newChooseTheAnswer();
        QVERIFY(page);
        // Nothing has been typed yet, so this tap must be refused with a message and add no row.
        tap(page->newAnswerLink());
        QTRY_COMPARE(engine::currentSnackBar(), QStringLiteral("Must fill Answer fields"));
        QVERIFY(answerRows(page).isEmpty());
        typeInto(page->newAnswerEnglish(), QStringLiteral("Joule"));
        tap(page->newAnswerLink());
        QTRY_COMPARE(answerRows(page).size(), 1);
        // A lone row offers no button at all, so the accessor gives null; once a second row
        // exists, both rows must have one.
        QVERIFY(!answerRows(page).first()->deleteButton());
        QTRY_VERIFY(page->newAnswerEnglish()->editor()->textEdit()->toPlainText().isEmpty());
        // The English field was just seen to be empty, so this answer has Arabic text only, and
        // the second row must take that as its name.
        page->newAnswerArabic()->editor()->textEdit()->insertPlainText(QStringLiteral("واط"));
        tap(page->newAnswerLink());
        QTRY_COMPARE(answerRows(page).size(), 2);
        for (answerItem* row : answerRows(page))
            QVERIFY(row->deleteButton());
        QCOMPARE(answerRows(page).at(1)->accessibleName(), QStringLiteral("واط"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include must follow the
// class, because a Q_OBJECT class defined in a .cpp file needs its generated code in the same
// translation unit.
QTEST_MAIN(TestQuestionEditors)
#include "tst_question_editors.moc"
