/*
 * Builds the form page and the rows that the sign-in and registration pages are put together from.
 * A page adds its widgets to the column inside the scroll area, while the busy layer lies over
 * that area, outside any layout. The phone and password rows are bound to properties of the
 * SignInController: input writes a property, and a watch on the property brings the widget in
 * line. These bindings keep references, so the controller has to outlive the rows.
 */
#include "pages/Auth/auth_widgets.h"

#include "Controller/sign_in_controller.h"
#include "engine/locale/territory_name.h"
#include "engine/navigation/back_keys.h"
#include "engine/observable/observable.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QCompleter>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace auth {

namespace {

// The column's background: a press on it (not on a control) is a background tap.
class TapArea : public QWidget {
public:
    // `tapped` is called without a check, so it must not be empty.
    explicit TapArea(std::function<void()> tapped)
        : m_tapped(std::move(tapped)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        m_tapped();
        // Accepting ends the press here; it does not travel on to the scroll area or the page.
        event->accept();
    }

private:
    std::function<void()> m_tapped;
};

// The dimmed cover of a busy page. It takes the mouse by lying on top and the keys by filtering
// the application's events, the latter only between its show and hide events.
class BusyLayer : public QWidget {
public:
    explicit BusyLayer(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("busyLayer"));
        setAccessibleName(QStringLiteral("Loading"));
        // A subclass of QWidget paints a style sheet background only with this attribute; without
        // it the layer would not dim the page.
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 153);"));
        auto* layout = new QVBoxLayout(this);
        auto* progress = new QProgressBar(this);
        // An empty range makes the bar move without a percentage, as there is no progress to
        // measure.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedWidth(px(kitW() / 5));
        progress->setAccessibleName(QStringLiteral("Loading"));
        layout->addWidget(progress, 0, Qt::AlignCenter);
    }

protected:
    // Every tap ends here while it shows.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

    // Keys too: Space or Return on the focused button below must not send the request again.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // Installed on the application because the field or button below keeps the focus, so its
        // keys never pass through this widget. Installing the same filter again moves it to the
        // front and does not make it run twice.
        qApp->installEventFilter(this);
    }
    void hideEvent(QHideEvent* event) override {
        // Removed as soon as the layer hides, or the page's fields would go on losing their keys.
        qApp->removeEventFilter(this);
        QWidget::hideEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut: {
            auto* widget = qobject_cast<QWidget*>(watched);
            // Swallows keys meant for the page's descendants and lets those of other windows
            // through. A key event first reaches the window object, which is no QWidget: the cast
            // gives null there, and the event is caught when it is passed on to the focused
            // widget.
            return widget && parentWidget() && parentWidget()->isAncestorOf(widget);
        }
        default:
            return false;
        }
    }
};

} // namespace

// The scroll area fills the page through the layout. The busy layer is a direct child that no
// layout manages, so its size comes from resizeEvent and its place on top from bindBusy.
AuthPage::AuthPage(QWidget* parent)
    : QWidget(parent) {
    // The application stays left to right; each page takes its language's direction itself.
    setLayoutDirection(kitDirection());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the column widen with the viewport; it scrolls once its contents need more height than
    // there is.
    m_scroll->setWidgetResizable(true);
    auto* content = new TapArea([this] {
        // Only a focused widget inside this page is cleared, so a tap here leaves other windows
        // alone. It happens before the signal, so whoever listens to backgroundTapped finds the
        // fields already without focus.
        if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
            focused->clearFocus();
        emit backgroundTapped();
    });
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(px(kitW() / 16), 0, px(kitW() / 16), px(kitH() / 30));
    m_column->setSpacing(px(kitH() / 60));
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);
    m_busy = new BusyLayer(this);
    m_busy->hide();
}

void AuthPage::bindBusy(std::function<bool()> busy) {
    QPointer<QWidget> layer = m_busy;
    engine::watch(this, [layer, busy = std::move(busy)] {
        // Read before the check below, because the binding follows the fields it reads: returning
        // first would leave this run with nothing to follow.
        const bool on = busy();
        if (!layer)
            return;
        layer->setVisible(on);
        // Children created later stack above earlier ones, so the layer is brought to the front
        // each time it turns on.
        if (on)
            layer->raise();
    });
}

void AuthPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layer covers the whole page, margins and scroll bar included, even while hidden, so it
    // has the right size when it shows.
    m_busy->setGeometry(rect());
}

// The page is the timer's context, so nothing runs if it is gone when the delay ends. Calls do not
// replace each other: each one fires, and a later one restarts the shared animation towards its
// own offset.
void AuthPage::scrollToLater(int delayMs, int offset) {
    QPointer<AuthPage> self = this;
    QTimer::singleShot(delayMs, this, [self, offset] {
        if (!self)
            return;
        QScrollBar* bar = self->m_scroll->verticalScrollBar();
        // Created by the first scroll and reused, so there is a single animation moving the bar.
        if (!self->m_scrolling) {
            self->m_scrolling = new QVariantAnimation(self);
            connect(self->m_scrolling, &QVariantAnimation::valueChanged, bar,
                    [bar](const QVariant& value) { bar->setValue(value.toInt()); });
        }
        self->m_scrolling->stop();
        self->m_scrolling->setDuration(1000);
        self->m_scrolling->setEasingCurve(QEasingCurve::OutCubic);
        // The start is read when the timer fires, not when the scroll was asked for, so the column
        // moves on from wherever the user has left it. The bar clamps what it is given: with a
        // maximum of 100 and an offset of 250 it stays at 100 once it gets there.
        self->m_scrolling->setStartValue(bar->value());
        self->m_scrolling->setEndValue(offset);
        self->m_scrolling->start();
    });
}

void AuthPage::jumpToTop() {
    // A running animation would set the bar again on its next step and undo the jump. This stops a
    // scroll in progress, not one still waiting for its delay.
    if (m_scrolling)
        m_scrolling->stop();
    m_scroll->verticalScrollBar()->setValue(0);
}

QWidget* topBar(std::function<void()> onBack, QWidget* parent) {
    auto* bar = new QWidget(parent);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, px(kitH() / 60), 0, 0);
    // An empty `onBack` means no arrow at all, rather than one that does nothing.
    if (onBack) {
        auto* back = new IconButton(QStringLiteral("assets/images/arrow-left.svg"),
                                    QSize(px(kitW() / 14), px(kitW() / 14)),
                                    Translation::translate(QStringLiteral("Back")), true, bar);
        back->setObjectName(QStringLiteral("backButton"));
        engine::markBackControl(back);
        QObject::connect(back, &QAbstractButton::clicked, bar, [onBack] { onBack(); });
        layout->addWidget(back);
    }
    // Pushes the arrow to the side where the layout direction begins: left, or right in a
    // right-to-left page.
    layout->addStretch();
    // Keeps the bar's room when there is no arrow, so what follows does not move up to the edge.
    bar->setMinimumHeight(px(kitW() / 10));
    return bar;
}

QLabel* logo(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("logo"));
    label->setAccessibleName(QStringLiteral("VASK"));
    const QSize size(px(kitW() / 3), px(kitW() / 3));
    label->setPixmap(assetPixmap(QStringLiteral("assets/images/vask_logo.svg"), size));
    label->setMinimumSize(size);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* heading(const QString& key, QWidget* parent) {
    auto* label = new QLabel(Translation::translate(key), parent);
    label->setObjectName(QStringLiteral("heading"));
    label->setAccessibleName(label->text());
    label->setFont(theme::font(kitW() / 16, QFont::Bold));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

void addWelcomeTop(AuthPage* page, std::function<void()> onBack) {
    page->column()->addWidget(topBar(std::move(onBack), page));
    page->column()->addWidget(logo(page));
    page->column()->addWidget(heading(QStringLiteral("Welcome To VASK"), page));
}

// The field wins at the start: its value goes into `edit` before any connection exists, so the old
// text of `edit` is never written back. `field` is captured by reference and must outlive `edit`.
void bindText(QLineEdit* edit, QProperty<QString>& field) {
    edit->setText(field.value());
    // Every change, not only key presses: assistive technology and paste set the text directly. The
    // text read now, not the signal's: a handler of textEdited (which comes first) may have replaced it.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, &field] { field = edit->text(); });
    QPointer<QLineEdit> target = edit;
    engine::watch(edit, [target, &field] {
        const QString value = field.value();
        // The comparison ends the circle: typing writes the field, the watch runs and finds the
        // same text. Setting it regardless would also throw the cursor to the end while the user
        // edits in the middle.
        if (target && target->text() != value)
            target->setText(value);
    });
}

FieldError::FieldError(const QString& name, QWidget* parent)
    : QLabel(parent) {
    setObjectName(name);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::error)));
    setFont(theme::font(kitW() / 30));
    // Takes no room in the column until a validator has something to say.
    hide();
}

// Hides QWidget::show() and goes by whether a message is present, not by its length: nullopt
// clears and hides the label and gives true, while a present but empty string shows it and gives
// false. A form can combine these results directly.
bool FieldError::show(const std::optional<QString>& message) {
    setText(message.value_or(QString()));
    setAccessibleName(text());
    setVisible(message.has_value());
    return !message.has_value();
}

CountryCodePicker::CountryCodePicker(QProperty<QString>& field, QWidget* parent)
    : QComboBox(parent) {
    setObjectName(QStringLiteral("countryCodePicker"));
    setAccessibleName(Translation::translate(QStringLiteral("Country code")));
    // The names read in the current language where ICU knows them, in English otherwise.
    const std::optional<QLocale> locale = Translation::currentLocale();
    // Left empty for English or when there is no current locale, which skips the lookup of
    // territory names and takes the built-in ones.
    const QString language = locale && locale->language() != QLocale::English
                                 ? QLocale::languageToCode(locale->language())
                                 : QString();
    for (const Country& country : countries()) {
        QString name = language.isEmpty() ? QString() : engine::territoryName(country.iso, language);
        if (name.isEmpty())
            name = QString::fromUtf8(country.name);
        // The text is for reading and searching, as "+965 Kuwait"; the item's data is the bare
        // code "+965", which is what the field receives and what the watch looks up.
        addItem(QStringLiteral("%1 %2").arg(QString::fromLatin1(country.dialCode), name),
                QString::fromLatin1(country.dialCode));
    }
    // Typing a country's name or code finds it.
    setEditable(true);
    // Without this, Return on typed text would add that text to the list as an item with no dial
    // code.
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setFilterMode(Qt::MatchContains);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // `activated` is emitted for a user's choice and not for setCurrentIndex, so the watch below
    // can move the selection without writing the field or emitting `chosen`.
    connect(this, &QComboBox::activated, this, [this, &field](int index) {
        field = itemData(index).toString();
        emit chosen();
    });
    QPointer<CountryCodePicker> self = this;
    engine::watch(this, [self, &field] {
        const QString code = field.value();
        if (!self)
            return;
        // An empty field shows as "+965" but is not written, so it stays empty until a choice is
        // made. A code not in the list gives -1 and leaves the selection as it was.
        const int index = self->findData(code.isEmpty() ? QStringLiteral("+965") : code);
        if (index >= 0 && index != self->currentIndex())
            self->setCurrentIndex(index);
    });
}

EyeButton::EyeButton(QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("passwordEye"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Gives the button its accessible name from the start, for a hidden password.
    setPasswordShown(false);
}

// Changes only the icon and the name; the button never switches itself on a click. The name says
// what a click will do, while the icon shows the present state.
void EyeButton::setPasswordShown(bool shown) {
    m_shown = shown;
    setAccessibleName(shown ? Translation::translate(QStringLiteral("Hide password"))
                            : Translation::translate(QStringLiteral("Show password")));
    update();
}

QString EyeButton::asset() const {
    return m_shown ? QStringLiteral("assets/images/visiblepw.svg")
                   : QStringLiteral("assets/images/invisible_course.svg");
}

QSize EyeButton::sizeHint() const {
    const int side = px(kitW() / 14);
    return {side, side};
}

void EyeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSize icon(px(kitW() / 18), px(kitW() / 18));
    // Centres the icon in whatever size the layout gives: a button 28 wide with an icon 20 wide
    // starts it at 4.
    const QRect target(QPoint((width() - icon.width()) / 2, (height() - icon.height()) / 2), icon);
    painter.drawPixmap(target, assetPixmap(asset(), icon, false, devicePixelRatioF()));
}

// `edit` is written without a check and must not be null. Both widgets handed out belong to the
// row.
QWidget* phoneRow(SignInController& controller, QLineEdit** edit, CountryCodePicker** picker,
                  QWidget* parent) {
    auto* row = new QWidget(parent);
    // Set explicitly, so the row does not inherit a right-to-left direction from its page, which
    // would put the code after the number.
    row->setLayoutDirection(Qt::LeftToRight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* codes = new CountryCodePicker(controller.phoneCodeController, row);
    layout->addWidget(codes);
    auto* field = new QLineEdit(row);
    field->setObjectName(QStringLiteral("phoneField"));
    field->setPlaceholderText(Translation::translate(QStringLiteral("Your Phone Number")));
    field->setAccessibleName(field->placeholderText());
    // A hint for on-screen keyboards, not a filter: a hardware keyboard or a paste can still enter
    // letters, so the text needs validating.
    field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    bindText(field, controller.phoneController);
    layout->addWidget(field, 1);
    *edit = field;
    if (picker)
        *picker = codes;
    return row;
}

QWidget* passwordRow(SignInController& controller, const QString& hintKey, QLineEdit** edit,
                     QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setLayoutDirection(Qt::LeftToRight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* field = new QLineEdit(row);
    field->setObjectName(QStringLiteral("passwordField"));
    field->setPlaceholderText(Translation::translate(hintKey));
    field->setAccessibleName(field->placeholderText());
    bindText(field, controller.passwordController);
    layout->addWidget(field, 1);
    auto* eye = new EyeButton(row);
    // The click only asks the controller to switch; the watch below then updates the eye and the
    // field together, also when something else changes the state.
    QObject::connect(eye, &QAbstractButton::clicked, row, [&controller] { controller.togglePasswordView(); });
    layout->addWidget(eye);
    QPointer<QLineEdit> guarded = field;
    engine::watch(eye, [guarded, eye, &controller] {
        const bool shown = !controller.isPasswordHidden.value();
        // The saved password keeps its dots even with the eye open: not hidden and saved gives an
        // open eye with Password mode, not hidden and not saved gives Normal.
        const bool visible = shown && !controller.passwordIsSaved.value();
        eye->setPasswordShown(shown);
        if (guarded)
            guarded->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
    });
    *edit = field;
    return row;
}

namespace {

// An event filter that belongs to its target: it is the target's child and is deleted with it, so
// nobody has to keep a pointer to it.
class PressWatch : public QObject {
public:
    PressWatch(QObject* target, std::function<void()> tapped)
        : QObject(target)
        , m_tapped(std::move(tapped)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Runs before the target handles the press, and returning false lets the press go on. The
        // second press of a double click arrives as MouseButtonDblClick and does not count.
        if (event->type() == QEvent::MouseButtonPress)
            m_tapped();
        return false;
    }

private:
    std::function<void()> m_tapped;
};

} // namespace

// Each call adds another filter, so calling it twice for one target runs both functions.
void onPress(QObject* target, std::function<void()> tapped) {
    new PressWatch(target, std::move(tapped));
}

} // namespace auth
