#include "widgets/help_bottom_sheet.h"

#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

HelpBottomSheet::HelpBottomSheet(const QString& title, const QString& body, std::optional<bool> html,
                                 QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    SheetFrame* sheet = fillWithSheet(this, 30, 30);
    auto* layout = static_cast<QVBoxLayout*>(sheet->layout());

    const bool plain = html.has_value() && !*html;
    m_body = new QLabel(sheet);
    m_body->setWordWrap(true);
    m_body->setOpenExternalLinks(true);
    m_body->setTextInteractionFlags(Qt::TextBrowserInteraction);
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
        m_body->setTextFormat(Qt::RichText);
        m_body->setText(body);
        m_body->setAccessibleName(QTextDocumentFragment::fromHtml(body).toPlainText());
        m_body->setFont(theme::font(w / 22));
    }
    m_body->setMinimumHeight(m_body->fontMetrics().height());
    layout->addWidget(m_body);
}
