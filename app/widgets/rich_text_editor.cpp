/*
 * Edits rich text in a QTextEdit and converts its document to a small HTML fragment. The toolbar
 * changes character and block formats; showFormat sets the style buttons to match the cursor, and
 * the shortcut keys press those same buttons. On reading, html hands the document to fragmentOf,
 * which walks the blocks and has fragmentHtml write the runs inside them. Only what these
 * functions write survives a save, so a new style on the toolbar needs its counterpart there.
 */
#include "widgets/rich_text_editor.h"

#include "engine/overlay/overlays.h"
#include "utils/safe_links.h"
#include "utils/translation.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A document that loads nothing a text names: no picture, no style sheet, no local file. The
// descriptions come from the server and must not make the editor read files or reach a host.
class InertDocument : public QTextDocument {
public:
    explicit InertDocument(QObject* parent)
        : QTextDocument(parent) {
        setResourceProvider([](const QUrl&) { return QVariant(); });
    }

protected:
    // Answers the document's requests for pictures and style sheets. The base version would ask
    // the parent text edit and could read a local file; an invalid QVariant means there is nothing
    // to use.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Strict parsing makes a malformed address invalid, where the default mode would try to repair it.
// Both insertLink and fragmentHtml use this test, so what the button accepts and what is written
// follow one rule.
bool isWebAddress(const QString& address) {
    return isWebLink(QUrl(address, QUrl::StrictMode));
}

// Escaping comes first, or the br tags put in for line separators would be escaped too and show up
// as text. A line separator is what Shift+Enter puts inside a paragraph.
QString escapedText(const QString& text) {
    QString out = text.toHtmlEscaped();
    out.replace(QChar::LineSeparator, QLatin1String("<br>"));
    return out;
}

QString wrapped(const QString& tag, const QString& inner) {
    return u'<' + tag + u'>' + inner + QLatin1String("</") + tag + u'>';
}

// One run of text of one format. A link carries Qt's own link colour and underline, so neither is
// written inside it; a link that is no web address is written as its text alone.
QString fragmentHtml(const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    // A picture is a run of its own whose format holds the source address. Without a web address
    // it is dropped; otherwise the address alone is written, not the size.
    if (format.isImageFormat()) {
        const QString source = format.toImageFormat().name();
        return isWebAddress(source)
                   ? QLatin1String("<img src=\"") + source.toHtmlEscaped() + QLatin1String("\">")
                   : QString();
    }
    // The tags are put on from the inside out: underline, italic, bold, colour, link. Bold red
    // text becomes a strong element inside a coloured span, and a link goes around whatever else
    // applies.
    QString out = escapedText(fragment.text());
    const bool anchor = format.isAnchor();
    const bool link = anchor && isWebAddress(format.anchorHref());
    if (!anchor && format.fontUnderline())
        out = wrapped(QStringLiteral("u"), out);
    if (format.fontItalic())
        out = wrapped(QStringLiteral("em"), out);
    if (format.fontWeight() >= QFont::DemiBold)
        out = wrapped(QStringLiteral("strong"), out);
    // The property check tells a colour that was set from the default text colour, which is not
    // written. An anchor's colour is left out even when its address is refused, so the remaining
    // text does not look like a link.
    if (!anchor && format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush)
        out = QLatin1String("<span style=\"color:") + format.foreground().color().name() +
              QLatin1String("\">") + out + QLatin1String("</span>");
    if (link)
        out = QLatin1String("<a href=\"") + format.anchorHref().toHtmlEscaped() + QLatin1String("\">") + out +
              QLatin1String("</a>");
    return out;
}

QString blockContent(const QTextBlock& block) {
    QString out;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid())
            out += fragmentHtml(it.fragment());
    return out;
}

QString alignmentStyle(const QTextBlockFormat& format) {
    // With no alignment set, the paragraph follows its direction and no style is written. Left
    // alignment also ends in an empty result, so a paragraph set back to the start is a bare p
    // element again.
    if (!format.hasProperty(QTextFormat::BlockAlignment))
        return {};
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (horizontal & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (horizontal & Qt::AlignRight)
        return QStringLiteral("right");
    return {};
}

bool isEmptyBlock(const QTextBlock& block) {
    if (!block.text().trimmed().isEmpty())
        return false;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid() && it.fragment().charFormat().isImageFormat())
            return false;
    return true;
}

// The document as the server's fragment: paragraphs and lists of the tags it keeps.
QString fragmentOf(const QTextDocument& document) {
    // A document with nothing but empty blocks gives an empty string, not a row of empty
    // paragraphs. This includes a list whose items hold no text.
    bool empty = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        empty = empty && isEmptyBlock(block);
    if (empty)
        return {};
    QString out;
    // The list whose tag is still open, or null between lists. Blocks of one list share one
    // QTextList, so comparing pointers finds where it begins and ends. Paragraph A followed by
    // bullets x and y gives a p element, then one ul with two li elements.
    QTextList* open = nullptr;
    QString openTag;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextList* list = block.textList();
        // Closing comes before opening, so bullets followed directly by numbers become two
        // separate elements. The same step ends a list when a plain paragraph follows.
        if (list != open && open) {
            out += QLatin1String("</") + openTag + u'>';
            open = nullptr;
        }
        if (list) {
            if (list != open) {
                openTag = list->format().style() == QTextListFormat::ListDecimal ? QStringLiteral("ol")
                                                                                 : QStringLiteral("ul");
                out += u'<' + openTag + u'>';
                open = list;
            }
            out += wrapped(QStringLiteral("li"), blockContent(block));
            // List items are finished here, so an empty last item is kept; the check below
            // concerns paragraphs outside lists.
            continue;
        }
        // A trailing empty paragraph is the editor's own, not the teacher's.
        if (!block.next().isValid() && isEmptyBlock(block))
            continue;
        const QString align = alignmentStyle(block.blockFormat());
        out += align.isEmpty() ? QStringLiteral("<p>")
                               : QLatin1String("<p style=\"text-align:") + align + QLatin1String("\">");
        out += blockContent(block) + QLatin1String("</p>");
    }
    if (open)
        out += QLatin1String("</") + openTag + u'>';
    return out;
}

} // namespace

RichTextEditor::RichTextEditor(const QString& accessibleName, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QTextEdit(this)) {
    setAccessibleName(accessibleName);
    // Set before content arrives, so that no HTML is parsed by the default document, which can
    // load files. The text edit is the parent and deletes it.
    m_edit->setDocument(new InertDocument(m_edit));
    m_edit->setAcceptRichText(false); // a paste brings its text only
    m_edit->setAccessibleName(accessibleName);
    m_edit->setObjectName(QStringLiteral("richTextField"));
    // A press on the toolbar gives the focus to nothing above the editor (a form's scroll area
    // would take it): the text, which has it, keeps it.
    setFocusProxy(m_edit);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // addButton puts its buttons into this toolbar and its layout, so both must exist before the
    // first call.
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("richTextToolbar"));
    auto* row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    column->addWidget(m_toolbar);
    column->addWidget(m_edit, 1);

    m_bold = addButton(QStringLiteral("boldButton"), QStringLiteral("B"), QStringLiteral("Bold"));
    m_bold->setCheckable(true);
    // Uses clicked and not toggled: showFormat also changes the checked state as the cursor moves,
    // and toggled would then write the format back into the text. Merging touches the weight
    // alone; without a selection it applies to what is typed next.
    connect(m_bold, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        m_edit->mergeCurrentCharFormat(format);
    });
    m_italic = addButton(QStringLiteral("italicButton"), QStringLiteral("I"), QStringLiteral("Italic"));
    m_italic->setCheckable(true);
    connect(m_italic, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        m_edit->mergeCurrentCharFormat(format);
    });
    m_underline =
        addButton(QStringLiteral("underlineButton"), QStringLiteral("U"), QStringLiteral("Underline"));
    m_underline->setCheckable(true);
    connect(m_underline, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        m_edit->mergeCurrentCharFormat(format);
    });

    QToolButton* colour =
        addButton(QStringLiteral("colourButton"), QStringLiteral("A"), QStringLiteral("Text colour"));
    colour->setPopupMode(QToolButton::InstantPopup);
    auto* colours = new QMenu(colour);
    colours->setObjectName(QStringLiteral("colourMenu"));
    // The English word is both the translation key and the base of the object name: Red gives
    // redColour in every language.
    const std::pair<const char*, QColor> choices[] = {{"Black", QColor(0x00, 0x00, 0x00)},
                                                      {"Red", QColor(0xD3, 0x2F, 0x2F)},
                                                      {"Blue", QColor(0x0A, 0x6E, 0xD1)},
                                                      {"Green", QColor(0x2E, 0x7D, 0x32)},
                                                      {"Orange", QColor(0xEF, 0x6C, 0x00)}};
    for (const auto& [key, value] : choices) {
        QAction* action = colours->addAction(Translation::translate(QString::fromLatin1(key)));
        action->setObjectName(QString::fromLatin1(key).toLower() + QStringLiteral("Colour"));
        connect(action, &QAction::triggered, this, [this, value] {
            QTextCharFormat format;
            format.setForeground(value);
            m_edit->mergeCurrentCharFormat(format);
        });
    }
    colour->setMenu(colours);

    connect(addButton(QStringLiteral("bulletListButton"), QStringLiteral("\u2022"),
                      QStringLiteral("Bulleted list")),
            &QToolButton::clicked, this, [this] { toggleList(QTextListFormat::ListDisc); });
    connect(addButton(QStringLiteral("numberedListButton"), QStringLiteral("1."),
                      QStringLiteral("Numbered list")),
            &QToolButton::clicked, this, [this] { toggleList(QTextListFormat::ListDecimal); });
    connect(addButton(QStringLiteral("alignStartButton"), QStringLiteral("\u21E4"),
                      QStringLiteral("Align to start")),
            &QToolButton::clicked, this, [this] { m_edit->setAlignment(Qt::AlignLeading); });
    connect(
        addButton(QStringLiteral("alignCentreButton"), QStringLiteral("\u2261"), QStringLiteral("Centre")),
        &QToolButton::clicked, this, [this] { m_edit->setAlignment(Qt::AlignHCenter); });
    connect(
        addButton(QStringLiteral("alignEndButton"), QStringLiteral("\u21E5"), QStringLiteral("Align to end")),
        &QToolButton::clicked, this, [this] { m_edit->setAlignment(Qt::AlignTrailing); });
    connect(addButton(QStringLiteral("linkButton"), QStringLiteral("\u2197"), QStringLiteral("Link")),
            &QToolButton::clicked, this, [this] {
                // No address means the question was cancelled or no function is set, and passes
                // without a message; a refused address brings up the notice. Surrounding spaces
                // are trimmed before the strict test.
                const auto address = askLinkAddress ? askLinkAddress(this) : std::nullopt;
                if (address && !insertLink(address->trimmed()))
                    engine::showSnackBar(
                        Translation::translate(QStringLiteral("Only http and https links can be added")));
            });
    row->addStretch(1);

    // The button looks this function up at each press, so an owner can replace the dialog after
    // construction.
    askLinkAddress = [](QWidget* parent) -> std::optional<QString> {
        bool accepted = false;
        const QString address =
            QInputDialog::getText(parent, Translation::translate(QStringLiteral("Link")),
                                  Translation::translate(QStringLiteral("Link address")), QLineEdit::Normal,
                                  QStringLiteral("https://"), &accepted);
        if (!accepted)
            return std::nullopt;
        return address;
    };

    // The usual keys of the toolbar's styles, while the text has the focus.
    m_edit->installEventFilter(this);
    // Also fires for style changes and for setHtml, so the signal does not by itself mean that the
    // user typed.
    connect(m_edit, &QTextEdit::textChanged, this, &RichTextEditor::contentChanged);
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this, [this] { showFormat(); });
}

QToolButton* RichTextEditor::addButton(const QString& objectName, const QString& text,
                                       const QString& nameKey) {
    auto* button = new QToolButton(m_toolbar);
    button->setObjectName(objectName);
    button->setText(text);
    button->setAccessibleName(Translation::translate(nameKey));
    button->setToolTip(button->accessibleName());
    button->setAutoRaise(true);
    // The text keeps the focus: a press on a style goes on with the typing where it was.
    button->setFocusPolicy(Qt::NoFocus);
    static_cast<QHBoxLayout*>(m_toolbar->layout())->addWidget(button);
    return button;
}

bool RichTextEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A match clicks the button, so its checked state and the format change together, just as
        // with the mouse. Returning true ends the key there, and the text field does not see it.
        for (auto [sequence, button] :
             {std::pair{QKeySequence::Bold, m_bold}, std::pair{QKeySequence::Italic, m_italic},
              std::pair{QKeySequence::Underline, m_underline}}) {
            if (key->matches(sequence)) {
                button->click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The same style again takes the paragraph out, another style changes the whole list at once, and
// outside a list a new one is made.
void RichTextEditor::toggleList(int style) {
    QTextCursor cursor = m_edit->textCursor();
    QTextList* list = cursor.currentList();
    const auto wanted = static_cast<QTextListFormat::Style>(style);
    if (list && list->format().style() == wanted) {
        // A second press takes the paragraph out of the list.
        const QTextBlock block = cursor.block();
        list->remove(block);
        // The format is read after the removal. Removing turns the list's indent into an indent of
        // the block, which is set to 0 here; a format read earlier would put the block back into
        // the list.
        QTextBlockFormat format = block.blockFormat();
        format.setIndent(0);
        cursor.setBlockFormat(format);
        return;
    }
    if (list) {
        QTextListFormat format = list->format();
        format.setStyle(wanted);
        list->setFormat(format);
        return;
    }
    cursor.createList(wanted);
}

void RichTextEditor::showFormat() {
    const QTextCharFormat format = m_edit->currentCharFormat();
    m_bold->setChecked(format.fontWeight() >= QFont::DemiBold);
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
}

bool RichTextEditor::insertLink(const QString& address) {
    if (!isWebAddress(address))
        return false;
    QTextCharFormat format;
    format.setAnchor(true);
    // Stored percent-encoded: an é in the path becomes %C3%A9.
    format.setAnchorHref(QUrl(address, QUrl::StrictMode).toString(QUrl::FullyEncoded));
    format.setFontUnderline(true);
    format.setForeground(palette().link());
    QTextCursor cursor = m_edit->textCursor();
    if (cursor.hasSelection()) {
        // Merging leaves the wording, bold and italic of the selection as they are.
        cursor.mergeCharFormat(format);
    } else {
        cursor.insertText(address, format);
        // What is typed after it is no part of the link.
        m_edit->setCurrentCharFormat(QTextCharFormat());
    }
    return true;
}

// A picture with a web address is not loaded but stays in the document, and html writes it back.
void RichTextEditor::setHtml(const QString& html) {
    m_edit->setHtml(html);
}

QString RichTextEditor::html() const {
    return fragmentOf(*m_edit->document());
}
