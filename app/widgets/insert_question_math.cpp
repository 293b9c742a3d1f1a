/*
 * Edits one equation inside a sheet and carries it between its place and the keyboard. The
 * constructor picks the starting expression, loads it into the keyboard and connects the signals
 * afterwards, so loading writes nothing back. From then on the keyboard holds the current
 * expression: a change goes to writeState and, if readable, to the preview, while the button also
 * writes the field and closes the sheet.
 */
#include "widgets/insert_question_math.h"

#include "utils/tex_expression.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/math_keyboard.h"
#include "widgets/tex_label.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

InsertQuestionMath::InsertQuestionMath(EquationPlace place, QWidget* parent)
    : QWidget(parent)
    , m_place(std::move(place)) {
    setObjectName(QStringLiteral("InsertQuestionMath"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    SheetFrame* sheet = fillWithSheet(this, 30, px(w / 20));
    auto* column = static_cast<QVBoxLayout*>(sheet->layout());
    column->setSpacing(px(w / 30));

    const QString title = QStringLiteral("Insert Math ");
    m_title = new QLabel(title, sheet);
    m_title->setAccessibleName(title.trimmed());
    m_title->setFont(theme::font(w / 22, QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    column->addWidget(m_title);

    MathExpression state = m_place.readState ? m_place.readState() : MathExpression{};
    const QString field = m_place.readField ? m_place.readField() : QString();
    // The stored state wins over the field. The field's text is parsed when the state is empty and
    // the text holds more than blanks; a missing callback counts as empty.
    if (state.isEmpty() && !field.trimmed().isEmpty())
        state = tex_expression::fromText(field.trimmed());
    m_keyboard = new MathKeyboard(sheet);
    m_keyboard->setExpression(state);
    column->addWidget(m_keyboard);
    connect(m_keyboard, &MathKeyboard::expressionChanged, this, &InsertQuestionMath::expressionChanged);
    connect(m_keyboard, &MathKeyboard::submitted, this, [this] {
        if (tex_expression::isReadable(m_keyboard->expression().tex))
            showPreview();
    });

    m_previewRow = new QHBoxLayout;
    m_previewRow->setContentsMargins(0, 0, 0, 0);
    const QString previewText = QStringLiteral("Preview : ");
    auto* previewLabel = new QLabel(previewText, sheet);
    previewLabel->setAccessibleName(previewText.trimmed());
    previewLabel->setFont(theme::font(w / 28, QFont::DemiBold));
    previewLabel->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    m_previewRow->addWidget(previewLabel);
    column->addLayout(m_previewRow);
    // Has to follow addLayout: until the row belongs to the sheet's layout, its parentWidget() is
    // null and the new label would get no parent. This first call skips the readability test, so a
    // preview exists from the start.
    showPreview();

    m_insert = kitButton(Translation::translate(QStringLiteral("Insert")), theme::darkBlue, Qt::white, {},
                         w / 8, w / 24, 10, QFont::Normal, sheet);
    m_insert->setObjectName(QStringLiteral("insertMath"));
    connect(m_insert, &QAbstractButton::clicked, this, &InsertQuestionMath::insert);
    column->addWidget(m_insert);
}

QString InsertQuestionMath::previewTex() const {
    return m_preview ? m_preview->tex() : QString();
}

void InsertQuestionMath::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Typing reaches the math input without a click, also when the sheet is shown again.
    m_keyboard->setFocus(Qt::OtherFocusReason);
}

void InsertQuestionMath::showPreview() {
    const QString tex = QStringLiteral("$$ ") + m_keyboard->expression().texOrBox() + QStringLiteral(" $$");
    // Cursor moves or repeated submits that leave the TeX unchanged keep the existing label
    // instead of building a new one.
    if (m_preview && m_preview->tex() == tex)
        return;
    auto* preview = new TexLabel(tex, theme::darkGrey, kitW() / 22, m_previewRow->parentWidget());
    preview->setObjectName(QStringLiteral("mathPreview"));
    if (m_preview) {
        m_previewRow->replaceWidget(m_preview, preview);
        delete m_preview;
    } else {
        m_previewRow->addWidget(preview, 1);
    }
    // A child created under a parent that is already visible starts hidden, so a replacement made
    // while typing needs this call.
    preview->show();
    m_preview = preview;
}

void InsertQuestionMath::expressionChanged() {
    const MathExpression expression = m_keyboard->expression();
    if (m_place.writeState)
        m_place.writeState(expression);
    // An unfinished expression keeps the last preview that could be read.
    if (tex_expression::isReadable(expression.tex))
        showPreview();
}

void InsertQuestionMath::insert() {
    const MathExpression expression = m_keyboard->expression();
    if (m_place.writeState)
        m_place.writeState(expression);
    if (m_place.writeField)
        m_place.writeField(expression.isEmpty() ? QString() : expression.tex);
    // Closing comes last, when both the state and the field have been written.
    closeSheet(this);
}
