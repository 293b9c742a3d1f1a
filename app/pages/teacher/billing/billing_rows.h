#pragma once

#include <QAbstractButton>
#include <QList>
#include <QScrollArea>
#include <QString>

#include <functional>

class QVBoxLayout;

// The four texts of one billing row.
struct BillingRowTexts {
    QString title;
    QString caption;
    QString subtitle;
    QString amount;
    bool operator==(const BillingRowTexts&) const = default;
};

// One billing row: the title and caption over the subtitle and the amount, then a divider. The
// subscribers' rows (`withdrawStyle`) show the top end in red and the lower line paler.
class BillingCard : public QAbstractButton {
    Q_OBJECT
public:
    BillingCard(const BillingRowTexts& texts, bool tappable, bool withdrawStyle, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override {}
};

// A tab's list of billing rows: a further page adds its rows under the ones shown (the scroll
// place stays), a loader at its foot while a further page is on its way, and the end reported once
// the user scrolls within reach of it (or pulls past it), again only after the rows or the loader
// changed.
class BillingRows : public QScrollArea {
    Q_OBJECT
public:
    BillingRows(const QString& name, bool withdrawStyle, QWidget* parent = nullptr);

    void showRows(const QList<BillingRowTexts>& rows);
    void setLoadingMore(bool loading);
    QWidget* moreLoader() const { return m_more; }
    int rowCount() const { return int(m_shown.size()); }

    // A tap on row `index`; rows are not tappable without it.
    std::function<void(int index)> onTap;
    std::function<void()> onEnd;
    // Pull-to-refresh at the top; none without it.
    std::function<void()> onRefresh;

private:
    void checkEnd();
    void reachEnd();

    bool m_withdrawStyle;
    QVBoxLayout* m_cards;
    QWidget* m_more;
    QList<BillingRowTexts> m_shown;
    bool m_endArmed = true;
};
