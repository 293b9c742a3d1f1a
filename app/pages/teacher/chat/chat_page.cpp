/*
 * Shows the conversations of one lecture as a scrolling list of rows and keeps that list up to
 * date. The constructor settles the lecture once, asks the controller for a refresh, starts a
 * repeating timer and registers build(), which draws from the controller's observables. refresh()
 * and more() only start requests: their tasks are detached, so results reach the page through
 * chatLoad and conversations and not as return values. A tap on a row leaves through the
 * kitPages() hook with the lecture and student ids.
 */
#include "pages/teacher/chat/chat_page.h"

#include "Controller/teacherController/chat_teacher_controller.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/failure_view.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/tap_frame.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using models::all_chat::Message;

namespace {

QLabel* text(const QString& shown, double size, QWidget* parent) {
    auto* label = new QLabel(shown, parent);
    label->setFont(theme::font(size));
    label->setAccessibleName(shown);
    return label;
}

// An absent field falls back to empty text or 0 and the row is still made: with only the last name
// "Ali" set, the name reads " Ali" with its leading space, and the badge reads 0 without a count.
QWidget* row(const Message& message, qint64 lectureId, const QString& lectureName, QWidget* parent) {
    const double w = kitW();
    auto* frame = new TapFrame(parent);
    frame->setObjectName(QStringLiteral("conversationRow"));
    frame->setFocusPolicy(Qt::TabFocus);
    const QString name =
        message.studentFirstName.value_or(QString()) + u' ' + message.studentLastName.value_or(QString());
    const QString last = message.message.value_or(QString());
    const QString time = chat_list::localTime(message.createdAt.value_or(QString()));
    const QString count = QString::number(message.messageCount.value_or(0));
    // The frame is what takes the focus, so it carries the name, last message and time in one
    // string; the count is left out of it.
    frame->setAccessibleName(name + QStringLiteral(", ") + last + QStringLiteral(", ") + time);
    auto* line = new QHBoxLayout(frame);
    line->setContentsMargins(px(w / 30), px(w / 60), px(w / 30), px(w / 60));
    auto* texts = new QVBoxLayout;
    texts->addWidget(text(name, w / 26, frame));
    QLabel* said = text(last, w / 30, frame);
    card_parts::setTextColour(said, Qt::gray);
    texts->addWidget(said);
    line->addLayout(texts, 1);
    auto* end = new QVBoxLayout;
    end->addWidget(text(time, w / 32, frame), 0, Qt::AlignRight);
    QLabel* badge = text(count, w / 32, frame);
    badge->setObjectName(QStringLiteral("conversationCount"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(
        QStringLiteral("background: #435DA5; color: white; border-radius: 8px; padding: 1px 6px;"));
    end->addWidget(badge, 0, Qt::AlignRight);
    line->addLayout(end);
    // message refers into a list local to build(), which is gone by the time of a tap, so the
    // handler captures copies. With no opener set, a tap does nothing.
    const qint64 studentId = message.studentId.value_or(0);
    QObject::connect(frame, &TapFrame::tapped, frame, [lectureId, studentId, lectureName] {
        if (const auto& open = kitPages().openTeacherChat)
            open(lectureId, studentId, lectureName);
    });
    return frame;
}

} // namespace

ChatPage::ChatPage(QWidget* parent)
    : QWidget(parent)
    , m_controller(engine::registry().find<ChatTeacherController>()) {
    setObjectName(QStringLiteral("ChatPage"));
    setAccessibleName(Translation::translate(QStringLiteral("chat")));
    setLayoutDirection(kitDirection());
    card_parts::fill(this, theme::background);
    // The current lecture's own id wins over the global currentLectureId, which serves when that
    // id is absent or no course controller is registered; in the latter case the name stays empty.
    // This is read once, so a later change of the current lecture does not move an open page.
    if (engine::registry().isRegistered<CourseTeacherController>()) {
        const models::lectures::Lectures lecture =
            engine::registry().find<CourseTeacherController>()->currentLecture.value();
        m_lectureId = lecture.id.value_or(currentLectureId);
        m_lectureName = lecture.name.translated();
    } else {
        m_lectureId = currentLectureId;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        new CusAppbar(QStringLiteral("chat"), CusAppbar::Options{.fromHomeTeacher = true}, this));
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("chatPageBody"));
    layout->addWidget(body, 1);
    // The timer first fires after its full 10000 ms, so this call is what fills the page on
    // opening.
    refresh();
    auto* timer = new QTimer(this); // ends with the page
    connect(timer, &QTimer::timeout, this, [this] { refresh(); });
    timer->start(10000);
    engine::rebuildLater(body, [this](QWidget* container) { build(container); });
}

// Deleted here, the children go while m_controller still exists; left to the QWidget destructor
// they would go after the members.
ChatPage::~ChatPage() {
    engine::deleteChildren(this);
}

// Nothing here waits for an earlier request, so the timer can start one while another is running.
void ChatPage::refresh() {
    engine::detach(m_controller.get(), m_controller->getAllChatRefresh(m_lectureId));
}

void ChatPage::more() {
    engine::detach(m_controller.get(), m_controller->getAllChat(m_lectureId));
}

// body must already have a QVBoxLayout, since everything is added to it.
void ChatPage::build(QWidget* body) {
    auto* layout = qobject_cast<QVBoxLayout*>(body->layout());
    const engine::LoadState state = m_controller->chatLoad.state.value();
    // True means the load state has been shown in this layout, so the list is built only on false.
    if (showLoadState(
            layout, state, QStringLiteral("chatPage"), [this] { refresh(); },
            [](QWidget* parent) { return static_cast<QWidget*>(new Loader(parent)); }))
        return;
    const QList<Message> rows = m_controller->conversations.value();
    auto* scroller = new QScrollArea(body);
    scroller->setObjectName(QStringLiteral("conversationList"));
    scroller->setAccessibleName(Translation::translate(QStringLiteral("chat")));
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroller);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const Message& message : rows)
        column->addWidget(row(message, m_lectureId, m_lectureName, list));
    // Takes up the spare height, so that a few rows stay at the top and are not spread out.
    column->addStretch();
    scroller->setWidget(list);
    layout->addWidget(scroller);
    // Near the end: the next page, once.
    QScrollBar* bar = scroller->verticalScrollBar();
    // If px(100) comes to 100 and the maximum is 1000, values from 900 up ask for more. The signal
    // comes only when the value changes, so a list too short to scroll asks for nothing.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (value >= bar->maximum() - px(100))
            more();
    });
}
