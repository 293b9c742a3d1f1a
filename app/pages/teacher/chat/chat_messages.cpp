/*
 * Shows the conversation of one lecture and keeps it current. The constructor builds the header,
 * the scrolled messages and the input field, then asks for the first page and starts a poll timer.
 * Watchers carry the controller's state into the widgets, and a change of its message list
 * rebuilds the rows day by day. Reaching the top asks for an older page, while sending and pinning
 * run as coroutines that check after waiting whether the page still exists. The scroll place is
 * kept as a distance from the bottom, so rows added above do not move what is being read.
 */
#include "pages/teacher/chat/chat_messages.h"

#include "Controller/chat_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "pages/student/CourseDetails/lecture_details.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/message_widget.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <exception>
#include <utility>

using models::messages::Messages;

namespace {

// The most lines the field grows to before it scrolls inside; used by fitField().
constexpr int fieldLines = 5;
// How near to 0 the scroll bar has to be, in its own units, to count as being at the top.
constexpr int topReach = 1;

// The send icon; while its message is on the way it is disabled and turns a small spinner instead.
class SendButton : public IconButton {
public:
    SendButton(QSize size, QWidget* parent)
        : IconButton(QStringLiteral("assets/images/sendmes.svg"), size,
                     Translation::translate(QStringLiteral("Send")), true, parent)
        , m_turn(new QVariantAnimation(this)) {
        setObjectName(QStringLiteral("chatSend"));
        m_turn->setStartValue(0.0);
        m_turn->setEndValue(360.0);
        m_turn->setDuration(1000);
        // -1 repeats the turn until stop() is called.
        m_turn->setLoopCount(-1);
        connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }

    void setBusy(bool busy) {
        setEnabled(!busy);
        setAccessibleDescription(busy ? Translation::translate(QStringLiteral("Sending")) : QString());
        // The clock's ticks are no reads of the effect that calls this.
        engine::untracked([this, busy] { busy ? m_turn->start() : m_turn->stop(); });
        // After stop() no further tick asks for a repaint, so the icon would not come back without
        // this.
        update();
    }
    // The animation's own state is the busy flag, so the two cannot disagree.
    bool isBusy() const { return m_turn->state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!isBusy()) {
            IconButton::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::darkBlue, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Leaves 5 pixels free on each side: a button of 32 by 32 gets a box of 22 at (5, 5).
        const int side = std::min(width(), height()) - 10;
        const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
        // drawArc() counts in sixteenths of a degree, and positive angles run anticlockwise. The
        // minus therefore turns the arc clockwise: at 90 degrees it starts at -1440. The span of
        // 270 degrees leaves a quarter open, which makes the turning visible.
        painter.drawArc(box, int(-m_turn->currentValue().toDouble() * 16), 270 * 16);
    }

private:
    QVariantAnimation* m_turn;
};

// The rounded label of a day above its messages.
class DayLabel : public QLabel {
public:
    DayLabel(const QString& text, QWidget* parent)
        : QLabel(text, parent) {
        setObjectName(QStringLiteral("chatDayLabel"));
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        const double w = kitW();
        setFont(theme::font(w / 36, QFont::DemiBold));
        setContentsMargins(px(w / 30), px(w / 110), px(w / 30), px(w / 110));
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, theme::darkGrey);
        setPalette(colours);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // This painter lives in its own block so that it has ended before QLabel::paintEvent()
            // opens another on the same widget. The ground is painted first and the text over it.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme::shimmerBase);
            // Half the height as radius makes both ends full half circles.
            const qreal radius = height() / 2.0;
            painter.drawRoundedRect(QRectF(rect()), radius, radius);
        }
        QLabel::paintEvent(event);
    }
};

// The messages of each day, newest day first, each day in the list's order (newest first).
QList<std::pair<QString, QList<Messages>>> byDay(const QList<Messages>& messages) {
    QList<std::pair<QString, QList<Messages>>> days;
    for (const Messages& m : messages) {
        const QString key = ChatMessages::dayKey(m.createdAt.value_or(QString()));
        // A day is added where it is first met, so the list's order carries over: messages of
        // Tuesday, Tuesday, Monday give Tuesday with two, then Monday with one. Messages without a
        // readable time share the empty key.
        auto day = std::find_if(days.begin(), days.end(), [&](const auto& d) { return d.first == key; });
        if (day == days.end())
            days.append({key, {m}});
        else
            day->second.append(m);
    }
    return days;
}

// A message without "my_message" counts as the user's own.
bool mine(const Messages& m) {
    return !m.myMessage || *m.myMessage != 0;
}

} // namespace

QString ChatMessages::dayKey(const QString& createdAt) {
    // The day's text serves both as the key for grouping and as the label shown. A time that
    // cannot be read gives an empty key, and buildMessages() then leaves the label out.
    const QDateTime at = messageWallClock(createdAt);
    return at.isValid() ? chatDayText(at.date()) : QString();
}

ChatMessages::ChatMessages(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_chat(engine::registry().find<ChatController>())
    , m_poll(new QTimer(this)) {
    setObjectName(QStringLiteral("ChatMessages"));
    setLayoutDirection(kitDirection());
    // A click on the page's ground takes the focus out of the field.
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, theme::background);
    setPalette(colours);

    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header: the back arrow, the title and the other side's name under it.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("chatHeader"));
    const BarTop top = barTop(bar);
    connect(top.back, &QAbstractButton::clicked, this, [] { engine::navigator().back(); });
    auto* lines = new QWidget(top.row);
    auto* linesColumn = new QVBoxLayout(lines);
    linesColumn->setContentsMargins(0, 0, 0, 0);
    linesColumn->setSpacing(0);
    auto* title = new ElidedLabel(QString(), lines);
    title->setObjectName(QStringLiteral("chatTitle"));
    title->setFont(theme::font(w / 32, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    m_title = title;
    linesColumn->addWidget(title);
    auto* name = new ElidedLabel(QString(), lines);
    name->setObjectName(QStringLiteral("chatName"));
    name->setFont(theme::font(w / 44));
    name->setAlignment(Qt::AlignCenter);
    QPalette grey = name->palette();
    grey.setColor(QPalette::WindowText, theme::subtleGrey);
    name->setPalette(grey);
    m_name = name;
    linesColumn->addWidget(name);
    // The bar places its centre by size: the two lines' own height, all the room between the
    // sides, before any text is in.
    lines->setFixedHeight(QFontMetrics(title->font()).height() + QFontMetrics(name->font()).height());
    lines->setMaximumWidth(px(w));
    top.row->setCentre(lines);
    layout->addWidget(bar);

    // The conversation, the newest message at the bottom.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("chatConversation"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the content grow to the height of the view, without which the stretch below would have
    // no room to push a short conversation down.
    m_scroll->setWidgetResizable(true);
    auto* content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("chatContent"));
    QPalette ground = content->palette();
    ground.setColor(QPalette::Window, theme::lightGrey);
    content->setPalette(ground);
    content->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, px(w / 40), 0, px(w / 40));
    column->setSpacing(0);
    column->addStretch(1); // a short conversation sits at the bottom, over the field
    m_list = new QWidget(content);
    m_list->setObjectName(QStringLiteral("chatMessages"));
    column->addWidget(m_list);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll, 1);

    QScrollBar* bar2 = m_scroll->verticalScrollBar();
    // actionTriggered comes from the user's own scrolling and not from setValue(), so placing the
    // list in code never reports the top. At this signal value() is still the old one, hence
    // sliderPosition().
    connect(bar2, &QAbstractSlider::actionTriggered, this, [this] {
        if (m_scroll->verticalScrollBar()->sliderPosition() <= topReach)
            oldestReached();
    });
    // Remembers the distance from the bottom: at 900 of 1000 it is 100. Moves made by
    // keepBottomDistance() are left out, or a clamped position would replace the distance wanted.
    connect(bar2, &QAbstractSlider::valueChanged, this, [this](int value) {
        if (!m_placing)
            m_fromBottom = m_scroll->verticalScrollBar()->maximum() - value;
    });
    // When older rows raise the maximum from 1000 to 1500, a distance of 100 moves the value from
    // 900 to 1400, and the same messages stay in view.
    connect(bar2, &QAbstractSlider::rangeChanged, this, [this] { keepBottomDistance(); });
    // A second way to the same report, next to the scroll bar; m_topArmed keeps the two from
    // asking twice.
    new ListPull(m_scroll, ListPull::Edge::Top, [this] { oldestReached(); });

    // The field and its send icon, fixed at the bottom.
    auto* input = new QWidget(this);
    input->setObjectName(QStringLiteral("chatInput"));
    input->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(input);
    const int side = px(w / 30);
    row->setContentsMargins(side, side / 2, side, side / 2);
    row->setSpacing(side / 2);
    m_field = new QTextEdit(input);
    m_field->setObjectName(QStringLiteral("chatField"));
    // Pasted text loses its formatting, in line with sendTyped(), which reads plain text.
    m_field->setAcceptRichText(false);
    // Tab moves on to the send icon instead of putting a tab into the message.
    m_field->setTabChangesFocus(true);
    m_field->setFont(theme::font(w / 28));
    const QString hint = Translation::translate(QStringLiteral("Write Message"));
    m_field->setPlaceholderText(hint);
    m_field->setAccessibleName(hint);
    m_field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Follows the laid-out size, so a long line that wraps makes the field grow just as a typed
    // line break does.
    connect(m_field->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ChatMessages::fitField);
    // Enter sends; Shift+Enter breaks the line.
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1, Qt::AlignVCenter);
    const int icon = px(std::max(22.0, w / 18));
    auto* send = new SendButton({icon, icon}, input);
    connect(send, &QAbstractButton::clicked, this, &ChatMessages::sendTyped);
    m_send = send;
    row->addWidget(send, 0, Qt::AlignVCenter);
    layout->addWidget(input);
    fitField();

    engine::watch(this, [this] {
        const QString given = m_options.title.value_or(QString());
        // A title given in the options wins, even an empty one. The lecture's title is read, and
        // so followed, only when none was given.
        const QString shown = m_options.title ? given : m_chat->lectureTitle.value();
        const QString other = m_chat->chat.value().name.value_or(QString());
        engine::untracked([&] {
            // The casts hold because the constructor stored ElidedLabels in both members. The full
            // text also goes into the accessible name, as the label may show it shortened.
            static_cast<ElidedLabel*>(m_title)->setFullText(shown);
            m_title->setAccessibleName(shown);
            static_cast<ElidedLabel*>(m_name)->setFullText(other);
            m_name->setAccessibleName(other);
        });
    });
    engine::watch(this, [this, send] {
        const bool busy = m_chat->bindableSending().value();
        engine::untracked([&] { send->setBusy(busy); });
    });
    // Each load that ends arms the report again, also one that brought nothing to draw.
    engine::watch(this, [this] {
        const bool loading = m_chat->isLoading.value();
        engine::untracked([this, loading] {
            if (!loading)
                m_topArmed = true;
        });
    });
    // The old rows hold links to the very list being notified: rebuilt on the next turn.
    engine::rebuildLater(m_list, [this](QWidget* box) {
        // A copy, so the rows are built from one unchanging list. This is the only tracked read: a
        // change in pinning or paging state alone does not rebuild the rows.
        const QList<Messages> held = m_chat->messages.value();
        engine::untracked([&] { buildMessages(box, held); });
    });

    // The course page's video would go on playing under the conversation.
    pauseVimeoVideo();
    // Asked for after the watchers exist, so they are there to show the result. The teacher's call
    // also names the student; a missing one goes out as 0.
    if (m_options.isTeacher)
        engine::detach(this,
                       m_chat->getChatTeacher(m_page, m_options.lectureId, m_options.studentId.value_or(0)));
    else
        engine::detach(this, m_chat->getChat(m_page, m_options.lectureId));
    m_poll->setInterval(pollInterval);
    connect(m_poll, &QTimer::timeout, this, &ChatMessages::poll);
    m_poll->start();
}

ChatMessages::~ChatMessages() {
    // No poll may start while the page is being taken apart.
    m_poll->stop();
    // The links go before the controller they read.
    engine::deleteChildren(this);
}

void ChatMessages::poll() {
    // The controller sends nothing while the last poll is still out.
    if (m_options.isTeacher)
        engine::detach(this,
                       m_chat->getChatTeacherRefresh(m_options.lectureId, m_options.studentId.value_or(0)));
    else
        engine::detach(this, m_chat->getChatRefresh(m_options.lectureId));
}

void ChatMessages::oldestReached() {
    if (!m_topArmed)
        return;
    // Disarmed before the checks below, so a report that finds nothing more to load stays quiet
    // too, until a load ends or the rows are rebuilt.
    m_topArmed = false;
    // The last reply says whether the server holds more than it carried; one page at a time.
    const models::chat::Chat& last = m_chat->chat.value();
    // With a total of 30 and 20 messages carried, the next page is asked for; with 20 and 20 it is
    // not. A reply without messages counts as 0 carried, and one without a total ends the paging.
    const qsizetype carried = last.messages.value_or(QList<Messages>()).size();
    if (!last.total || *last.total <= carried || m_chat->isLoadingPage())
        return;
    // Raised only once a request is certain, so a refused report does not skip a page.
    ++m_page;
    if (m_options.isTeacher)
        engine::detach(this,
                       m_chat->getChatTeacher(m_page, m_options.lectureId, m_options.studentId.value_or(0)));
    else
        engine::detach(this, m_chat->getChat(m_page, m_options.lectureId));
}

bool ChatMessages::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the number pad.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
            sendTyped();
            // True swallows the key, so the field does not add a line break as well; Shift+Enter
            // passes on to the field and does.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Both the send icon and the Enter key end here; an empty field sends nothing.
void ChatMessages::sendTyped() {
    const QString text = m_field->toPlainText();
    if (text.isEmpty())
        return;
    engine::detach(this, send(text));
}

QCoro::Task<> ChatMessages::send(QString text) {
    // The page may be closed while the reply is awaited. The QPointer then turns null, and the
    // copied shared_ptr keeps the controller alive until the call is over. `text` is taken by
    // value for the same reason: it lives in the coroutine.
    QPointer<ChatMessages> self(this);
    const std::shared_ptr<ChatController> chat = m_chat;
    auto sending = m_options.isTeacher
                       ? chat->addMessageTeacher(m_options.lectureId, text, m_options.studentId.value_or(0))
                       : chat->addMessage(m_options.lectureId, text);
    // Not sent: the text stays in the field for another try.
    const bool accepted = co_await sending;
    // `self` is checked before any member is touched, because `this` may be gone by now.
    if (!self || !accepted)
        co_return;
    // Only what went out leaves the field: anything typed meanwhile stays.
    const QString now = m_field->toPlainText();
    // With "Hello" sent and "Hello again" in the field, " again" stays. If the start was edited
    // meanwhile, the field is left as it is.
    if (now.startsWith(text))
        m_field->setPlainText(now.mid(text.size()));
    // Goes to the newest message, wherever the user had scrolled to. The zero also holds for the
    // rows still to come, as the range change places the list by it.
    m_fromBottom = 0;
    keepBottomDistance();
}

void ChatMessages::togglePin(const Messages& message) {
    // A message without an id cannot be named to the server, and a second press while the first is
    // still out is ignored.
    if (!message.id || m_chat->isPinning(*message.id))
        return;
    const qint64 id = *message.id;
    // Kept for buildMessages(): a rebuild replaces the button just pressed, and the new one for
    // the same message takes the focus.
    m_focusedPin = id;
    // Passes the opposite of the present state: 1 gives false, 0 or a missing value gives true.
    m_chat->markPinned(id, message.pinned.value_or(0) != 1);
    engine::detach(this, pin(id));
}

QCoro::Task<> ChatMessages::pin(qint64 messageId) {
    QPointer<ChatMessages> self(this);
    auto pinning = m_chat->pinUnpinMessage(messageId);
    co_await pinning;
    if (!self)
        co_return;
    // The button is looked up by its id and not held across the wait, since a rebuild may have
    // deleted the one that was pressed.
    for (PinButton* button : m_list->findChildren<PinButton*>())
        if (button->property("messageId").toLongLong() == messageId)
            button->setEnabled(true);
}

void ChatMessages::buildMessages(QWidget* box, const QList<Messages>& messages) {
    auto* column = qobject_cast<QVBoxLayout*>(box->layout());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(kitW() / 100));
    // Made by the same function as the days' keys, so comparing the two texts is enough to find
    // today.
    const QString today = chatDayText(QDate::currentDate());
    // Both levels come newest first and are walked backwards: for c and b of today and a of
    // yesterday, the rows are added as a, b, c.
    const auto days = byDay(messages);
    // Bottom-up: the newest day lowest, and the newest message of each day lowest in it.
    for (auto day = days.crbegin(); day != days.crend(); ++day) {
        if (!day->first.isEmpty()) {
            auto* label = new DayLabel(
                day->first == today ? Translation::translate(QStringLiteral("Today")) : day->first, box);
            label->setAccessibleName(label->text());
            column->addSpacing(px(kitW() / 60));
            column->addWidget(label, 0, Qt::AlignHCenter);
        }
        for (auto m = day->second.crbegin(); m != day->second.crend(); ++m) {
            MessageWidget::Options options;
            options.message = *m;
            options.isMine = mine(*m);
            options.readAt = m->readAt;
            // Only the teacher's view marks a message as pinned.
            options.isPinned = m_options.isTeacher && m->pinned.value_or(0) == 1;
            options.isTeacher = m_options.isTeacher;
            // Copied for the callback, because `m` points into `days`, which is gone by the time
            // the pin is pressed.
            const Messages message = *m;
            options.onPin = [this, message] { togglePin(message); };
            auto* row = new MessageWidget(options, box);
            // -1 stands for a message without an id.
            row->setProperty("messageId", m->id.value_or(-1));
            if (PinButton* button = row->pinButton()) {
                button->setProperty("messageId", m->id.value_or(-1));
                // A rebuild during a pin request keeps the new button disabled; pin() enables it
                // once the reply is in.
                button->setEnabled(!m->id || !m_chat->isPinning(*m->id));
                if (m_focusedPin && m->id == m_focusedPin)
                    button->setFocus();
            }
            column->addWidget(row);
        }
    }
    // Used for one rebuild only, so that later ones, such as after a poll, do not pull the focus
    // away from the field.
    m_focusedPin.reset();
    // Rows just rebuilt may leave the list at a new place, so reaching the top counts again.
    m_topArmed = true;
}

void ChatMessages::keepBottomDistance() {
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // Marks the move as the page's own, so the valueChanged handler leaves m_fromBottom as it is.
    m_placing = true;
    // setValue() clamps to the range: with a maximum of 50 and a distance of 100 the list stands
    // at 0, while m_fromBottom keeps its 100 for when the list grows.
    bar->setValue(bar->maximum() - m_fromBottom);
    m_placing = false;
}

void ChatMessages::fitField() {
    // One line at least, five at most; more scrolls inside the field.
    const QFontMetrics metrics(m_field->font());
    // The border and the document's margin, both on two sides. The laid-out height below already
    // contains the margin, so only the border is added to it in the end.
    const int frame = 2 * m_field->frameWidth() + int(2 * m_field->document()->documentMargin());
    const int lines = int(m_field->document()->documentLayout()->documentSize().height());
    const int least = metrics.lineSpacing() + frame;
    const int most = metrics.lineSpacing() * fieldLines + frame;
    // With a line spacing of 20, a margin of 4 and a border of 1, `frame` is 10 and the height
    // stays within 30 and 110. Three lines lay out at 68 and give 70.
    m_field->setFixedHeight(std::clamp(lines + 2 * m_field->frameWidth(), least, most));
}
