/*
 * Builds the rows for a term and for a service under the first line that TeacherTreeRow lays out.
 * A flag given to the protected constructor picks buildTerm() or buildService(), and
 * ServiceTeacher exists to pass that flag as true. The whole sub-course is kept in the row, since
 * open() and settingsRequest() read it long after the labels are made. Prices are optional decimal
 * texts, so they go through the teacher_rows helpers before they are compared or shown.
 */
#include "widgets/teacher/sub_course_teacher.h"

#include "constants/app_state.h"
#include "utils/decimal_text.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cards/teacher_item_settings_request.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace teacher_rows;

SubCourseTeacher::SubCourseTeacher(models::sub_courses::SubCourses subCourse, int index, QWidget* parent)
    : SubCourseTeacher(std::move(subCourse), index, false, parent) {}

// The base takes the name and the visibility from subCourse before the member moves it away; bases
// are initialised before members, so this order holds. From there on only m_subCourse may be read,
// as the builders do.
SubCourseTeacher::SubCourseTeacher(models::sub_courses::SubCourses subCourse, int index, bool service,
                                   QWidget* parent)
    : TeacherTreeRow(subCourse.name.translated(), subCourse.active, parent)
    , m_subCourse(std::move(subCourse))
    , m_index(index) {
    setObjectName(service ? QStringLiteral("ServiceTeacher") : QStringLiteral("SubCourseTeacher"));
    if (service)
        buildService();
    else
        buildTerm();
}

void SubCourseTeacher::buildTerm() {
    const double w = kitW();
    const double size = w / 32;
    // Missing counts as attendance, as the server's older records left it out.
    if (m_subCourse.hasAttendance.value_or(1) != 0)
        column()->addWidget(text(QStringLiteral("rowAttendance"),
                                 Translation::translate(QStringLiteral("Has attendance")), w / 34,
                                 theme::subtleGrey, this));
    else
        column()->addSpacing(px(w / 40));
    column()->addStretch(1);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(w / 60));
    // Prices read left to right in both languages.
    auto* prices = new QWidget(this);
    prices->setObjectName(QStringLiteral("rowPrices"));
    prices->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(prices);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(w / 60));
    // The server keeps a term without a discount at its own price: that is no discount either.
    const std::optional<qint64> after = m_subCourse.priceAfterDiscount
                                            ? decimal_text::hundredths(*m_subCourse.priceAfterDiscount)
                                            : std::nullopt;
    const std::optional<qint64> full =
        m_subCourse.price ? decimal_text::hundredths(*m_subCourse.price) : std::nullopt;
    // Comparing hundredths rather than texts makes "50" and "50.00" equal, so that pair shows no
    // discount. With a price of "50.00" and "40" after the discount, the pill shows 40.00 and the
    // old price 50.00. A discounted price that is missing, zero or unreadable leaves the plain
    // price in the pill.
    const bool discounted = nonZero(m_subCourse.priceAfterDiscount) && after != full;
    const QString kd = Translation::translate(QStringLiteral("KD"));
    row->addWidget(pricePill(
        QStringLiteral("rowPrice"),
        twoDecimals(discounted ? m_subCourse.priceAfterDiscount : m_subCourse.price) + kd, size, prices));
    if (discounted) {
        QLabel* old = card_parts::oldPrice(QStringLiteral("rowOldPrice"), size, prices);
        // Capped in width like the pill, so a long amount cannot widen the row.
        card_parts::setCappedText(old, twoDecimals(m_subCourse.price) + kd, px(w / 5));
        row->addWidget(old);
        // The percentage is the server's own and is not worked out from the two prices. A value of
        // "20" shows as (-20.00%); a missing or zero one leaves just the old price.
        if (nonZero(m_subCourse.discountPercentage)) {
            QLabel* discount = card_parts::discountLabel(QStringLiteral("rowDiscount"), size, prices);
            card_parts::setCappedText(discount,
                                      QStringLiteral("(-") + twoDecimals(m_subCourse.discountPercentage) +
                                          QStringLiteral("%)"),
                                      px(w / 6));
            row->addWidget(discount);
        }
    }
    line->addWidget(prices);
    // Takes up the free width, which pushes the lecture count to the far end of the line.
    line->addStretch(1);

    auto* count = new QVBoxLayout;
    count->setContentsMargins(0, 0, 0, 0);
    count->setSpacing(0);
    // A missing count shows as 0.
    QLabel* number = text(QStringLiteral("rowLectureCount"),
                          QString::number(m_subCourse.lectures.value_or(0)), size, theme::darkGrey, this);
    count->addWidget(number, 0, Qt::AlignHCenter);
    count->addWidget(text(QStringLiteral("rowLectureLabel"),
                          Translation::translate(QStringLiteral("lectures")), w / 36, theme::subtleGrey,
                          this),
                     0, Qt::AlignHCenter);
    line->addLayout(count);
    column()->addLayout(line);
}

// For a service, priceAfterDiscount is the price with the course. It therefore stands as a second
// text beside the pill and does not replace the price, as a term's discount does. A missing, zero
// or unreadable value leaves that text out.
void SubCourseTeacher::buildService() {
    const double w = kitW();
    const double size = w / 32;
    column()->addSpacing(px(w / 40));
    column()->addStretch(1);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(w / 60));
    line->addWidget(pricePill(
        QStringLiteral("rowPrice"),
        twoDecimals(m_subCourse.price) + u' ' + Translation::translate(QStringLiteral("KD")), size, this));
    if (nonZero(m_subCourse.priceAfterDiscount)) {
        // The price with the course, as the server wrote it.
        const QString amount = *m_subCourse.priceAfterDiscount + QStringLiteral(" KD");
        // For "8.00" the amount is "8.00 KD". The Arabic form below is put together again with
        // U+200F, which makes the opening parenthesis read right to left, and with U+2066 and
        // U+2069, which isolate the amount so that its digits and KD stay left to right.
        QString withCourse =
            Translation::translate(u'(' + amount) + Translation::translate(QStringLiteral(" With Course )"));
        // Right to left, the amount keeps its own order inside the Arabic words.
        if (kitIsArabic())
            withCourse = QStringLiteral("\u200F(\u2066") + amount + QStringLiteral("\u2069") +
                         Translation::translate(QStringLiteral(" With Course )"));
        QLabel* label = text(QStringLiteral("rowWithCourse"), withCourse, size, theme::primary, this);
        line->addWidget(label);
    }
    line->addStretch(1);
    column()->addLayout(line);
}

// The globals and the loading mark are set after the page is asked for, and also when no route is
// installed. A sub-course without a courseId leaves both globals at their earlier values.
void SubCourseTeacher::open() {
    const qint64 id = m_subCourse.id.value_or(0);
    if (const auto show = kitPages().openTeacherSubCourse)
        show(id);
    else
        qInfo().noquote() << "no route for the teacher's sub-course page";
    if (m_subCourse.courseId) {
        currentCourseId = static_cast<int>(*m_subCourse.courseId);
        // The page's crumb back to the course reloads this one.
        teacherCourseId = static_cast<int>(*m_subCourse.courseId);
    }
    markDetailsLoading();
}

// Service rows send this same type, as ServiceTeacher does not override the method. A missing id
// goes out as 0, just as in open(), and `i` is the place among terms and services together, not
// among rows of one kind.
TeacherItemSettingsRequest SubCourseTeacher::settingsRequest() const {
    TeacherItemSettingsRequest request;
    request.visible = m_subCourse.active;
    request.id = m_subCourse.id.value_or(0);
    request.type = QStringLiteral("SubCourse");
    request.subCoursesData = m_subCourse;
    request.i = m_index;
    return request;
}

// Only the building of the row differs: the tap and the settings request are inherited, so a
// service opens the same page as a term.
ServiceTeacher::ServiceTeacher(models::sub_courses::SubCourses subCourse, int index, QWidget* parent)
    : SubCourseTeacher(std::move(subCourse), index, true, parent) {}
