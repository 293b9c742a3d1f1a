#pragma once

#include <QString>
#include <QWidget>

class QTextEdit;

// The HTML editor of the teacher's descriptions: a toolbar over a text field. It reads and writes
// the plain HTML fragment the server keeps (paragraphs, bold, italic, underline, colour, lists,
// links, alignment), never Qt's own document markup.
class RichTextEditor : public QWidget {
    Q_OBJECT

public:
    explicit RichTextEditor(const QString& accessibleName, QWidget* parent = nullptr);

    void setHtml(const QString& html);
    // The content as an HTML fragment; empty when the editor holds nothing or an empty paragraph.
    QString html() const;

signals:
    void contentChanged();

private:
    QTextEdit* m_edit = nullptr;
};
