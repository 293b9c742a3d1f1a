/*
 * Builds a titled, scrolling column of tappable rows from lists held by two registered controllers
 * and hands the picked entry back. The helper functions turn a mode into rows: modes 3 and 4 read
 * the active-class controller, modes 1 and 2 the course form's. A row knows its position but not
 * its item, so choose() reads the list again through the same helpers and indexes into it. The
 * order of items must therefore come from those helpers, not from the code that lays out the rows.
 * Arrow keys reach stepped() by two ways, from the sheet itself and from a focused row through the
 * event filter.
 */
#include "widgets/categories_view_bottom_sheet.h"

#include "Controller/teacherController/active_class_controller.h"
#include "Controller/teacherController/new_course_controller.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/tap_frame.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using models::categories::Categories;

// One row of the sheet: the name, and for a room its seats and its description (HTML).
struct Item {
    QString name;
    // Is 0 when the source entry carries no id.
    qint64 id = 0;
    // Stays empty outside mode 4, and an empty value means the row gets no seats label.
    QString seats;
    QString description;
};

// The courses (mode 3) and rooms (mode 4) of the paid-class form.
QList<Item> classItemsOf(int mode) {
    QList<Item> items;
    // Without the controller the list is empty, and the sheet then shows its title alone.
    if (!engine::registry().isRegistered<ActiveClassController>())
        return items;
    const auto& lists = engine::registry().find<ActiveClassController>()->activeClassLists.value();
    // itemsOf() calls this for modes 3 and 4, so the else branch means rooms. A room with capacity
    // 12 gets "12", a space and the translated "Seats"; one without a capacity shows 0.
    if (mode == 3)
        for (const auto& course : lists.courses)
            items.append({course.name.translated(), course.id.value_or(0), {}, {}});
    else
        for (const auto& room : lists.rooms)
            items.append({room.name.value_or(QString()), room.id.value_or(0),
                          QString::number(room.capacity.value_or(0)) + u' ' +
                              Translation::translate(QStringLiteral("Seats")),
                          room.description.value_or(QString())});
    return items;
}

// The items a mode lists, read from the form's controller. The specialties are those of the first
// institute with the chosen id, both when the rows are built and when one is tapped.
QList<Categories> categoriesOf(int mode) {
    if (!engine::registry().isRegistered<NewCourseController>())
        return {};
    const auto form = engine::registry().find<NewCourseController>();
    const QList<Categories> institutes = form->categories.value();
    if (mode == 1)
        return institutes;
    if (mode == 2) {
        // The specialties hang on the institute picked earlier: choose() in mode 1 stores its id
        // here. An institute without an id does not match, since an empty optional is unequal to
        // any number.
        const qint64 chosen = form->secondCategoryId.value();
        for (const Categories& institute : institutes)
            if (institute.id == chosen)
                return institute.thirdCategories.value_or(QList<Categories>());
    }
    // Reached when no institute has the chosen id, and for modes that list no categories.
    return {};
}

// The constructor takes its rows from here, and choose() reads modes 3 and 4 here again, so
// filtering or sorting added at this point stays in step with the row indexes.
QList<Item> itemsOf(int mode) {
    if (mode == 3 || mode == 4)
        return classItemsOf(mode);
    QList<Item> items;
    for (const Categories& c : categoriesOf(mode))
        items.append({c.name.translated(), c.id.value_or(0), {}, {}});
    return items;
}

// Returns a translation key, not the text to show; the constructor translates it. Any mode but 1
// to 3 gets the room title.
QString titleKeyOf(int mode) {
    switch (mode) {
    case 1:
        return QStringLiteral("Institute Name");
    case 2:
        return QStringLiteral("specialty");
    case 3:
        return QStringLiteral("Course");
    default:
        return QStringLiteral("Room Number");
    }
}

// One framed row of the sheet.
class ItemRow : public TapFrame {
public:
    ItemRow(const Item& item, QWidget* parent)
        : TapFrame(parent) {
        // A screen reader hears the row as one phrase, for example "Room A, 12 Seats"; without
        // seats it is the name alone.
        setAccessibleName(item.seats.isEmpty() ? item.name : item.name + QStringLiteral(", ") + item.seats);
        auto* layout = new QVBoxLayout(this);
        const int inset = px(kitW() / 30);
        layout->setContentsMargins(inset, inset, inset, inset);
        auto* top = new QHBoxLayout;
        auto* label = new ElidedLabel(item.name, this);
        label->setAccessibleName(item.name);
        label->setFont(theme::font(kitW() / 28));
        card_parts::setTextColour(label, theme::darkGrey);
        top->addWidget(label, 1);
        // The name above has the stretch factor, so the seats keep their natural width at the end
        // of the line and the name takes the rest.
        if (!item.seats.isEmpty()) {
            auto* seats = new QLabel(item.seats, this);
            seats->setObjectName(QStringLiteral("roomSeats"));
            seats->setAccessibleName(item.seats);
            seats->setFont(theme::font(kitW() / 32));
            card_parts::setTextColour(seats, theme::darkGrey);
            top->addWidget(seats);
        }
        layout->addLayout(top);
        // A description of nothing but white space adds no label, so the row does not grow by a
        // blank line.
        if (!item.description.trimmed().isEmpty()) {
            auto* description = new QLabel(this);
            description->setObjectName(QStringLiteral("roomDescription"));
            // Set explicitly, because a label left to itself guesses from the text whether it is
            // HTML.
            description->setTextFormat(Qt::RichText);
            description->setText(item.description);
            description->setWordWrap(true);
            description->setAccessibleName(description->text());
            description->setFont(theme::font(kitW() / 34));
            layout->addWidget(description);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xE9, 0xE9, 0xEC), 1));
        painter.setBrush(Qt::white);
        // A one-pixel pen is centred on its path, so the path is moved in by half a pixel. On a
        // row 100 wide it runs from 0.5 to 99.5, and the stroke fills the outermost pixels instead
        // of being cut at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

} // namespace

// Passes an empty callback; in mode 4 a tap then closes the sheet without reporting the room.
CategoriesViewBottomSheet::CategoriesViewBottomSheet(int mode, QWidget* parent)
    : CategoriesViewBottomSheet(mode, {}, parent) {}

CategoriesViewBottomSheet::CategoriesViewBottomSheet(int mode, std::function<void(qint64 id)> roomChosen,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_roomChosen(std::move(roomChosen)) {
    setObjectName(QStringLiteral("CategoriesViewBottomSheet"));
    const double w = kitW();
    const QString title = Translation::translate(titleKeyOf(mode));
    setAccessibleName(title);
    // The arrows go through the rows from the sheet itself, which takes the focus as it opens.
    setFocusPolicy(Qt::StrongFocus);
    // A sheet of its own over the form: nothing of the form shows through it.
    SheetFrame* sheet = fillWithSheet(this, 20, 0);
    // The cast is not checked at run time: it relies on fillWithSheet() giving the sheet a
    // vertical box layout.
    auto* layout = static_cast<QVBoxLayout*>(sheet->layout());
    layout->setContentsMargins(px(w / 20), px(w / 30), px(w / 20), px(w / 30));
    layout->setSpacing(px(w / 40));
    auto* heading = new QLabel(title, sheet);
    heading->setObjectName(QStringLiteral("categoriesTitle"));
    heading->setAccessibleName(title);
    heading->setFont(theme::font(w / 24, QFont::Bold));
    card_parts::setTextColour(heading, Qt::black);
    layout->addWidget(heading);

    // The column scrolls when it is taller than the sheet.
    auto* scroller = new QScrollArea(sheet);
    // Kept so that stepped() can scroll the row it focuses into view.
    m_scroller = scroller;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->viewport()->setAutoFillBackground(false); // the sheet's white between the rows
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(w / 60));
    const QList<Item> items = itemsOf(mode);
    for (int i = 0; i < items.size(); ++i) {
        auto* row = new ItemRow(items.at(i), rows);
        row->setObjectName(QStringLiteral("categoryRow"));
        // The lambda captures the index by value. It must be the item's position in itemsOf(),
        // which choose() uses to look the item up again.
        connect(row, &TapFrame::tapped, this, [this, i] { choose(i); });
        column->addWidget(row);
        row->installEventFilter(this);
        // Added in the order of the column, so a step of one in this list is a step of one on the
        // screen.
        m_rows.append(row);
    }
    // Takes up the spare height, so a few rows stay together at the top instead of spreading over
    // the sheet.
    column->addStretch(1);
    // The rows widget was made without a parent; the scroll area owns it from here on.
    scroller->setWidget(rows);
    rows->setAutoFillBackground(false); // which setWidget turned on
    scroller->setVisible(!items.isEmpty());
    layout->addWidget(scroller, 1);
}

// Runs at each showing, so a sheet that was hidden and shown again also starts with the focus on
// itself, not on a row.
void CategoriesViewBottomSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void CategoriesViewBottomSheet::keyPressEvent(QKeyEvent* event) {
    // Keys that stepped() does not take go to the base class, which leaves them for the parent
    // widgets.
    if (!stepped(*event))
        QWidget::keyPressEvent(event);
}

// A row's arrows come here before its scroll area would scroll with them.
bool CategoriesViewBottomSheet::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first because the cast holds for key events alone. Returning true keeps
    // the key from the row and so from the scroll area around it.
    if (event->type() == QEvent::KeyPress && stepped(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Down and Up move the focus through the rows (the first Down to the first row); Return on a row
// picks it.
bool CategoriesViewBottomSheet::stepped(const QKeyEvent& key) {
    const int step = key.key() == Qt::Key_Down ? 1 : key.key() == Qt::Key_Up ? -1 : 0;
    // Arrows held with a modifier are left to the usual handling. The test for an empty list also
    // protects the clamp below, whose upper bound would otherwise be -1, under its lower bound.
    if (step == 0 || m_rows.isEmpty() || key.modifiers() != Qt::NoModifier)
        return false;
    // Stays -1 while no row has the focus, as when the sheet has just opened.
    int at = -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i)->hasFocus())
            at = i;
    // With three rows, no focused row gives 0 for Down and Up alike. Up from row 0 gives -1, held
    // at 0, and Down from row 2 gives 3, held at 2, so the focus stops at the ends and does not
    // wrap.
    TapFrame* row = m_rows.at(std::clamp(at < 0 ? 0 : at + step, 0, int(m_rows.size()) - 1));
    row->setFocus(Qt::TabFocusReason); // marked as a keyboard move is
    m_scroller->ensureWidgetVisible(row);
    // Also true when the focus stayed at an end, so the key is used up there too.
    return true;
}

void CategoriesViewBottomSheet::choose(int index) {
    if (m_mode == 3 || m_mode == 4) {
        const QList<Item> items = itemsOf(m_mode);
        // The list is read afresh, so the index is checked against its present size; out of range,
        // nothing is written and the sheet stays open.
        if (index < 0 || index >= items.size() || !engine::registry().isRegistered<ActiveClassController>())
            return;
        // A course goes to the controller with its id and displayed name, a room to the callback
        // as an id alone.
        if (m_mode == 3)
            engine::registry().find<ActiveClassController>()->chooseCourse(items.at(index).id,
                                                                           items.at(index).name);
        else if (m_roomChosen)
            m_roomChosen(items.at(index).id);
        closeSheet(this);
        return;
    }
    const QList<Categories> items = categoriesOf(m_mode);
    // Modes other than 1 and 2 end here as well, because categoriesOf() gives them an empty list.
    if (index < 0 || index >= items.size() || !engine::registry().isRegistered<NewCourseController>())
        return;
    const auto form = engine::registry().find<NewCourseController>();
    const Categories& item = items.at(index);
    // The name is stored in the current language for display. The id is what categoriesOf(2) later
    // looks up to find this institute's specialties.
    if (m_mode == 1) {
        form->instituteController = item.name.translated();
        form->secondCategoryId = item.id.value_or(0);
    } else if (m_mode == 2) {
        form->specialtyController = item.name.translated();
        form->thirdCategoryId = item.id.value_or(0);
    }
    closeSheet(this);
}
