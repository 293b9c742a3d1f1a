/*
 * Shows billing entries as a scrolling list of cards and tells its owner when more rows or a
 * refresh are wanted. The owner passes the full list to showRows, which keeps the cards that have
 * not changed and rebuilds the rest. Scrolling near the end or pulling at it leads to reachEnd,
 * which calls onEnd once and then stays quiet until showRows or setLoadingMore arms it again. Set
 * onTap before showRows, because a card takes its focus and cursor behaviour from it when it is
 * built.
 */
#include "pages/teacher/billing/billing_rows.h"

#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The distance from the end, in scroll bar units, at which more rows are asked for: with a maximum
// of 900, from 800 on.
constexpr int endDistance = 100;

QLabel* rowLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAccessibleName(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

BillingCard::BillingCard(const BillingRowTexts& texts, bool tappable, bool withdrawStyle, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("billingCard"));
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The isolate characters U+2066 and U+2069 steer text direction and are not meant to be read
    // out. simplified closes the gap an empty part leaves: "A", "", "B", "5" gives "A B 5".
    setAccessibleName(QStringList{texts.title, texts.caption, texts.subtitle, texts.amount}
                          .join(u' ')
                          .remove(QChar(0x2066))
                          .remove(QChar(0x2069))
                          .simplified());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    const double w = kitW();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(w / 25), px(w / 40), px(w / 25), 0);
    column->setSpacing(px(w / 50));

    auto* top = new QHBoxLayout;
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("billingCardTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setMaximumWidth(px(w / 2));
    // Measured after the bold font is set, since regular metrics would let a bold title run past
    // the maximum width. The accessible name and tooltip keep the uncut title.
    title->setText(title->fontMetrics().elidedText(texts.title, Qt::ElideRight, px(w / 2)));
    title->setAccessibleName(texts.title);
    title->setToolTip(texts.title);
    top->addWidget(title);
    top->addStretch(1);
    auto* caption = rowLabel(texts.caption, QStringLiteral("billingCardCaption"), this);
    caption->setStyleSheet(withdrawStyle ? QStringLiteral("color: #e53935")
                                         : QStringLiteral("color: #616161"));
    top->addWidget(caption);
    column->addLayout(top);

    auto* bottom = new QHBoxLayout;
    const QString pale =
        withdrawStyle ? QStringLiteral("color: rgba(97, 97, 97, 128)") : QStringLiteral("color: #616161");
    auto* subtitle = rowLabel(texts.subtitle, QStringLiteral("billingCardSubtitle"), this);
    subtitle->setStyleSheet(pale);
    bottom->addWidget(subtitle, 1);
    auto* amount = rowLabel(texts.amount, QStringLiteral("billingCardAmount"), this);
    amount->setStyleSheet(pale);
    // Figures and "/" read left to right in Arabic too.
    amount->setLayoutDirection(Qt::LeftToRight);
    // Keeps the amount from being taken for markup.
    amount->setTextFormat(Qt::PlainText);
    amount->setText(texts.amount);
    amount->setAccessibleName(QString(texts.amount).remove(QChar(0x2066)).remove(QChar(0x2069)));
    bottom->addWidget(amount);
    column->addLayout(bottom);

    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("billingCardDivider"));
    divider->setAccessibleName(Translation::translate(QStringLiteral("Divider")));
    divider->setFixedHeight(2);
    divider->setStyleSheet(QStringLiteral("background: #e0e0e0"));
    auto* indent = new QHBoxLayout;
    indent->setContentsMargins(20, 0, 20, 0);
    indent->addWidget(divider);
    column->addLayout(indent);
}

BillingRows::BillingRows(const QString& name, bool withdrawStyle, QWidget* parent)
    : QScrollArea(parent)
    , m_withdrawStyle(withdrawStyle) {
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    auto* content = new QWidget(this);
    content->setObjectName(name + QStringLiteral("Content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The cards have a layout to themselves, so a position in m_cards is also a row index;
    // showRows depends on that, and nothing else may be added to it.
    auto* cards = new QWidget(content);
    cards->setObjectName(name + QStringLiteral("Cards"));
    m_cards = new QVBoxLayout(cards);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(0);
    column->addWidget(cards);
    auto* more = new QProgressBar(content);
    more->setObjectName(name + QStringLiteral("More"));
    more->setAccessibleName(Translation::translate(QStringLiteral("Loading")));
    // An empty range makes the bar a busy indicator without a percentage.
    more->setRange(0, 0);
    more->setTextVisible(false);
    more->setFixedSize(40, 40);
    more->hide();
    m_more = more;
    column->addWidget(more, 0, Qt::AlignHCenter);
    // The last rows can be scrolled clear of what floats over the foot of the page.
    column->addSpacing(px(kitW() / 3));
    column->addStretch(1);
    setWidget(content);

    // valueChanged is silent when the bar already stands at its end; actionTriggered still reports
    // the user's attempt to go further.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { checkEnd(); });
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { checkEnd(); });
    // Calls reachEnd directly, because checkEnd ignores a list too short to scroll.
    new ListPull(this, ListPull::Edge::End, [this] { reachEnd(); });
    new ListPull(this, ListPull::Edge::Top, [this] {
        if (onRefresh)
            onRefresh();
    });
}

void BillingRows::showRows(const QList<BillingRowTexts>& rows) {
    qsizetype same = 0;
    // Finds how many leading rows are unchanged. Going from A, B, C to A, B, C, D gives 3 and
    // builds just D; going to A, X, C gives 1, so B and C are removed and X and C built. An empty
    // list removes all cards.
    while (same < rows.size() && same < m_shown.size() && rows[same] == m_shown[same])
        ++same;
    while (m_cards->count() > same) {
        QLayoutItem* item = m_cards->takeAt(m_cards->count() - 1);
        // A layout item does not own its widget, so both have to be deleted.
        delete item->widget();
        delete item;
    }
    for (qsizetype i = same; i < rows.size(); ++i) {
        auto* card = new BillingCard(rows[i], bool(onTap), m_withdrawStyle, m_cards->parentWidget());
        // The captured index stays right for kept cards, as removal happens only behind them.
        const int index = int(i);
        connect(card, &QAbstractButton::clicked, this, [this, index] {
            if (onTap)
                onTap(index);
        });
        m_cards->addWidget(card);
    }
    m_shown = rows;
    m_endArmed = true;
}

void BillingRows::setLoadingMore(bool loading) {
    m_more->setVisible(loading);
    // A load that ends without new rows may never reach showRows; without arming here, the list
    // could not ask again.
    m_endArmed = true;
}

void BillingRows::checkEnd() {
    const QScrollBar* bar = verticalScrollBar();
    // A list that fits the view has a maximum of 0, and the distance test alone would then be true
    // at once.
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - endDistance)
        reachEnd();
}

void BillingRows::reachEnd() {
    if (!m_endArmed || !onEnd)
        return;
    // Cleared before the call, because onEnd may itself call showRows or setLoadingMore; clearing
    // it afterwards would undo their arming and block later requests.
    m_endArmed = false;
    onEnd();
}
