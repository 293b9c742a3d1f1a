/*
 * Shows one class of a teacher from data held by a controller found in the registry. The
 * constructor sets up two containers, a bar and a body, with a build function for each, and then
 * starts the load. Both functions read the load state; the body turns it into a failure view with
 * a retry, a loader or the details. The controller holds the details of one class at a time, so
 * the body compares their id with the page's own before showing them. From the body, taps lead on
 * to sharing, editing and the members page.
 */
#include "pages/teacher/activeCourse/active_class_details.h"

#include "Controller/teacherController/active_class_controller.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "engine/share/share.h"
#include "pages/teacher/see_all_teacher.h"
#include "utils/pay_link.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/failure_view.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/tap_frame.h"
#include "widgets/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString tr_(const char* key) {
    return Translation::translate(QString::fromLatin1(key));
}

// The accessible name carries the whole text, since an elided label may show it cut short.
QLabel* text(const QString& shown, double size, int weight, QWidget* parent, const char* name) {
    auto* label = new ElidedLabel(shown, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(shown);
    label->setFont(theme::font(size, weight));
    card_parts::setTextColour(label, theme::darkGrey);
    return label;
}

// One session of the class: its number and room, its times and its day; a tap opens its members.
class SessionRow : public TapFrame {
public:
    SessionRow(const models::active_class_details_model::Session& session, int index, QWidget* parent)
        : TapFrame(parent) {
        setObjectName(QStringLiteral("SessionInAtiveClass"));
        const double w = kitW();
        // The index counts from 0 and the title from 1: index 0 reads as session 1.
        const QString title = tr_("Session") + u' ' + QString::number(index + 1);
        // A session without a start or an end passes an empty string to getTime.
        const QString times = ActiveClassController::getTime(session.from.value_or(QString())) + u' ' +
                              tr_("to") + u' ' +
                              ActiveClassController::getTime(session.to.value_or(QString()));
        // A session without a date keeps its cell with an empty text, so the grid stays two by
        // two.
        const QString day = session.date ? session.date->toString(QStringLiteral("yyyy/MM/dd")) : QString();
        const QString room = session.roomName.value_or(QString());
        // Joins the four texts into one name, so that the row can be read out as a single item.
        setAccessibleName(title + QStringLiteral(", ") + room + QStringLiteral(", ") + times +
                          QStringLiteral(", ") + day);
        auto* grid = new QGridLayout(this);
        const int inset = px(w / 30);
        grid->setContentsMargins(inset, inset, inset, inset);
        grid->addWidget(text(title, w / 28, QFont::Bold, this, "sessionTitle"), 0, 0);
        grid->addWidget(text(room, w / 30, QFont::Normal, this, "sessionRoom"), 0, 1, Qt::AlignRight);
        grid->addWidget(text(times, w / 30, QFont::Normal, this, "sessionTimes"), 1, 0);
        grid->addWidget(text(day, w / 30, QFont::Normal, this, "sessionDay"), 1, 1, Qt::AlignRight);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
        painter.setBrush(Qt::white);
        // The one pixel pen is centred on its path, so the path is moved in by half a pixel. For a
        // width of 200 it runs from 0.5 to 199.5 and the line covers 0 to 200, with nothing cut
        // off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        TapFrame::paintEvent(event);
    }
};

} // namespace

ActiveClassDetails::ActiveClassDetails(qint64 classId, bool fromSeeAll, QWidget* parent)
    : QWidget(parent)
    , m_classId(classId)
    , m_fromSeeAll(fromSeeAll)
    , m_controller(engine::registry().find<ActiveClassController>()) {
    setObjectName(QStringLiteral("ActiveClassDetails"));
    setAccessibleName(tr_("Active Class") + QStringLiteral(" #") + QString::number(classId));
    setLayoutDirection(kitDirection());
    card_parts::fill(this, theme::background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("activeClassBar"));
    layout->addWidget(bar);
    // Bar and body are separate containers, so each can be rebuilt without touching the other.
    engine::rebuildLater(bar, [this](QWidget* container) { buildBar(container); });
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("activeClassBody"));
    layout->addWidget(body, 1);
    engine::rebuildLater(body, [this](QWidget* container) { buildBody(container); });
    // Started last, when both containers have their build functions to show the outcome.
    load();
}

ActiveClassDetails::~ActiveClassDetails() {
    engine::deleteChildren(this); // the links go before the controller they read
}

// The task is tied to the controller and not to the page, as the result is stored there. The
// outcome comes back through detailsLoad.state, and the retry button of the failure view calls
// this again.
void ActiveClassDetails::load() {
    engine::detach(m_controller.get(), m_controller->getActiveClassDetailst(m_classId));
}

void ActiveClassDetails::buildBar(QWidget* container) {
    // Read outside the untracked block, so that a change of the load state rebuilds the bar.
    const bool loaded = m_controller->detailsLoad.state.value().isLoaded();
    const QString id = QString::number(m_classId);
    // Observables read while the new bar is being made do not become reasons to rebuild this
    // container.
    engine::untracked([&] {
        // The bar with the path back to the list needs both conditions. While loading or after a
        // failure, a page opened from that list has the plain bar too.
        if (m_fromSeeAll && loaded) {
            const QString classes = tr_("Active Class");
            // The text is copied into the function below, which may run long after this one has
            // returned.
            CrumbPage list{QString(RouteName::seeAllTeacher),
                           [classes] { return static_cast<QWidget*>(new SeeAllTeacher(classes, true)); }};
            container->layout()->addWidget(
                new MyCusAppbar({list, QString()}, {classes, tr_("Class") + QStringLiteral(" (") + id + u')'},
                                classes + QStringLiteral(" #") + id, {}, container));
        } else {
            CusAppbar::Options options;
            options.fromHomeTeacher = true;
            // Translated, unlike the mobile apps' title: an Arabic page shows no English word.
            container->layout()->addWidget(
                new CusAppbar(tr_("Active Class") + QStringLiteral(" #") + id, options, container));
        }
    });
}

void ActiveClassDetails::buildBody(QWidget* container) {
    // Both values are read before the untracked block, so a change of either rebuilds the body.
    // The details are a copy, which stays the same throughout the build.
    const engine::LoadState state = m_controller->detailsLoad.state.value();
    const models::active_class_details_model::ActiveClassDetailsModel details =
        m_controller->activeClassDetails.value();
    // The cast is unchecked: it relies on the container already having a vertical box layout.
    auto* layout = static_cast<QVBoxLayout*>(container->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    engine::untracked([&] {
        if (state.isFailed()) {
            // The retry holds a guarded pointer, so a call after the page is gone does nothing.
            layout->addWidget(failureView(
                state.failure, QStringLiteral("activeClass"),
                [self = QPointer<ActiveClassDetails>(this)] {
                    if (self)
                        self->load();
                },
                container));
            return;
        }
        // A finished load is not enough, as the details may belong to another class: with class 7
        // still in the controller and this page opened for class 12, the loader stays until the
        // ids match.
        if (!state.isLoaded() || details.id != m_classId) {
            layout->addWidget(new Loader(container), 1);
            return;
        }
        const double w = kitW();
        auto* scroller = new QScrollArea(container);
        scroller->setObjectName(QStringLiteral("activeClassScroll"));
        scroller->setFrameShape(QFrame::NoFrame);
        // The content takes the width of the viewport, which suits the horizontal bar being
        // switched off: only the height scrolls.
        scroller->setWidgetResizable(true);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget(scroller);
        auto* column = new QVBoxLayout(content);
        const int side = px(w / 20);
        // The top margin is half of the others: for a width of 360, about 9 against 18.
        column->setContentsMargins(side, side / 2, side, side);
        column->setSpacing(px(w / 40));
        QLabel* name =
            text(details.name.value_or(QString()), w / 22, QFont::Bold, content, "activeClassName");
        name->setAlignment(Qt::AlignCenter);
        column->addWidget(name);

        auto* qrRow = new QHBoxLayout;
        // This stretch and the equal one at the end keep the picture and its buttons centred as
        // one group.
        qrRow->addStretch(1);
        qrRow->addWidget(
            new AppImage(details.qrUrl.value_or(QString()), w / 2, w / 2, std::nullopt, nullptr, content));
        auto* actions = new QVBoxLayout;
        auto* share = new IconButton(QStringLiteral("assets/images/share_link.svg"), {px(w / 16), px(w / 16)},
                                     tr_("Share"), false, content);
        share->setObjectName(QStringLiteral("activeClassShare"));
        // The local button hides the method of the same name, hence the explicit this; the edit
        // button below needs it for the same reason.
        connect(share, &QAbstractButton::clicked, this, [this] { this->share(); });
        auto* edit = new IconButton(QStringLiteral("assets/images/editGroup.svg"), {px(w / 16), px(w / 16)},
                                    tr_("Edit Active Class"), false, content);
        edit->setObjectName(QStringLiteral("activeClassEdit"));
        connect(edit, &QAbstractButton::clicked, this, [this] { this->edit(); });
        actions->addWidget(share);
        actions->addWidget(edit);
        // Takes up the spare height, so that the two buttons stay beside the top of the picture.
        actions->addStretch(1);
        qrRow->addLayout(actions);
        qrRow->addStretch(1);
        column->addLayout(qrRow);

        QLabel* course =
            text(details.course.name.translated(), w / 26, QFont::DemiBold, content, "activeClassCourse");
        course->setAlignment(Qt::AlignCenter);
        column->addWidget(course);
        const QString membersText = tr_("members");
        auto* members = new QPushButton(membersText, content);
        members->setObjectName(QStringLiteral("activeClassMembers"));
        members->setAccessibleName(membersText);
        // Flat, underlined and without a border, the button looks like a link but keeps its
        // keyboard and click handling.
        members->setFlat(true);
        members->setCursor(Qt::PointingHandCursor);
        QFont underlined = theme::font(w / 28, QFont::DemiBold);
        underlined.setUnderline(true);
        members->setFont(underlined);
        members->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                .arg(theme::css(theme::seeAllBlue)));
        connect(members, &QAbstractButton::clicked, this, [this] { openMembers(); });
        column->addWidget(members, 0, Qt::AlignCenter);
        for (int i = 0; i < details.sessions.size(); ++i) {
            auto* row = new SessionRow(details.sessions.at(i), i, content);
            // The index is captured by value, since the loop variable is gone by the time of a
            // tap. It is the session's position in the list, one less than the number in its
            // title.
            connect(row, &TapFrame::tapped, this, [this, i] { openMembers(i); });
            column->addWidget(row);
        }
        // Keeps a short list at the top instead of spreading its rows over the height.
        column->addStretch(1);
        // Called once the content has its layout, as QScrollArea expects; the scroll area then
        // owns the content.
        scroller->setWidget(content);
        layout->addWidget(scroller, 1);
    });
}

// The name is read from the controller at the moment of the tap. A class without one leaves just
// the fixed words in the subject, and the link is made from the id alone.
void ActiveClassDetails::share() {
    engine::ShareRequest request;
    request.text = activeClassLink(m_classId);
    request.subject =
        QStringLiteral("Active class :") + m_controller->activeClassDetails.value().name.value_or(QString());
    engine::share(request);
}

void ActiveClassDetails::edit() {
    // The arguments go by position, so their order must match what the route reads; the id is
    // wrapped as a qint64.
    engine::detach(this, engine::navigator().pushNamed(RouteName::newActiveCourse,
                                                       QVariantList{false, QVariant::fromValue(m_classId)}));
}

void ActiveClassDetails::openMembers(int index) {
    // The first value tells whether a session was chosen. A tap on the third row gives index 2 and
    // passes 1 and 2; a negative index, meaning no single session, passes 0 and that index.
    const QVariantList arguments{index < 0 ? 0 : 1, index};
    engine::detach(this, engine::navigator().pushNamed(RouteName::activeClassMembers, arguments));
}
