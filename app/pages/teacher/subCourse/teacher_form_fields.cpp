/*
 * Provides the building blocks of a form: a labelled field tied to a property, helpers for amount
 * texts, the display of errors, the Save button and the scrolling column. A field and its property
 * are kept equal by a signal in one direction and a watch in the other, with a comparison that
 * ends the round trip. The form supplies each check, which returns a message or nothing. check()
 * can bring a message up, whereas followCheck() only updates or removes one already showing, so a
 * form stays quiet until its first check.
 */
#include "pages/teacher/subCourse/teacher_form_fields.h"

#include "engine/observable/observable.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace teacher_form {

// Keeps `text` by reference in the signal handler and in the watch, so the property must outlive
// the field.
Field::Field(const QString& objectName, QProperty<QString>& text, Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_edit(new QLineEdit(this))
    , m_error(new QLabel(this)) {
    setObjectName(objectName + QStringLiteral("Row"));
    const double w = kitW();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, px(w / 60), 0, 0);
    column->setSpacing(px(w / 80));
    m_label->setFont(theme::font(w / 28, QFont::DemiBold));
    m_label->setWordWrap(true);
    column->addWidget(m_label);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_edit->setObjectName(objectName);
    m_edit->setFont(theme::font(w / 28));
    m_edit->setMinimumHeight(px(kitH() / 20));
    m_label->setBuddy(m_edit);
    row->addWidget(m_edit, 1);
    if (kind == Amount) {
        // The validator limits typing and pasting to digits and dots, but not setText(), and it
        // lets "1.2.3" through; whether the text is a proper amount is left to the field's check.
        m_edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_edit));
        m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        auto* suffix = new QLabel(QStringLiteral("KD"), this);
        suffix->setAccessibleName(suffix->text());
        suffix->setFont(theme::font(w / 28));
        row->addWidget(suffix);
    }
    if (kind == RightToLeft)
        m_edit->setLayoutDirection(Qt::RightToLeft);
    if (kind == Digits)
        m_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    if (kind == ReadOnly) {
        m_edit->setReadOnly(true);
        m_edit->setCursor(Qt::PointingHandCursor);
        // QLineEdit has no signal for a click, so the filter turns clicks and keys on a read-only
        // field into activated().
        m_edit->installEventFilter(this);
    }
    column->addLayout(row);
    m_error->setObjectName(objectName + QStringLiteral("Error"));
    m_error->setWordWrap(true);
    QPalette colours = m_error->palette();
    colours.setColor(QPalette::WindowText, theme::error);
    m_error->setPalette(colours);
    m_error->setFont(theme::font(w / 32));
    m_error->hide();
    column->addWidget(m_error);

    // Done before the connection below, so the starting text is not written back to the property.
    m_edit->setText(text.value());
    // Every change, typed or set: the field's rules may replace what was typed.
    connect(m_edit, &QLineEdit::textChanged, this, [this, &text, kind] {
        if (kind == Digits) {
            QString digits = m_edit->text();
            // "1a2" becomes "12". Returning after setText() keeps the uncleaned text from ever
            // reaching the property.
            digits.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
            if (digits != m_edit->text()) {
                m_edit->setText(digits); // comes back here with the digits alone
                return;
            }
        }
        text = m_edit->text();
    });
    QPointer<QLineEdit> target = m_edit;
    engine::watch(m_edit, [target, &text] {
        const QString value = text.value();
        // Written only when different: setText() moves the cursor to the end, which would disturb
        // typing in the middle of the text.
        if (target && target->text() != value)
            target->setText(value);
    });
}

void Field::setLabel(const QString& text) {
    m_label->setText(text);
    m_label->setAccessibleName(text);
    m_edit->setAccessibleName(text);
}

bool Field::check() {
    // A field without a check passes.
    const std::optional<QString> message = m_check ? m_check() : std::nullopt;
    m_error->setText(message.value_or(QString()));
    m_error->setAccessibleName(m_error->text());
    m_error->setVisible(message.has_value());
    return !message.has_value();
}

void Field::followCheck() {
    // Always run, so that the watch around it reads every field the check reads.
    const std::optional<QString> message = m_check ? m_check() : std::nullopt;
    // Once a message has gone it stays away, even if the text becomes wrong again, until check()
    // is next called.
    if (m_error->isHidden())
        return;
    m_error->setText(message.value_or(QString()));
    m_error->setAccessibleName(m_error->text());
    m_error->setVisible(message.has_value());
}

// Returning true keeps the event from the line edit. The mouse press is not caught, so a click
// still gives the field focus, and other keys such as Tab work as usual.
bool Field::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        if (event->type() == QEvent::MouseButtonRelease) {
            emit activated();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                emit activated();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Looks at the characters only: an empty text and "1.2.3" both pass.
bool isAmountText(const QString& text) {
    for (const QChar c : text)
        if (!c.isDigit() && c != QLatin1Char('.'))
            return false;
    return true;
}

// ".5" gives an empty text, "1.5." gives "1.5", and "1." stays because decimals may follow.
QString withoutStrayDot(const QString& text) {
    if (text.startsWith(QLatin1Char('.')))
        return QString();
    if (text.endsWith(QLatin1Char('.')) && text.count(QLatin1Char('.')) > 1)
        return text.chopped(1);
    return text;
}

std::optional<double> amountOf(const QString& text) {
    bool number = false;
    const double value = text.toDouble(&number);
    return number ? std::optional(value) : std::nullopt;
}

void scrollToError(QWidget* target, int margin) {
    QScrollArea* area = nullptr;
    // Stops at the nearest scroll area above the target; without one there is nothing to scroll.
    for (QWidget* up = target->parentWidget(); up && !area; up = up->parentWidget())
        area = qobject_cast<QScrollArea*>(up);
    if (!area)
        return;
    // The messages just shown move what lies under them: the layouts settle first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    area->ensureWidgetVisible(target, 0, margin);
}

void followChecks(QWidget* page, QList<Field*> fields) {
    // One watch covers the whole list, so a change to any property read by any of the checks runs
    // them all again. The list is captured by value and needs no owner.
    engine::watch(page, [fields] {
        for (Field* field : fields)
            field->followCheck();
    });
}

bool showFirstError(const QList<Field*>& fields) {
    for (Field* field : fields)
        if (!field->isHidden() && !field->error()->isHidden()) {
            scrollToError(field);
            return true;
        }
    return false;
}

QAbstractButton* saveButton(QWidget* parent) {
    const double w = kitW();
    auto* save = kitButton(Translation::translate(QStringLiteral("Save")), theme::darkBlue, Qt::white,
                           theme::darkBlue, kitH() / 16, w / 24, px(w / 40), QFont::Bold, parent);
    save->setObjectName(QStringLiteral("saveButton"));
    save->setAccessibleName(save->text());
    return save;
}

// Returns the layout, from which the caller reaches the scrolled body through parentWidget(). The
// stretch of 1 gives the scroll area the height left over by the rest of the page.
QVBoxLayout* formColumn(QWidget* page, QVBoxLayout* pageLayout) {
    auto* scroller = new QScrollArea(page);
    scroller->setObjectName(QStringLiteral("formScroll"));
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroller);
    body->setObjectName(QStringLiteral("formBody"));
    // A click beside the fields takes the keyboard from them.
    body->setFocusPolicy(Qt::ClickFocus);
    auto* column = new QVBoxLayout(body);
    const int margin = px(kitW() / 20);
    column->setContentsMargins(margin, margin / 2, margin, margin);
    // The body already has its layout at this point, as QScrollArea requires for sizing; the
    // scroll area owns the body from here on.
    scroller->setWidget(body);
    pageLayout->addWidget(scroller, 1);
    return column;
}

} // namespace teacher_form
