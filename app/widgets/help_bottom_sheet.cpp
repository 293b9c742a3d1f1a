#include "widgets/help_bottom_sheet.h"

#include "utils/safe_links.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QByteArray>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// A document that reads nothing a text names: no picture, no style sheet, local or remote.
class InertDocument : public QTextDocument {
public:
    InertDocument() {
        setResourceProvider([this](const QUrl&) {
            named = true;
            return QVariant(QByteArray());
        });
    }
    // The text named something to read, or held something that reads it when drawn.
    bool named = false;

protected:
    QVariant loadResource(int, const QUrl&) override {
        named = true;
        return QVariant(QByteArray());
    }
};

template <class Format> bool dropBackgroundPicture(Format& format) {
    if (!format.hasProperty(QTextFormat::BackgroundImageUrl))
        return false;
    format.clearProperty(QTextFormat::BackgroundImageUrl);
    return true;
}

void dropBackgroundPictures(InertDocument& document, QTextFrame* frame) {
    QTextFrameFormat format = frame->frameFormat();
    if (dropBackgroundPicture(format)) {
        frame->setFrameFormat(format);
        document.named = true;
    }
    if (auto* table = qobject_cast<QTextTable*>(frame))
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextCharFormat cellFormat = cell.format();
                if (dropBackgroundPicture(cellFormat)) {
                    cell.setFormat(cellFormat);
                    document.named = true;
                }
            }
    for (QTextFrame* child : frame->childFrames())
        dropBackgroundPictures(document, child);
}

// `document` holding `html` without its pictures: a label would read them from the disk. Its
// `named` tells whether anything had to go.
void readInert(InertDocument& document, const QString& html) {
    document.setHtml(html);
    QList<std::pair<int, int>> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.append({it.fragment().position(), it.fragment().length()});
    document.named = document.named || !pictures.isEmpty();
    QTextCursor cursor(&document);
    for (auto picture = pictures.crbegin(); picture != pictures.crend(); ++picture) {
        cursor.setPosition(picture->first);
        cursor.setPosition(picture->first + picture->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    dropBackgroundPictures(document, document.rootFrame());
}

} // namespace

HelpBottomSheet::HelpBottomSheet(const QString& title, const QString& body, std::optional<bool> html,
                                 QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    SheetFrame* sheet = fillWithSheet(this, 30, 30);
    auto* layout = static_cast<QVBoxLayout*>(sheet->layout());

    const bool plain = html.has_value() && !*html;
    m_body = new QLabel(sheet);
    m_body->setWordWrap(true);
    // The texts may be the server's HTML: it loads nothing it names (no picture, no style sheet,
    // local or remote), and its links leave only as web addresses.
    m_body->setOpenExternalLinks(false);
    m_body->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(m_body, &QLabel::linkActivated, this, [](const QString& link) { openWebLink(link); });
    if (plain) {
        m_title = new QLabel(title, sheet);
        m_title->setAccessibleName(title);
        m_title->setWordWrap(true);
        m_title->setFont(theme::font(w / 20, QFont::Bold));
        m_title->setStyleSheet(QStringLiteral("color: black;"));
        layout->addWidget(m_title);
        layout->addSpacing(px(w / 30));
        m_body->setTextFormat(Qt::PlainText);
        m_body->setText(body);
        m_body->setAccessibleName(body);
        m_body->setFont(theme::font(w / 22));
        m_body->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
    } else {
        InertDocument document;
        readInert(document, body);
        m_body->setTextFormat(Qt::RichText);
        // A text that names nothing to read is shown as it came.
        m_body->setText(document.named ? document.toHtml() : body);
        m_body->setAccessibleName(QTextDocumentFragment(&document).toPlainText());
        m_body->setFont(theme::font(w / 22));
    }
    m_body->setMinimumHeight(m_body->fontMetrics().height());
    layout->addWidget(m_body);
}
