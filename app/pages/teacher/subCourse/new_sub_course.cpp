/*
 * Builds the form that creates or edits one term or service of a course, checks it, and starts the
 * controller call that sends it. Texts, flags and dates live in NewCourseController: typing writes
 * them there and watches carry them back to the widgets, so the rules change the controller and
 * the page follows. Those values must be cleared, and for an edit filled, before the widgets are
 * built, because the widgets take their starting content from them. Save reads the editors, runs
 * the fields' checks, compares prices and descriptions, and only then sends. A date comes in by
 * another path: a read-only field opens a picker, and the picked day returns through a method that
 * accepts or refuses it.
 */
#include "pages/teacher/subCourse/new_sub_course.h"

#include "Controller/teacherController/new_course_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "pages/teacher/course/tree_page_parts.h"
#include "pages/teacher/see_all_teacher.h"
#include "pages/teacher/subCourse/teacher_form_fields.h"
#include "utils/translation.h"
#include "utils/validator.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/kit_support.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/rich_text_editor.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using teacher_form::Field;

namespace {

QString tr_(const char* key) {
    return Translation::translate(QString::fromLatin1(key));
}

// An editor that holds nothing or only an empty paragraph gives no description.
bool blankHtml(const QString& html) {
    // Only these exact forms count as blank once the outer white space is trimmed; any other
    // markup is taken as content.
    const QString text = html.trimmed();
    return text.isEmpty() || text == u"<p></p>" || text == u"<p><br></p>" || text == u"<p><br/></p>";
}

std::shared_ptr<NewCourseController> formController() {
    return engine::registry().find<NewCourseController>(); // the form's binding registers it
}

// The fields this form uses start empty: an instance may have served another form.
void clearTermFields(NewCourseController& c) {
    c.hasAttendance = false;
    c.attendancePriceController = QString();
    c.descriptionArController = QString();
    c.descriptionEnController = QString();
    c.priceController = QString();
    c.priceAfterDiscountController = QString();
    // Each date is held twice, as the value that the picker and the comparisons read and as the
    // text that the field shows and its check reads. Both go together: a start date left behind
    // would still limit the end date while its field looks empty.
    c.startDate.reset();
    c.endDate.reset();
    c.startDateController = QString();
    c.endDateController = QString();
    c.subNameEnController = QString();
    c.subNameArController = QString();
    c.isChecked = false;
}

// Month and day are not padded: 5 March 2025 gives "2025/3/5".
QString dayText(const QDate& day) {
    return QStringLiteral("%1/%2/%3").arg(day.year()).arg(day.month()).arg(day.day());
}

// A free coroutine with its arguments by value, because the page may be destroyed while the dialog
// is open; a member coroutine would resume on a dangling `this`.
[[nodiscard]] QCoro::Task<> pickDay(QPointer<NewSubCourse> page, bool start, DatePickerOptions options) {
    auto picking = DatePickerDialog::pick(std::move(options));
    const std::optional<QDate> picked = co_await picking;
    if (!page)
        co_return;
    // A cancelled pick is passed on as an empty optional, which both methods ignore, so the date
    // chosen earlier stays.
    if (start)
        page->chooseStartDate(picked);
    else
        page->chooseEndDate(picked);
}

} // namespace

NewSubCourse::NewSubCourse(QString courseName, qint64 courseId, bool isNew,
                           std::optional<models::sub_courses::SubCourses> subCourseToEdit, QWidget* parent)
    : QWidget(parent)
    , m_courseName(std::move(courseName))
    , m_courseId(courseId)
    , m_isNew(false)
    , m_subCourseToEdit(std::move(subCourseToEdit))
    , m_controller(formController()) {
    setObjectName(QStringLiteral("NewSubCourse"));
    setLayoutDirection(kitDirection());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, theme::background);
    setPalette(colours);

    // Clearing comes before filling, so an edit starts from its record alone and a new term starts
    // from nothing.
    clearTermFields(*m_controller);
    // An edit without a record turns into a new term. This keeps the rule save() relies on: when
    // m_isNew is false, m_subCourseToEdit holds a value.
    m_isNew = isNew || !m_subCourseToEdit;
    if (!m_isNew)
        m_controller->fillSubCourseData(*m_subCourseToEdit);
    // Set before buildBar(), which hands accessibleName() to the app bar.
    setAccessibleName(tr_(m_isNew ? "New Term" : "Edit Term"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildBar(this);
    buildForm(this);

    QPointer<NewSubCourse> self = this;
    // Gives the controller's form key the page's own validation. The guarded pointer makes the
    // check pass, rather than touch a destroyed page, if it is ever called late.
    m_controller->subCourseFormKey.setCheck([self] { return self ? self->validate() : true; });
}

NewSubCourse::~NewSubCourse() {
    // The controller is shared and can outlive the page, so it must not keep a check that belongs
    // to this page.
    m_controller->subCourseFormKey.setCheck({});
    // Left to QWidget's destructor, the children would be deleted only after the members, when
    // m_controller has already given up its share; the fields hold plain references to the
    // controller's properties.
    engine::deleteChildren(this); // the links go before the controller they read
}

void NewSubCourse::buildBar(QWidget* container) {
    const QString myCourses = tr_("My Courses");
    CrumbTarget root = QString(RouteName::seeAllTeacher);
    // The first crumb is normally a route name alone. When teacherCourseFromSeeAll is set, it also
    // carries a function that builds the list page.
    if (teacherCourseFromSeeAll)
        root = CrumbPage{QString(RouteName::seeAllTeacher),
                         [myCourses] { return static_cast<QWidget*>(new SeeAllTeacher(myCourses, false)); }};
    MyCusAppbar::Options options;
    options.idCourses = currentCourseId; // the crumbs leave it as it is
    auto* bar = new MyCusAppbar({root, QString(RouteName::detailsCourse), tr_("New courses")},
                                {myCourses, tree_pages::shortCourseTitle(m_courseName), tr_("New Term")},
                                accessibleName(), options, container);
    container->layout()->addWidget(bar);
}

// Creates the fields from top to bottom and records them in m_fields in that order, so the first
// failing field found later is also the topmost one on screen.
void NewSubCourse::buildForm(QWidget* container) {
    QVBoxLayout* column = teacher_form::formColumn(container, static_cast<QVBoxLayout*>(container->layout()));
    QWidget* body = column->parentWidget();
    // The checks below capture this reference. It stays valid for them because the page holds
    // m_controller until its destructor has deleted the fields.
    NewCourseController& c = *m_controller;
    const auto add = [&](const QString& name, QProperty<QString>& text, Field::Kind kind) {
        auto* field = new Field(name, text, kind, body);
        m_fields.append(field);
        column->addWidget(field);
        return field;
    };

    Field* nameEn = add(QStringLiteral("termNameField"), c.subNameEnController, Field::Text);
    nameEn->setLabel(tr_("Term Name"));
    Field* nameAr = add(QStringLiteral("termArabicNameField"), c.subNameArController, Field::RightToLeft);
    nameAr->setLabel(tr_("Arabic Term name"));
    // A name of blanks alone is no name.
    const auto bothNamesEmpty = [&c] {
        return c.subNameEnController.value().trimmed().isEmpty() &&
               c.subNameArController.value().trimmed().isEmpty();
    };
    // Each name's check reads both names, so one filled name is enough for both fields: "Algebra"
    // with an empty Arabic name passes. With both empty, both fields show a message, and filling
    // either one clears the two.
    nameEn->setCheck([bothNamesEmpty] {
        return bothNamesEmpty() ? Validator::validateValue(tr_("Term Name"), QString()) : std::nullopt;
    });
    nameAr->setCheck([bothNamesEmpty] {
        return bothNamesEmpty() ? Validator::validateValue(tr_("Arabic Term name"), QString()) : std::nullopt;
    });

    // Term or service can be chosen only at creation. In an edit m_service stays null, which is
    // why showFields() tests it.
    if (m_isNew) {
        m_service = new QCheckBox(tr_("is service"), body);
        m_service->setObjectName(QStringLiteral("serviceBox"));
        m_service->setAccessibleName(m_service->text());
        m_service->setFont(theme::font(kitW() / 28));
        m_service->setChecked(c.isChecked.value());
        connect(m_service, &QCheckBox::toggled, this, [this](bool on) { m_controller->isChecked = on; });
        column->addWidget(m_service);
    }

    Field* price = add(QStringLiteral("priceField"), c.priceController, Field::Amount);
    price->setCheck([&c] { return Validator::validateprice(c.priceController.value()); });
    // Connected after the field's own textChanged handler. Qt calls slots in the order of
    // connection, so priceRules() finds the new text already in the controller.
    connect(price->edit(), &QLineEdit::textChanged, this, [this] { priceRules(); });

    Field* discount = add(QStringLiteral("discountField"), c.priceAfterDiscountController, Field::Amount);
    // The tests run from form to meaning: a malformed amount, then no discount at all (allowed),
    // then zero (refused), then a discount above the price. With a price of 10, a discount of 10
    // passes and 10.5 fails. If the price cannot be read the comparison is skipped, and the
    // price's own check reports it. Because the price is read here, changing it also renews this
    // field's message.
    discount->setCheck([&c]() -> std::optional<QString> {
        const QString text = c.priceAfterDiscountController.value();
        if (const std::optional<QString> wrong = Validator::validateAmount(text))
            return wrong;
        if (text.isEmpty())
            return std::nullopt;
        const std::optional<qint64> value = Validator::amountThousandths(text);
        if (value && *value == 0)
            return tr_("Price After discount Not Equal 0");
        const std::optional<qint64> full = Validator::amountThousandths(c.priceController.value());
        if (value && full && *value > *full)
            return c.isChecked.value() ? tr_("The Price Within Course must be less than Price Without Course")
                                       : tr_("The price after the discount must be less than the price");
        return std::nullopt;
    });

    m_descriptions = new QWidget(body);
    m_descriptions->setObjectName(QStringLiteral("descriptions"));
    auto* editors = new QVBoxLayout(m_descriptions);
    editors->setContentsMargins(0, 0, 0, 0);
    const auto editor = [&](const char* key, const QString& name, const QString& start) {
        auto* heading = new QLabel(tr_(key), m_descriptions);
        heading->setAccessibleName(heading->text());
        heading->setFont(theme::font(kitW() / 28, QFont::DemiBold));
        editors->addWidget(heading);
        auto* edit = new RichTextEditor(heading->text(), m_descriptions);
        edit->setObjectName(name);
        edit->setFixedHeight(px(kitH() / 4.5));
        if (!start.isEmpty())
            edit->setHtml(start);
        editors->addWidget(edit);
        return edit;
    };
    m_englishEditor =
        editor("description", QStringLiteral("descriptionEnEditor"), c.descriptionEnController.value());
    m_arabicEditor = editor("Arabic description", QStringLiteral("descriptionArEditor"),
                            c.descriptionArController.value());
    // Connected after the starting content: only the teacher's own edits are copied.
    for (RichTextEditor* edit : {m_englishEditor, m_arabicEditor})
        connect(edit, &RichTextEditor::contentChanged, this, [this] {
            // For a plain term the editors are hidden and the controller keeps the descriptions it
            // was filled with; save() applies the same condition.
            if (m_controller->isChecked.value())
                copyDescriptions();
        });
    column->addWidget(m_descriptions);

    m_attendance = new QCheckBox(tr_("Has attendance"), body);
    m_attendance->setObjectName(QStringLiteral("attendanceBox"));
    m_attendance->setAccessibleName(m_attendance->text());
    m_attendance->setFont(theme::font(kitW() / 28));
    connect(m_attendance, &QCheckBox::toggled, this, [this](bool on) { m_controller->hasAttendance = on; });
    column->addWidget(m_attendance);

    Field* attendance =
        add(QStringLiteral("attendancePriceField"), c.attendancePriceController, Field::Amount);
    attendance->setLabel(tr_("attendance Price"));
    // An amount is required here, but only while the field shows: validate() skips hidden fields,
    // so a term without attendance is not held up by it.
    attendance->setCheck([&c] {
        const QString text = c.attendancePriceController.value();
        if (text.trimmed().isEmpty())
            return Validator::validateValue(tr_("attendance Price"), QString());
        return Validator::validateAmount(text);
    });
    // setText() emits textChanged again, and the second pass ends because the text no longer
    // changes: "1.5." becomes "1.5" and stays. The price is left out of this loop since
    // priceRules() applies the same dot rule to it.
    for (Field* amount : {discount, attendance})
        connect(amount->edit(), &QLineEdit::textChanged, amount, [amount] {
            const QString text = amount->edit()->text();
            const QString kept = teacher_form::withoutStrayDot(text);
            if (kept != text)
                amount->edit()->setText(kept);
        });

    Field* start = add(QStringLiteral("startDateField"), c.startDateController, Field::ReadOnly);
    start->setLabel(tr_("Start Date"));
    start->setCheck(
        [&c] { return Validator::validateValue(tr_("Start Date"), c.startDateController.value()); });
    connect(start, &Field::activated, this, [this] { openPicker(true); });
    Field* end = add(QStringLiteral("endDateField"), c.endDateController, Field::ReadOnly);
    end->setLabel(tr_("End Date"));
    end->setCheck([&c] { return Validator::validateValue(tr_("End Date"), c.endDateController.value()); });
    connect(end, &Field::activated, this, [this] { openPicker(false); });

    m_save = teacher_form::saveButton(body);
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    column->addSpacing(px(kitW() / 20));
    column->addWidget(m_save);
    column->addStretch();

    // Set up only after every field exists, since showFields() looks fields up by name and uses
    // the results without a null test.
    engine::watch(this, [this] { showFields(); });
    teacher_form::followChecks(this, m_fields);
}

// Compares the line edit's object name, such as "priceField"; the Field itself is named
// "priceFieldRow". An unknown name gives null.
Field* NewSubCourse::field(const QString& objectName) const {
    for (Field* f : m_fields)
        if (f->edit()->objectName() == objectName)
            return f;
    return nullptr;
}

// Brings labels and visibility in line with the three flags. They are read at the top, outside any
// condition, so the watch that runs this method follows all of them whichever widgets are shown.
// For a service the price reads "Price Without Course", the descriptions appear, and attendance
// and dates are hidden.
void NewSubCourse::showFields() {
    const bool service = m_controller->isChecked.value();
    const bool free = m_isFree.value();
    const bool attendance = m_controller->hasAttendance.value();
    field(QStringLiteral("priceField"))->setLabel(tr_(service ? "Price Without Course" : "Price"));
    Field* discount = field(QStringLiteral("discountField"));
    discount->setLabel(tr_(service ? "Price Within Course" : "Price After discount"));
    discount->setVisible(!free);
    m_descriptions->setVisible(service);
    m_attendance->setVisible(!service && !free);
    // The box also follows changes made in the controller, such as priceRules() turning attendance
    // off for a zero price.
    if (m_attendance->isChecked() != attendance)
        m_attendance->setChecked(attendance);
    if (m_service && m_service->isChecked() != service)
        m_service->setChecked(service);
    field(QStringLiteral("attendancePriceField"))->setVisible(attendance && !service);
    field(QStringLiteral("startDateField"))->setVisible(!service);
    field(QStringLiteral("endDateField"))->setVisible(!service);
}

// Applies the dot rule and derives m_isFree from the price. A corrected text is written to the
// controller; the field's watch puts it in the line edit, whose change signal leads back here.
// Typing "0" makes the term free, "0." changes nothing yet, and "0.5" makes it paid again.
void NewSubCourse::priceRules() {
    NewCourseController& c = *m_controller;
    const QString text = c.priceController.value();
    // While the text is empty or ends in a dot, m_isFree keeps its last value.
    if (text.isEmpty())
        return;
    if (text.startsWith(QLatin1Char('.'))) {
        c.priceController = QString();
        return;
    }
    if (text.endsWith(QLatin1Char('.'))) {
        // "1." may still become "1.5", so it stays; in "1.5." the second dot is removed.
        if (text.count(QLatin1Char('.')) > 1)
            c.priceController = text.chopped(1);
        return;
    }
    const std::optional<double> value = teacher_form::amountOf(text);
    // A zero price leaves no room for a discount or paid attendance. Their values are emptied as
    // well as hidden, so nothing typed earlier is sent; a later price above zero shows the
    // discount field again, but empty.
    if (value && *value == 0) {
        m_isFree = true;
        c.priceAfterDiscountController = QString();
        c.hasAttendance = false;
        c.attendancePriceController = QString();
    } else {
        m_isFree = false;
    }
}

void NewSubCourse::copyDescriptions() {
    m_controller->descriptionEnController = m_englishEditor->html();
    m_controller->descriptionArController = m_arabicEditor->html();
}

bool NewSubCourse::validate() {
    bool valid = true;
    for (Field* f : m_fields) {
        // isHidden() is the field's own flag, not that of its parents, so the result does not
        // depend on whether the page is on screen.
        if (f->isHidden()) {
            f->error()->hide();
            continue;
        }
        // check() stands before `&&` so that it runs for each visible field; the other way round,
        // checking would stop at the first failure and later fields would show no message.
        valid = f->check() && valid;
    }
    if (!valid)
        teacher_form::showFirstError(m_fields);
    return valid;
}

void NewSubCourse::save() {
    NewCourseController& c = *m_controller;
    const bool service = c.isChecked.value();
    // The editors are read before anything is checked or sent.
    if (service)
        copyDescriptions();
    if (!validate())
        return;
    // This comparison uses the controller's values, so it also covers a discount whose field is
    // hidden, which validate() passes over.
    const QString discount = c.priceAfterDiscountController.value();
    const std::optional<qint64> cut = Validator::amountThousandths(discount);
    const std::optional<qint64> full = Validator::amountThousandths(c.priceController.value());
    if (!discount.isEmpty() && cut && full && *cut > *full) {
        engine::showSnackBar(service ? tr_("Price Within Course cannot be more than Price Without Course")
                                     : tr_("Price After Discount cannot be more than Price"));
        return;
    }
    // One description is enough for a service; it is refused only when both languages are blank.
    if (service && blankHtml(c.descriptionEnController.value()) &&
        blankHtml(c.descriptionArController.value())) {
        engine::showSnackBar(tr_("Description Fields is required"));
        return;
    }
    // An edit has its record here, as the constructor guarantees; a record without an id is sent
    // with id 0.
    if (m_isNew)
        engine::detach(m_controller.get(), m_controller->createSubCourse(m_courseId));
    else
        engine::detach(m_controller.get(), m_controller->editSubCourse(m_subCourseToEdit->id.value_or(0)));
}

void NewSubCourse::openPicker(bool start) {
    const NewCourseController& c = *m_controller;
    const QDate today = QDate::currentDate();
    // The picker opens on the day already chosen for this field, or on today when there is none.
    const std::optional<QDateTime>& stored = start ? c.startDate : c.endDate;
    DatePickerOptions options;
    options.earliest = today.addYears(-1);
    options.latest = today.addYears(100);
    options.start = stored ? stored->date() : today;
    options.title = tr_(start ? "Start Date" : "End Date");
    engine::detach(this, pickDay(QPointer<NewSubCourse>(this), start, options));
}

// Takes a start day only if it lies strictly before the end day. With an end of 2025/3/10, the 9th
// is accepted and the 10th is refused, leaving the earlier choice in place. While no end is
// chosen, any picked day is accepted.
void NewSubCourse::chooseStartDate(std::optional<QDate> picked) {
    if (!picked)
        return;
    NewCourseController& c = *m_controller;
    if (c.endDate && !(*picked < c.endDate->date())) {
        engine::showSnackBar(tr_("End Date have to be Greater than Start Date"));
        return;
    }
    // The value and its text change together, at midnight of the picked day; the text then reaches
    // the field through its watch.
    c.startDate = QDateTime(*picked, QTime(0, 0));
    c.startDateController = dayText(*picked);
}

// The mirror of chooseStartDate(): the end must be at least one day after the start, so whichever
// date is picked second is the one that can be refused.
void NewSubCourse::chooseEndDate(std::optional<QDate> picked) {
    if (!picked)
        return;
    NewCourseController& c = *m_controller;
    if (c.startDate && !(*picked > c.startDate->date())) {
        engine::showSnackBar(tr_("End Date have to be Greater than Start Date"));
        return;
    }
    c.endDate = QDateTime(*picked, QTime(0, 0));
    c.endDateController = dayText(*picked);
}
