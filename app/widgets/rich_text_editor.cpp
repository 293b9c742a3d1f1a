#include "widgets/rich_text_editor.h"

#include <QTextEdit>
#include <QVBoxLayout>

RichTextEditor::RichTextEditor(const QString& accessibleName, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QTextEdit(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_edit);
    m_edit->setAccessibleName(accessibleName);
    connect(m_edit, &QTextEdit::textChanged, this, &RichTextEditor::contentChanged);
}

void RichTextEditor::setHtml(const QString& html) {
    m_edit->setHtml(html);
}

QString RichTextEditor::html() const {
    return m_edit->toPlainText().trimmed().isEmpty() ? QString() : m_edit->toHtml();
}
