/*
 * Provides the shared pieces of the quiz editing pages: rich text and equation fields bound to
 * string properties, the question's image box, and labels and buttons. The fields keep references
 * to properties owned by the caller, which must therefore outlive them. An HtmlField writes only
 * from editor to property, apart from clears asked for through its handle, while an EquationRow
 * keeps its line edit and property equal in both directions. The equation sheet works on the same
 * property through the callbacks of an EquationPlace, so its result reaches the row without
 * further calls.
 */
#include "widgets/teacher/quiz_editor_parts.h"

#include "Controller/teacherController/html_editor_handle.h"
#include "Controller/teacherController/quizz_teacher_controller.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/rich_text_editor.h"
#include "widgets/teacher/element_sheet_parts.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quiz_editor {

std::shared_ptr<QuizzTeacherController> quizController() {
    return engine::registry().find<QuizzTeacherController>();
}

// `size` is a share of the kit width, not a number of pixels: 0.05 at a width of 400 gives 20.
QLabel* label(const QString& key, double size, int weight, QWidget* parent) {
    const QString text = Translation::translate(key);
    QLabel* shown = card_parts::text(text, kitW() * size, weight, theme::darkGrey, parent);
    shown->setWordWrap(true);
    shown->setAccessibleName(text);
    return shown;
}

HtmlField::HtmlField(const QString& objectName, const QString& labelText, QProperty<QString>& field,
                     HtmlEditorHandle* handle, bool rightToLeft, QWidget* parent)
    : QWidget(parent) {
    // The plain object name goes to the editor and the container gets the suffix, so a search by
    // the plain name finds the editor itself.
    setObjectName(objectName + QStringLiteral("Block"));
    const double w = kitW();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, px(w / 60), 0, 0);
    column->setSpacing(px(w / 80));
    QLabel* title = card_parts::text(labelText, w / 28, QFont::DemiBold, theme::darkGrey, this);
    title->setWordWrap(true);
    title->setAccessibleName(labelText);
    column->addWidget(title);
    m_editor = new RichTextEditor(labelText, this);
    m_editor->setObjectName(objectName);
    m_editor->setFixedHeight(px(kitH() / 6));
    // Only the text area is turned; the title and the rest of the block keep the layout direction
    // they inherit.
    if (rightToLeft)
        m_editor->textEdit()->setLayoutDirection(Qt::RightToLeft);
    // Loaded before contentChanged is connected, so opening the field does not replace the stored
    // text with the editor's own form of the same HTML.
    if (!field.value().isEmpty())
        m_editor->setHtml(field.value());
    column->addWidget(m_editor);
    QPointer<RichTextEditor> editor = m_editor;
    // The property is captured by reference and written at each change. There is no link back: a
    // new value set on the property elsewhere does not appear in the editor.
    connect(m_editor, &RichTextEditor::contentChanged, this, [editor, &field] {
        if (editor)
            field = editor->html();
    });
    // The handle may be null, and the field then has no way to be cleared from outside. When
    // given, it is kept as a plain pointer and must outlive the editor.
    if (handle) {
        // Only a later clear empties the editor, never the one that happened before it was made.
        const quint64 made = handle->clears.value();
        // With 3 clears counted when the field was made, the first run sees 3 and does nothing; a
        // change to 4 empties the editor, and so does each later one. Emptying runs untracked, so
        // the clear counter stays the one value followed here.
        engine::watch(m_editor, [editor, handle, made] {
            const quint64 clears = handle->clears.value();
            if (clears != made && editor)
                engine::untracked([&] { editor->setHtml(QString()); });
        });
    }
}

// Wraps the two properties in callbacks, so the equation sheet can read and write them without
// knowing their owner. The callbacks keep references, so both properties must outlive the place
// and its copies.
EquationPlace placeOf(QProperty<MathExpression>& state, QProperty<QString>& field) {
    EquationPlace place;
    place.readState = [&state] { return state.value(); };
    place.writeState = [&state](const MathExpression& value) { state = value; };
    place.readField = [&field] { return field.value(); };
    place.writeField = [&field](const QString& value) { field = value; };
    return place;
}

// Shows either the "Add Equation" link or the field with its sigma button, depending on whether
// there is an equation; with alwaysField the field stays in view. Both buttons open the same
// sheet.
EquationRow::EquationRow(const QString& objectName, QProperty<QString>& field, EquationPlace place,
                         bool alwaysField, QWidget* parent)
    : QWidget(parent)
    , m_place(std::move(place)) {
    setObjectName(objectName);
    const double w = kitW();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, px(w / 60), 0, 0);
    column->setSpacing(0);
    m_link = plusLink(QStringLiteral("Add Equation"), objectName + QStringLiteral("Add"), this);
    column->addWidget(m_link, 0, Qt::AlignLeading);
    connect(m_link, &QAbstractButton::clicked, this, &EquationRow::openSheet);

    m_fieldRow = new QWidget(this);
    auto* fieldColumn = new QVBoxLayout(m_fieldRow);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(px(w / 80));
    const QString name = Translation::translate(QStringLiteral("Equation"));
    QLabel* title = card_parts::text(name, w / 28, QFont::DemiBold, theme::darkGrey, m_fieldRow);
    title->setAccessibleName(name);
    fieldColumn->addWidget(title);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_edit = new QLineEdit(m_fieldRow);
    m_edit->setObjectName(objectName + QStringLiteral("Field"));
    m_edit->setPlaceholderText(name);
    m_edit->setAccessibleName(name);
    m_edit->setFont(theme::font(w / 28));
    m_edit->setMinimumHeight(px(kitH() / 20));
    // TeX reads left to right in both languages.
    m_edit->setLayoutDirection(Qt::LeftToRight);
    // Ties the title to the input, so assistive tools can relate the two.
    title->setBuddy(m_edit);
    row->addWidget(m_edit, 1);
    const int side = px(w / 14);
    m_sigma = new IconButton(QStringLiteral("assets/images/sigma.svg"), {side, side},
                             Translation::translate(QStringLiteral("Write the equation")), false, m_fieldRow);
    m_sigma->setObjectName(objectName + QStringLiteral("Sigma"));
    row->addWidget(m_sigma);
    fieldColumn->addLayout(row);
    column->addWidget(m_fieldRow);
    connect(m_sigma, &QAbstractButton::clicked, this, &EquationRow::openSheet);

    // Filled before the signal is connected, so the first text is not written back to the
    // property.
    m_edit->setText(field.value());
    connect(m_edit, &QLineEdit::textChanged, this, [this, &field] { field = m_edit->text(); });
    QPointer<QLineEdit> edit = m_edit;
    QPointer<QAbstractButton> link = m_link;
    QPointer<QWidget> fieldRow = m_fieldRow;
    // Runs at each change of the property, whether it came from typing, the equation sheet or
    // other code. Only the property is read outside the untracked block, so nothing else triggers
    // it.
    engine::watch(this, [edit, link, fieldRow, &field, alwaysField] {
        const QString value = field.value();
        engine::untracked([&] {
            // When the change came from the field itself the texts already match, and skipping
            // setText() keeps the cursor where it is.
            if (edit && edit->text() != value)
                edit->setText(value);
            const bool shown = alwaysField || !value.isEmpty();
            // Emptying the field by hand keeps it until the focus leaves: the teacher is typing.
            const bool typing = edit && edit->hasFocus();
            // Link and field row are switched together, so one of them is always hidden. While the
            // field has the focus neither changes, or the row would vanish under the teacher's
            // hands.
            if (link && fieldRow && !typing) {
                fieldRow->setVisible(shown);
                link->setVisible(!shown);
            }
        });
    });
    // Makes up for the switch skipped while typing: Qt sends this signal on Return and on loss of
    // focus. A field left empty then gives way to the link, unless alwaysField is set.
    connect(m_edit, &QLineEdit::editingFinished, this, [this, &field, alwaysField] {
        const bool shown = alwaysField || !field.value().isEmpty();
        m_fieldRow->setVisible(shown);
        m_link->setVisible(!shown);
    });
}

void EquationRow::openSheet() {
    // Nothing keeps typing into a field under the sheet.
    if (QWidget* focused = window()->focusWidget())
        focused->clearFocus();
    // The focus has already been cleared by now, so an equation field being typed in has finished
    // its edit before the sheet reads the property.
    const auto& open = kitPages().insertQuestionMath;
    if (!open) {
        qInfo().noquote() << "no view for the equation sheet";
        return;
    }
    // The closing callback is empty because the row needs no notice: the sheet writes through the
    // place, and the watch on the property updates the field.
    open(m_place, [] {});
}

QWidget* imageBox(std::shared_ptr<QuizzTeacherController> controller, QWidget* parent) {
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("imageArea"));
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    const double w = kitW();
    // Later: the tap that changes the fields comes from the box being replaced.
    engine::rebuildLater(area, [controller, w](QWidget* box) {
        // These two reads decide when the box is rebuilt. The name is read even without an
        // attached image, so a change of either one replaces the box.
        const bool attached = controller->attach.value();
        const QString name = controller->fileName.value();
        engine::untracked([&] {
            auto* dashed = new element_sheet::DashedBox(box);
            dashed->setCursor(Qt::PointingHandCursor);
            dashed->setFocusPolicy(Qt::StrongFocus);
            auto* inner = new QHBoxLayout(dashed);
            const int inset = px(w / 30);
            inner->setContentsMargins(inset, inset, inset, inset);
            inner->setSpacing(px(w / 40));
            const int side = px(w / 14);
            QString text;
            if (attached) {
                dashed->setObjectName(QStringLiteral("questionImage"));
                text = name;
                dashed->setAccessibleName(Translation::translate(QStringLiteral("Remove %1")).arg(name));
                inner->addWidget(card_parts::picture(QStringLiteral("assets/images/deletefile.svg"),
                                                     {side, side}, QString(), dashed));
                // The handler lives on the box it belongs to, so each rebuild leaves exactly one
                // action: removing the image here, or picking one in the other branch.
                QObject::connect(dashed, &TapFrame::tapped, dashed,
                                 [controller] { controller->removeFile(); });
            } else {
                dashed->setObjectName(QStringLiteral("uploadQuestionImage"));
                text = Translation::translate(QStringLiteral("Uploade question Img"));
                dashed->setAccessibleName(text);
                // This stretch and the one added after the text centre the picture and label while
                // no image is attached.
                inner->addStretch(1);
                inner->addWidget(card_parts::picture(QStringLiteral("assets/images/attachImg.svg"),
                                                     {side, side}, QString(), dashed));
                QObject::connect(dashed, &TapFrame::tapped, dashed,
                                 [controller] { engine::detach(controller.get(), controller->pickFile()); });
            }
            // The label may shorten a long file name on screen, while its accessible name keeps
            // the full text.
            auto* shown = new ElidedLabel(text, dashed);
            shown->setObjectName(QStringLiteral("imageBoxText"));
            shown->setAccessibleName(text);
            shown->setFont(theme::font(w / 28, QFont::DemiBold));
            // An attached file's name takes all the spare width; the upload text keeps its own
            // width between the two stretches.
            inner->addWidget(shown, attached ? 1 : 0);
            if (!attached)
                inner->addStretch(1);
            box->layout()->addWidget(dashed);
        });
    });
    return area;
}

QAbstractButton* pageButton(const QString& key, bool filled, const QString& objectName, QWidget* parent) {
    const QString text = Translation::translate(key);
    // The two forms swap white and dark blue between ground and text and share size, corners and
    // weight, so they line up when placed side by side.
    QAbstractButton* button = filled ? kitButton(text, theme::darkBlue, Qt::white, theme::darkBlue,
                                                 kitH() / 16, kitW() / 24, 10, QFont::Bold, parent)
                                     : kitButton(text, Qt::white, theme::darkBlue, theme::darkBlue,
                                                 kitH() / 16, kitW() / 24, 10, QFont::Bold, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    return button;
}

// Makes a push button that looks like a link: flat, with a plus picture before its text.
QAbstractButton* plusLink(const QString& key, const QString& objectName, QWidget* parent) {
    const QString text = Translation::translate(key);
    auto* link = new QPushButton(text, parent);
    link->setObjectName(objectName);
    link->setAccessibleName(text);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    const int side = px(kitW() / 20);
    // The picture is rendered for the parent's pixel ratio, so it stays sharp on dense screens;
    // without a parent the ratio is taken as 1.
    link->setIcon(QIcon(assetPixmap(QStringLiteral("assets/images/plus.svg"), {side, side}, false,
                                    parent ? parent->devicePixelRatioF() : 1.0)));
    link->setIconSize({side, side});
    link->setFont(theme::font(kitW() / 28, QFont::DemiBold));
    card_parts::setTextColour(link, theme::darkBlue);
    return link;
}

} // namespace quiz_editor
