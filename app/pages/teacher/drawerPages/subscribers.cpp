/*
 * Shows who subscribes to a course, a sub-course or a lecture, under a breadcrumb bar. The
 * constructor registers the bar and the body as parts that are rebuilt, then starts the load; the
 * results come back through the shared controller's values, not through a return value here. Both
 * builders turn the record of the page's type into a Shown and draw from that. The type chooses
 * the request in load() and the record in shownOf(), so the two must branch alike. A failed load
 * offers a retry that calls load() again.
 */
#include "pages/teacher/drawerPages/subscribers.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "models/read_rules.h"
#include "pages/teacher/course/tree_page_parts.h"
#include "pages/teacher/see_all_teacher.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/failure_view.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString tr_(const char* key) {
    return Translation::translate(QString::fromLatin1(key));
}

// A text that cannot be parsed gives an empty day. The day is that of the local time zone: 23:30
// UTC shows as the next day on a machine three hours ahead.
QString dayOf(const QString& text) {
    const std::optional<QDateTime> at = models::parseDateTime(text);
    return at ? at->toLocalTime().toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

// What the page shows of the record of its type.
struct Shown {
    // Used by the bar alone, for the course's breadcrumb.
    QString courseName;
    QString institute;
    // The count the record carries, 0 when it has none; it is not taken from the number of rows.
    qint64 count = 0;
    QList<models::subscribers::Subscribers> rows;
};

// Brings the three record types to one shape, with missing fields turned into empty values.
// Reading value() here is also what makes a rebuild depend on the record, and only on the one of
// its type. A type that is neither course nor sub-course is treated as a lecture, as in load().
Shown shownOf(const CourseTeacherController& c, const QString& type) {
    Shown shown;
    if (type == CourseTeacherController::courseType) {
        const auto& r = c.subscribersCourse.value();
        shown = {r.name.value_or(QString()), r.secondCategoryName.translated(),
                 r.subscribersCount.value_or(0),
                 r.subscribers.value_or(QList<models::subscribers::Subscribers>())};
    } else if (type == CourseTeacherController::subCourseType) {
        const auto& r = c.subscribersSubCourse.value();
        shown = {r.courseName.translated(), r.secondCategoryName.translated(), r.subscribersCount.value_or(0),
                 r.subscribers.value_or(QList<models::subscribers::Subscribers>())};
    } else {
        const auto& r = c.subscribersLecture.value();
        shown = {r.courseName.translated(), r.secondCategoryName.translated(), r.subscribersCount.value_or(0),
                 r.subscribers.value_or(QList<models::subscribers::Subscribers>())};
    }
    return shown;
}

// The label may cut a long text to fit, so the full text is also set as the accessible name.
QLabel* label(const QString& text, double size, int weight, QWidget* parent, const char* name) {
    auto* l = new ElidedLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAccessibleName(text);
    l->setFont(theme::font(size, weight));
    card_parts::setTextColour(l, theme::darkGrey);
    return l;
}

// An effect can serve only one widget, so a new one is made per call; the widget owns it.
void dim(QWidget* widget) {
    auto* half = new QGraphicsOpacityEffect(widget);
    half->setOpacity(0.5);
    widget->setGraphicsEffect(half);
}

} // namespace

Subscribers::Subscribers(QString type, qint64 id, QString title, QWidget* parent)
    : QWidget(parent)
    , m_type(std::move(type))
    , m_id(id)
    , m_title(std::move(title))
    , m_controller(tree_pages::courseTeacherController()) {
    setObjectName(QStringLiteral("Subscribers"));
    setAccessibleName(tr_("Subscribers"));
    setLayoutDirection(kitDirection());
    card_parts::fill(this, theme::background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    layout->addWidget(bar);
    // The builders work on the container's own layout, and buildBody() casts it to a QVBoxLayout,
    // so they rely on rebuildLater() to provide one.
    engine::rebuildLater(bar, [this](QWidget* container) { buildBar(container); });
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("subscribersBody"));
    layout->addWidget(body, 1);
    engine::rebuildLater(body, [this](QWidget* container) { buildBody(container); });
    load();
}

Subscribers::~Subscribers() {
    // The controller pointer is a member and would be released before QWidget deletes its
    // children, while the rebuilds on those children still use it.
    engine::deleteChildren(this); // the links go before the controller they read
}

// Runs at construction and again from the retry of the failure view. The request is detached, so
// this returns at once and the page changes only when the controller's values do.
void Subscribers::load() {
    CourseTeacherController& c = *m_controller;
    if (m_type == CourseTeacherController::courseType)
        engine::detach(m_controller.get(), c.subscribersCourseDetails(m_id));
    else if (m_type == CourseTeacherController::subCourseType)
        engine::detach(m_controller.get(), c.subscribersSubCourseDetails(m_id));
    else
        engine::detach(m_controller.get(), c.subscribersLectureDetails(m_id));
}

void Subscribers::buildBar(QWidget* container) {
    // Read outside the untracked block on purpose: the course name arrives with the record, and
    // this read is what has the bar built again then.
    const Shown shown = shownOf(*m_controller, m_type);
    engine::untracked([&] {
        const QString myCourses = tr_("My Courses");
        // The root crumb is normally a route name. When the course was opened from the full list
        // it carries a function that makes that page as well; the title is captured by value
        // because the function can run after this one has returned.
        CrumbTarget root = QString(RouteName::seeAllTeacher);
        if (teacherCourseFromSeeAll)
            root = CrumbPage{QString(RouteName::seeAllTeacher), [myCourses] {
                                 return static_cast<QWidget*>(new SeeAllTeacher(myCourses, false));
                             }};
        // Targets and titles are parallel lists, so an entry must be added to both. A course page
        // ends with three crumbs, a sub-course or lecture page with four: My Courses, the short
        // course title, the item's title and Subscribers.
        QList<CrumbTarget> targets{root, QString(RouteName::detailsCourse)};
        QStringList titles{myCourses, tree_pages::shortCourseTitle(shown.courseName)};
        if (m_type == CourseTeacherController::subCourseType) {
            targets.append(QString(RouteName::detailsSubCourse));
            titles.append(m_title);
        } else if (m_type == CourseTeacherController::lectureType) {
            targets.append(QString(RouteName::detailsLecture));
            titles.append(m_title);
        }
        // The last crumb is this page itself and gets an empty target.
        targets.append(QString());
        titles.append(tr_("Subscribers"));
        MyCusAppbar::Options options;
        options.idCourses = currentCourseId;
        container->layout()->addWidget(
            new MyCusAppbar(targets, titles, tr_("Subscribers"), options, container));
    });
}

void Subscribers::buildBody(QWidget* container) {
    // The load state and the record are both read before the untracked block, so a change of
    // either builds the body again, while whatever the new widgets read as they are made does not.
    const engine::LoadState state = m_controller->treeLoad.value();
    const Shown shown = shownOf(*m_controller, m_type);
    auto* layout = static_cast<QVBoxLayout*>(container->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    engine::untracked([&] {
        if (state.isFailed()) {
            // Failure is checked before loading, and either one replaces the whole list. The retry
            // holds a QPointer because it may be called after the page is gone.
            layout->addWidget(failureView(
                state.failure, QStringLiteral("subscribers"),
                [self = QPointer<Subscribers>(this)] {
                    if (self)
                        self->load();
                },
                container));
            return;
        }
        if (state.isLoading()) {
            layout->addWidget(new Loader(container), 1);
            return;
        }
        const double w = kitW();
        auto* scroller = new QScrollArea(container);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget(scroller);
        auto* column = new QVBoxLayout(content);
        const int side = px(w / 20);
        column->setContentsMargins(side, side / 2, side, side);

        auto* header = new QWidget(content);
        header->setObjectName(QStringLiteral("subscribersHeader"));
        auto* headerColumn = new QVBoxLayout(header);
        headerColumn->setContentsMargins(0, 0, 0, px(w / 30));
        headerColumn->addWidget(label(m_title, w / 24, QFont::Bold, header, "subscribersItem"));
        headerColumn->addSpacing(px(w / 15));
        auto* second = new QHBoxLayout;
        // The stretch gives the count all the spare width, which pushes the icon and the institute
        // to the far end of the line.
        second->addWidget(label(QString::number(shown.count) + u' ' + tr_("Subscribers"), w / 28,
                                QFont::Normal, header, "subscribersCount"),
                          1);
        auto* icon = new QLabel(header);
        const QSize iconSide(px(w / 26), px(w / 26));
        // Passing the screen's pixel ratio lets the icon be drawn for that screen instead of being
        // scaled up.
        icon->setPixmap(assetPixmap(QStringLiteral("assets/images/fa-solid_university.svg"), iconSide, false,
                                    icon->devicePixelRatioF()));
        icon->setFixedSize(iconSide);
        icon->setAccessibleName(tr_("Institute Name"));
        second->addWidget(icon);
        second->addWidget(label(shown.institute, w / 28, QFont::Normal, header, "subscribersInstitute"));
        headerColumn->addLayout(second);
        auto* line = new QFrame(header);
        line->setFrameShape(QFrame::HLine);
        line->setAccessibleName(tr_("Divider"));
        // At least one pixel, since a five-hundredth of a narrow window could round to nothing.
        line->setFixedHeight(std::max(1, px(w / 500)));
        line->setStyleSheet(QStringLiteral("background: black; color: black;"));
        headerColumn->addWidget(line);
        column->addWidget(header);

        const bool english = !kitIsArabic();
        // With no subscribers the loop adds nothing and the page shows its header alone.
        for (const auto& s : shown.rows) {
            auto* row = new QWidget(content);
            row->setObjectName(QStringLiteral("CourseSybscriber"));
            auto* rows = new QVBoxLayout(row);
            rows->setContentsMargins(0, px(w / 40), 0, 0);
            const QString withdrawnAt =
                s.withdrawnAt && s.withdrawnAt->isText() ? s.withdrawnAt->text() : QString();
            // Any value other than null marks the subscriber as withdrawn, even one that is not
            // text; only a text is used for the day.
            const bool withdrawn = s.withdrawnAt && !s.withdrawnAt->isNull();
            const QString name = s.firstName.value_or(QString()) + u' ' + s.lastName.value_or(QString());
            const QString code = s.phoneCode.value_or(QString());
            const QString number = s.phone.value_or(QString());
            // The plus leads in English, and in Arabic only for a withdrawn subscriber of a
            // lecture; otherwise it trails. Code 20 and number 100 give "+20-100" or "20-100+".
            const bool plusFirst = english || (withdrawn && m_type == CourseTeacherController::lectureType);
            const QString phone = plusFirst ? u'+' + code + u'-' + number : code + u'-' + number + u'+';
            auto* first = new QHBoxLayout;
            QLabel* who = label(name, w / 28, QFont::Bold, row, "subscriberName");
            // Capped at half the window so that a long name is cut and leaves room for the day
            // beside it.
            who->setMaximumWidth(int(w / 2));
            first->addWidget(who);
            QLabel* day =
                label(dayOf(s.date.value_or(QString())), w / 32, QFont::Normal, row, "subscriberDay");
            first->addWidget(day);
            first->addStretch(1);
            rows->addLayout(first);
            auto* secondLine = new QHBoxLayout;
            QLabel* phoneLabel = label(phone, w / 30, QFont::Normal, row, "subscriberPhone");
            // Fixed left to right so that an Arabic page does not mirror the label.
            phoneLabel->setLayoutDirection(Qt::LeftToRight);
            secondLine->addWidget(phoneLabel, 1);
            // Withdrawal comes first: a withdrawn subscriber of a course shows the day of leaving
            // and not the services text, which appears on course pages only.
            if (withdrawn) {
                QLabel* left = label(tr_("withdrawn in ") + dayOf(withdrawnAt), w / 32, QFont::Normal, row,
                                     "subscriberWithdrawn");
                card_parts::setTextColour(left, theme::error);
                secondLine->addWidget(left);
                // The name, day and phone are faded one by one instead of the whole row, so the
                // red withdrawal note keeps its full strength.
                for (QWidget* faded : {static_cast<QWidget*>(who), static_cast<QWidget*>(day),
                                       static_cast<QWidget*>(phoneLabel)})
                    dim(faded);
            } else if (m_type == CourseTeacherController::courseType && s.servicesNumbers) {
                secondLine->addWidget(
                    label(*s.servicesNumbers, w / 32, QFont::Normal, row, "subscriberServices"));
            }
            rows->addLayout(secondLine);
            auto* divider = new QFrame(row);
            divider->setFrameShape(QFrame::HLine);
            divider->setAccessibleName(tr_("Divider"));
            divider->setFixedHeight(2);
            divider->setStyleSheet(QStringLiteral("background: #EEEEEE; color: #EEEEEE;"));
            rows->addWidget(divider);
            // The row reads out as name and phone together.
            row->setAccessibleName(name + QStringLiteral(", ") + phone);
            column->addWidget(row);
        }
        // Takes up the spare height, so a short list stays at the top instead of spreading over
        // the page.
        column->addStretch(1);
        // Set only after `content` has its layout and rows, as QScrollArea expects; the scroll
        // area owns it from here on.
        scroller->setWidget(content);
        layout->addWidget(scroller, 1);
    });
}
