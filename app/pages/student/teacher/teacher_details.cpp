/*
 * Shows one teacher, with the shared HomeController as the source of the data. The constructor
 * copies a matching record into m_record, watches the controller for newer ones and starts load()
 * from the event loop; load() then sets m_load from whether m_record holds this teacher. build()
 * draws the body from these properties as a placeholder, a failure view or the full page. The
 * follow state takes a separate path: onFollow() or load() changes the flag, and applyFollow()
 * restyles the existing button without rebuilding the body. Coroutines here must check their
 * QPointer after a co_await, because the page may be gone by then.
 */
#include "pages/student/teacher/teacher_details.h"
#include "widgets/cards/card_parts.h"
#include "widgets/failure_view.h"

#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "pages/student/CourseDetails/lecture_details.h"
#include "pages/student/teacher/teacher_details_loading.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/cards/course_widget.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

using card_parts::text;

using models::teachers_details::TeachersDetails;

// Number and caption share one label, split by a newline, so they take the same font and colour
// and stay centred on each other.
QLabel* counter(qint64 value, const QString& key, double w, QWidget* parent) {
    auto* label = text(QString::number(value) + u'\n' + Translation::translate(key), w / 26, QFont::Bold,
                       theme::darkGrey, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The photo inside a gradient ring.
QWidget* photo(const QString& url, double w, QWidget* parent) {
    // The frame is wider than the image by the ring on both sides: an 80 pixel image gives an 86
    // pixel frame, whose radius of 43 makes it a full circle.
    const int side = px(w / 5);
    const int ring = 3;
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("teacherPhotoRing"));
    frame->setFixedSize(side + 2 * ring, side + 2 * ring);
    // The selector by object name keeps the gradient on the frame; a bare rule would also reach
    // the image inside it.
    frame->setStyleSheet(QStringLiteral("#teacherPhotoRing { border-radius: %1px; background: "
                                        "qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %2, stop:1 %3); }")
                             .arg((side + 2 * ring) / 2)
                             .arg(theme::css(theme::primary), theme::css(theme::secondary)));
    auto* layout = new QVBoxLayout(frame);
    // Margins as wide as the ring keep the image off the edge, which is what leaves the gradient
    // visible around it.
    layout->setContentsMargins(ring, ring, ring, ring);
    auto* image = new AppImage(url, side, side, side / 2.0, nullptr, frame);
    image->setObjectName(QStringLiteral("teacherPhoto"));
    image->setAccessibleName(Translation::translate(QStringLiteral("Teacher photo")));
    layout->addWidget(image);
    return frame;
}

} // namespace

TeacherDetails::TeacherDetails(QString name, QString prePage, qint64 id, QWidget* parent)
    : QWidget(parent)
    , m_name(std::move(name))
    , m_prePage(std::move(prePage))
    , m_id(id)
    , m_home(engine::registry().find<HomeController>()) {
    setLayoutDirection(kitDirection());
    setObjectName(QStringLiteral("TeacherDetails"));
    setAccessibleName(m_name);
    // The palette's Window colour is painted because auto fill is on; a plain widget would
    // otherwise leave its background undrawn.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);
    pauseVimeoVideo();

    // What the controller already holds of this teacher stands until a newer record comes.
    const TeachersDetails held = m_home->teachersDetails;
    // The controller is shared and may hold another teacher, so the id decides. A record without
    // an id does not match either, and m_record then stays blank.
    if (held.id == m_id)
        m_record = held;
    // The same id check applies to later records, so one loaded for another teacher does not
    // replace what this page shows.
    engine::watch(this, [this] {
        const TeachersDetails record = m_home->teachersDetails;
        if (record.id == m_id)
            m_record = record;
    });
    // The notifier stays registered as long as the returned handle lives, hence the member. It
    // runs on changes and not on registration, so build() calls applyFollow() itself for a new
    // button.
    m_followNotifier = follow.addNotifier([this] { applyFollow(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar =
        new CusAppbar(m_name, CusAppbar::Options{.prePage = m_prePage, .fromHomeTeacher = false}, this);
    bar->setFixedHeight(px(kitW() / 3.13));
    layout->addWidget(bar);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("teacherBody"));
    // The stretch gives the body the height that the fixed bar leaves over.
    layout->addWidget(body, 1);
    engine::rebuild(body, [this](QWidget* container) { build(container); });

    // The zero timer lets the constructor finish before the request begins. With the page as its
    // context, the call is dropped if the page is deleted first.
    QTimer::singleShot(0, this, [this] {
        engine::detach(this, load()); // the body follows the page's state
    });
}

TeacherDetails::~TeacherDetails() = default;

// Fetches the record through the controller and turns the outcome into m_load. The result does not
// come back as a return value: the watch set up in the constructor puts it into m_record, which is
// examined after the wait.
QCoro::Task<> TeacherDetails::load() {
    QPointer<TeacherDetails> self(this);
    // Local copies outlive the page: the shared pointer keeps the controller alive through the
    // wait, even if the page and its m_home are destroyed meanwhile.
    const std::shared_ptr<HomeController> home = m_home;
    const qint64 id = m_id;
    auto loading = home->getTeacherDetails(id);
    co_await loading;
    // This uses the local pointer, so it is valid before the check that the page still exists;
    // members may be touched only after that check.
    const QString unreached = home->teacherDetailsError.value();
    if (!self)
        co_return;
    const TeachersDetails record = m_record;
    // Success is judged by the record held and not by the error text. With a matching record from
    // earlier, a failed reload still counts as loaded, so the failure view is left for a page with
    // nothing to show.
    if (record.id == m_id) {
        // A failed reload keeps the record shown before, and its follow flag.
        follow = record.isFollowing == 1;
        m_load = engine::LoadState::loaded();
    } else {
        // The general message stands in when the controller reports a failure without a text.
        m_load = engine::LoadState::failedWith(unreached.isEmpty() ? QStringLiteral("Something went wrong")
                                                                   : unreached);
    }
}

// Asks the server to toggle the follow and updates the button before and after. The flag is not
// flipped ahead of the answer, so a refusal needs no rollback.
QCoro::Task<> TeacherDetails::onFollow() {
    if (sessionToken.value().isEmpty()) {
        engine::detach(this, engine::navigator().pushNamed(RouteName::login));
        co_return;
    }
    // One request at a time: the server toggles, so a second call during the first could undo it.
    if (m_followRunning)
        co_return;
    const TeachersDetails record = m_record;
    // Without a loaded record there is no id to send, and the dereference below relies on this
    // check.
    if (!record.id)
        co_return;
    QPointer<TeacherDetails> self(this);
    const std::shared_ptr<HomeController> home = m_home;
    const qint64 id = *record.id;
    // The flag must be set before applyFollow(), which reads it to disable the button while the
    // request runs.
    m_followRunning = true;
    applyFollow();
    // Not taken: the flag stays, nothing changed on the server as far as we know.
    auto following = home->followingTeacher(id);
    const bool toggled = co_await following;
    if (!self)
        co_return;
    // Cleared before the flag flips, because that assignment notifies applyFollow() at once and
    // the button should come back enabled.
    m_followRunning = false;
    if (toggled)
        follow = !follow;
    // When the toggle was refused, follow did not change and no notification came, so this call is
    // what enables the button again.
    applyFollow();
}

void TeacherDetails::keyPressEvent(QKeyEvent* event) {
    // The scroll keys move the list wherever the focus is on the page (the follow button, the bar's
    // arrow): a list reads them only while it has the focus itself.
    auto* list = findChild<QScrollArea*>(QStringLiteral("teacherList"));
    std::optional<QAbstractSlider::SliderAction> action;
    // Keys from the numeric pad carry KeypadModifier and count as plain ones. Combinations such as
    // Ctrl+Home fall through to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_PageDown:
            action = QAbstractSlider::SliderPageStepAdd;
            break;
        case Qt::Key_PageUp:
            action = QAbstractSlider::SliderPageStepSub;
            break;
        case Qt::Key_Down:
            action = QAbstractSlider::SliderSingleStepAdd;
            break;
        case Qt::Key_Up:
            action = QAbstractSlider::SliderSingleStepSub;
            break;
        case Qt::Key_End:
            action = QAbstractSlider::SliderToMaximum;
            break;
        case Qt::Key_Home:
            action = QAbstractSlider::SliderToMinimum;
            break;
        default:
            break;
        }
    }
    if (list && action) {
        list->verticalScrollBar()->triggerAction(*action);
        event->accept();
        return;
    }
    // Keys not used here, or pressed while there is no list, go to the base class, which leaves
    // them to the parent widget.
    QWidget::keyPressEvent(event);
}

// Brings the button's text, colours and enabled state in line with follow and m_followRunning. The
// pointer is a QPointer, so it turns null once a rebuild has deleted the button, and a change
// arriving then does nothing.
void TeacherDetails::applyFollow() {
    if (!m_followButton)
        return;
    // Read without tracking: the body is not rebuilt for a follow change.
    const bool following = follow.valueBypassingBindings();
    const QString label =
        Translation::translate(following ? QStringLiteral("UnFollow") : QStringLiteral("Follow"));
    m_followButton->setText(label);
    m_followButton->setAccessibleName(label);
    m_followButton->setEnabled(!m_followRunning);
    // The sheet is replaced as a whole on each call: black on light grey while following, white on
    // dark blue otherwise.
    m_followButton->setStyleSheet(
        QStringLiteral("QAbstractButton { background: %1; color: %2; border: none; border-radius: 10px; }")
            .arg(theme::css(following ? theme::lightGrey : theme::darkBlue),
                 theme::css(following ? QColor(Qt::black) : QColor(Qt::white))));
}

// Fills the container anew for the current state. It expects a container that already carries a
// QVBoxLayout, since the cast result is used without a check.
void TeacherDetails::build(QWidget* body) {
    auto* layout = qobject_cast<QVBoxLayout*>(body->layout());
    const double w = kitW();
    const bool loading = m_home->teacherDetailsLoading;
    // m_load and m_record are read ahead of the early returns, so the body depends on both
    // whichever branch it draws.
    const engine::LoadState state = m_load;
    const TeachersDetails record = m_record;

    // A state neither loaded nor failed also means waiting. A record taken over in the constructor
    // therefore stays behind the placeholder until load() has finished.
    if (loading || (!state.isLoaded() && !state.isFailed())) {
        layout->addWidget(new TeacherDetailsLoading(body));
        return;
    }
    // Reached with a blank record after a failure. The retry action holds a QPointer, so calling
    // it after the page is gone has no effect.
    if (record.id != m_id) {
        layout->addWidget(failureView(
                              state.failure, QStringLiteral("teacher"),
                              [self = QPointer<TeacherDetails>(this)] {
                                  if (self)
                                      engine::detach(self.data(), self->load());
                              },
                              body),
                          1);
        return;
    }

    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("teacherList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page widget follow the viewport's width; without it the content would keep its own
    // size and the word wrap would not adapt.
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    auto* column = new QVBoxLayout(page);
    // This margin is also subtracted below when the number of cards in a row is worked out, so the
    // two must stay in step.
    const int side = px(w / 25);
    column->setContentsMargins(side, px(w / 40), side, 0);
    column->setSpacing(px(w / 60));

    auto* top = new QHBoxLayout();
    top->addWidget(photo(record.image.value_or(QString()), w, page));
    top->addStretch(1);
    // A count missing from the record is shown as 0, here and for the followers.
    auto* courses = counter(record.coursesCount.value_or(0), QStringLiteral("Courses"), w, page);
    courses->setObjectName(QStringLiteral("teacherCoursesCount"));
    top->addWidget(courses);
    top->addStretch(1);
    auto* followers = counter(record.followers.value_or(0), QStringLiteral("Followers"), w, page);
    followers->setObjectName(QStringLiteral("teacherFollowers"));
    top->addWidget(followers);
    top->addStretch(1);
    column->addLayout(top);

    const QString fullName =
        (record.firstName.value_or(QString()) + u' ' + record.lastName.value_or(QString())).trimmed();
    auto* name = text(fullName, w / 20, QFont::Bold, theme::darkGrey, page);
    name->setObjectName(QStringLiteral("teacherName"));
    column->addWidget(name);
    auto* job = text(record.job.value_or(QString()), w / 28, QFont::Normal, theme::subtleGrey, page);
    job->setObjectName(QStringLiteral("teacherJob"));
    column->addWidget(job);

    // Created without text, as applyFollow() supplies it along with the colours. m_followButton
    // has to be assigned before that call, or the call would return early and leave the button
    // blank.
    auto* followButton =
        kitButton(QString(), theme::darkBlue, Qt::white, {}, w / 9, w / 24, 10, QFont::Medium, page);
    followButton->setObjectName(QStringLiteral("followButton"));
    m_followButton = followButton;
    applyFollow();
    connect(followButton, &QAbstractButton::clicked, this, [this] {
        engine::detach(this, onFollow()); // the button shows the outcome
    });
    column->addWidget(followButton);
    column->addWidget(new MyDivider(false, false, page));

    column->addWidget(
        text(Translation::translate(QStringLiteral("Bio :")), w / 26, QFont::Bold, theme::darkGrey, page));
    // A missing or empty biography adds no label, while its heading above stays.
    if (record.bio && !record.bio->isEmpty()) {
        auto* bio = new QLabel(*record.bio, page);
        bio->setObjectName(QStringLiteral("teacherBio"));
        // Markup in the text is rendered, but links cannot be followed and the text cannot be
        // selected.
        bio->setTextFormat(Qt::RichText);
        bio->setOpenExternalLinks(false);
        bio->setTextInteractionFlags(Qt::NoTextInteraction);
        bio->setWordWrap(true);
        bio->setAccessibleName(bio->text());
        bio->setFont(theme::font(w / 30));
        column->addWidget(bio);
    }

    for (const auto& category : record.secondCategory) {
        auto* row = new QHBoxLayout();
        auto* image = new AppImage(category.image.value_or(QString()), w / 8, w / 8, 10, nullptr, page);
        image->setAccessibleName(category.name.translated());
        row->addWidget(image);
        auto* texts = new QVBoxLayout();
        auto* categoryName = text(category.name.translated(), w / 28, QFont::DemiBold, theme::darkGrey, page);
        categoryName->setObjectName(QStringLiteral("categoryName"));
        texts->addWidget(categoryName);
        // A category without a year gets an empty label instead of a 0.
        texts->addWidget(text(category.year ? QString::number(*category.year) : QString(), w / 32,
                              QFont::Normal, theme::subtleGrey, page));
        row->addLayout(texts);
        row->addStretch(1);
        column->addLayout(row);
    }

    column->addWidget(new MyDivider(false, false, page));
    column->addWidget(
        text(Translation::translate(QStringLiteral("Courses")), w / 22, QFont::Bold, theme::darkGrey, page));
    // A card's change lands in the record the page follows, and each card follows its own copy.
    const std::function<void()> redraw;
    // The cards are created before they are placed, because the large layout needs the first one's
    // size hint to count its columns.
    QList<QWidget*> cards;
    for (const auto& course : record.courses)
        cards.append(new CourseWidget(course, course.isLocked == 1, course.isBlocked == 1,
                                      CourseCardPlace{.fromTeach = true}, redraw, page));
    if (isLargeScreen) {
        // A wrapping flow: as many cards a row as the width takes, spread evenly.
        auto* flow = new QGridLayout();
        int perRow = 1;
        // With w at 1000, side at 40 and a card hint of 300, 920 / 300 is cut to 3 per row, so
        // card index 4 lands in row 1, column 1. The inner max avoids dividing by zero, and the
        // outer one keeps at least one column, since perRow is a divisor below.
        if (!cards.isEmpty())
            perRow = std::max(1, int((w - 2 * side) / std::max(1, cards.first()->sizeHint().width())));
        for (qsizetype i = 0; i < cards.size(); ++i)
            flow->addWidget(cards[i], int(i / perRow), int(i % perRow), Qt::AlignHCenter);
        column->addLayout(flow);
    } else {
        for (QWidget* card : cards)
            column->addWidget(card, 0, Qt::AlignHCenter);
    }
    column->addSpacing(px(w / 20));
    // Takes up spare height, so a short page stays at the top instead of spreading out.
    column->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);
}
