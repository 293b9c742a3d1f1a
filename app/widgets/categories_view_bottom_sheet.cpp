#include "widgets/categories_view_bottom_sheet.h"

#include "Controller/teacherController/new_course_controller.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/tap_frame.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using models::categories::Categories;

// The items a mode lists, read from the form's controller. The specialties are those of the first
// institute with the chosen id, both when the rows are built and when one is tapped.
QList<Categories> itemsOf(int mode) {
    if (!engine::registry().isRegistered<NewCourseController>())
        return {};
    const auto form = engine::registry().find<NewCourseController>();
    const QList<Categories> institutes = form->categories.value();
    if (mode == 1)
        return institutes;
    if (mode == 2) {
        const qint64 chosen = form->secondCategoryId.value();
        for (const Categories& institute : institutes)
            if (institute.id == chosen)
                return institute.thirdCategories.value_or(QList<Categories>());
    }
    return {};
}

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
    ItemRow(const QString& name, QWidget* parent)
        : TapFrame(parent) {
        setAccessibleName(name);
        auto* layout = new QVBoxLayout(this);
        const int inset = px(kitW() / 30);
        layout->setContentsMargins(inset, inset, inset, inset);
        auto* label = new ElidedLabel(name, this);
        label->setAccessibleName(name);
        label->setFont(theme::font(kitW() / 28));
        card_parts::setTextColour(label, theme::darkGrey);
        layout->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xE9, 0xE9, 0xEC), 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

} // namespace

CategoriesViewBottomSheet::CategoriesViewBottomSheet(int mode, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode) {
    setObjectName(QStringLiteral("CategoriesViewBottomSheet"));
    const double w = kitW();
    const QString title = Translation::translate(titleKeyOf(mode));
    setAccessibleName(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(w / 20), px(w / 30), px(w / 20), px(w / 30));
    layout->setSpacing(px(w / 40));
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("categoriesTitle"));
    heading->setAccessibleName(title);
    heading->setFont(theme::font(w / 24, QFont::Bold));
    card_parts::setTextColour(heading, Qt::black);
    layout->addWidget(heading);

    // The column scrolls when it is taller than the sheet.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(w / 60));
    const QList<Categories> items = itemsOf(mode);
    for (int i = 0; i < items.size(); ++i) {
        auto* row = new ItemRow(items.at(i).name.translated(), rows);
        row->setObjectName(QStringLiteral("categoryRow"));
        connect(row, &TapFrame::tapped, this, [this, i] { choose(i); });
        column->addWidget(row);
    }
    column->addStretch(1);
    scroller->setWidget(rows);
    scroller->setVisible(!items.isEmpty());
    layout->addWidget(scroller, 1);
}

void CategoriesViewBottomSheet::choose(int index) {
    const QList<Categories> items = itemsOf(m_mode);
    if (index < 0 || index >= items.size() || !engine::registry().isRegistered<NewCourseController>())
        return;
    const auto form = engine::registry().find<NewCourseController>();
    const Categories& item = items.at(index);
    if (m_mode == 1) {
        form->instituteController = item.name.translated();
        form->secondCategoryId = item.id.value_or(0);
    } else if (m_mode == 2) {
        form->specialtyController = item.name.translated();
        form->thirdCategoryId = item.id.value_or(0);
    }
    closeSheet(this);
}
