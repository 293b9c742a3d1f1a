#pragma once

#include "utils/math_expression.h"
#include "widgets/equation_place.h"

#include <QProperty>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QuizzTeacherController;
class RichTextEditor;
struct HtmlEditorHandle;

// Pieces the quiz editor's pages and sheets share.
namespace quiz_editor {

// The quiz editor's controller of the quiz page's route, or one registered here when the page
// was opened without that route (a sheet shown alone).
std::shared_ptr<QuizzTeacherController> quizController();

// A translated text in the editor's look: `size` a fraction of the window width.
QLabel* label(const QString& key, double size, int weight, QWidget* parent);

// A rich-text editor under its label, a sixth of the window high, kept in `field`: it starts from
// the field's text and writes its whole HTML into it on every change. With a handle, the editor
// empties itself each time the handle is cleared.
class HtmlField : public QWidget {
    Q_OBJECT
public:
    HtmlField(const QString& objectName, const QString& labelText, QProperty<QString>& field,
              HtmlEditorHandle* handle, bool rightToLeft, QWidget* parent = nullptr);
    RichTextEditor* editor() const { return m_editor; }

private:
    RichTextEditor* m_editor;
};

// The place of an equation held in `state` and `field` (both outlive the sheet that edits them).
EquationPlace placeOf(QProperty<MathExpression>& state, QProperty<QString>& field);

// An equation of the editor: while `field` is empty the link "Add Equation", otherwise a field
// holding the TeX with the sigma icon at its end (`alwaysField`: the field in any case). The link
// and the icon open the equation sheet on `place`.
class EquationRow : public QWidget {
    Q_OBJECT
public:
    EquationRow(const QString& objectName, QProperty<QString>& field, EquationPlace place,
                bool alwaysField = false, QWidget* parent = nullptr);

    QAbstractButton* addLink() const { return m_link; }
    QLineEdit* edit() const { return m_edit; }
    QAbstractButton* sigma() const { return m_sigma; }
    // Opens the equation sheet, as the link and the icon do.
    void openSheet();

private:
    EquationPlace m_place;
    QAbstractButton* m_link;
    QWidget* m_fieldRow;
    QLineEdit* m_edit;
    QAbstractButton* m_sigma;
};

// The question's picture box, dashed: without a picture "Uploade question Img" (a tap picks one),
// with one its file name and the delete icon (a tap removes it). Follows the controller.
QWidget* imageBox(std::shared_ptr<QuizzTeacherController> controller, QWidget* parent);

// The filled or outlined full-width button of the question pages.
QAbstractButton* pageButton(const QString& key, bool filled, const QString& objectName, QWidget* parent);

// A link with a plus icon, a translated `key`.
QAbstractButton* plusLink(const QString& key, const QString& objectName, QWidget* parent);

} // namespace quiz_editor
