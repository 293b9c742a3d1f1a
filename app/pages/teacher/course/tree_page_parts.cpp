/*
 * Builds the small pieces the teacher's tree pages share: title and duration texts, the counters
 * row, headings, loading cards, the floating button and the rows of a drag list. The widget
 * builders create under the parent they are given and return the widget; apart from the floating
 * button, which places itself, adding it to a layout is left to the caller. Sizes come from kitW()
 * and kitH() when a piece is built. Only the floating button keeps working afterwards, through an
 * event filter on its page.
 */
#include "pages/teacher/course/tree_page_parts.h"

#include "engine/dragdrop/drag_list.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tree_pages {

namespace {

// Keeps a floating button at its page's bottom right corner.
class CornerKeeper : public QObject {
public:
    // The button is the keeper's parent, so the keeper goes with it, and Qt then drops the filter
    // from the page by itself.
    CornerKeeper(QWidget* button, QWidget* page)
        : QObject(button)
        , m_button(button) {
        page->installEventFilter(this);
    }
    // The size is settled first because the position is counted back from it: on a page 400 wide,
    // a button of 120 with a margin of 20 goes to x = 260. Raising it keeps it above siblings the
    // page has gained since.
    void place(const QWidget* page) {
        const int margin = px(kitW() / 20);
        m_button->adjustSize();
        m_button->move(page->width() - m_button->width() - margin,
                       page->height() - m_button->height() - margin);
        m_button->raise();
    }

protected:
    // The filter is installed on the page alone, so `watched` can be cast to a widget.
    // LayoutRequest is included because the page's content can change without a resize. Returning
    // false lets the page handle the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
            event->type() == QEvent::LayoutRequest)
            place(static_cast<QWidget*>(watched));
        return false;
    }

private:
    QWidget* m_button;
};

} // namespace

std::shared_ptr<CourseTeacherController> courseTeacherController() {
    // The same controller serves every teacher page, for the life of the process.
    return engine::registry().find<CourseTeacherController>();
}

QString shortCourseTitle(const QString& name) {
    // Without a ")" this is the whole name, so "Physics" comes back unchanged. With nested
    // brackets the innermost opening counts: "Maths (A (B) C)" is cut to "Maths (A (B" and gives
    // "B".
    const QString beforeClose = name.section(u')', 0, 0);
    const qsizetype open = beforeClose.lastIndexOf(u'(');
    return open < 0 ? beforeClose : beforeClose.mid(open + 1);
}

QString durationText(const std::optional<QString>& duration, bool spaced) {
    if (!duration)
        return {};
    // The parts stay text, so leading zeros survive and seconds are dropped: with "Hr" and "Min"
    // translated as themselves, "2:05:30" gives "2 Hr 05Min" when spaced and "2Hr 05Min" when not.
    const QStringList parts = duration->split(u':');
    if (parts.size() < 2)
        return *duration;
    return parts.at(0) + (spaced ? QStringLiteral(" ") : QString()) +
           Translation::translate(QStringLiteral("Hr")) + u' ' + parts.at(1) +
           Translation::translate(QStringLiteral("Min"));
}

QWidget* countersRow(const QList<Counter>& counters, bool loading, QWidget* parent) {
    const double w = kitW();
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("counters"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(px(w / 25), px(w / 40), px(w / 25), px(w / 40));
    for (const Counter& counter : counters) {
        auto* column = new QVBoxLayout;
        column->setSpacing(px(w / 80));
        // Loading wins over `onTap`, so a value cannot be tapped before it is there; the caption
        // below shows in either case.
        if (loading) {
            column->addWidget(new AppLoading(w / 8, w / 16, 6, {}, row), 0, Qt::AlignHCenter);
        } else if (counter.onTap) {
            auto* value = new TapLabel(counter.value, row);
            value->setObjectName(counter.objectName);
            value->setAccessibleName(counter.value + u' ' + Translation::translate(counter.captionKey));
            QFont font = theme::font(w / 24, QFont::Bold);
            font.setUnderline(true);
            value->setFont(font);
            value->setCursor(Qt::PointingHandCursor);
            value->setFocusPolicy(Qt::StrongFocus);
            card_parts::setTextColour(value, theme::darkGrey);
            // `counter` refers into the caller's list, which may be gone by the time of a tap, so
            // the handler holds its own copy of the function.
            const std::function<void()> tap = counter.onTap;
            QObject::connect(value, &TapLabel::clicked, value, [tap] { card_parts::runHook(tap); });
            column->addWidget(value, 0, Qt::AlignHCenter);
        } else {
            auto* value = new QLabel(counter.value, row);
            value->setObjectName(counter.objectName);
            value->setAccessibleName(counter.value);
            value->setFont(theme::font(w / 24, QFont::Bold));
            card_parts::setTextColour(value, theme::darkGrey);
            column->addWidget(value, 0, Qt::AlignHCenter);
        }
        const QString captionText = Translation::translate(counter.captionKey);
        auto* caption = new QLabel(captionText, row);
        caption->setAccessibleName(captionText);
        caption->setFont(theme::font(w / 32));
        card_parts::setTextColour(caption, theme::subtleGrey);
        column->addWidget(caption, 0, Qt::AlignHCenter);
        // Equal stretch gives the columns equal shares of the row, whatever the length of their
        // values.
        layout->addLayout(column, 1);
    }
    return row;
}

QWidget* heading(const QString& key, QWidget* parent) {
    const QString text = Translation::translate(key);
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    label->setFont(theme::font(kitW() / 26, QFont::DemiBold));
    card_parts::setTextColour(label, Qt::black);
    label->setContentsMargins(px(kitW() / 25), px(kitW() / 40), px(kitW() / 25), px(kitW() / 60));
    return label;
}

QWidget* placeholderCards(int count, QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("placeholderCards"));
    auto* column = new QVBoxLayout(block);
    const int side = px(kitW() / 25);
    column->setContentsMargins(side, 0, side, 0);
    // The side margins are taken off so that a card just fits between them: a window of 400 with
    // sides of 16 leaves 368.
    const double width = kitW() - 2 * side;
    for (int i = 0; i < count; ++i)
        column->addWidget(new AppLoading(width, kitH() / 6, 25, QMargins(0, 4, 0, 4), block));
    return block;
}

QAbstractButton* floatingButton(const QString& key, const QString& objectName, QWidget* page) {
    const double w = kitW();
    const QString text = Translation::translate(key);
    auto* button = kitButton(QStringLiteral("+  ") + text, theme::darkBlue, Qt::white, {}, w / 9, w / 28, 20,
                             QFont::Bold, page);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setLayoutDirection(Qt::LeftToRight);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setContentsMargins(px(w / 30), 0, px(w / 30), 0);
    // Nothing here has to store or delete the keeper, since it belongs to the button. The first
    // placing is done by hand because a page that is already shown may send no event soon.
    auto* keeper = new CornerKeeper(button, page);
    keeper->place(page);
    return button;
}

int rowHeight() {
    return px(kitW() / 20 * 6);
}

void fillDragList(engine::DragList* list, const TeacherCardList& cards,
                  const std::function<QWidget*(const TeacherCard&)>& rowOf) {
    QList<QWidget*> rows;
    const int gap = px(kitW() / 60);
    // With no cards a list of one default-made card stands in, so first() is never called on an
    // empty list.
    const TeacherDragList drag = cards.isEmpty() ? TeacherDragList{TeacherCard{}} : cards.first();
    for (const TeacherCard& card : drag) {
        // A row that `rowOf` returns with a maximum height of its own keeps it; only a row without
        // such a cap gets the minimum below.
        QWidget* row = card.kind == TeacherCard::Filler ? nullptr : rowOf(card);
        // Each row keeps a gap to the next inside its own height.
        if (!row) {
            // The filler, and a card whose record is no longer held: an empty box of a row's height.
            row = new QWidget;
            row->setObjectName(QStringLiteral("dragListFiller"));
            row->setFixedHeight(rowHeight() - gap);
        } else if (row->maximumHeight() == QWIDGETSIZE_MAX) {
            // At least a row's height; taller where the script's line height needs it.
            row->setMinimumHeight(std::max(rowHeight() - gap, row->minimumSizeHint().height()));
        }
        rows.append(row);
    }
    // The spacing is the same gap that was taken off the row heights, so a row and its gap add up
    // to rowHeight(): 114 and 6 make 120.
    list->setSpacing(gap);
    // The way to reorder without a mouse.
    list->setAccessibleDescription(
        Translation::translate(QStringLiteral("Alt+Up or Alt+Down moves the focused card")));
    list->setRows(rows);
}

} // namespace tree_pages
