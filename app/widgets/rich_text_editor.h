#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QTextEdit;
class QToolButton;

// The HTML editor of the teacher's descriptions: a toolbar over a text field. It reads and writes
// the plain HTML fragment the server keeps (paragraphs, bold, italic, underline, colour, lists,
// links, alignment), never Qt's own document markup. What it is given never makes it load anything:
// pictures and style sheets named in the HTML stay unloaded.
class RichTextEditor : public QWidget {
    Q_OBJECT

public:
    explicit RichTextEditor(const QString& accessibleName, QWidget* parent = nullptr);

    void setHtml(const QString& html);
    // The content as an HTML fragment; empty when the editor holds nothing or an empty paragraph.
    QString html() const;

    // Makes the selection (or, without one, the address itself) a link to `address`; false, and
    // nothing changes, for anything but an http or https address.
    bool insertLink(const QString& address);
    // What the link button asks for the address with; a dialog by default. None: cancelled.
    std::function<std::optional<QString>(QWidget* parent)> askLinkAddress;

    QTextEdit* textEdit() const { return m_edit; }

signals:
    void contentChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addButton(const QString& objectName, const QString& text, const QString& nameKey);
    void toggleList(int style);
    void showFormat();

    QTextEdit* m_edit = nullptr;
    QToolButton* m_bold = nullptr;
    QToolButton* m_italic = nullptr;
    QToolButton* m_underline = nullptr;
    QWidget* m_toolbar = nullptr;
};
