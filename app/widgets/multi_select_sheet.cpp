/*
 * Builds a sheet with a heading, a search field, a checkable list and a confirm button. The check
 * states of the list items are the only record of what is ticked: the constructor sets them from
 * its argument, row clicks flip them, and ticked() reads them back on confirm. Rows are added in
 * label order and the search only hides them, so a row number remains its place in the labels.
 */
#include "widgets/multi_select_sheet.h"

#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The sheet ticks a row on any click of it; the box itself leaves mouse clicks to the sheet, which
// would otherwise tick it twice (once for the row, once for the box). Space stays the box's own.
class TickOnClick : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // False leaves the mouse event unhandled by the delegate, so the box is not toggled
            // here and the list's itemClicked does it once. Other events, key presses among them,
            // keep the standard handling.
            return false;
        default:
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
    }
};

} // namespace

MultiSelectSheet::MultiSelectSheet(const QString& title, const QStringList& labels, const QList<int>& ticked,
                                   const QString& confirmText, std::function<void(QList<int>)> confirmed,
                                   QWidget* parent)
    : QWidget(parent)
    , m_confirmed(std::move(confirmed)) {
    setObjectName(QStringLiteral("MultiSelectSheet"));
    setAccessibleName(title);
    setLayoutDirection(kitDirection());
    const double w = kitW();
    SheetFrame* sheet = fillWithSheet(this, 20, 0);
    // An unchecked cast: it relies on fillWithSheet giving the frame a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(sheet->layout());
    layout->setContentsMargins(px(w / 20), px(w / 30), px(w / 20), px(w / 30));
    layout->setSpacing(px(w / 40));
    auto* heading = new QLabel(title, sheet);
    heading->setObjectName(QStringLiteral("multiSelectTitle"));
    heading->setAccessibleName(title);
    heading->setFont(theme::font(w / 24, QFont::Bold));
    card_parts::setTextColour(heading, Qt::black);
    layout->addWidget(heading);

    m_search = new QLineEdit(sheet);
    m_search->setObjectName(QStringLiteral("multiSelectSearch"));
    const QString search = Translation::translate(QStringLiteral("Search"));
    m_search->setPlaceholderText(search);
    m_search->setAccessibleName(search);
    m_search->setFont(theme::font(w / 28));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &MultiSelectSheet::filter);
    layout->addWidget(m_search);

    m_list = new QListWidget(sheet);
    m_list->setObjectName(QStringLiteral("multiSelectList"));
    m_list->setAccessibleName(title);
    m_list->setFont(theme::font(w / 28));
    m_list->setFrameShape(QFrame::NoFrame);
    // The view does not take ownership of its delegate, so the list is made its parent to have it
    // deleted.
    m_list->setItemDelegate(new TickOnClick(m_list));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        auto* item = new QListWidgetItem(labels.at(i), m_list);
        // Without ItemIsSelectable a click leaves no selection highlight; the tick is the only
        // mark on a row.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Places that match no label are dropped: with 3 labels, {0, 7} ticks row 0 only.
        item->setCheckState(ticked.contains(int(i)) ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::AccessibleTextRole, labels.at(i));
    }
    // A click anywhere on a row ticks it, as a check box's label does.
    connect(m_list, &QListWidget::itemClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    layout->addWidget(m_list, 1);

    m_confirm = kitButton(confirmText, theme::darkBlue, Qt::white, theme::darkBlue, kitH() / 18, w / 26,
                          px(w / 40), QFont::Bold, sheet);
    m_confirm->setObjectName(QStringLiteral("multiSelectConfirm"));
    m_confirm->setAccessibleName(confirmText);
    // The callback runs before the sheet closes, while the list can still be read. `this->` is
    // needed because the constructor's parameter `ticked` hides the method of that name.
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        if (m_confirmed)
            m_confirmed(this->ticked());
        closeSheet(this);
    });
    layout->addWidget(m_confirm);
}

// Goes through the hidden rows too, so a tick survives a search that filters its row out. The
// result is in ascending order, and empty when nothing is ticked.
QList<int> MultiSelectSheet::ticked() const {
    QList<int> out;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            out.append(i);
    return out;
}

void MultiSelectSheet::filter(const QString& text) {
    // Blanks around the search are ignored, and a search of blanks alone shows every row again.
    const QString wanted = text.trimmed();
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        item->setHidden(!wanted.isEmpty() && !item->text().contains(wanted, Qt::CaseInsensitive));
    }
}
