#pragma once

#include <QFrame>
#include <QProperty>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QAbstractButton;
struct CartAddOptions;
class QLabel;

// The add-to-cart bar under a course, term or lecture page: "subscribe" and the item's name, its
// price, the favourite heart and, while the item can be bought, the cart button. It keeps no record:
// it reads the page's record that CourseController holds, and every change goes through
// HomeController. A course with add-ons opens the add-on chooser first, a term with attendance the
// attendance chooser.
class BottomFloatingWidget : public QFrame {
    Q_OBJECT

public:
    // The item on show, which is also the favourites type sent.
    enum Kind { Course, SubCourse, Lecture };
    struct Options {
        Kind itemKind = Course;
        // The lecture variant: the lecture CourseController holds for the page.
        bool fromLec = false;
        // The term variant: the term page's record.
        bool fromSub = false;
        // The course page's lecture mode: the position of the term or service that holds the lecture.
        int subCourseId = -1;
        // Given by the course page only: false hides the course and term variants. Without it the title
        // ends with "only" (the term and lecture pages).
        std::optional<bool> visible;
    };
    // `inCart` and `isFavorite` are the hosting page's flags; `onChanged` its redraw.
    BottomFloatingWidget(QProperty<bool>& inCart, QProperty<bool>& isFavorite,
                         std::function<void()> onChanged, QWidget* parent = nullptr);
    BottomFloatingWidget(QProperty<bool>& inCart, QProperty<bool>& isFavorite,
                         std::function<void()> onChanged, Options options, QWidget* parent = nullptr);

    // The variant chosen from the records held: the lecture or the term when asked for and loaded,
    // the course otherwise.
    Kind variant() const { return m_variant; }
    // Null while the item cannot be bought.
    QAbstractButton* cartButton() const { return m_cart; }
    QAbstractButton* heartButton() const { return m_heart; }
    [[nodiscard]] QCoro::Task<> cartTap();
    [[nodiscard]] QCoro::Task<> heartTap();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Adds the item of `kind` to the cart or takes it out, the cart button disabled meanwhile; true
    // when the server took the change.
    [[nodiscard]] QCoro::Task<bool> sendCart(int kind, qint64 id, bool inCart, CartAddOptions options);

    QProperty<bool>& m_inCart;
    QProperty<bool>& m_isFavorite;
    std::function<void()> m_onChanged;
    Options m_options;
    Kind m_variant = Course;
    QAbstractButton* m_cart = nullptr;
    QAbstractButton* m_heart = nullptr;
    bool m_running = false;
};
