// The text check of the page tour on small widget trees: what it takes for a cut-off text or a
// nameless control, and what it lets pass.
#include "text_audit.h"

#include "widgets/kit_support.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <functional>

namespace {

const QString longText = QStringLiteral("Engineering Mathematics for first-year students");

// The text doubles as the accessible name, so a row built with this helper can only be about a
// cut, not about a missing name. The parent owns the label.
QLabel* label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAccessibleName(text);
    return l;
}

} // namespace

using Build = std::function<void(QWidget* root)>;
// Lets a QVariant hold the builder, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(Build)

class TestTextAudit : public QObject {
    Q_OBJECT

private slots:
    // Each row stores a function rather than widgets, because the rows are made before the test
    // has a root to put them under. An empty "found" expects no finding.
    void findsCutTextsAndNamelessControls_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("found"); // the kinds found, in order: "cut", "name"
        QTest::newRow("a label that fits") << Build([](QWidget* root) { label("76.000 KD", root); }) << "";
        QTest::newRow("a label narrower than its text")
            << Build([](QWidget* root) { label("76.000 KD", root)->setFixedWidth(20); }) << "cut";
        QTest::newRow("a label of no width")
            << Build([](QWidget* root) { label("Kuwait University", root)->setFixedWidth(0); }) << "cut";
        QTest::newRow("an elided label") << Build([](QWidget* root) {
            auto* name = new ElidedLabel(longText, root);
            name->setFixedWidth(60);
        }) << "";
        QTest::newRow("a text elided on purpose") << Build([](QWidget* root) {
            label(QStringLiteral("Engineering Mat…"), root)->setFixedWidth(40);
        }) << "";
        QTest::newRow("a word-wrapped label tall enough") << Build([](QWidget* root) {
            QLabel* l = label(longText, root);
            l->setWordWrap(true);
            l->setFixedWidth(120);
            // The height is asked for the same 120 pixels the width is fixed to, so every wrapped
            // line has room.
            l->setFixedHeight(l->heightForWidth(120));
        }) << "";
        QTest::newRow("a word-wrapped label too short") << Build([](QWidget* root) {
            QLabel* l = label(longText, root);
            l->setWordWrap(true);
            // One line's height at 120 pixels wide, while the text wraps onto more.
            l->setFixedSize(120, l->fontMetrics().height());
        }) << "cut";
        QTest::newRow("a label its row cuts") << Build([](QWidget* root) {
            auto* row = new QWidget(root);
            row->setGeometry(0, 0, 40, 30);
            QLabel* l = label("65.000 KD", row);
            // The label gets its full size, so by itself it fits. Starting at 20 in a row 40 wide,
            // it shows only its first 20 pixels.
            l->adjustSize();
            l->move(20, 0);
        }) << "cut";
        QTest::newRow("a label scrolled out of view") << Build([](QWidget* root) {
            auto* area = new QScrollArea(root);
            area->setGeometry(0, 0, 60, 60);
            auto* content = new QWidget;
            content->resize(400, 400);
            label("65.000 KD", content)->move(300, 300);
            // The area takes ownership of the parentless content. The label at 300,300 lies
            // outside the 60 by 60 area, but scrolling can reach it, unlike the one its row cuts.
            area->setWidget(content);
        }) << "";
        QTest::newRow("a button with its text")
            << Build([](QWidget* root) { new QPushButton(QStringLiteral("Next"), root); }) << "";
        QTest::newRow("a button narrower than its text") << Build([](QWidget* root) {
            (new QPushButton(QStringLiteral("Continue shopping"), root))->setFixedWidth(30);
        }) << "cut";
        QTest::newRow("a picture button without a name") << Build([](QWidget* root) {
            new IconButton(QStringLiteral("assets/images/help.svg"), {16, 16}, {}, false, root);
        }) << "name";
        QTest::newRow("a field without a name")
            << Build([](QWidget* root) { new QLineEdit(root); }) << "name";
        QTest::newRow("a named field") << Build([](QWidget* root) {
            (new QLineEdit(root))->setAccessibleName(QStringLiteral("Phone Number"));
        }) << "";
        // An explicit hide outlasts the later show of the root, so this nameless field stays off
        // screen.
        QTest::newRow("a hidden control")
            << Build([](QWidget* root) { (new QLineEdit(root))->hide(); }) << "";
    }
    void findsCutTextsAndNamelessControls() {
        QFETCH(Build, build);
        QFETCH(QString, found);
        QWidget root;
        root.resize(300, 300);
        // Built before the show, so that the children appear with the root; a child added to a
        // visible parent stays hidden until shown itself.
        build(&root);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QStringList kinds, said;
        for (const tour::Finding& finding : tour::audit(&root)) {
            kinds << (finding.kind == tour::Finding::CutOff ? QStringLiteral("cut") : QStringLiteral("name"));
            said << finding.describe();
        }
        // The joined kinds check the number of findings too: two cuts give "cut cut", which
        // differs from "cut". On failure the descriptions are printed.
        QVERIFY2(kinds.join(u' ') == found, qPrintable(said.join(u'\n')));
    }
};

QTEST_MAIN(TestTextAudit)
#include "tst_text_audit.moc"
