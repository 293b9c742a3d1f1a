/*
 * Builds the billing page of one course: an app bar, four tabs of subscribers by what they bought,
 * and a label with the sums floating over the foot. The first show loads the subscribers, and the
 * body is built again when that load's state changes. The selected tab is a property shared by
 * both halves: the tab bar writes it, while the sums' watcher and each rebuild read it. The label
 * belongs to the page and not to the body, so it survives rebuilds but has to be placed by hand.
 */
#include "pages/teacher/billing/course_billing.h"

#include "Controller/teacherController/billing_teacher_controller.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "pages/teacher/billing/billing_rows.h"
#include "pages/teacher/billing/billing_texts.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/failure_view.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/search_field.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

using Bought = BillingTeacherController::Bought;

CourseBilling::CourseBilling(models::billing_courses::Course course, QWidget* parent)
    : QWidget(parent)
    , m_billing(engine::registry().find<BillingTeacherController>())
    , m_course(std::move(course))
    , m_summary(new QLabel(this)) {
    setObjectName(QStringLiteral("CourseBilling"));
    // Read from the member, because `course` was moved from in the initialiser list.
    const QString name = m_course.name.value_or(QString());
    setAccessibleName(name);
    setLayoutDirection(kitDirection());
    card_parts::fill(this, theme::background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CusAppbar::Options options;
    options.fromHomeTeacher = true;
    options.prePage = Translation::translate(QStringLiteral("Billing"));
    layout->addWidget(new CusAppbar(name, options, this));
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("courseBillingBody"));
    layout->addWidget(body, 1);

    m_summary->setObjectName(QStringLiteral("courseBillingSummary"));
    m_summary->setAlignment(Qt::AlignCenter);
    m_summary->setStyleSheet(
        QStringLiteral("QLabel { color: #2e7d32; font-weight: bold; background: white;"
                       " border: 1px solid #e0e0e0; border-radius: 20px; padding: 8px 24px; }"));
    // A child hidden explicitly does not appear when its parent is shown, so the label stays away
    // until the watcher finds the lists loaded.
    m_summary->hide();
    engine::rebuildLater(body, [this](QWidget* container) { build(container); });
    // The sums of the tab shown; none while the lists load.
    engine::watch(m_summary, [this] {
        // The three reads before `untracked` decide when this runs again: the load state, the tab,
        // and the list of that tab. After a switch from tab 0 to tab 2 it reads list 2.
        const bool loaded = m_billing->subscribersLoad.state.value().isLoaded();
        const int tab = m_selected.value();
        const models::BillingSubscribers list = m_billing->subscribersOf(Bought(tab)).value();
        engine::untracked([&] {
            const QString text = billing_texts::subscribersSum(list, Bought(tab) == Bought::Lecture);
            m_summary->setText(text);
            // The directional marks only steer the drawing, so they are taken out of the
            // accessible name.
            m_summary->setAccessibleName(QString(text).remove(QChar(0x2066)).remove(QChar(0x2069)));
            m_summary->setVisible(loaded);
            // A new text has a new width, so the label has to be centred again.
            placeSummary();
        });
    });
}

CourseBilling::~CourseBilling() {
    // The watchers read m_selected and m_billing, and members are destroyed before QWidget deletes
    // its children, so the children are deleted first.
    engine::deleteChildren(this);
}

BillingRows* CourseBilling::rows(int tab) const {
    // Also null while the lists are not built, since the QPointer clears when its list is deleted.
    return tab >= 0 && tab < 4 ? m_rows[tab].data() : nullptr;
}

void CourseBilling::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Stands before the early return, so the label is placed at each show and not just the first.
    placeSummary();
    if (std::exchange(m_started, true))
        return;
    // With `this` as the context, the call is dropped if the page is destroyed before the event
    // loop gets to it.
    QTimer::singleShot(0, this, [this] { load(); });
}

void CourseBilling::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSummary();
}

void CourseBilling::placeSummary() {
    // The size comes first because the position depends on it: a label 160 wide on a page 400 wide
    // starts at x = 120. raise() then keeps it above the body, which covers the same area.
    m_summary->adjustSize();
    const int margin = px(kitW() / 25);
    m_summary->move((width() - m_summary->width()) / 2, height() - m_summary->height() - margin);
    m_summary->raise();
}

void CourseBilling::load() {
    engine::detach(this, m_billing->loadSubscribers(m_course.id.value_or(0)));
}

void CourseBilling::build(QWidget* body) {
    auto* layout = qobject_cast<QVBoxLayout*>(body->layout());
    const engine::LoadState state = m_billing->subscribersLoad.state.value();
    if (showLoadState(
            layout, state, QStringLiteral("courseBilling"), [this] { load(); },
            [](QWidget* parent) { return new Loader(parent); }))
        return;
    // m_selected is read in here, so switching tabs does not rebuild the body.
    engine::untracked([&] {
        auto* tabs = searchTabBar({QStringLiteral("Courses"), QStringLiteral("Sup-Course"),
                                   QStringLiteral("Service"), QStringLiteral("lectures")},
                                  body);
        tabs->setObjectName(QStringLiteral("courseBillingTabs"));
        tabs->setAccessibleName(m_course.name.value_or(QString()));
        layout->addWidget(tabs);
        auto* views = new QStackedWidget(body);
        views->setObjectName(QStringLiteral("courseBillingViews"));
        for (const Bought kind : BillingTeacherController::everyBought) {
            // The kind's number is its slot in m_rows and its tab, while `views` fills in the
            // order of everyBought. That order, the enum's values and the tab labels above have to
            // agree.
            const int tab = int(kind);
            auto* list = new BillingRows(
                QStringLiteral("courseBilling") + BillingTeacherController::codeOf(kind), true, views);
            // onTap and onRefresh stay unset, so these rows are not tappable and have no
            // pull-to-refresh.
            list->onEnd = [this, kind] { engine::detach(this, m_billing->loadMoreSubscribers(kind)); };
            views->addWidget(list);
            m_rows[tab] = list;
            // Each list follows its own kind, so a further page of one kind leaves the other lists
            // and their scroll places alone.
            engine::watch(list, [this, kind, list] {
                QList<BillingRowTexts> texts;
                for (const auto& row : m_billing->subscribersOf(kind).value().subscribers)
                    texts.append(billing_texts::subscriberRow(row, kind == Bought::Lecture));
                engine::untracked([&] { list->showRows(texts); });
            });
        }
        engine::watch(views, [this, views] {
            const bool more = m_billing->isLoadingMore.value();
            engine::untracked([&] {
                for (const auto& list : m_rows)
                    if (list)
                        list->setLoadingMore(more && views->currentWidget() == list);
            });
        });
        layout->addWidget(views, 1);
        // Set before the connection is made, so showing the earlier tab after a reload does not
        // write m_selected again.
        tabs->setCurrentIndex(m_selected.value());
        views->setCurrentIndex(m_selected.value());
        connect(tabs, &QTabBar::currentChanged, views, [this, views](int index) {
            views->setCurrentIndex(index);
            // Assigning the property wakes the sums' watcher, which then shows the sums of the new
            // tab.
            m_selected = index;
        });
        m_tabs = tabs;
    });
}
