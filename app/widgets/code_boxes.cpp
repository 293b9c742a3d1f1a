#include "widgets/code_boxes.h"

#include "engine/observable/observable.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

QString digitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

// The characters an edit added to `before`: the text less the part of it kept from before.
QString addedTo(const QString& before, const QString& after) {
    if (before.isEmpty())
        return after;
    if (after.startsWith(before))
        return after.mid(before.size());
    if (after.endsWith(before))
        return after.left(after.size() - before.size());
    return after;
}

} // namespace

CodeBoxes::CodeBoxes(std::array<QProperty<QString>, count>& fields, QWidget* parent)
    : QWidget(parent)
    , m_fields(fields) {
    setObjectName(QStringLiteral("codeBoxes"));
    setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(kitW() / 30));
    const int side = px(kitW() / 7);
    for (int i = 0; i < count; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("codeBox%1").arg(i + 1));
        box->setAccessibleName(Translation::translate(QStringLiteral("Digit %1 of the code")).arg(i + 1));
        box->setAlignment(Qt::AlignCenter);
        box->setFont(theme::font(kitW() / 16, QFont::Bold));
        box->setInputMethodHints(Qt::ImhDigitsOnly);
        box->setFixedSize(side, side);
        box->installEventFilter(this);
        m_boxes[size_t(i)] = box;
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) { edited(i, text); });
        // Return moves on to the next box; on the last it stays.
        connect(box, &QLineEdit::returnPressed, this, [this, i] {
            if (i + 1 < count)
                m_boxes[size_t(i + 1)]->setFocus();
        });
        // The box shows what its field holds (the controller empties the fields around a check).
        engine::watch(box, [this, box, i] {
            const QString held = m_fields[size_t(i)].value();
            m_held[size_t(i)] = held;
            if (box->text() != held)
                box->setText(held);
        });
        row->addWidget(box);
    }
}

CodeBoxes::~CodeBoxes() {
    engine::deleteChildren(this);
}

QString CodeBoxes::code() const {
    QString digits;
    for (const QProperty<QString>& field : m_fields)
        digits += field.value();
    return digits;
}

bool CodeBoxes::eventFilter(QObject* watched, QEvent* event) {
    // Backspace in an empty box goes back to the one before it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        for (int i = 1; i < count; ++i)
            if (watched == m_boxes[size_t(i)] && m_boxes[size_t(i)]->text().isEmpty()) {
                m_boxes[size_t(i - 1)]->setFocus();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void CodeBoxes::edited(int index, const QString& text) {
    const QString before = m_held[size_t(index)];
    const QString added = digitsOf(addedTo(before, text));
    int focus = index;
    if (added.size() > 1) {
        // A pasted run: its digits from this box on, as many as there are boxes.
        int i = index;
        for (const QChar digit : added) {
            if (i >= count)
                break;
            m_fields[size_t(i)] = QString(digit);
            ++i;
        }
        focus = std::min(i, count - 1);
    } else if (added.size() == 1) {
        m_fields[size_t(index)] = added;
        focus = std::min(index + 1, count - 1);
    } else {
        // A deletion, or only what is no digit: the box keeps a digit it still shows, else empties.
        const QString left = digitsOf(text);
        m_fields[size_t(index)] = left.isEmpty() ? QString() : QString(left.back());
    }
    // The box may hold what the field already held, and then the field says nothing.
    if (m_boxes[size_t(index)]->text() != m_fields[size_t(index)].value())
        m_boxes[size_t(index)]->setText(m_fields[size_t(index)].value());
    if (focus != index)
        m_boxes[size_t(focus)]->setFocus();
    if (added.isEmpty())
        return;
    const QString whole = code();
    if (whole.size() == count)
        emit entered(whole);
}
