/*
 * Shows a planned session as a card with edit and remove controls, and holds the sheet that edits
 * such a session. The card keeps a snapshot of the session and its position, so it does not follow
 * later changes in the controller. Editing hands copies of both to an EditSession, whose draft
 * property is shared by reference with the SessionWedjet inside it. On Save a complete draft goes
 * to the controller through replaceSession at that position, while Cancel just closes the sheet.
 * Removal goes straight to the controller or through a confirmation sheet, depending on whether
 * the session has an id.
 */
#include "widgets/teacher/session_item.h"

#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/delete_conformation.h"
#include "widgets/kit_support.h"
#include "widgets/teacher/session_wedjet.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace {

QString tr_(const char* key) {
    return Translation::translate(QString::fromLatin1(key));
}

// Positions count from zero and titles from one, so position 0 reads "Session (1)" with the word
// translated.
QString titleOf(int position) {
    return tr_("Session") + QStringLiteral(" (") + QString::number(position + 1) + u')';
}

} // namespace

SessionItem::SessionItem(const SessionCreate& session, int position, const QString& message, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_position(position)
    , m_controller(engine::registry().find<ActiveClassController>()) {
    setObjectName(QStringLiteral("SessionItem"));
    const QString title = titleOf(position);
    setAccessibleName(title);
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    const int inset = px(w / 30);
    layout->setContentsMargins(inset, inset, inset, inset);
    auto* header = new QHBoxLayout;
    m_remove = new IconButton(QStringLiteral("assets/images/close_small.svg"), {px(w / 26), px(w / 26)},
                              tr_("Delete") + u' ' + title, false, this);
    m_remove->setObjectName(QStringLiteral("sessionRemove"));
    connect(m_remove, &QAbstractButton::clicked, this, [this] { remove(); });
    header->addWidget(m_remove);
    auto* heading = new ElidedLabel(title, this);
    heading->setAccessibleName(title);
    heading->setFont(theme::font(w / 28, QFont::Bold));
    header->addWidget(heading, 1);
    m_edit = new IconButton(QStringLiteral("assets/images/editBlack.svg"), {px(w / 24), px(w / 24)},
                            tr_("Edit") + u' ' + title, false, this);
    m_edit->setObjectName(QStringLiteral("sessionEdit"));
    connect(m_edit, &QAbstractButton::clicked, this, [this] { edit(); });
    header->addWidget(m_edit);
    layout->addLayout(header);
    // A missing day leaves this text empty, and the hours are added when both ends are set. The
    // format pads with zeros: 9 March 2025 gives 2025/03/09, where the day button of SessionWedjet
    // shows 2025/3/9.
    QString when = session.date ? session.date->toString(QStringLiteral("yyyy/MM/dd")) : QString();
    if (session.from && session.to)
        when += QStringLiteral("   ") + active_class::twelveHour(*session.from) + QStringLiteral(" - ") +
                active_class::twelveHour(*session.to);
    auto* day = new QLabel(when, this);
    day->setObjectName(QStringLiteral("sessionDayText"));
    day->setAccessibleName(when);
    day->setFont(theme::font(w / 32));
    card_parts::setTextColour(day, theme::subtleGrey);
    layout->addWidget(day);
    // The message arrives as a translation key and is translated here, so callers pass it
    // untranslated. An empty one adds no label, which keeps the card at two rows.
    if (!message.isEmpty()) {
        auto* why = new QLabel(Translation::translate(message), this);
        why->setObjectName(QStringLiteral("sessionMessage"));
        why->setAccessibleName(why->text());
        why->setWordWrap(true);
        why->setFont(theme::font(w / 32));
        card_parts::setTextColour(why, theme::error);
        layout->addWidget(why);
    }
}

void SessionItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    painter.setBrush(Qt::white);
    const int radius = isLargeScreen ? 25 : 20;
    // A 1-pixel pen is centred on its path, so the half-pixel inset puts the whole outline inside
    // the widget. Without it the outer half of the line would be clipped at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void SessionItem::edit() {
    // The sheet's factory captures copies and not the card, so it stays valid even if the card is
    // destroyed before the factory runs.
    const SessionCreate session = m_session;
    const int position = m_position;
    engine::detach(nullptr, engine::navigator().showBottomSheet(
                                [session, position] { return new EditSession(session, position); }));
}

void SessionItem::remove() {
    const std::shared_ptr<ActiveClassController> controller = m_controller;
    // Without an id there is nothing to delete by id, so the row is dropped at once and no
    // confirmation is asked. It is addressed by position, which must still match the controller's
    // list at the time of the tap.
    if (!m_session.id) {
        controller->removeSession(m_position);
        return;
    }
    // From here the session is known by its id, so a shift of positions while the confirmation is
    // open does not matter. Both lambdas hold the controller by shared pointer and leave the card
    // out, so the deletion can still run after the card is gone.
    const qint64 id = *m_session.id;
    engine::detach(nullptr, engine::navigator().showBottomSheet([controller, id] {
        return new DeleteConformation(
            [controller, id] { engine::detach(controller.get(), controller->deleteSession(id)); });
    }));
}

EditSession::EditSession(const SessionCreate& session, int position, QWidget* parent)
    : QWidget(parent)
    , m_draft(session)
    , m_position(position)
    , m_controller(engine::registry().find<ActiveClassController>()) {
    setObjectName(QStringLiteral("EditSession"));
    setLayoutDirection(kitDirection());
    setAccessibleName(titleOf(position));
    const double w = kitW();
    SheetFrame* sheet = fillWithSheet(this, 20, 0);
    // The cast is unchecked: it relies on fillWithSheet giving the sheet a vertical box layout.
    auto* layout = static_cast<QVBoxLayout*>(sheet->layout());
    layout->setContentsMargins(px(w / 20), px(w / 30), px(w / 20), px(w / 30));
    // The block takes m_draft by reference and writes each choice into it, so save() has nothing
    // to collect from the widgets. Its number counts from one, and the empty callback leaves out
    // its Delete button.
    m_block = new SessionWedjet(position + 1, m_draft, {}, sheet);
    layout->addWidget(m_block);
    auto* buttons = new QHBoxLayout;
    m_cancel = kitButton(tr_("Cancel"), Qt::white, theme::darkBlue, theme::darkBlue, kitH() / 18, w / 26,
                         px(w / 40), QFont::Bold, sheet);
    m_cancel->setObjectName(QStringLiteral("editSessionCancel"));
    m_cancel->setAccessibleName(m_cancel->text());
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
    m_save = kitButton(tr_("Save"), theme::darkBlue, Qt::white, theme::darkBlue, kitH() / 18, w / 26,
                       px(w / 40), QFont::Bold, sheet);
    m_save->setObjectName(QStringLiteral("editSessionSave"));
    m_save->setAccessibleName(m_save->text());
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
}

EditSession::~EditSession() {
    // Members are destroyed after this body but before QWidget deletes its children, so without
    // this call the block would outlive m_draft.
    engine::deleteChildren(this); // the block's link reads the draft
}

void EditSession::save() {
    // An incomplete draft keeps the sheet open with the message under the block, and the
    // controller's row stays untouched. The message is passed as a key because setMessage
    // translates it.
    if (!m_draft.value().complete()) {
        m_block->setMessage(QStringLiteral("Choose the room of this session"));
        return;
    }
    m_controller->replaceSession(m_position, m_draft.value());
    closeSheet(this);
}
