/*
 * Edits one session's day, hours and room on a draft property owned by someone else. Data runs in
 * a circle: a picker or list box calls one of the choose methods, which assigns a changed copy to
 * the draft, and the watch set up in the constructor passes the draft to show, which refreshes the
 * controls. show does not write to the draft, so the circle ends there. The day and room pickers
 * finish later and hold the block through a QPointer, because it may be gone by then.
 */
#include "widgets/teacher/session_wedjet.h"

#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/categories_view_bottom_sheet.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The key is read as Latin-1, so a key with other characters has to go to Translation::translate
// directly.
QString tr_(const char* key) {
    return Translation::translate(QString::fromLatin1(key));
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    label->setFont(theme::font(kitW() / 30, QFont::DemiBold));
    card_parts::setTextColour(label, theme::darkGrey);
    return label;
}

QPushButton* box(const QString& name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFont(theme::font(kitW() / 30));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(px(kitW() / 11));
    // Styling the border replaces the native frame, so the thicker focus border is what shows
    // keyboard users where they are.
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 10px; background: white;"
                                         " border: 1px solid #E0E0E0; border-radius: 8px; color: #333534; }"
                                         "QPushButton:focus { border: 2px solid %1; }")
                              .arg(theme::css(theme::primary)));
    return button;
}

// The times of a day on the quarter hour, on the 12-hour clock.
QComboBox* timeBox(const QString& name, const QString& accessible, QWidget* parent) {
    auto* times = new QComboBox(parent);
    times->setObjectName(name);
    times->setAccessibleName(accessible);
    times->setFont(theme::font(kitW() / 30));
    times->setMinimumHeight(px(kitW() / 11));
    // This gives 96 entries, from 00:00 to 23:45; for example minutes = 1425 becomes QTime(23,
    // 45). The time is stored as the item's data, which is what showTime searches and the
    // activated handlers read, so the wording of the text does not matter to them.
    for (int minutes = 0; minutes < 24 * 60; minutes += 15) {
        const QTime time(minutes / 60, minutes % 60);
        times->addItem(active_class::twelveHour(time), time);
    }
    return times;
}

// Shows `time` in `times`, adding it in its place when it is off the quarter hour (a saved session).
void showTime(QComboBox* times, const std::optional<QTime>& time) {
    if (!time) {
        // A list box selects its first entry when it is filled, so an unset time has to clear the
        // selection or midnight would look chosen.
        times->setCurrentIndex(-1);
        return;
    }
    // Seconds are dropped because the entries have none: 10:15:30 has to match the entry 10:15.
    const QTime shown(time->hour(), time->minute());
    int at = times->findData(shown);
    if (at < 0) {
        // The scan stops at the first entry not earlier than the time, which keeps the list
        // sorted. In a fresh list 10:20 stops at index 42, the place of 10:30, and is inserted
        // before it. The added entry stays in the list, so a later call finds it and adds no
        // second one.
        at = 0;
        while (at < times->count() && times->itemData(at).toTime() < shown)
            ++at;
        times->insertItem(at, active_class::twelveHour(shown), shown);
    }
    times->setCurrentIndex(at);
}

// The options are taken by value so that they live in the coroutine's own frame. While the picker
// is open the block can be destroyed, which sets the QPointer to null; that case and an empty pick
// both leave the draft alone.
[[nodiscard]] QCoro::Task<> pickDay(QPointer<SessionWedjet> block, DatePickerOptions options) {
    auto picking = DatePickerDialog::pick(std::move(options));
    const std::optional<QDate> picked = co_await picking;
    if (block && picked)
        block->chooseDay(*picked);
}

} // namespace

SessionWedjet::SessionWedjet(int number, QProperty<SessionCreate>& draft, std::function<void()> onDelete,
                             QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_controller(engine::registry().find<ActiveClassController>()) {
    setObjectName(QStringLiteral("SessionWedjet"));
    const QString title = tr_("Session") + QStringLiteral("  (") + QString::number(number) + u')';
    setAccessibleName(title);
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, px(w / 40), 0, px(w / 40));
    layout->setSpacing(px(w / 80));

    auto* header = new QHBoxLayout;
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("sessionBlockTitle"));
    heading->setAccessibleName(title);
    heading->setFont(theme::font(w / 26, QFont::Bold));
    header->addWidget(heading, 1);
    // An empty callback means no Delete button, and deleteButton() then returns null. EditSession
    // uses the block this way.
    if (onDelete) {
        m_delete = new IconButton(QStringLiteral("assets/images/deletefile.svg"), {px(w / 22), px(w / 22)},
                                  tr_("Delete") + u' ' + title, false, this);
        m_delete->setObjectName(QStringLiteral("sessionBlockDelete"));
        connect(m_delete, &QAbstractButton::clicked, this, std::move(onDelete));
        header->addWidget(m_delete);
    }
    layout->addLayout(header);

    layout->addWidget(caption(tr_("Start Date"), this));
    m_day = box(QStringLiteral("sessionDay"), this);
    connect(m_day, &QAbstractButton::clicked, this, [this] { openDay(); });
    layout->addWidget(m_day);

    auto* times = new QGridLayout;
    times->setHorizontalSpacing(px(w / 20));
    QLabel* startCaption = caption(tr_("Start Time"), this);
    QLabel* endCaption = caption(tr_("End Time"), this);
    times->addWidget(startCaption, 0, 0);
    times->addWidget(endCaption, 0, 1);
    m_start = timeBox(QStringLiteral("sessionStart"), tr_("Start Time"), this);
    m_end = timeBox(QStringLiteral("sessionEnd"), tr_("End Time"), this);
    // On Linux a list box is named by the time it shows; its caption labels it.
    startCaption->setBuddy(m_start);
    endCaption->setBuddy(m_end);
    times->addWidget(m_start, 1, 0);
    times->addWidget(m_end, 1, 1);
    layout->addLayout(times);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so show can
    // set the boxes without calling chooseStart or chooseEnd again.
    connect(m_start, &QComboBox::activated, this,
            [this](int index) { chooseStart(m_start->itemData(index).toTime()); });
    connect(m_end, &QComboBox::activated, this,
            [this](int index) { chooseEnd(m_end->itemData(index).toTime()); });

    m_room = box(QStringLiteral("sessionRoom"), this);
    connect(m_room, &QAbstractButton::clicked, this, [this] { openRooms(); });
    layout->addWidget(m_room);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("sessionMessage"));
    m_message->setWordWrap(true);
    m_message->setFont(theme::font(w / 32));
    card_parts::setTextColour(m_message, theme::error);
    m_message->hide();
    layout->addWidget(m_message);

    // This comes last because show writes to the day, time and room controls, which must exist by
    // then.
    engine::watch(this, [this] { show(m_draft.value()); });
}

SessionWedjet::~SessionWedjet() {
    // QWidget would delete the children only after this class's members are gone, so the link is
    // ended here while they still exist.
    engine::deleteChildren(this); // the link reads the draft, which may go first
}

void SessionWedjet::setMessage(const QString& message) {
    // The text is a translation key. An empty one hides the label again, so this method also
    // serves to clear a message.
    m_message->setText(Translation::translate(message));
    m_message->setAccessibleName(m_message->text());
    m_message->setVisible(!message.isEmpty());
}

void SessionWedjet::show(const SessionCreate& session) {
    const QString day = session.date ? QStringLiteral("%1/%2/%3")
                                           .arg(session.date->year())
                                           .arg(session.date->month())
                                           .arg(session.date->day())
                                     : tr_("Start Date");
    m_day->setText(day);
    m_day->setAccessibleName(tr_("Start Date") + QStringLiteral(": ") + day);
    showTime(m_start, session.from);
    showTime(m_end, session.to);
    // A roomId of 0 means that no room is chosen, and the button then shows just its caption. A
    // room the controller finds reads like "A1   30 Seats"; an id it cannot find, say 7, falls
    // back to "Room Number 7", so a chosen room stays visible.
    const std::optional<models::active_class_lists::Room> room =
        session.roomId ? m_controller->roomOf(session.roomId) : std::nullopt;
    QString text = tr_("Room Number");
    if (room)
        text = room->name.value_or(QString()) + QStringLiteral("   ") +
               QString::number(room->capacity.value_or(0)) + u' ' + tr_("Seats");
    else if (session.roomId)
        text = tr_("Room Number") + QStringLiteral(" ") + QString::number(session.roomId);
    m_room->setText(text);
    m_room->setAccessibleName(room || session.roomId ? tr_("Room Number") + QStringLiteral(": ") + text
                                                     : text);
}

void SessionWedjet::chooseDay(const QDate& day) {
    // QProperty tells its readers about assignments, not about changes made inside a value, so the
    // choose methods edit a copy and assign it back whole.
    SessionCreate s = m_draft.value();
    s.date = day;
    m_draft = s;
}

void SessionWedjet::chooseStart(const QTime& start) {
    SessionCreate s = m_draft.value();
    s.from = start;
    // A new start replaces the end even if one was chosen before: picking 09:15 sets the end to
    // 11:15.
    s.to = start.addSecs(2 * 3600);
    m_draft = s;
}

void SessionWedjet::chooseEnd(const QTime& end) {
    SessionCreate s = m_draft.value();
    // The start is dereferenced below, and without one there is nothing to compare the end with,
    // so the draft stays as it is.
    if (!s.from)
        return;
    if (end > *s.from) {
        s.to = end;
    } else {
        // A refused end is replaced by the start plus two hours, not by the end held before. With
        // 10:00 to 11:00 in the draft, picking 09:45 or 10:00 gives 12:00.
        s.to = s.from->addSecs(2 * 3600);
        engine::showSnackBar(tr_("End Time have to be Greater than Start Time"));
    }
    m_draft = s;
    // If the draft already held this end, the assignment may count as no change and not reach the
    // watch, while the box still shows the refused time. Calling show directly covers that case.
    show(s); // the box goes back to the end kept
}

void SessionWedjet::chooseRoom(qint64 roomId) {
    SessionCreate s = m_draft.value();
    s.roomId = roomId;
    m_draft = s;
}

void SessionWedjet::openDay() {
    const QDate today = QDate::currentDate();
    DatePickerOptions options;
    options.earliest = today; // a session is held from today on
    options.latest = today.addYears(100);
    // The picker opens on the draft's day, or on today while none is chosen.
    options.start = m_draft.value().date.value_or(today);
    options.title = tr_("Start Date");
    engine::detach(this, pickDay(QPointer<SessionWedjet>(this), options));
}

void SessionWedjet::openRooms() {
    // The room sheet can outlive the block, so its callback holds a QPointer and does nothing once
    // the block is gone.
    QPointer<SessionWedjet> self = this;
    engine::detach(this, engine::navigator().showBottomSheet([self] {
        return new CategoriesViewBottomSheet(4, [self](qint64 id) {
            if (self)
                self->chooseRoom(id);
        });
    }));
}
