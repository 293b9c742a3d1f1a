/*
 * Builds the teacher's income page: an app bar over a body that holds either the load state or
 * three tabbed lists. The first show starts the load, and the body is built again when the
 * controller's load state changes. Once the lists are there, a watcher per list turns the
 * controller's rows into texts and hands them over, so a further page asked for at a list's end
 * arrives by the same path. The chosen tab is kept in the page and not in the rebuilt widgets,
 * which is how it outlives a reload.
 */
#include "pages/teacher/billing/billing_teacher.h"

#include "Controller/teacherController/billing_teacher_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "pages/teacher/billing/billing_rows.h"
#include "pages/teacher/billing/billing_texts.h"
#include "pages/teacher/billing/course_billing.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/failure_view.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/search_field.h"
#include "widgets/theme.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

using Income = BillingTeacherController::Income;

// `tab` is clamped to 0..2, the slots of m_rows: 7 opens the last tab and -1 the first.
BillingTeacher::BillingTeacher(int tab, QWidget* parent)
    : QWidget(parent)
    , m_billing(engine::registry().find<BillingTeacherController>())
    , m_wantedTab(std::clamp(tab, 0, 2)) {
    setObjectName(QStringLiteral("BillingTeacher"));
    setAccessibleName(Translation::translate(QStringLiteral("Billing")));
    setLayoutDirection(kitDirection());
    card_parts::fill(this, theme::background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CusAppbar::Options options;
    options.fromHomeTeacher = true;
    layout->addWidget(new CusAppbar(QStringLiteral("Billing"), options, this));
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("billingTeacherBody"));
    layout->addWidget(body, 1);
    addRefreshAction(this, [this] { load(); });
    engine::rebuildLater(body, [this](QWidget* container) { build(container); });
}

BillingTeacher::~BillingTeacher() {
    // The members are destroyed before QWidget would delete the children. The watchers on those
    // children read m_billing and m_rows, so the children have to go here, while both still exist.
    engine::deleteChildren(this);
}

BillingRows* BillingTeacher::rows(int tab) const {
    // Null for a tab outside 0..2, and also while no lists are built: the QPointer clears itself
    // when a rebuild deletes its list.
    return tab >= 0 && tab < 3 ? m_rows[tab].data() : nullptr;
}

void BillingTeacher::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // `exchange` returns the old value, so the first show passes and later ones stop here without
    // loading again.
    if (std::exchange(m_started, true))
        return;
    // After the first frame; the tab asked for shows once the lists are in.
    QTimer::singleShot(0, this, [this] {
        m_tab = m_wantedTab;
        load();
    });
}

void BillingTeacher::load() {
    engine::detach(this, m_billing->loadIncome());
}

void BillingTeacher::build(QWidget* body) {
    auto* layout = qobject_cast<QVBoxLayout*>(body->layout());
    // Read outside `untracked` on purpose: this read ties the body to the load state.
    const engine::LoadState state = m_billing->incomeLoad.state.value();
    // A true result ends the build here, so the tabs and lists are made only when it is false.
    if (showLoadState(
            layout, state, QStringLiteral("billingTeacher"), [this] { load(); },
            [](QWidget* parent) { return new Loader(parent); }))
        return;
    // Reads in here do not tie the body to what they read. Otherwise each further page of rows
    // would rebuild the tabs and lose the scroll place.
    engine::untracked([&] {
        auto* tabs = searchTabBar(
            {QStringLiteral("Active Class"), QStringLiteral("Courses"), QStringLiteral("Pay Link")}, body);
        tabs->setObjectName(QStringLiteral("billingTeacherTabs"));
        tabs->setAccessibleName(Translation::translate(QStringLiteral("Billing")));
        layout->addWidget(tabs);
        auto* views = new QStackedWidget(body);
        views->setObjectName(QStringLiteral("billingTeacherViews"));
        const QString names[] = {QStringLiteral("billingActiveClasses"), QStringLiteral("billingCourses"),
                                 QStringLiteral("billingPayLinks")};
        for (int tab = 0; tab < 3; ++tab) {
            auto* list = new BillingRows(names[tab], false, views);
            // The tab's index doubles as the Income value, so the enum's order has to match the
            // names above and the watchers below.
            const Income income = Income(tab);
            list->onEnd = [this, income] { engine::detach(this, m_billing->loadMoreIncome(income)); };
            list->onRefresh = [this] { load(); };
            views->addWidget(list);
            m_rows[tab] = list;
        }
        m_rows[1]->onTap = [this](int index) { openCourse(index); };
        // Each list follows its own rows, so that a further page keeps the place scrolled to.
        engine::watch(m_rows[0], [this] {
            QList<BillingRowTexts> texts;
            for (const auto& row : m_billing->billingActiveClass.value().activeClasses)
                texts.append(billing_texts::activeClassRow(row));
            // The rows are read outside `untracked`, which makes the watcher follow them; whatever
            // showRows() reads is kept out.
            engine::untracked([&] { m_rows[0]->showRows(texts); });
        });
        engine::watch(m_rows[1], [this] {
            QList<BillingRowTexts> texts;
            for (const auto& row : m_billing->billingCourses.value().courses)
                texts.append(billing_texts::courseRow(row));
            engine::untracked([&] { m_rows[1]->showRows(texts); });
        });
        engine::watch(m_rows[2], [this] {
            QList<BillingRowTexts> texts;
            for (const auto& row : m_billing->billingPayLink.value().payLinks)
                texts.append(billing_texts::payLinkRow(row));
            engine::untracked([&] { m_rows[2]->showRows(texts); });
        });
        // Only the list shown reaches its end.
        engine::watch(views, [this, views] {
            const bool more = m_billing->isLoadingMore.value();
            engine::untracked([&] {
                for (const auto& list : m_rows)
                    if (list)
                        list->setLoadingMore(more && views->currentWidget() == list);
            });
        });
        layout->addWidget(views, 1);
        // Both are set by hand before the connection below exists, so restoring the tab does not
        // run its handler.
        tabs->setCurrentIndex(m_tab);
        views->setCurrentIndex(m_tab);
        connect(tabs, &QTabBar::currentChanged, views, [this, views](int index) {
            m_tab = index;
            views->setCurrentIndex(index);
        });
        m_tabs = tabs;
    });
}

void BillingTeacher::openCourse(int index) {
    // `index` counts in the order in which the watcher appended the rows. The check covers a list
    // that has become shorter since they were drawn.
    const QList<models::billing_courses::Course> courses = m_billing->billingCourses.value().courses;
    if (index < 0 || index >= courses.size())
        return;
    const models::billing_courses::Course course = courses.at(index);
    // The lambda holds its own copy of the course, so it does not depend on the controller's list
    // when it runs.
    engine::detach(nullptr,
                   engine::navigator().push<CourseBilling>([course] { return new CourseBilling(course); }));
}
