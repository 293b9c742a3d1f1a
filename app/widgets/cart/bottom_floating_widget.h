#pragma once

#include <QFrame>
#include <QProperty>

#include <QCoro/QCoroTask>

#include <functional>

class QAbstractButton;
class QLabel;

// The add-to-cart bar under a course page that is not bought: "subscribe" and the course's name,
// its price, the favourite heart and, while the course can be bought, the cart button. It keeps no
// record: it reads the course page's record that CourseController holds, and every change goes
// through HomeController. A course with add-ons opens the add-on chooser first.
class BottomFloatingWidget : public QFrame {
    Q_OBJECT

public:
    // `inCart` and `isFavorite` are the hosting page's flags; `onChanged` its redraw.
    BottomFloatingWidget(QProperty<bool>& inCart, QProperty<bool>& isFavorite,
                         std::function<void()> onChanged, QWidget* parent = nullptr);

    QAbstractButton* cartButton() const { return m_cart; }
    QAbstractButton* heartButton() const { return m_heart; }
    [[nodiscard]] QCoro::Task<> cartTap();
    [[nodiscard]] QCoro::Task<> heartTap();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QProperty<bool>& m_inCart;
    QProperty<bool>& m_isFavorite;
    std::function<void()> m_onChanged;
    QAbstractButton* m_cart = nullptr;
    QAbstractButton* m_heart = nullptr;
    bool m_running = false;
};
