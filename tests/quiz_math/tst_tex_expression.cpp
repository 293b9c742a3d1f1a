// The math keyboard's edits of a TeX text: insertion with the cursor into a template's first slot,
// moves over whole commands and in and out of slots, Backspace by whole nodes, and the check that
// holds the preview back for an unfinished expression.
#include "utils/tex_expression.h"

#include <QTest>

namespace {

// "@" marks the cursor in the texts of the tables.
MathExpression marked(const QString& text) {
    // The marker's index becomes the cursor, so the cursor counts the characters before it:
    // "x^{@}" gives the text "x^{}" with the cursor at 3. The text must hold a marker; without one
    // the index, and so the cursor, would be -1.
    const int at = int(text.indexOf(u'@'));
    QString tex = text;
    tex.remove(at, 1);
    return {tex, at};
}

// The reverse of marked(), so one string comparison checks both the text and the cursor, and a
// failure prints them together. QString::insert pads with blanks past the end, so a cursor left
// beyond the text shows up as a mismatch.
QString marking(const MathExpression& expression) {
    QString text = expression.tex;
    text.insert(expression.cursor, u'@');
    return text;
}

} // namespace

// Table tests of edits that take one expression and return another; each slot ending in _data
// feeds the slot of the same name. Nothing here needs a widget, hence the main without a GUI.
class TexExpression : public QObject {
    Q_OBJECT

private slots:
    void insertion_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("after");
        // A snippet with slots leaves the cursor in the first of them: behind "\frac{", at 6, not
        // behind the whole template.
        QTest::newRow("fraction into nothing") << "@"
                                               << "\\frac{}{}"
                                               << "\\frac{@}{}";
        QTest::newRow("power after a letter") << "x@"
                                              << "^{}"
                                              << "x^{@}";
        QTest::newRow("root's index first") << "@"
                                            << "\\sqrt[]{}"
                                            << "\\sqrt[@]{}";
        QTest::newRow("a digit into a slot") << "\\frac{1}{@}"
                                             << "2"
                                             << "\\frac{1}{2@}";
        // A snippet without slots leaves the cursor right behind itself, from 1 to 2 here.
        QTest::newRow("between two letters") << "a@b"
                                             << "+"
                                             << "a+@b";
        // A command's name runs on over letters, so without the blank TeX would read one unknown
        // command, "\alphax".
        QTest::newRow("letter after a command") << "\\alpha@"
                                                << "x"
                                                << "\\alpha x@";
        // The same blank is needed when the letter already stands behind the cursor. The cursor
        // ends up after the blank, directly before the letter.
        QTest::newRow("command before a letter") << "@x"
                                                 << "\\pi"
                                                 << "\\pi @x";
        // A digit ends a command's name by itself, so no blank is added.
        QTest::newRow("digit after a command") << "\\pi@"
                                               << "2"
                                               << "\\pi2@";
        // A cursor inside a command's name, here at 3, first goes back to the command's start;
        // inserting in place would split the name.
        QTest::newRow("cursor inside a command") << "\\al@pha"
                                                 << "2"
                                                 << "2@\\alpha";
        // This row has no marker. insertion() gives it a cursor of 99, which has to count as the
        // end of the one-letter text.
        QTest::newRow("cursor past the end") << "x"
                                             << "1"
                                             << "x1@";
    }
    void insertion() {
        QFETCH(QString, before);
        QFETCH(QString, snippet);
        QFETCH(QString, after);
        MathExpression start = before.contains(u'@') ? marked(before) : MathExpression{before, 99};
        QCOMPARE(marking(tex_expression::inserted(start, snippet)), after);
    }

    void moves_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("after");
        QTest::newRow("into a numerator") << "@\\frac{1}{2}" << true << "\\frac{@1}{2}";
        // One step crosses both the closing and the opening brace, from 7 to 9; no stop between
        // the two slots.
        QTest::newRow("numerator to denominator") << "\\frac{1@}{2}" << true << "\\frac{1}{@2}";
        QTest::newRow("out of a denominator") << "\\frac{1}{2@}" << true << "\\frac{1}{2}@";
        // The blank that ends the command belongs to it, so one step goes from 0 to 7.
        QTest::newRow("over a whole command") << "@\\alpha x" << true << "\\alpha @x";
        QTest::newRow("index to radicand") << "\\sqrt[3@]{x}" << true << "\\sqrt[3]{@x}";
        QTest::newRow("right at the end") << "x@" << true << "x@";
        // Moving left enters a slot at its end, as moving right enters one at its start.
        QTest::newRow("back into a script") << "x^{2}@" << false << "x^{2@}";
        QTest::newRow("out of a numerator") << "\\frac{@1}{2}" << false << "@\\frac{1}{2}";
        QTest::newRow("denominator to numerator") << "\\frac{1}{@2}" << false << "\\frac{1@}{2}";
        QTest::newRow("back over a command") << "\\alpha @x" << false << "@\\alpha x";
        QTest::newRow("left at the start") << "@x" << false << "@x";
        // A slot without its closing brace reaches to the end of the text. The move works inside
        // it and adds no brace.
        QTest::newRow("unclosed slot") << "\\frac{1}{2@" << false << "\\frac{1}{@2";
    }
    void moves() {
        QFETCH(QString, before);
        QFETCH(bool, right);
        QFETCH(QString, after);
        const MathExpression start = marked(before);
        const MathExpression moved =
            right ? tex_expression::movedRight(start) : tex_expression::movedLeft(start);
        QCOMPARE(marking(moved), after);
    }

    void backspace_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("a whole command") << "\\alpha@"
                                         << "@";
        QTest::newRow("a command between two") << "1\\alpha @x"
                                               << "1@x";
        QTest::newRow("the letter after a command") << "\\alpha x@"
                                                    << "\\alpha @";
        // Taking out the 2 would join "\pi" and "x" into one name, so a blank takes its place and
        // the cursor stands after it.
        QTest::newRow("command kept apart") << "\\pi2@x"
                                            << "\\pi @x";
        // With every slot empty the template goes in one press.
        QTest::newRow("an empty template") << "\\frac{}{}@"
                                           << "@";
        // From behind a filled template the first press only moves into the last slot. The text
        // stays the same, so one key can't wipe out a whole fraction.
        QTest::newRow("into a filled template") << "\\frac{1}{2}@"
                                                << "\\frac{1}{2@}";
        // An empty slot has nothing to delete, but the numerator is filled, so the cursor goes to
        // that slot's end and the template stays.
        QTest::newRow("empty slot to the previous") << "\\frac{1}{@}"
                                                    << "\\frac{1@}{}";
        QTest::newRow("empty template from inside") << "\\frac{@}{}"
                                                    << "@";
        // At the start of a filled script the cursor steps out in front of "^", from 3 to 1, and
        // the 2 is kept. The next row, with nothing in the script, removes it instead.
        QTest::newRow("filled script from inside") << "x^{@2}"
                                                   << "x@^{2}";
        QTest::newRow("empty script from inside") << "x^{@}"
                                                  << "x@";
        QTest::newRow("nothing before") << "@x"
                                        << "@x";
        QTest::newRow("in an unclosed slot") << "\\frac{1}{2@"
                                             << "\\frac{1}{@";
    }
    void backspace() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(marking(tex_expression::backspaced(marked(before))), after);
    }

    void readable_data() {
        QTest::addColumn<QString>("tex");
        QTest::addColumn<bool>("readable");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("power") << "x^{2}" << true;
        // A script's argument may be a single character without braces.
        QTest::newRow("bare power") << "x^2" << true;
        QTest::newRow("fraction") << "\\frac{1}{2}" << true;
        QTest::newRow("root with index") << "\\sqrt[3]{x}" << true;
        QTest::newRow("command and letter") << "\\alpha x" << true;
        QTest::newRow("leading minus") << "-x" << true;
        // A minus may open an operand, both at the start of the text and after a relation; a plus
        // before "=" in a later row lacks its right operand.
        QTest::newRow("equals minus") << "x=-1" << true;
        QTest::newRow("empty denominator") << "\\frac{1}{}" << false;
        QTest::newRow("unclosed denominator") << "\\frac{1}{" << false;
        // The index counts as a slot too, so an empty one holds the preview back even though the
        // radicand is filled.
        QTest::newRow("empty index") << "\\sqrt[]{x}" << false;
        QTest::newRow("script without argument") << "x^" << false;
        QTest::newRow("trailing plus") << "1+" << false;
        QTest::newRow("leading equals") << "=x" << false;
        QTest::newRow("two operators") << "x+=1" << false;
        QTest::newRow("stray brace") << "x}" << false;
        QTest::newRow("lone backslash") << "x\\" << false;
    }
    void readable() {
        QFETCH(QString, tex);
        QFETCH(bool, readable);
        QCOMPARE(tex_expression::isReadable(tex), readable);
    }
};

QTEST_GUILESS_MAIN(TexExpression)
#include "tst_tex_expression.moc"
