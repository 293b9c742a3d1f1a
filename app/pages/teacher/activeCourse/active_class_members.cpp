/*
 * Lists the students of a class, or of one of its sessions, as numbered rows under a bar with
 * breadcrumbs. The page loads nothing itself: its constructor reads activeClassDetails from the
 * registered ActiveClassController, so the details have to be there before the page is made. They
 * are read once and not watched, so later changes do not reach a page that is already open.
 * fromArguments turns the route's arguments into a mode and a session index, and the constructor
 * settles which list they stand for.
 */
#include "pages/teacher/activeCourse/active_class_members.h"

#include "Controller/teacherController/active_class_controller.h"
#include "constants/route_names.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "pages/teacher/see_all_teacher.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString tr_(const char* key) {
    return Translation::translate(QString::fromLatin1(key));
}

using Student = models::active_class_details_model::Student;

// Builds one row. A missing part of the name or phone becomes an empty string while the joining
// space stays, so a student with just a last name reads as "1)  Last", with two spaces.
QWidget* memberRow(const Student& student, int number, QWidget* parent) {
    const double w = kitW();
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("RowStudentInActiveClass"));
    const QString name = student.firstName.value_or(QString()) + u' ' + student.lastName.value_or(QString());
    const QString phone = student.phoneCode.value_or(QString()) + u' ' + student.phone.value_or(QString());
    row->setAccessibleName(QString::number(number) + QStringLiteral(") ") + name + QStringLiteral(", ") +
                           phone);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, px(w / 40), 0, 0);
    auto* line = new QHBoxLayout;
    auto* who = new ElidedLabel(QString::number(number) + QStringLiteral(") ") + name, row);
    who->setObjectName(QStringLiteral("memberName"));
    who->setAccessibleName(who->text());
    who->setFont(theme::font(w / 28, QFont::Bold));
    line->addWidget(who, 1);
    auto* number_ = new QLabel(phone, row);
    number_->setObjectName(QStringLiteral("memberPhone"));
    number_->setAccessibleName(phone);
    number_->setFont(theme::font(w / 30));
    // Keeps the phone code ahead of the number when the page itself runs right to left.
    number_->setLayoutDirection(Qt::LeftToRight);
    line->addWidget(number_);
    column->addLayout(line);
    auto* divider = new QFrame(row);
    divider->setFrameShape(QFrame::HLine);
    divider->setAccessibleName(Translation::translate(QStringLiteral("Divider")));
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(divider);
    return row;
}

} // namespace

ActiveClassMembers::ActiveClassMembers(Mode mode, int session, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_session(session)
    , m_controller(engine::registry().find<ActiveClassController>()) {
    setObjectName(QStringLiteral("ActiveClassMembers"));
    setLayoutDirection(kitDirection());
    card_parts::fill(this, theme::background);
    const auto& details = m_controller->activeClassDetails.value();
    // A session index that does not exist falls back to the whole class instead of reaching past
    // the list. With 3 sessions, index 2 is titled session 3, while index 3 or -1 gives the
    // class's own members. The same flag picks the title and the list below, so the two agree.
    const bool wholeClass =
        m_mode == Mode::WholeClass || m_session < 0 || m_session >= details.sessions.size();
    // The title follows the language at every opening: no route argument holds a translated word.
    const QString title =
        wholeClass ? tr_("members") : tr_("Session") + u' ' + QString::number(m_session + 1);
    setAccessibleName(title);
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString classes = tr_("Active Class");
    CrumbPage list{QString(RouteName::seeAllTeacher),
                   [classes] { return static_cast<QWidget*>(new SeeAllTeacher(classes, true)); }};
    const QString classCrumb =
        tr_("Class") + QStringLiteral(" (") + QString::number(details.id.value_or(0)) + u')';
    layout->addWidget(new MyCusAppbar({list, QString(RouteName::activeClassDetails), QString()},
                                      {classes, classCrumb, title}, title, {}, this));

    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("membersScroll"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroller);
    auto* column = new QVBoxLayout(content);
    const int side = px(w / 20);
    column->setContentsMargins(side, side / 2, side, side);
    // sessions.at is reached only when wholeClass is false, which has already proved m_session to
    // be within the list.
    const QList<Student> members = wholeClass ? details.students : details.sessions.at(m_session).students;
    if (members.isEmpty()) {
        column->addSpacing(px(kitH() / 3.2));
        auto* none = new QLabel(tr_("No Members"), content);
        none->setObjectName(QStringLiteral("noMembers"));
        none->setAccessibleName(none->text());
        none->setAlignment(Qt::AlignCenter);
        none->setFont(theme::font(w / 22, QFont::Bold));
        column->addWidget(none);
        column->addSpacing(10);
        auto* why = new QLabel(tr_("No student has joined yet"), content);
        why->setObjectName(QStringLiteral("noMembersYet"));
        why->setAccessibleName(why->text());
        why->setAlignment(Qt::AlignCenter);
        why->setWordWrap(true);
        why->setFont(theme::font(w / 28));
        card_parts::setTextColour(why, theme::subtleGrey);
        column->addWidget(why);
    }
    for (int i = 0; i < members.size(); ++i)
        column->addWidget(memberRow(members.at(i), i + 1, content));
    // Takes up the height left under a short list, so the rows stay at the top.
    column->addStretch(1);
    scroller->setWidget(content);
    layout->addWidget(scroller, 1);
}

ActiveClassMembers::~ActiveClassMembers() = default;

QWidget* ActiveClassMembers::fromArguments(const QVariant& arguments) {
    const QVariantList list = arguments.toList();
    // A missing mode converts to 0 and, like other values than 1, means the whole class. A missing
    // session becomes -1, which the constructor also treats as the whole class, so the arguments
    // {1} alone open the class's members.
    const Mode mode = list.value(0).toInt() == 1 ? Mode::Session : Mode::WholeClass;
    return new ActiveClassMembers(mode, list.value(1, -1).toInt());
}
