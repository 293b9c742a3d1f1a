#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "pages/teacher/billing/billing_rows.h"
class BillingTeacherController;
#include <QTabBar>

// The teacher's income in three tabs (paid classes, courses, pay links), each paged ten rows at a
// time with pull-to-refresh; a course row opens that course's billing.
class BillingTeacher : public QWidget {
    Q_OBJECT
public:
    // `tab`: the tab shown once the lists are in.
    explicit BillingTeacher(int tab = 0, QWidget* parent = nullptr);
    ~BillingTeacher() override;

    BillingRows* rows(int tab) const;
    QTabBar* tabs() const { return m_tabs; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void build(QWidget* body);
    void openCourse(int index);

    std::shared_ptr<BillingTeacherController> m_billing;
    int m_wantedTab;
    // The tab last chosen; a reload shows it again.
    int m_tab = 0;
    bool m_started = false;
    QPointer<QTabBar> m_tabs;
    QPointer<BillingRows> m_rows[3];
};
