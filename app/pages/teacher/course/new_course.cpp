/*
 * Shows the form with which a teacher creates a course or edits an existing one. The field values
 * live as observable properties in a shared NewCourseController; the widgets built here write to
 * them and watch them, so a change on either side reaches the other. Construction builds the whole
 * form first, then open() clears the controller, loads the categories and, for an edit, fills in
 * the course. Each checked field registers a message label with its check in m_checks, which
 * validateForm() runs in full and a watch re-runs while messages show. save() copies the two
 * description editors into the controller before it submits, as those are not bound like the other
 * fields.
 */
#include "pages/teacher/course/new_course.h"

#include "Controller/teacherController/new_course_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "pages/teacher/see_all_teacher.h"
#include "pages/teacher/subCourse/teacher_form_fields.h"
#include "utils/safe_links.h"
#include "utils/translation.h"
#include "utils/upload_value.h"
#include "utils/validator.h"
#include "widgets/app_image.h"
#include "widgets/categories_view_bottom_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/rich_text_editor.h"
#include "widgets/tap_frame.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor introBlue{0x0A, 0x6E, 0xD1};

QString tr_(const char* key) {
    return Translation::translate(QString::fromLatin1(key));
}

// Text that is no number gives nullopt rather than 0: an emptied field, "." or "1.2.3".
// priceChanged depends on that difference, because a real 0 makes the course free.
std::optional<double> decimal(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Keeps `edit` and `field` equal both ways.
void bindLine(QLineEdit* edit, QProperty<QString>& field) {
    edit->setText(field.value());
    // textEdited fires for the user's typing only, not for setText, so the write back from the
    // watch below does not come round again as an edit.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&field](const QString& text) { field = text; });
    engine::watch(edit, [edit, &field] {
        const QString value = field.value();
        // While the user types, the property already equals the text. Setting it again would move
        // the cursor to the end, so only a value that came from elsewhere, such as a loaded
        // course, is written.
        if (edit->text() != value)
            edit->setText(value);
    });
}

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    label->setFont(theme::font(kitW() / 28, QFont::DemiBold));
    label->setWordWrap(true);
    return label;
}

// A white cover over the form block while an edit's values settle; it follows the block's size.
class Cover : public QWidget {
public:
    explicit Cover(QWidget* block)
        : QWidget(block) {
        setObjectName(QStringLiteral("newCourseCover"));
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
        // The cover is a child of the block but not in its layout, so nothing resizes it by
        // itself; watching the block's events is what keeps it over the whole form.
        block->installEventFilter(this);
        setGeometry(block->rect());
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() &&
            (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
            // A layout request can come with rows being shown, hidden or added, so the cover takes
            // the block's current size and goes back on top of its siblings.
            setGeometry(parentWidget()->rect());
            raise();
        }
        // The event is only observed; returning true would keep the block from handling its own
        // resize and layout.
        return false;
    }
};

// The rounded dotted frame of the intro: black with an intro, blue without.
class IntroFrame : public TapFrame {
public:
    explicit IntroFrame(QWidget* parent)
        : TapFrame(parent) {}
    bool attached = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(attached ? QColor(Qt::black) : introBlue, 1.5);
        // Dash lengths count in pen widths, so dividing by the width of 1.5 gives 4 widths, that
        // is dashes and gaps of 6 pixels. A change of the pen width has to be made in both
        // divisors too.
        pen.setDashPattern({6.0 / 1.5, 6.0 / 1.5});
        painter.setPen(pen);
        // The stroke lies half on each side of its path, 0.75 pixels here; the inset of 1 keeps
        // its outer half from being cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
};

// The picture circle: the course picture, or the placeholder.
class PictureButton : public QAbstractButton {
public:
    PictureButton(int side, QWidget* parent)
        : QAbstractButton(parent) {
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
    }
    void showLocal(const QString& path) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // Scaling is set before decoding, so a large photo is not first held at full size.
        // Expanding fills the circle: 4000x3000 on a side of 300 is read as 400x300. Because the
        // button is square, the picture still covers it after the quarter turn that the automatic
        // transform may apply.
        if (size.isValid())
            reader.setScaledSize(size.scaled(width(), height(), Qt::KeepAspectRatioByExpanding));
        // A file that cannot be read gives a null pixmap, and paintEvent then draws nothing.
        m_picture = QPixmap::fromImage(reader.read());
        update();
    }
    void showAsset() {
        m_picture =
            assetPixmap(QStringLiteral("assets/images/editphoto.svg"), size(), false, devicePixelRatioF());
        update();
    }
    void clear() {
        m_picture = QPixmap();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        painter.setClipPath(circle);
        // Pixmap sizes count device pixels while painting uses logical ones, so 600 pixels at a
        // ratio of 2 take up 300. The result is centred: a width of 400 in a circle of 300 starts
        // at -50, and the clip cuts 50 from either side.
        const QSizeF shown = QSizeF(m_picture.size()) / m_picture.devicePixelRatio();
        const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
        painter.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
    }

private:
    QPixmap m_picture;
};

} // namespace

// The widgets are all made here, before any data is there, and the loading is put off to the event
// loop. The given course is not read into the fields yet: open() does that for an edit, while a
// new course leaves it unused.
NewCourse::NewCourse(bool isNew, models::courses::Courses course, QWidget* parent)
    : QWidget(parent)
    , m_isNew(isNew)
    , m_course(std::move(course)) {
    m_controller = engine::registry().find<NewCourseController>(); // the route's binding registers it
    setObjectName(QStringLiteral("NewCourse"));
    const QString title = tr_(m_isNew ? "New courses" : "Edit courses");
    setAccessibleName(title);
    setLayoutDirection(kitDirection());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString myCourses = tr_("My Courses");
    CrumbTarget root = QString(RouteName::seeAllTeacher);
    // The first crumb is a plain route unless the flag is set; then it carries a factory for the
    // page. The title is captured by value because the factory can run after this constructor has
    // returned.
    if (teacherCourseFromSeeAll)
        root = CrumbPage{QString(RouteName::seeAllTeacher),
                         [myCourses] { return static_cast<QWidget*>(new SeeAllTeacher(myCourses, false)); }};
    layout->addWidget(
        new MyCusAppbar({root, QString(RouteName::newCourse)}, {myCourses, title}, title, {}, this));

    m_loader = new Loader(this);
    m_loader->setObjectName(QStringLiteral("newCourseLoader"));
    layout->addWidget(m_loader, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("newCourseScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("newCourseBody"));
    auto* column = new QVBoxLayout(body);
    const int side = px(kitW() / 20);
    column->setContentsMargins(side, side, side, side);
    column->setSpacing(px(kitW() / 30));
    QWidget* block = buildForm(body);
    column->addWidget(block);
    // Created once buildForm has put in the fields, so that the cover lies above them. The Save
    // button is outside the block and stays uncovered.
    m_cover = new Cover(block);

    auto* saveButton = kitButton(tr_("Save"), theme::darkBlue, Qt::white, theme::darkBlue, kitH() / 16,
                                 kitW() / 24, px(kitW() / 40), QFont::Bold, body);
    saveButton->setObjectName(QStringLiteral("saveCourseButton"));
    saveButton->setAccessibleName(saveButton->text());
    connect(saveButton, &QAbstractButton::clicked, this, &NewCourse::save);
    column->addWidget(saveButton);
    column->addStretch(1);
    m_scroll->setWidget(body);
    layout->addWidget(m_scroll, 1);

    // The loader and the scroll area share the same stretch in the layout, and exactly one of them
    // is visible at a time.
    engine::watch(this, [this] {
        const bool loading = m_controller->isLoading.value();
        m_loader->setVisible(loading);
        m_scroll->setVisible(!loading);
    });
    engine::watch(m_cover, [this] { m_cover->setVisible(!formRevealed.value()); });
    // A message shown goes as soon as what is typed passes its check.
    engine::watch(this, [this] {
        // This can reword or hide a message but not raise one: hidden messages are skipped, and
        // validateForm() is what shows them. isHidden() tells whether the label itself was hidden,
        // so a message inside a collapsed box is still updated and does not come back stale when
        // the box reopens.
        for (const FieldCheck& field : m_checks) {
            const std::optional<QString> message = field.check(); // read whether or not it shows
            if (field.message->isHidden())
                continue;
            field.message->setText(message.value_or(QString()));
            field.message->setAccessibleName(message.value_or(QString()));
            field.message->setVisible(message.has_value());
        }
    });

    QPointer<NewCourse> self = this;
    // The controller is shared and may outlive the page, so the check holds a guarded pointer and
    // passes the form if the page is gone.
    m_controller->courseFormKey.setCheck([self] { return self ? self->validateForm() : true; });

    // After the first frame.
    QTimer::singleShot(0, this, [this] { engine::detach(this, open()); });
}

// Members are destroyed before the QWidget base deletes the children. Left to the base, the fields
// and their watches would still exist after m_controller was released, so the destructor removes
// them itself while the controller is held.
NewCourse::~NewCourse() {
    m_controller->courseFormKey.setCheck({});
    // The links go before the controller they read.
    engine::deleteChildren(this);
}

QWidget* NewCourse::buildForm(QWidget* parent) {
    // The checks and watches below capture c by reference. That refers to the controller object,
    // not to this local name, and m_controller keeps the object alive until the destructor has
    // deleted the widgets that use it.
    NewCourseController& c = *m_controller;
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("newCourseForm"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(kitW() / 60));

    column->addWidget(buildPicture(block), 0, Qt::AlignHCenter);

    addLine(block, QStringLiteral("nameEnField"), QStringLiteral("courses Name"), c.nameEnController, false);
    // A name of blanks alone is no name.
    addMessage(block, QStringLiteral("nameEnError"), [&c]() -> std::optional<QString> {
        // Either name is enough: with one filled in, this check and the one under the Arabic name
        // both pass. With both blank, both messages show.
        if (!c.nameEnController.value().trimmed().isEmpty() ||
            !c.nameArController.value().trimmed().isEmpty())
            return std::nullopt;
        // The empty string stands in for the typed text, so a name of spaces is judged as nothing
        // entered.
        return Validator::validateValue(tr_("courses Name"), QString());
    });
    QLineEdit* nameAr = addLine(block, QStringLiteral("nameArField"), QStringLiteral("Arabic course name"),
                                c.nameArController, false);
    nameAr->setLayoutDirection(Qt::RightToLeft);
    addMessage(block, QStringLiteral("nameArError"), [&c]() -> std::optional<QString> {
        if (!c.nameEnController.value().trimmed().isEmpty() ||
            !c.nameArController.value().trimmed().isEmpty())
            return std::nullopt;
        return Validator::validateValue(tr_("Arabic course name"), QString());
    });

    QAbstractButton* institute = addChoice(block, QStringLiteral("instituteField"),
                                           QStringLiteral("Institute Name"), c.instituteController);
    connect(institute, &QAbstractButton::clicked, this, [this] {
        engine::detach(nullptr, engine::navigator().showBottomSheet(
                                    [] { return static_cast<QWidget*>(new CategoriesViewBottomSheet(1)); }));
        // Another institute has other specialties, whether or not one is chosen now.
        m_controller->specialtyController = QString();
        // The id is dropped together with the specialty's text; otherwise the form would show no
        // specialty while still holding the id of the old one.
        m_controller->thirdCategoryId = 0;
    });
    addMessage(block, QStringLiteral("instituteError"),
               [&c] { return Validator::validateInstitute(c.instituteController.value()); });

    QLineEdit* price =
        addLine(block, QStringLiteral("priceField"), QStringLiteral("Price"), c.priceController, true);
    // Only typing reaches priceChanged this way, since a price set through the property emits no
    // textEdited.
    connect(price, &QLineEdit::textEdited, this, &NewCourse::priceChanged);
    addMessage(block, QStringLiteral("priceError"),
               [&c] { return Validator::validateprice(c.priceController.value()); });

    auto* discountBox = new QWidget(block);
    auto* discountColumn = new QVBoxLayout(discountBox);
    discountColumn->setContentsMargins(0, 0, 0, 0);
    discountColumn->setSpacing(px(kitW() / 60));
    addLine(discountBox, QStringLiteral("discountField"), QStringLiteral("Price After discount"),
            c.priceAfterDiscountController, true);
    // The discount is optional, so an empty one passes, and a free course has none to check. After
    // that the order matters: the format is checked first, then zero, then the comparison with the
    // price, so the user sees the most basic problem.
    addMessage(discountBox, QStringLiteral("discountError"), [this, &c]() -> std::optional<QString> {
        const QString text = c.priceAfterDiscountController.value();
        if (isFree.value() || text.isEmpty())
            return std::nullopt;
        if (const std::optional<QString> wrong = Validator::validateAmount(text))
            return wrong;
        const std::optional<qint64> discount = Validator::amountThousandths(text);
        if (discount && *discount == 0)
            return tr_("Price After discount Not Equal 0");
        // Both amounts are compared as whole numbers, which avoids the rounding of doubles. If the
        // price gives no amount, the comparison is left out and the price field's own check has to
        // speak for it.
        const std::optional<qint64> price = Validator::amountThousandths(c.priceController.value());
        if (discount && price && *discount > *price)
            return tr_("The price after the discount must be less than the price");
        return std::nullopt;
    });
    auto* attendance = new QCheckBox(tr_("Has attendance"), discountBox);
    attendance->setObjectName(QStringLiteral("hasAttendanceBox"));
    attendance->setAccessibleName(attendance->text());
    attendance->setFont(theme::font(kitW() / 28));
    connect(attendance, &QCheckBox::toggled, this, [this](bool on) { m_controller->hasAttendance = on; });
    // The other direction of the binding: priceChanged switches attendance off for a free course,
    // and the box follows. Setting a state the box already has is skipped, so the two do not keep
    // triggering each other.
    engine::watch(attendance, [attendance, &c] {
        const bool on = c.hasAttendance.value();
        if (attendance->isChecked() != on)
            attendance->setChecked(on);
    });
    discountColumn->addWidget(attendance);
    column->addWidget(discountBox);
    // Hiding this box also hides the attendance choice inside it. The attendance price sits in a
    // box of its own that follows hasAttendance, so priceChanged must clear that flag as well for
    // a free course.
    engine::watch(discountBox, [this, discountBox] { discountBox->setVisible(!isFree.value()); });

    auto* attendanceBox = new QWidget(block);
    auto* attendanceColumn = new QVBoxLayout(attendanceBox);
    attendanceColumn->setContentsMargins(0, 0, 0, 0);
    attendanceColumn->setSpacing(px(kitW() / 60));
    addLine(attendanceBox, QStringLiteral("attendancePriceField"), QStringLiteral("attendance Price"),
            c.attendancePriceController, true);
    addMessage(attendanceBox, QStringLiteral("attendancePriceError"), [&c]() -> std::optional<QString> {
        // Reading the flag first keeps a price that is not shown from blocking the save. With
        // attendance on, a blank price counts as missing and any other text must be a valid
        // amount.
        if (!c.hasAttendance.value())
            return std::nullopt;
        const QString text = c.attendancePriceController.value();
        if (text.trimmed().isEmpty())
            return Validator::validateValue(tr_("attendance Price"), QString());
        return Validator::validateAmount(text);
    });
    column->addWidget(attendanceBox);
    engine::watch(attendanceBox, [attendanceBox, &c] { attendanceBox->setVisible(c.hasAttendance.value()); });

    QAbstractButton* specialty = addChoice(block, QStringLiteral("specialtyField"),
                                           QStringLiteral("specialty"), c.specialtyController);
    connect(specialty, &QAbstractButton::clicked, this, [this] {
        if (m_controller->instituteController.value().isEmpty())
            return; // the specialties are those of an institute
        engine::detach(nullptr, engine::navigator().showBottomSheet(
                                    [] { return static_cast<QWidget*>(new CategoriesViewBottomSheet(2)); }));
    });
    addMessage(block, QStringLiteral("specialtyError"),
               [&c] { return Validator::validateSpecialty(c.specialtyController.value()); });

    addLine(block, QStringLiteral("whatsappField"), QStringLiteral("whatsapp link"), c.whatsappLinkController,
            false);
    addMessage(block, QStringLiteral("whatsappError"), [&c]() -> std::optional<QString> {
        // Students open it from the course page: only a secure web address goes there.
        const QString link = c.whatsappLinkController.value().trimmed();
        const QUrl url(link, QUrl::StrictMode);
        // The link is optional. One that is given must be a web link and use https: a plain http
        // link fails, and so does a bare phone number, which has no scheme at all.
        if (link.isEmpty() || (isWebLink(url) && url.scheme() == QLatin1String("https")))
            return std::nullopt;
        return tr_("The WhatsApp link must be an https address");
    });

    const int editorHeight = px(kitH() / 4.5);
    // Editors get a label but no message row and no entry in m_checks; save() checks them itself
    // and reports through a snack bar.
    const auto addEditor = [&](const char* key, const QString& objectName) {
        column->addWidget(fieldLabel(tr_(key), block));
        auto* editor = new RichTextEditor(tr_(key), block);
        editor->setObjectName(objectName);
        editor->setFixedHeight(editorHeight + px(kitW() / 12));
        editor->textEdit()->setFont(theme::font(kitW() / 30));
        column->addWidget(editor);
        return editor;
    };
    // The editors are not bound to the controller. open() puts the texts in once and save() reads
    // them back, so what is typed in between exists only in the editors.
    m_descriptionEn = addEditor("description", QStringLiteral("descriptionEnEditor"));
    m_descriptionAr = addEditor("Arabic description", QStringLiteral("descriptionArEditor"));
    m_descriptionAr->textEdit()->setLayoutDirection(Qt::RightToLeft);

    column->addWidget(buildIntro(block));
    return block;
}

QWidget* NewCourse::buildPicture(QWidget* parent) {
    const int side = px(kitW() / 3);
    auto* picture = new PictureButton(side, parent);
    picture->setObjectName(QStringLiteral("coursePicture"));
    picture->setAccessibleName(tr_("Course picture"));
    auto* network = new QWidget(picture);
    network->setGeometry(0, 0, side, side);
    // This widget lies over the whole button to hold a network picture; letting mouse events
    // through keeps the button clickable.
    network->setAttribute(Qt::WA_TransparentForMouseEvents);
    new QVBoxLayout(network);
    network->layout()->setContentsMargins(0, 0, 0, 0);
    // The controller's image takes three forms. A server address is drawn by an AppImage on top,
    // with the button's own pixmap cleared so it does not show underneath. Any other text is taken
    // as the path of a local file, as after pickImage, and an empty value shows the placeholder.
    engine::rebuild(network, [this, picture, side](QWidget* container) {
        const QString image = m_controller->image.value();
        if (isServerAddress(image)) {
            picture->clear();
            container->layout()->addWidget(new AppImage(image, side, side, side / 2.0, nullptr, container));
        } else if (!image.isEmpty()) {
            picture->showLocal(image);
        } else {
            picture->showAsset();
        }
    });
    connect(picture, &QAbstractButton::clicked, this, &NewCourse::pickImage);
    return picture;
}

QWidget* NewCourse::buildIntro(QWidget* parent) {
    auto* frame = new IntroFrame(parent);
    frame->setObjectName(QStringLiteral("introFrame"));
    frame->setMinimumHeight(px(kitH() / 12));
    new QHBoxLayout(frame);
    const int inset = px(kitW() / 30);
    frame->layout()->setContentsMargins(inset, inset, inset, inset);
    engine::rebuild(frame, [this, frame](QWidget* container) {
        const QString intro = m_controller->intro.value();
        auto* row = static_cast<QHBoxLayout*>(container->layout());
        // The frame's colour depends on this flag, which its paintEvent reads; as a plain bool it
        // triggers no repaint, hence the update() after it.
        frame->attached = !intro.isEmpty();
        frame->update();
        const int icon = px(kitW() / 16);
        if (!intro.isEmpty()) {
            const QString name = fileNameOf(intro);
            frame->setAccessibleName(name);
            auto* label = new ElidedLabel(name, container);
            label->setObjectName(QStringLiteral("introName"));
            label->setAccessibleName(name);
            label->setFont(theme::font(kitW() / 28));
            row->addWidget(label, 1);
            auto* remove = new QPushButton(container);
            remove->setObjectName(QStringLiteral("deleteIntroButton"));
            remove->setAccessibleName(tr_("Delete intro"));
            remove->setFlat(true);
            remove->setIcon(
                QIcon(assetPixmap(QStringLiteral("assets/images/deletefile.svg"), QSize(icon, icon))));
            remove->setIconSize(QSize(icon, icon));
            connect(remove, &QPushButton::clicked, this, [this] { m_controller->intro = QString(); });
            row->addWidget(remove);
            return;
        }
        const QString text = tr_("Attach Intro");
        frame->setAccessibleName(text);
        auto* attach = new QLabel(container);
        attach->setPixmap(assetPixmap(QStringLiteral("assets/images/attach.svg"), QSize(icon, icon)));
        attach->setAccessibleName(text);
        row->addStretch(1);
        row->addWidget(attach);
        auto* label = new QLabel(text, container);
        label->setObjectName(QStringLiteral("attachIntroLabel"));
        label->setAccessibleName(text);
        label->setFont(theme::font(kitW() / 28, QFont::DemiBold));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, introBlue);
        label->setPalette(palette);
        row->addWidget(label);
        row->addStretch(1);
    });
    // Connected outside the rebuilt part, so one tap starts one pick however often the content has
    // been rebuilt.
    connect(frame, &TapFrame::tapped, this, &NewCourse::pickIntro);
    return frame;
}

// Adds exactly two items to the parent's layout, the label and then the row. Together with the
// message that follows, they form the group of three that validateForm() counts back through to
// find the label. The field is held by reference and must outlive the edit.
QLineEdit* NewCourse::addLine(QWidget* parent, const QString& objectName, const QString& labelKey,
                              QProperty<QString>& field, bool numeric) {
    const QString label = Translation::translate(labelKey);
    parent->layout()->addWidget(fieldLabel(label, parent));
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(row);
    edit->setObjectName(objectName);
    edit->setAccessibleName(label);
    edit->setPlaceholderText(label);
    edit->setFont(theme::font(kitW() / 28));
    edit->setMinimumHeight(px(kitH() / 18));
    if (numeric) {
        // The pattern limits which characters can be typed, not the shape of the number: "1.2.3"
        // or an empty field still gets through, so the message checks have to judge the amount.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    bindLine(edit, field);
    line->addWidget(edit, 1);
    if (numeric) {
        auto* suffix = new QLabel(tr_("KD"), row);
        suffix->setAccessibleName(suffix->text());
        suffix->setFont(theme::font(kitW() / 28));
        line->addWidget(suffix);
    }
    parent->layout()->addWidget(row);
    return edit;
}

QLabel* NewCourse::addMessage(QWidget* parent, const QString& objectName,
                              std::function<std::optional<QString>()> check) {
    auto* message = new QLabel(parent);
    message->setObjectName(objectName);
    message->setWordWrap(true);
    message->setFont(theme::font(kitW() / 32));
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, theme::error);
    message->setPalette(palette);
    // Messages start hidden, so an untouched form shows no errors; the first validation is what
    // brings them up.
    message->hide();
    parent->layout()->addWidget(message);
    // The order of registration is the order of the form from top to bottom, and validateForm()
    // uses it to find the first message to scroll to. A new field should therefore be registered
    // in its visual place.
    m_checks.append({message, std::move(check)});
    return message;
}

// Makes a button that looks like a field and shows the chosen value. It has no action of its own:
// the caller connects the click that opens the choices and adds the message, directly after it so
// that the label stays two rows above.
QAbstractButton* NewCourse::addChoice(QWidget* parent, const QString& objectName, const QString& labelKey,
                                      QProperty<QString>& field) {
    const QString label = Translation::translate(labelKey);
    parent->layout()->addWidget(fieldLabel(label, parent));
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(label);
    button->setFont(theme::font(kitW() / 28));
    button->setMinimumHeight(px(kitH() / 18));
    const int icon = px(kitW() / 24);
    button->setIcon(QIcon(assetPixmap(QStringLiteral("assets/images/arrow_down.svg"), QSize(icon, icon))));
    button->setIconSize(QSize(icon, icon));
    button->setLayoutDirection(kitIsArabic() ? Qt::LeftToRight : Qt::RightToLeft); // the arrow at the end
    // The layout direction above is reversed only to place the arrow, so the text's side has to be
    // given explicitly: right for Arabic, left otherwise.
    button->setStyleSheet(QStringLiteral("QPushButton{text-align:%1;padding:0 8px;border:1px solid #BDBDBD;"
                                         "border-radius:6px;background:white;}")
                              .arg(kitIsArabic() ? QStringLiteral("right") : QStringLiteral("left")));
    engine::watch(button, [button, &field, label] {
        const QString value = field.value();
        // With nothing chosen, the label serves as a placeholder. The accessible name stays the
        // label, and the value goes into the description.
        button->setText(value.isEmpty() ? label : value);
        button->setAccessibleDescription(value);
    });
    parent->layout()->addWidget(button);
    return button;
}

void NewCourse::priceChanged(const QString& text) {
    const std::optional<double> value = decimal(text);
    // "0" and "0.00" make the course free; an empty field or a lone "." is no number and does not.
    if (value && *value == 0) {
        isFree = true;
        m_controller->isChecked = false;
        // The fields that a free course hides are emptied too, so that no discount or attendance
        // price the teacher can no longer see stays in the form.
        m_controller->hasAttendance = false;
        m_controller->attendancePriceController = QString();
        m_controller->priceAfterDiscountController = QString();
    } else {
        isFree = false;
    }
}

bool NewCourse::validateForm() {
    bool valid = true;
    for (const FieldCheck& field : m_checks) {
        // The check runs before the result is combined, so a failure does not stop the loop and
        // every failing field gets its message in one go. Passing fields have theirs hidden.
        const std::optional<QString> message = field.check();
        field.message->setText(message.value_or(QString()));
        field.message->setAccessibleName(message.value_or(QString()));
        field.message->setVisible(message.has_value());
        valid = valid && !message;
    }
    // The first message comes into view, and the field's label over it (two rows up).
    for (const FieldCheck& field : m_checks)
        if (field.message->isVisibleTo(m_scroll->widget())) {
            teacher_form::scrollToError(field.message);
            const QLayout* column = field.message->parentWidget()->layout();
            const int at = column->indexOf(field.message);
            // The picture is item 0 of the form, so the English name has its label at 1, its row
            // at 2 and its message at 3, and 3 - 2 leads back to the label. An index below 2 has
            // no such label. Scrolling to the message first and the label second leaves the label
            // in view.
            if (QWidget* label = at >= 2 ? column->itemAt(at - 2)->widget() : nullptr)
                teacher_form::scrollToError(label);
            break;
        }
    return valid;
}

void NewCourse::save() {
    NewCourseController& c = *m_controller;
    // The field checks come first. The description, picture and intro have no message row, so they
    // are tested afterwards one by one, and the first that is missing ends the save with a snack
    // bar.
    if (!c.newCourseValidate())
        return;
    // This copy has to precede the test below, which looks at the controller. The test also relies
    // on html() being empty for an empty editor. One language is enough.
    c.descriptionArController = m_descriptionAr->html();
    c.descriptionEnController = m_descriptionEn->html();
    if (c.descriptionArController.value().isEmpty() && c.descriptionEnController.value().isEmpty()) {
        engine::showSnackBar(tr_("Description field is required"));
        return;
    }
    if (c.image.value().isEmpty()) {
        engine::showSnackBar(tr_("The Image is required"));
        return;
    }
    if (c.intro.value().isEmpty()) {
        engine::showSnackBar(tr_("The Attach Intro is required"));
        return;
    }
    // A new course goes as the same form without an id; an edit sends a newly picked intro as a file.
    std::optional<qint64> id;
    if (!m_isNew)
        id = m_course.id;
    // An edit whose course has no id stops here, because sent without one it would be taken for a
    // new course.
    if (!m_isNew && !id)
        return;
    engine::detach(m_controller.get(), m_controller->editCourse(id));
}

void NewCourse::mousePressEvent(QMouseEvent* event) {
    // A press that no child has taken arrives here and ends the typing in whichever field had the
    // focus.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

QCoro::Task<> NewCourse::open() {
    QPointer<NewCourse> self(this);
    // The page may be closed during the wait. This copy keeps the controller alive for the rest of
    // the coroutine, and self tells whether the page's members may still be touched.
    const std::shared_ptr<NewCourseController> controller = m_controller;
    // Clearing comes before loading, so values left in the controller from an earlier form do not
    // appear in this one.
    controller->clearCourseData();
    auto loading = m_isNew ? controller->getCategories(true) : controller->getCategories(false, m_course.id);
    const bool answered = co_await loading;
    if (!answered)
        co_return; // the form stays on its loading indicator
    if (!self)
        co_return;
    // The course is filled in only after the categories have arrived, and before the editors are
    // set, since they take their texts from the controller.
    if (!m_isNew)
        controller->fillCourseData(m_course);
    // The editors start from the description texts.
    m_descriptionEn->setHtml(controller->descriptionEnController.value());
    m_descriptionAr->setHtml(controller->descriptionArController.value());
    if (m_isNew) {
        // A new form has no values to settle, so the cover goes before the loader does and the
        // fields are seen at once.
        formRevealed = true;
        controller->isLoading = false;
        co_return;
    }
    controller->isLoading = false;
    // The form is laid out from here on but stays under its cover for two seconds. With the page
    // as context, the timer does not fire once the page is gone.
    QTimer::singleShot(2000, this, [this] { reveal(); });
}

// Returns an edit form to its top while it is still covered. The cover goes only when the
// scrolling has finished, so the movement is not seen.
void NewCourse::reveal() {
    auto* scrolling = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);
    scrolling->setDuration(100);
    scrolling->setEasingCurve(QEasingCurve::InOutCubic);
    scrolling->setStartValue(m_scroll->verticalScrollBar()->value());
    scrolling->setEndValue(0);
    connect(scrolling, &QPropertyAnimation::finished, this, [this] { formRevealed = true; });
    scrolling->start(QAbstractAnimation::DeleteWhenStopped);
}

void NewCourse::pickImage() {
    QPointer<NewCourse> self(this);
    const std::shared_ptr<NewCourseController> controller = m_controller;
    // The page and controller are passed as parameters, not captured: a coroutine copies its
    // parameters into its own frame, whereas captures live in the lambda object, which is gone at
    // the end of this statement while the pick is still waiting.
    engine::detach(this,
                   [](QPointer<NewCourse> page, std::shared_ptr<NewCourseController> form) -> QCoro::Task<> {
                       auto picking = form->uploadImage();
                       const std::optional<QString> path = co_await picking;
                       // Without a path the current picture stays. If the page has been closed,
                       // the controller is left alone, so a late answer does not end up in a form
                       // that is no longer open.
                       if (page && path)
                           form->image = *path;
                   }(self, controller));
}

void NewCourse::pickIntro() {
    QPointer<NewCourse> self(this);
    const std::shared_ptr<NewCourseController> controller = m_controller;
    // Unlike the picture, the old intro is dropped before the pick starts. Ending the pick without
    // a file leaves none attached, and save() then asks for one.
    controller->intro = QString();
    engine::detach(this,
                   [](QPointer<NewCourse> page, std::shared_ptr<NewCourseController> form) -> QCoro::Task<> {
                       auto picking = form->uploadIntro();
                       const std::optional<QString> path = co_await picking;
                       if (page && path)
                           form->intro = *path;
                   }(self, controller));
}
