/*
 * Drives the answer rows of the multiple-choice question page with real clicks and key presses,
 * along with the delete prompt and edit sheet they open. Each test starts from a quiz already
 * loaded by the fixture, then opens the page either on the scripted question 12 or on a new
 * question whose answers are put straight into the controller's listAnswer. After acting on a row,
 * a test compares three places that must agree: the controller's list, the rows on the page and
 * the requests the scripted server recorded. Pages, sheets and rows appear later than the call
 * that causes them, so the helpers wait before returning.
 */
#include "quiz_fixture.h"

#include "widgets/rich_text_editor.h"
#include "widgets/teacher/answer_item.h"
#include "widgets/teacher/edit_answer_bottom_sheet.h"
#include "widgets/teacher/quiz_editor_parts.h"
#include "widgets/tex_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

using namespace testing;
using models::quizz_details::Answer;

namespace {

// An omitted equation is stored as an empty string, not left absent as in a server answer that has
// no such key.
Answer localAnswer(qint64 id, const QString& english, const QString& arabic, const QString& equation = {}) {
    Answer answer;
    answer.id = id;
    answer.answer = english;
    answer.answerAr = arabic;
    answer.equation = equation;
    return answer;
}

// Rows come back in child order, and the tests index them as positions in listAnswer. Only direct
// children count, so nothing nested inside a row can shift the numbering.
QList<answerItem*> answerRows(ChooseTheAnswerQuestion* page) {
    return page->answerRows()->findChildren<answerItem*>(Qt::FindDirectChildrenOnly);
}

// An absent English text becomes "-", which keeps it distinct from one that is present but empty.
QStringList englishOf(const QList<Answer>& answers) {
    QStringList texts;
    for (const Answer& answer : answers)
        texts.append(answer.answer.value_or(QStringLiteral("-")));
    return texts;
}

} // namespace

class TestAnswerRows : public QObject {
    Q_OBJECT

    std::unique_ptr<QuizFixture> f;

    // A new multiple-choice question holding `answers` as its other answers.
    ChooseTheAnswerQuestion* newQuestionWith(const QList<Answer>& answers) {
        // The answers go in after the reset, so the reset cannot drop them, and before the page
        // opens, so it finds them there.
        f->quiz()->resetQuestion();
        f->quiz()->listAnswer = answers;
        openChooseTheAnswerQuestion(std::nullopt);
        ChooseTheAnswerQuestion* page = shownPage<ChooseTheAnswerQuestion>();
        if (page) {
            // A timeout is not reported here; the caller notices it through its own checks on the
            // rows.
            const bool shown = QTest::qWaitFor([&] { return answerRows(page).size() == answers.size(); });
            Q_UNUSED(shown);
        }
        return page;
    }
    // The saved question 12: Newton correct, Metre (with an equation) and Second the others.
    ChooseTheAnswerQuestion* savedQuestion() {
        // Question 12 is looked up in the quiz that init() loaded, so this works only after
        // openQuiz(5) has finished.
        f->quiz()->initMultiAnswerQuestion(12);
        openChooseTheAnswerQuestion(12);
        ChooseTheAnswerQuestion* page = shownPage<ChooseTheAnswerQuestion>();
        if (page) {
            // The reply holds three answers, but the correct one gets no row: row 0 is Metre (202)
            // and row 1 is Second (203).
            const bool shown = QTest::qWaitFor([&] { return answerRows(page).size() == 2; });
            Q_UNUSED(shown);
        }
        return page;
    }
    // Returns null when no sheet appears in time, so callers verify the result before using it.
    EditAnswerBottomSheet* openSheet(answerItem* row) {
        tap(row->editButton());
        return shownSheet<EditAnswerBottomSheet>();
    }

private slots:
    void init() {
        f = std::make_unique<QuizFixture>();
        f->openLecture();
        QVERIFY(f->openQuiz(5));
    }
    // Destroying the fixture here matters: otherwise the assignment in the next init() would
    // construct a new one while the old one still lives, both using the same global navigator.
    void cleanup() { f.reset(); }

    void aRowShowsItsAnswer() {
        ChooseTheAnswerQuestion* page = savedQuestion();
        QVERIFY(page);
        const QList<answerItem*> rows = answerRows(page);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)->findChild<QLabel*>(QStringLiteral("answerText"))->accessibleName(),
                 QStringLiteral("Metre"));
        // The stored equation is plain "m"; the row adds the $$ delimiters.
        QCOMPARE(rows.at(0)->findChild<TexLabel*>()->tex(), QStringLiteral("$$m$$"));
        QVERIFY(!rows.at(1)->findChild<TexLabel*>()); // no equation, no TeX line
        QCOMPARE(rows.at(1)->editButton()->accessibleName(), QStringLiteral("Edit answer (2)"));
    }

    // Only a list of exactly one answer hides the delete button.
    void theDeleteButtonNeedsAnotherAnswer_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("three") << 3;
    }
    void theDeleteButtonNeedsAnotherAnswer() {
        QFETCH(int, count);
        QList<Answer> answers;
        // The ids run from -1, so three answers get -1, 0 and 1. They differ from the list
        // positions 0, 1 and 2.
        for (int i = 0; i < count; ++i)
            answers.append(localAnswer(i - 1, QStringLiteral("A%1").arg(i), QStringLiteral("ع%1").arg(i)));
        ChooseTheAnswerQuestion* page = newQuestionWith(answers);
        QVERIFY(page);
        for (answerItem* row : answerRows(page)) {
            QCOMPARE(row->deleteButton() != nullptr, count != 1);
            if (row->deleteButton())
                QVERIFY(!row->deleteButton()->accessibleName().isEmpty());
        }
    }

    // The delete button asks first; only "Delete" removes the answer, a saved one on the server too.
    void deletingAnAnswerAsksFirst_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("left");
        // Holds the answer id the server must be asked to delete; empty means no request may be
        // sent at all.
        QTest::addColumn<QString>("deleted");
        QTest::newRow("new question, cancelled") << false << false << QStringList{"A", "B", "C"} << "";
        QTest::newRow("new question, deleted") << false << true << QStringList{"A", "C"} << "";
        QTest::newRow("saved question, cancelled") << true << false << QStringList{"Metre", "Second"} << "";
        QTest::newRow("saved question, deleted") << true << true << QStringList{"Metre"} << "203";
    }
    void deletingAnAnswerAsksFirst() {
        QFETCH(bool, saved);
        QFETCH(bool, confirm);
        QFETCH(QStringList, left);
        QFETCH(QString, deleted);
        // Scripted for the cancelled cases too, where the closing check expects no request.
        f->server.on(QStringLiteral("teacher/delete_item"), ScriptedReply::json(200, okReply("Deleted")));
        ChooseTheAnswerQuestion* page =
            saved ? savedQuestion()
                  : newQuestionWith(
                        {localAnswer(-1, "A", "أ"), localAnswer(0, "B", "ب"), localAnswer(1, "C", "ج")});
        QVERIFY(page);
        // Row 1 is "B" in the new question and "Second", id 203, in the saved one.
        tap(answerRows(page).at(1)->deleteButton());
        DeleteConformation* sheet = shownSheet<DeleteConformation>();
        QVERIFY(sheet);
        tap(confirm ? sheet->deleteButton() : sheet->cancelButton());
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        if (!deleted.isEmpty()) {
            QTRY_COMPARE(f->requestsTo(QStringLiteral("teacher/delete_item")).size(), 1);
            const RecordedRequest request = f->requestsTo(QStringLiteral("teacher/delete_item")).first();
            QCOMPARE(request.queryValue("type"), QStringLiteral("QuizzAnswer"));
            QCOMPARE(request.queryValue("id"), deleted);
        }
        // The list and the rows are both polled, since either may change only after the prompt has
        // closed.
        QTRY_COMPARE(englishOf(f->quiz()->listAnswer.value()), left);
        QTRY_COMPARE(answerRows(page).size(), left.size());
        // Gives an unwanted request time to show up before its absence is checked.
        QTest::qWait(20);
        if (deleted.isEmpty())
            QVERIFY(f->requestsTo(QStringLiteral("teacher/delete_item")).isEmpty());
    }

    // The sheet starts from the answer: its title counts from 1, an absent equation is empty.
    void theSheetStartsFromItsAnswer() {
        ChooseTheAnswerQuestion* page = savedQuestion();
        QVERIFY(page);
        EditAnswerBottomSheet* sheet = openSheet(answerRows(page).at(1));
        QVERIFY(sheet);
        QCOMPARE(sheet->title()->text(), QStringLiteral("Edit answer (2)"));
        QCOMPARE(sheet->english()->editor()->textEdit()->toPlainText(), QStringLiteral("Second"));
        QCOMPARE(sheet->arabic()->editor()->textEdit()->toPlainText(), QStringLiteral("ثانية"));
        QVERIFY(sheet->equation()->edit()->isVisible()); // the field, always
        QVERIFY(sheet->equation()->edit()->text().isEmpty());
        QCOMPARE(sheet->saveButton()->accessibleName(), QStringLiteral("Save"));
    }

    // "Save" stores the texts as typed (an empty English text stays empty) in the answer the sheet
    // was opened for; closing it otherwise changes nothing.
    void theSheetSavesWhatWasTyped_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("save");
        QTest::newRow("new question, saved") << false << true;
        QTest::newRow("new question, dismissed") << false << false;
        QTest::newRow("saved question, saved") << true << true;
        QTest::newRow("saved question, dismissed") << true << false;
    }
    void theSheetSavesWhatWasTyped() {
        QFETCH(bool, saved);
        QFETCH(bool, save);
        // Both branches begin with Metre, equation "m", followed by Second, so the same
        // expectations serve either case.
        ChooseTheAnswerQuestion* page =
            saved
                ? savedQuestion()
                : newQuestionWith({localAnswer(-1, "Metre", "متر", "m"), localAnswer(0, "Second", "ثانية")});
        QVERIFY(page);
        EditAnswerBottomSheet* sheet = openSheet(answerRows(page).at(0));
        QVERIFY(sheet);
        sheet->english()->editor()->textEdit()->clear();
        QTextEdit* arabic = sheet->arabic()->editor()->textEdit();
        // The insertion has to follow the existing word, so that "متر" becomes "متر مربع".
        arabic->moveCursor(QTextCursor::End);
        arabic->insertPlainText(QStringLiteral(" مربع"));
        tap(sheet->equation()->sigma());
        // The equation sheet goes on from the answer's "m", over the answer's sheet, which stays.
        QVERIFY(insertEquation(QStringLiteral("2")));
        QCOMPARE(shownSheet<EditAnswerBottomSheet>(), sheet);
        QCOMPARE(sheet->equationText.value(), QStringLiteral("m2"));
        if (save) {
            tap(sheet->saveButton());
        } else {
            // Going back closes the sheet without saving, so the edits made above must be lost.
            engine::navigator().back();
        }
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        const Answer first = f->quiz()->listAnswer.value().first();
        if (save) {
            // The "-" fallback tells the cases apart: an absent text would give "-" and fail, so
            // the cleared text must be stored as an empty value.
            QCOMPARE(first.answer.value_or(QStringLiteral("-")), QString());
            // Checks containment, so any markup stored around the text does not matter.
            QVERIFY(first.answerAr.value_or(QString()).contains(QStringLiteral("متر مربع")));
            QCOMPARE(first.equation.value_or(QString()), QStringLiteral("m2"));
            QTRY_COMPARE(answerRows(page).first()->findChild<TexLabel*>()->tex(), QStringLiteral("$$m2$$"));
        } else {
            QCOMPARE(first.answer.value_or(QString()), QStringLiteral("Metre"));
            QCOMPARE(first.equation.value_or(QString()), QStringLiteral("m"));
        }
        // Saving replaces the answer in place; an appended copy would make three.
        QCOMPARE(englishOf(f->quiz()->listAnswer.value()).size(), 2);
    }

    // The answer the sheet was opened for is the one saved, even once the list has moved under it.
    void theSheetSavesTheAnswerItWasOpenedFor() {
        ChooseTheAnswerQuestion* page =
            newQuestionWith({localAnswer(-1, "A", "أ"), localAnswer(0, "B", "ب"), localAnswer(1, "C", "ج")});
        QVERIFY(page);
        EditAnswerBottomSheet* sheet = openSheet(answerRows(page).at(2));
        QVERIFY(sheet);
        // The argument is a position, not an id: "A" at position 0 goes, although "B" has id 0.
        // "C" moves from position 2 to 1, so saving by the remembered position would miss it.
        f->quiz()->deleteAnswer(0); // "A" goes while the sheet is open
        QTextEdit* english = sheet->english()->editor()->textEdit();
        english->setFocus();
        // The cursor goes to the end first, so the typed 2 makes "C2" and not "2C".
        QTest::keyClick(english, Qt::Key_End);
        QTest::keyClicks(english, QStringLiteral("2"));
        tap(sheet->saveButton());
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        const QStringList texts = englishOf(f->quiz()->listAnswer.value());
        // Two entries show that the save neither added an answer nor brought "A" back.
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(0), QStringLiteral("B"));
        QVERIFY(texts.at(1).contains(QStringLiteral("C2")));
    }
};

// Supplies main() with the application object the widgets need. The moc include follows because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAnswerRows)
#include "tst_answer_rows.moc"
