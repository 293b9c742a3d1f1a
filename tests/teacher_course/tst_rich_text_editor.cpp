// The descriptions' editor: the server's HTML fragments come back as the same fragments (never Qt's
// document markup), empty content is "", links that are no web address lose their link, nothing
// named in the HTML is loaded, and each toolbar button writes its tag.
#include "engine/overlay/overlays.h"
#include "my_app.h"
#include "utils/translation.h"
#include "widgets/rich_text_editor.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// textCursor() hands out a copy of the editor's cursor, so the selection counts for nothing until
// setTextCursor() puts the copy back.
void selectAll(RichTextEditor& editor) {
    QTextCursor cursor = editor.textEdit()->textCursor();
    cursor.select(QTextCursor::Document);
    editor.textEdit()->setTextCursor(cursor);
}

// Looks the button up by its objectName, so the names in these tests must match those the editor
// gives its buttons. findChild() gives null for a name it does not find, and the callers click the
// result directly.
QToolButton* button(RichTextEditor& editor, const char* name) {
    return editor.findChild<QToolButton*>(QString::fromLatin1(name));
}

} // namespace

class RichTextEditorTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each of its data rows. The refusal text of the link test
    // is compared in English, so the locale must not depend on the machine.
    void init() { Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void aFragmentComesBackAsItWent_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        // For markup that is already in the editor's own form: the expected text is the given
        // text, letter for letter. Rows where the editor rewrites its input are added one by one
        // below.
        const auto same = [](const char* name, const QString& html) { QTest::newRow(name) << html << html; };
        same("paragraphs", "<p>Forces</p><p>Moments</p>");
        same("bold, italic, underline", "<p><strong>bold</strong> and <em>italic</em> and <u>under</u></p>");
        same("nested marks", "<p><strong><em>both</em></strong></p>");
        same("colour", "<p><span style=\"color:#d32f2f\">red</span> text</p>");
        same("bullets", "<ul><li>one</li><li>two</li></ul>");
        same("numbers then a paragraph", "<ol><li>first</li><li>second</li></ol><p>after</p>");
        same("centred", "<p style=\"text-align:center\">middle</p>");
        same("to the end", "<p style=\"text-align:right\">end</p>");
        // The address holds an escaped ampersand. It has to be unescaped on reading and escaped
        // again on writing; missing either step would give a bare & or a doubled &amp;amp; here.
        same("a web link", "<p>see <a href=\"https://vask.example/a?b=1&amp;c=2\">the notes</a></p>");
        same("escaped text", "<p>a &lt;b&gt; &amp; &quot;c&quot;</p>");
        same("a line break", "<p>line<br>next</p>");
        same("an https picture stays", "<p><img src=\"https://cdn.example/figure.png\"></p>");
        QTest::newRow("b and i become strong and em") << "<p><b>b</b><i>i</i></p>"
                                                      << "<p><strong>b</strong><em>i</em></p>";
        QTest::newRow("a script link keeps its text only")
            << "<p><a href=\"javascript:alert(1)\">click</a></p>"
            << "<p>click</p>";
        // The rule stands in the head, yet its effect must survive without it: the named colour
        // red comes back as an inline #ff0000 on the text, while the html, head and body tags go.
        QTest::newRow("a page around it is dropped, its style kept")
            << "<html><head><style>p{color:red}</style></head><body><p>body</p></body></html>"
            << "<p><span style=\"color:#ff0000\">body</span></p>";
        QTest::newRow("nothing") << ""
                                 << "";
        // This row and the three after it hold markup but nothing to read. They must give the
        // empty string and not an empty paragraph, so that a caller can test for an empty
        // description with isEmpty().
        QTest::newRow("an empty paragraph") << "<p></p>"
                                            << "";
        QTest::newRow("a break alone") << "<p><br></p>"
                                       << "";
        QTest::newRow("a closed break alone") << "<p><br/></p>"
                                              << "";
        QTest::newRow("blanks only") << "<p>   </p><p></p>"
                                     << "";
    }
    // Reads each row twice. The first pass checks the rewriting, such as <b> becoming <strong>;
    // the second feeds the result to a fresh editor and expects no further change, so a
    // description that is opened and saved repeatedly does not drift.
    void aFragmentComesBackAsItWent() {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        RichTextEditor editor(QStringLiteral("Description"));
        editor.setHtml(given);
        QCOMPARE(editor.html(), expected);
        // What it wrote reads back the same.
        RichTextEditor again(QStringLiteral("Description"));
        again.setHtml(editor.html());
        QCOMPARE(again.html(), expected);
    }

    void nothingTheHtmlNamesIsLoaded() {
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("local.png"));
        // The picture really exists on disk. Without it an attempt to load would fail too, and the
        // checks below would pass for the wrong reason.
        QImage(4, 4, QImage::Format_RGB32).save(picture);
        const QUrl local = QUrl::fromLocalFile(picture);
        RichTextEditor editor(QStringLiteral("Description"));
        // Both addresses go into one arg() call, which fills %1 and %2 in a single pass, so a
        // percent sign inside the first address is not taken for a marker.
        editor.setHtml(QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"></head>"
                                      "<body><p>a<img src=\"%2\"></p></body></html>")
                           .arg(QUrl::fromLocalFile(dir.filePath(QStringLiteral("x.css"))).toString(),
                                local.toString()));
        // resource() asks the document to load what it does not hold yet, so an invalid answer
        // shows that loading is refused, not just that it has not happened so far.
        QVERIFY(!editor.textEdit()->document()->resource(QTextDocument::ImageResource, local).isValid());
        // The same for an address on the web, which the HTML above does not even name: the refusal
        // does not depend on the scheme or on the picture being part of the text.
        QVERIFY(
            !editor.textEdit()
                 ->document()
                 ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("https://cdn.example/x.png")))
                 .isValid());
        QCOMPARE(editor.html(), QStringLiteral("<p>a</p>")); // a local picture is not the server's
    }

    // The first column holds object names, not labels. The expected fragments are in the same form
    // as in the round trip rows, for instance #d32f2f for the red of the palette.
    void eachButtonWritesItsTag_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bold") << "boldButton"
                              << "<p><strong>word</strong></p>";
        QTest::newRow("italic") << "italicButton"
                                << "<p><em>word</em></p>";
        QTest::newRow("underline") << "underlineButton"
                                   << "<p><u>word</u></p>";
        QTest::newRow("bullets") << "bulletListButton"
                                 << "<ul><li>word</li></ul>";
        QTest::newRow("numbers") << "numberedListButton"
                                 << "<ol><li>word</li></ol>";
        QTest::newRow("centre") << "alignCentreButton"
                                << "<p style=\"text-align:center\">word</p>";
        QTest::newRow("end") << "alignEndButton"
                             << "<p style=\"text-align:right\">word</p>";
        QTest::newRow("red") << "redColour"
                             << "<p><span style=\"color:#d32f2f\">word</span></p>";
    }
    void eachButtonWritesItsTag() {
        QFETCH(QString, button);
        QFETCH(QString, expected);
        RichTextEditor editor(QStringLiteral("Description"));
        editor.setHtml(QStringLiteral("<p>word</p>"));
        selectAll(editor);
        // A name may belong to an action or to a tool button. The action is looked for first and
        // triggered directly, which needs no open menu; a null result means the name is a
        // button's.
        if (auto* action = editor.findChild<QAction*>(button))
            action->trigger();
        else
            editor.findChild<QToolButton*>(button)->click();
        QCOMPARE(editor.html(), expected);
    }

    // The selection made once has to outlast the first click, as both clicks act on it. The first
    // makes the paragraph a list item, the second must give back a plain <p> and leave no list
    // tags behind.
    void aSecondListPressEndsTheList() {
        RichTextEditor editor(QStringLiteral("Description"));
        editor.setHtml(QStringLiteral("<p>word</p>"));
        selectAll(editor);
        button(editor, "bulletListButton")->click();
        button(editor, "bulletListButton")->click();
        QCOMPARE(editor.html(), QStringLiteral("<p>word</p>"));
    }

    // An empty snackBar column means that the link is accepted without a message. The last row has
    // an allowed scheme but no host, so checking the scheme alone would not be enough to refuse
    // it.
    void onlyWebAddressesBecomeLinks_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("snackBar");
        const QString refused = QStringLiteral("Only http and https links can be added");
        QTest::newRow("https") << "https://vask.example/x"
                               << "<p><a href=\"https://vask.example/x\">word</a></p>" << QString();
        QTest::newRow("http") << "http://vask.example"
                              << "<p><a href=\"http://vask.example\">word</a></p>" << QString();
        QTest::newRow("a script") << "javascript:alert(1)"
                                  << "<p>word</p>" << refused;
        QTest::newRow("a local file") << "file:///etc/passwd"
                                      << "<p>word</p>" << refused;
        QTest::newRow("no host") << "https://"
                                 << "<p>word</p>" << refused;
    }
    void onlyWebAddressesBecomeLinks() {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QFETCH(QString, snackBar);
        // The snack bar is read through a free function and does not belong to an editor, so a
        // refusal shown in an earlier row could otherwise be read as this row's message.
        engine::resetOverlays();
        RichTextEditor editor(QStringLiteral("Description"));
        editor.setHtml(QStringLiteral("<p>word</p>"));
        selectAll(editor);
        // Takes the place of the question to the user, so the click gets its address at once and
        // no dialog waits for input. It must be set before the click.
        editor.askLinkAddress = [address](QWidget*) { return std::optional<QString>(address); };
        button(editor, "linkButton")->click();
        QCOMPARE(editor.html(), expected);
        QCOMPARE(engine::currentSnackBar(), snackBar);
    }

    // The usual keys of the styles, typed in the text.
    void theStyleKeysWriteTheirTag_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << "<p><strong>word</strong></p>";
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << "<p><em>word</em></p>";
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << "<p><u>word</u></p>";
    }
    void theStyleKeysWriteTheirTag() {
        QFETCH(int, key);
        RichTextEditor editor(QStringLiteral("Description"));
        editor.setHtml(QStringLiteral("<p>word</p>"));
        selectAll(editor);
        // Sent to the text widget itself, where a user would type it. The selection must survive
        // this first press, because the second one below switches the same word back.
        QTest::keyClick(editor.textEdit(), Qt::Key(key), Qt::ControlModifier);
        QTEST(editor.html(), "expected");
        QTest::keyClick(editor.textEdit(), Qt::Key(key), Qt::ControlModifier); // and off again
        QCOMPARE(editor.html(), QStringLiteral("<p>word</p>"));
    }

    // In a form (a scroll area that drags, as every one of the program does): a press on the
    // toolbar leaves the focus in the text, and a drag over the text selects it, the form stays.
    void inAFormTheTextKeepsTheFocusAndTheMouse() {
        // Declared before the form, so it is destroyed after it and is still there while the
        // form's widgets are taken down.
        MyCustomScrollBehavior dragging;
        dragging.install();
        QScrollArea form;
        form.resize(400, 300);
        // Created without a parent, but nothing leaks: the layout makes the editor a child of this
        // widget, and setWidget() hands the widget to the form, which deletes them all when the
        // test ends.
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        auto* editor = new RichTextEditor(QStringLiteral("Description"));
        editor->setMinimumHeight(200);
        layout->addWidget(editor);
        layout->addSpacing(1000); // the form is taller than its window
        form.setWidget(column);
        form.setWidgetResizable(true);
        form.show();
        // A widget gets the keyboard focus only in the active window, so the focus checks below
        // would mean nothing before this.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        editor->setHtml(QStringLiteral("<p>Forces and moments</p><p>acting on a beam</p><p>in balance</p>"));
        QTextEdit* text = editor->textEdit();
        text->setFocus();
        QTRY_VERIFY(text->hasFocus());

        QToolButton* bold = button(*editor, "boldButton");
        QTest::mouseClick(bold, Qt::LeftButton);
        QVERIFY(QApplication::focusWidget() == text);
        QVERIFY(bold->focusPolicy() == Qt::NoFocus); // nor by Tab

        // A QTextEdit is a scroll area and gets its mouse events through its viewport, so the drag
        // is sent there and its points are counted from the viewport's corner.
        QWidget* surface = text->viewport();
        const QPoint start(4, 4);
        const QPoint end(surface->width() - 4, surface->height() - 4);
        QTest::mousePress(surface, Qt::LeftButton, {}, start);
        // Moves in eight steps, since a single jump might not be seen as a drag. In a viewport of
        // 328 by 168 the end is (324, 164), the first step lands on (44, 24) and the eighth on the
        // end itself.
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(surface, start + (end - start) * i / 8);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, end);
        QVERIFY(text->textCursor().hasSelection());
        // The content is at least 1200 pixels high in a window of 300, so the form could have
        // scrolled. A value of 0 therefore shows that the drag went to the text and did not move
        // the form.
        QCOMPARE(form.verticalScrollBar()->value(), 0);
    }

    void everyButtonIsNamed() {
        RichTextEditor editor(QStringLiteral("Description"));
        const auto buttons = editor.findChildren<QToolButton*>();
        // A fixed count, so a button added to or taken from the toolbar has to be entered here as
        // well.
        QCOMPARE(buttons.size(), 10);
        QSet<QString> names;
        for (const QToolButton* b : buttons) {
            QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
            names.insert(b->accessibleName());
        }
        // The set drops duplicates: two buttons with the same name would leave 9 names for 10
        // buttons.
        QCOMPARE(names.size(), buttons.size());
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// below, after the class.
QTEST_MAIN(RichTextEditorTest)
#include "tst_rich_text_editor.moc"
