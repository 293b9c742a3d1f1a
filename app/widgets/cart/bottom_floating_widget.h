#pragma once

#include <QFrame>
#include <QProperty>

#include <QCoro/QCoroTask>

#include <functional>

class QAbstractButton;
struct CartAddOptions;
class QLabel;

// The add-to-cart bar under a course or lecture page that is not bought: "subscribe" and the item's
// name, its price, the favourite heart and, while the item can be bought, the cart button. It keeps
// no record: it reads the page's record that CourseController holds, and every change goes through
// HomeController. A course with add-ons opens the add-on chooser first.
class BottomFloatingWidget : public QFrame {
    Q_OBJECT

public:
    enum Kind { Course, Lecture };
    struct Options {
        Kind itemKind = Course;
        // The lecture variant: the lecture CourseController holds for the page.
        bool fromLec = false;
        // The course page's lecture mode: the position of the term or service that holds the lecture.
        int subCourseId = -1;
    };
    // `inCart` and `isFavorite` are the hosting page's flags; `onChanged` its redraw.
    BottomFloatingWidget(QProperty<bool>& inCart, QProperty<bool>& isFavorite,
                         std::function<void()> onChanged, QWidget* parent = nullptr);
    BottomFloatingWidget(QProperty<bool>& inCart, QProperty<bool>& isFavorite,
                         std::function<void()> onChanged, Options options, QWidget* parent = nullptr);

    QAbstractButton* cartButton() const { return m_cart; }
    QAbstractButton* heartButton() const { return m_heart; }
    [[nodiscard]] QCoro::Task<> cartTap();
    [[nodiscard]] QCoro::Task<> heartTap();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Adds the item of `kind` to the cart or takes it out, the cart button disabled meanwhile.
    [[nodiscard]] QCoro::Task<> sendCart(int kind, qint64 id, bool inCart, CartAddOptions options);

    QProperty<bool>& m_inCart;
    QProperty<bool>& m_isFavorite;
    std::function<void()> m_onChanged;
    Options m_options;
    QAbstractButton* m_cart = nullptr;
    QAbstractButton* m_heart = nullptr;
    bool m_running = false;
};
