// The equation sheet as the quiz editor opens it through the kit's hook: where its expression
// starts (the place's state, else the field's equation), what "Insert" writes (an empty expression
// an empty text), a dismissal that leaves the field alone, the preview held at the last readable
// expression, typing on the keyboard, and the keys' names.
#include "../widgets/kit_fixture.h"

#include "router/app_wiring.h"
#include "widgets/equation_place.h"
#include "widgets/insert_question_math.h"
#include "widgets/math_keyboard.h"
#include "widgets/tex_label.h"

#include <QApplication>
#include <QSet>

namespace {

// An equation place of the editor: its math state and its field, and how often the sheet closed.
struct Place {
    MathExpression state;
    QString field;
    int closed = 0;

    EquationPlace place() {
        return {[this] { return state; }, [this](const MathExpression& e) { state = e; },
                [this] { return field; }, [this](const QString& text) { field = text; }};
    }
};

InsertQuestionMath* open(Place& place) {
    kitPages().insertQuestionMath(place.place(), [&place] { ++place.closed; });
    QCoreApplication::processEvents();
    QWidget* top = engine::navigator().isOverlayOpen() ? engine::navigator().currentPage() : nullptr;
    return top ? top->findChild<InsertQuestionMath*>() : nullptr;
}

void press(MathKeyboard* keyboard, const QStringList& names) {
    for (const QString& name : names) {
        QAbstractButton* key = keyboard->key(name);
        QVERIFY2(key, qPrintable(name));
        QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
    }
}

// The fixture with the program's wiring, so the hook opens the program's sheet.
struct SheetFixture : kit::Fixture {
    SheetFixture() { installAppWiring(); }
};

} // namespace

class EquationSheet : public QObject {
    Q_OBJECT

private slots:
    void startsFromTheStateOrTheField_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("preview");
        QTest::newRow("nothing yet") << ""
                                     << ""
                                     << ""
                                     << "$$ \\Box $$";
        QTest::newRow("an equation loaded with the question") << ""
                                                              << "x^{2}"
                                                              << "x^{2}"
                                                              << "$$ x^{2} $$";
        QTest::newRow("typed before, not inserted") << "y+1"
                                                    << "x"
                                                    << "y+1"
                                                    << "$$ y+1 $$";
    }
    void startsFromTheStateOrTheField() {
        QFETCH(QString, state);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QFETCH(QString, preview);
        SheetFixture f;
        Place place{{state, int(state.size())}, field};
        InsertQuestionMath* sheet = open(place);
        QVERIFY(sheet);
        QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Insert Math "));
        QCOMPARE(sheet->keyboard()->expression().tex, shown);
        QCOMPARE(sheet->previewTex(), preview);
        QCOMPARE(place.field, field); // opening writes nothing
    }

    void insertWritesTheField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("written");
        QTest::newRow("into an empty field")
            << "" << QStringList{"fraction", "1", "move right", "2"} << "\\frac{1}{2}";
        QTest::newRow("editing the field's equation") << "x^{2}" << QStringList{"plus", "1"} << "x^{2}+1";
        QTest::newRow("cursor moved into the equation")
            << "x^{2}" << QStringList{"move left", "3"} << "x^{23}";
        QTest::newRow("cleared") << "x" << QStringList{"clear"} << "";
        QTest::newRow("nothing typed on nothing") << "" << QStringList{} << "";
        QTest::newRow("all deleted") << "" << QStringList{"pi", "backspace"} << "";
    }
    void insertWritesTheField() {
        QFETCH(QString, field);
        QFETCH(QStringList, keys);
        QFETCH(QString, written);
        SheetFixture f;
        Place place{{}, field};
        InsertQuestionMath* sheet = open(place);
        QVERIFY(sheet);
        press(sheet->keyboard(), keys);
        QCOMPARE(place.closed, 0);
        QCOMPARE(sheet->insertButton()->accessibleName(), QStringLiteral("Insert"));
        QTest::mouseClick(sheet->insertButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!engine::navigator().isOverlayOpen());
        QCOMPARE(place.closed, 1);
        QCOMPARE(place.field, written);
        QCOMPARE(place.state.tex, written);
    }

    // Closing it by a back key keeps the field; what was typed is there at the next opening.
    void dismissedKeepsTheFieldAndTheExpression() {
        SheetFixture f;
        Place place{{}, QStringLiteral("y")};
        InsertQuestionMath* sheet = open(place);
        QVERIFY(sheet);
        press(sheet->keyboard(), {"plus", "x"});
        QTest::keyClick(sheet->keyboard(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!engine::navigator().isOverlayOpen());
        QCOMPARE(place.closed, 1);
        QCOMPARE(place.field, QStringLiteral("y"));
        QCOMPARE(place.state.tex, QStringLiteral("y+x"));

        sheet = open(place);
        QVERIFY(sheet);
        QCOMPARE(sheet->keyboard()->expression().tex, QStringLiteral("y+x"));
        QCOMPARE(sheet->previewTex(), QStringLiteral("$$ y+x $$"));
    }

    void previewKeepsTheLastReadableExpression() {
        SheetFixture f;
        Place place;
        InsertQuestionMath* sheet = open(place);
        QVERIFY(sheet);
        const struct {
            const char* key;
            const char* preview;
        } steps[] = {
            {"fraction", "$$ \\Box $$"},          {"1", "$$ \\Box $$"}, // empty denominator
            {"move right", "$$ \\Box $$"},        {"2", "$$ \\frac{1}{2} $$"},
            {"move right", "$$ \\frac{1}{2} $$"}, {"plus", "$$ \\frac{1}{2} $$"}, // no operand yet
            {"x", "$$ \\frac{1}{2}+x $$"},
        };
        for (const auto& step : steps) {
            press(sheet->keyboard(), {QString::fromLatin1(step.key)});
            QCOMPARE(sheet->previewTex(), QString::fromLatin1(step.preview));
            // One preview, shown in place of the one before.
            const QList<TexLabel*> previews = sheet->findChildren<TexLabel*>();
            QCOMPARE(previews.size(), 1);
            QVERIFY(previews.first()->isVisibleTo(sheet));
            QCOMPARE(previews.first()->accessibleName(), previews.first()->tex());
        }
        // The state follows every key, finished or not.
        QCOMPARE(place.state.tex, QStringLiteral("\\frac{1}{2}+x"));
    }

    // Typed keys edit as the on-screen ones do, and Backspace deletes without closing the sheet.
    void typingEditsTheExpression() {
        SheetFixture f;
        Place place;
        InsertQuestionMath* sheet = open(place);
        QVERIFY(sheet);
        MathKeyboard* keyboard = sheet->keyboard();
        QTest::keyClicks(keyboard, QStringLiteral("2*x"));
        QCOMPARE(keyboard->expression().tex, QStringLiteral("2\\times x"));
        QTest::keyClick(keyboard, Qt::Key_Backspace);
        QVERIFY(engine::navigator().isOverlayOpen());
        QCOMPARE(keyboard->expression().tex, QStringLiteral("2\\times "));
        QTest::keyClick(keyboard, Qt::Key_Backspace);
        QCOMPARE(keyboard->expression().tex, QStringLiteral("2"));
        QTest::keyClicks(keyboard, QStringLiteral("/3"));
        QCOMPARE(keyboard->expression().tex, QStringLiteral("2\\frac{3}{}"));
        QTest::keyClick(keyboard, Qt::Key_Right);
        QTest::keyClicks(keyboard, QStringLiteral("4^5"));
        QCOMPARE(keyboard->expression().tex, QStringLiteral("2\\frac{3}{4^{5}}"));
        QTest::keyClicks(keyboard, QStringLiteral("$")); // TeX's delimiter: the preview's own
        QCOMPARE(keyboard->expression().tex, QStringLiteral("2\\frac{3}{4^{5}}"));
        QTest::keyClick(keyboard, Qt::Key_Home);
        QTest::keyClick(keyboard, Qt::Key_Right);
        QTest::keyClicks(keyboard, QStringLiteral("-"));
        QCOMPARE(keyboard->expression(), (MathExpression{QStringLiteral("2-\\frac{3}{4^{5}}"), 2}));
        QCOMPARE(place.state, keyboard->expression());
    }

    // TeX typed as it is written, commands by name and braces by hand, comes out as typed; the
    // templates' own braces are stepped over rather than doubled.
    void typedTexComesOutAsTyped_data() {
        QTest::addColumn<QString>("before"); // what the sheet starts from, the cursor at its start
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tex");
        const auto same = [](const char* name, const QString& tex) {
            QTest::newRow(name) << "" << tex << tex;
        };
        same("a limit", "\\lim_{x\\to\\infty}\\frac{1}{x}");
        same("a root with its index", "\\sqrt[3]{x}");
        same("a command, a blank, a letter", "\\alpha x");
        same("an escaped brace", "\\{x\\}");
        QTest::newRow("braces into a fraction's slots") << ""
                                                        << "1/{2}{3}"
                                                        << "1\\frac{2}{3}";
        QTest::newRow("a closer with nothing to close") << ""
                                                        << "x}"
                                                        << "x";
        QTest::newRow("a command typed before a letter") << "x"
                                                         << "\\pi"
                                                         << "\\pi x";
    }
    void typedTexComesOutAsTyped() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, tex);
        SheetFixture f;
        Place place{{before, 0}, before};
        InsertQuestionMath* sheet = open(place);
        QVERIFY(sheet);
        QTest::keyClicks(sheet->keyboard(), typed);
        QCOMPARE(sheet->keyboard()->expression().tex, tex);
        QTest::mouseClick(sheet->insertButton(), Qt::LeftButton);
        QCOMPARE(place.field, tex);
    }

    // The field takes the keys as the sheet opens, without a click on it first.
    void theFieldHasTheKeysAsTheSheetOpens() {
        SheetFixture f;
        Place place;
        InsertQuestionMath* sheet = open(place);
        QVERIFY(sheet);
        QTRY_COMPARE(QApplication::focusWidget(), sheet->keyboard());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x+1"));
        QCOMPARE(sheet->keyboard()->expression().tex, QStringLiteral("x+1"));
    }

    void keysCarryNames() {
        SheetFixture f;
        Place place;
        InsertQuestionMath* sheet = open(place);
        QVERIFY(sheet);
        const QList<QAbstractButton*> keys = sheet->keyboard()->keys();
        QSet<QString> names;
        QStringList letters;
        for (QAbstractButton* key : keys) {
            QVERIFY2(!key->accessibleName().trimmed().isEmpty(), qPrintable(key->text()));
            names.insert(key->accessibleName());
            const QString name = key->accessibleName();
            if (name.size() == 1 && name.front().isLetter())
                letters << name;
        }
        QCOMPARE(names.size(), keys.size()); // no two keys share a name
        QCOMPARE(letters, (QStringList{"w", "x", "y", "z", "a", "b", "c", "d", "e", "g", "k"}));
        QCOMPARE(kit::unnamed(sheet), QStringList());
        QVERIFY(!sheet->keyboard()->field()->accessibleName().isEmpty());
    }
};

QTEST_MAIN(EquationSheet)
#include "tst_equation_sheet.moc"
