#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QProperty>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class SignInController;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

// The pieces the sign-in and registration pages share.
namespace auth {

// A form page: one scrollable column, a tap on its background takes the keyboard focus from every
// field, and a dimmed layer with a progress indicator covers it and takes every tap while busy.
class AuthPage : public QWidget {
    Q_OBJECT
public:
    explicit AuthPage(QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* busyLayer() const { return m_busy; }
    // Shows the layer while `busy` reads true (a binding: it follows the fields it reads).
    void bindBusy(std::function<bool()> busy);
    // After `delayMs`, scrolls the column to `offset` over one second, easing out.
    void scrollToLater(int delayMs, int offset);
    void jumpToTop();

signals:
    void backgroundTapped();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QWidget* m_busy;
    QVariantAnimation* m_scrolling = nullptr;
};

// The bar at the top: a back arrow (mirrored in right-to-left layout) that runs `onBack`, or nothing.
QWidget* topBar(std::function<void()> onBack, QWidget* parent = nullptr);
QLabel* logo(QWidget* parent = nullptr);
// A translated heading, centred and bold.
QLabel* heading(const QString& key, QWidget* parent = nullptr);

// The top the sign-in and phone-number pages share, added to `page`'s column: the bar (see topBar),
// the logo and the welcome heading.
void addWelcomeTop(AuthPage* page, std::function<void()> onBack);

// Keeps `edit` and `field` equal both ways: typing writes the field, a change of the field shows.
void bindText(QLineEdit* edit, QProperty<QString>& field);

// The message of a validator, under its field; hidden while there is none.
class FieldError : public QLabel {
    Q_OBJECT
public:
    explicit FieldError(const QString& name, QWidget* parent = nullptr);
    // True when there is no message.
    bool show(const std::optional<QString>& message);
};

// The country dial-code picker: every country with its dial code, searchable by typing its name.
// Shows the code `field` holds; choosing a country writes its dial code, with the "+", there.
class CountryCodePicker : public QComboBox {
    Q_OBJECT
public:
    CountryCodePicker(QProperty<QString>& field, QWidget* parent = nullptr);

signals:
    void chosen();
};

// The eye at the end of a password field: "assets/images/invisible_course.svg" while the password is
// hidden, "assets/images/visiblepw.svg" while it shows.
class EyeButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit EyeButton(QWidget* parent = nullptr);
    void setPasswordShown(bool shown);
    QString asset() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_shown = false;
};

// The country picker and the phone number field, bound to the controller's code and number; laid
// out left to right always. The row's layout is a QHBoxLayout, for what a page adds after the field.
// `picker` may be null.
QWidget* phoneRow(SignInController& controller, QLineEdit** edit, CountryCodePicker** picker,
                  QWidget* parent = nullptr);

// A password field bound to the controller's password, with its eye; laid out left to right always.
// The text shows only while the controller says so and the field does not hold the saved password.
QWidget* passwordRow(SignInController& controller, const QString& hintKey, QLineEdit** edit,
                     QWidget* parent = nullptr);

struct Country {
    const char* iso;
    const char* name;
    const char* dialCode;
};
// Every country, Kuwait first.
const std::vector<Country>& countries();

// Runs `tapped` whenever `target` is pressed; the press still reaches `target`.
void onPress(QObject* target, std::function<void()> tapped);

} // namespace auth
