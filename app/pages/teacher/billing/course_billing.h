#pragma once

#include "models/teacherModels/billing_courses.h"

#include <QPointer>
#include <QProperty>
#include <QWidget>

#include <memory>

#include "pages/teacher/billing/billing_rows.h"
class BillingTeacherController;
class QLabel;
#include <QTabBar>

// Who paid for one course of the teacher, by what they bought (the course, its terms, its services,
// single lectures), with the sums of the tab shown at the foot; over the billing page, whose
// controller it shares.
class CourseBilling : public QWidget {
    Q_OBJECT
public:
    explicit CourseBilling(models::billing_courses::Course course, QWidget* parent = nullptr);
    ~CourseBilling() override;

    BillingRows* rows(int tab) const;
    QTabBar* tabs() const { return m_tabs; }
    QLabel* summary() const { return m_summary; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void build(QWidget* body);
    void placeSummary();

    std::shared_ptr<BillingTeacherController> m_billing;
    models::billing_courses::Course m_course;
    QProperty<int> m_selected{0};
    bool m_started = false;
    QLabel* m_summary;
    QPointer<QTabBar> m_tabs;
    QPointer<BillingRows> m_rows[4];
};
