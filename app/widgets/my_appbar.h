#pragma once

#include <QWidget>

#include <functional>

class BadgedIconButton;
class IconButton;
class QLabel;

// The app bar of the two home pages: the logo (opens the side menu), the product name, the
// notification bell with its unread count and, for students, the cart with its item count. Both
// badges follow the app-wide counters as they change.
class MyAppbar : public QWidget {
    Q_OBJECT
public:
    MyAppbar(std::function<void()> onLogoTap, bool isTeacher = false, bool hideCart = false,
             QWidget* parent = nullptr);

    IconButton* logo() const { return m_logo; }
    QLabel* titleLabel() const { return m_title; }
    BadgedIconButton* bell() const { return m_bell; }
    // Null on the teacher home and when the cart is hidden.
    BadgedIconButton* cart() const { return m_cart; }

private:
    IconButton* m_logo;
    QLabel* m_title;
    BadgedIconButton* m_bell;
    BadgedIconButton* m_cart = nullptr;
};
