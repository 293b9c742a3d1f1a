/*
 * Shows one course as a tappable white card and opens that course's page on a tap. The constructor
 * lays out the banner, name and institute from its own copy of the course, and nothing updates
 * them afterwards. The tap signal and a direct call of open() take the same path, through the page
 * hook set in kitPages().
 */
#include "widgets/teacher/current_course_widget.h"

#include "widgets/app_image.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/teacher/teacher_tree_row.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QPainter>
#include <QVBoxLayout>

CurrentCourseWidget::CurrentCourseWidget(models::courses::Courses course, QWidget* parent)
    : TapFrame(parent)
    , m_course(std::move(course)) {
    setObjectName(QStringLiteral("CurrentCourseWidget"));
    const double w = kitW();
    const QString name = m_course.name.translated();
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &TapFrame::tapped, this, &CurrentCourseWidget::open);

    auto* column = new QVBoxLayout(this);
    const int inset = px(w / 40);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(px(w / 80));
    // A missing list and an empty one are treated alike: no banner is made and the name moves to
    // the top.
    const QList<models::cart::Media> media = m_course.media.value_or(QList<models::cart::Media>());
    if (!media.isEmpty()) {
        // The width left after a twentieth of the kit's width on each side and the card's own
        // inset on each side: a width of 400 with an inset of 10 gives 400 - 40 - 20 = 340.
        const double bannerWidth = w - 2 * w / 20 - 2 * inset;
        auto* banner =
            new AppImage(media.first().url.value_or(QString()), bannerWidth, w / 3, 10, nullptr, this);
        banner->setObjectName(QStringLiteral("courseBanner"));
        banner->setAccessibleName(name);
        column->addWidget(banner);
    }
    auto* title = card_parts::title(QStringLiteral("courseName"), w / 26, this);
    title->setFullText(name);
    title->setAccessibleName(name);
    column->addWidget(title);
    auto* category = new card_parts::CategoryRow(m_course.secondCategoryName, w / 34, this);
    category->setObjectName(QStringLiteral("courseInstitute"));
    category->label()->setAccessibleName(m_course.secondCategoryName.translated());
    column->addWidget(category);
}

// A course without an id is opened as 0. The loading mark is set last, after the hook has run, and
// also when there is no hook.
void CurrentCourseWidget::open() {
    // The details page keeps the id it is opened with.
    if (const auto show = kitPages().openTeacherCourse)
        show(m_course.id.value_or(0));
    else
        qInfo().noquote() << "no route for the teacher's course page";
    teacher_rows::markDetailsLoading();
}

void CurrentCourseWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xE9, 0xE9, 0xEC), 1));
    painter.setBrush(Qt::white);
    // The half pixel keeps the one-pixel outline, which is drawn centred on its path, wholly
    // inside the widget; on the bare rectangle its outer half would be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
}
