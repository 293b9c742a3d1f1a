#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class BadgedIconButton;
class IconButton;
class QLabel;

// The settings of CusAppbar, fixed when a page builds it.
struct CusAppbarOptions {
    QList<QWidget*> actions;      // placed first in the action area; the bar takes them
    std::optional<int> cartCount; // above 0: the cart button with this number
    QString prePage;              // first crumb after the home icon (translated)
    QString pre2Page;             // second crumb (translated)
    bool fromHomeTeacher = false; // the page belongs to the teacher side
    bool backtohome = false;      // Billing, Subscriptions: back replaces the page with the home
    bool frominstall = false;     // the due-instalment page: back resets the billing selection
    bool fromFav = false;         // back only closes the page
    bool fromQuizz = false;       // a student quiz question: back returns to its lecture
    std::optional<bool> fromHome; // false removes the divider under the crumbs
    std::optional<bool> fromBilling;
};

// The app bar of the inner pages: back arrow, translated title, optional actions, a cart button
// when the page hands over a count above 0, and under the bar a row of crumbs that begins with
// the home icon. Its back arrow returns to where the page's settings say.
class CusAppbar : public QWidget {
    Q_OBJECT
public:
    using Options = CusAppbarOptions;

    explicit CusAppbar(const QString& title, Options options = {}, QWidget* parent = nullptr);
    ~CusAppbar() override;

    IconButton* backButton() const { return m_back; }
    IconButton* homeButton() const { return m_home; }
    QLabel* titleLabel() const { return m_title; }
    // Null when no cart count above 0 was handed over.
    BadgedIconButton* cartButton() const { return m_cart; }
    // The crumbs after the home icon, separators included, in order.
    QList<QLabel*> crumbs() const { return m_crumbs; }
    bool hasDivider() const { return m_divider != nullptr; }

    // What the back arrow does; also run by the arrow's tap.
    void goBack();

    // The title cut for the last crumb (its first 20 characters).
    static QString titleCrumb(const QString& title);

private:
    QString m_titleText;
    Options m_options;
    IconButton* m_back;
    IconButton* m_home;
    QLabel* m_title;
    BadgedIconButton* m_cart = nullptr;
    QList<QLabel*> m_crumbs;
    QWidget* m_divider = nullptr;
};

// For a page that was opened from a link (`linked`, read before the page went away): replaces the page
// now on top by the home of `currentRoleId`, the teacher's or the student's; other roles change nothing.
void replaceByRolesHome(bool linked);
