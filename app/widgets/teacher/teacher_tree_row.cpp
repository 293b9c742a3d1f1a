#include "widgets/teacher/teacher_tree_row.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "engine/registry/registry.h"
#include "utils/decimal_text.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cards/teacher_item_settings_request.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QColor rowBorder{0xE9, 0xE9, 0xEC};
}

namespace teacher_rows {

QLabel* text(const QString& objectName, const QString& shown, double size, const QColor& colour,
             QWidget* parent) {
    auto* label = new QLabel(shown, parent);
    label->setObjectName(objectName);
    label->setAccessibleName(shown);
    label->setFont(theme::font(size));
    card_parts::setTextColour(label, colour);
    return label;
}

QLabel* pricePill(const QString& objectName, const QString& shown, double size, QWidget* parent) {
    QLabel* pill = card_parts::chip(theme::primary, theme::primary, size, QFont::Bold, parent);
    pill->setObjectName(objectName);
    pill->setLayoutDirection(Qt::LeftToRight);
    // As tall as its text, whatever the line around it.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // However long a price the server holds, the row keeps its width.
    card_parts::setCappedText(pill, shown, px(kitW() / 5));
    return pill;
}

QString twoDecimals(const std::optional<QString>& text) {
    if (!text)
        return decimal_text::twoDecimals(0);
    return decimal_text::twoDecimals(*text).value_or(*text);
}

bool nonZero(const std::optional<QString>& text) {
    const std::optional<qint64> value = text ? decimal_text::hundredths(*text) : std::nullopt;
    return value && *value != 0;
}

void markDetailsLoading() {
    // Without a registered controller the details page registers its own, loading.
    if (engine::registry().isRegistered<CourseTeacherController>())
        engine::registry().find<CourseTeacherController>()->treeLoad = engine::LoadState::loading();
}

} // namespace teacher_rows

TeacherTreeRow::TeacherTreeRow(const QString& name, std::optional<bool> active, QWidget* parent)
    : TapFrame(parent) {
    const double w = kitW();
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &TapFrame::tapped, this, [this] { open(); });

    auto* outer = new QHBoxLayout(this);
    // Three lines fit in a row three tenths of the window wide high.
    const int inset = px(w / 30);
    const int topBottom = px(w / 45);
    outer->setContentsMargins(inset, topBottom, inset, topBottom);
    outer->setSpacing(px(w / 40));
    const int handle = px(w / 14);
    QLabel* sort = card_parts::picture(QStringLiteral("assets/images/sort.svg"), {handle, handle},
                                       Translation::translate(QStringLiteral("Drag to reorder")), this);
    sort->setObjectName(QStringLiteral("rowSortHandle"));
    outer->addWidget(sort);

    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(px(w / 120));
    outer->addLayout(m_column, 1);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(px(w / 50));
    const int side = px(w / 16);
    // Each row's button is named after its item, so that a list of them can be told apart.
    m_settings =
        new IconButton(QStringLiteral("assets/images/settingsTeacher.svg"), {side, side},
                       Translation::translate(QStringLiteral("Settings of %1")).arg(name), false, this);
    m_settings->setObjectName(QStringLiteral("rowSettings"));
    m_settings->installEventFilter(this);
    connect(m_settings, &QAbstractButton::clicked, this, &TeacherTreeRow::openSettings);
    top->addWidget(m_settings);
    auto* title = card_parts::title(QStringLiteral("rowName"), w / 26, this);
    title->setFullText(name);
    title->setAccessibleName(name);
    top->addWidget(title, 1);
    // A missing flag hides the item as false does: students see only what is marked visible.
    if (!active.value_or(false)) {
        const int badge = px(w / 18);
        m_hidden = card_parts::picture(QStringLiteral("assets/images/invisible_course.svg"), {badge, badge},
                                       Translation::translate(QStringLiteral("Invisible")), this);
        m_hidden->setObjectName(QStringLiteral("rowHidden"));
        top->addWidget(m_hidden);
    }
    m_column->addLayout(top);
}

TeacherTreeRow::~TeacherTreeRow() = default;

void TeacherTreeRow::openSettings() {
    // A copy: the sheet may rebuild the list that holds this row.
    const TeacherItemSettingsRequest request = settingsRequest();
    if (const auto show = kitPages().teacherItemSettings)
        show(request);
    else
        qInfo().noquote() << "no view for the item settings sheet";
}

void TeacherTreeRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(rowBorder, 1));
    painter.setBrush(Qt::white);
    const qreal radius = 20;
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}

bool TeacherTreeRow::eventFilter(QObject* watched, QEvent* event) {
    // Return and Enter on the focused settings button are its own, not the row's tap.
    if (watched == m_settings && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_settings->click();
            return true;
        }
    }
    return TapFrame::eventFilter(watched, event);
}
