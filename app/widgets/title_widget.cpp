/*
 * Builds the heading row of a section: a title, an optional add button, up to two help icons and,
 * outside the compact cart form, a text button pushed to the far end. The options decide in the
 * constructor which parts exist, and taps lead to a help sheet, the new-class page or a
 * destination picked from the same options. Pages and sheets are opened as detached tasks, so the
 * handlers do not wait for them to close. The title is kept as it was passed, because both the
 * help lookup and the see-all pages are given that form rather than the translated one.
 */
#include "widgets/title_widget.h"

#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "utils/helper.h"
#include "utils/translation.h"
#include "widgets/help_bottom_sheet.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

// The round add button of the paid-class section: a white plus on dark blue.
class RoundAddButton : public QAbstractButton {
public:
    // The button paints no text, so the accessible name is what tells a screen reader its purpose.
    explicit RoundAddButton(int side, QWidget* parent)
        : QAbstractButton(parent) {
        setFixedSize(side, side);
        setAccessibleName(Translation::translate(QStringLiteral("Add")));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::darkBlue);
        painter.drawEllipse(rect());
        const double arm = width() * 0.25;
        const QPointF c = QRectF(rect()).center();
        painter.setPen(QPen(Qt::white, std::max(2.0, width() / 10.0), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
    }
};

// Several titles can share one description. Both fields hold translation keys, not shown text.
struct DescriptionRow {
    QStringList titles;
    QString description;
};

// Built once, on first use. Since only keys are stored, sectionDescription() translates at each
// lookup and the list need not be rebuilt.
const QList<DescriptionRow>& descriptions() {
    static const QList<DescriptionRow> rows = {
        {{QStringLiteral("Courses"), QStringLiteral("Recommended Courses")},
         QStringLiteral("Recommended Courses des")},
        {{QStringLiteral("Teachers' Guide")}, QStringLiteral("Teachers' Guide des")},
        {{QStringLiteral("Previous Debts")}, QStringLiteral("Previous Debts des")},
        {{QStringLiteral("Services")}, QStringLiteral("Services des")},
        {{QStringLiteral("Sub-Courses")}, QStringLiteral("Sub-Courses des")},
        {{QStringLiteral("Lectures")}, QStringLiteral("Lectures des")},
        {{QStringLiteral("My Subscriptions")},
         QStringLiteral(
             "In this section you will find all course material that you have already subscribed in")},
        {{QStringLiteral("Packages")},
         QStringLiteral(
             "Here you will find all offers and packages related to your courses. Do not miss the chance "
             "to subscribe in a package before the timers end!")},
    };
    return rows;
}

// The body is captured by copy, so the sheet can be built after the caller's string is gone.
void showHelp(const QString& body, std::optional<bool> html) {
    engine::detach(nullptr, engine::navigator().showBottomSheet(
                                [body, html] { return new HelpBottomSheet(QString(), body, html); }));
}

} // namespace

// Accepts a title either as its key or already translated, and the match is exact, including case.
// The first matching row wins; an unknown title gives an empty string.
QString TitleWidget::sectionDescription(const QString& title) {
    for (const DescriptionRow& row : descriptions())
        for (const QString& key : row.titles)
            if (title == key || title == Translation::translate(key))
                return Translation::translate(row.description);
    return {};
}

TitleWidget::TitleWidget(const QString& title, Options options, QWidget* parent)
    : QWidget(parent)
    , m_titleKey(title)
    , m_options(std::move(options)) {
    const double w = kitW();
    // An unset option counts as false. The compact form has neither a tappable title, nor an add
    // button, nor the text button at the end; the help icons do not depend on it.
    const bool compact = m_options.fromCart.value_or(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    // A given text size wins. Otherwise a large screen of width 1392 gives 30, or 46.4 in the
    // compact form, while a narrow one of width 435 gives 15 in both forms.
    const double size = m_options.textSize.value_or(isLargeScreen ? (compact ? w / 30 : w / 46.4) : w / 29);
    const QString shown = Translation::translate(title);
    // Unset means changeable, so only an explicit false turns the title grey.
    const QColor colour = m_options.canChange.value_or(true) ? QColor(Qt::black) : theme::lockedGrey;
    if (compact) {
        auto* label = new ElidedLabel(shown, this);
        label->setFont(theme::font(size, QFont::Normal));
        // On a narrow window a long title keeps to a third of the width.
        if (!isLargeScreen && shown.size() > 15)
            label->setMaximumWidth(px(w / 3));
        m_title = label;
    } else {
        auto* label = new TapLabel(shown, this);
        label->setFont(theme::font(size, QFont::DemiBold));
        // Only then does a tap on the title do anything; it opens the same page as the add button.
        if (m_options.isCourseActive) {
            label->setCursor(Qt::PointingHandCursor);
            connect(label, &TapLabel::clicked, this, &TitleWidget::openNewActiveClass);
        }
        m_title = label;
    }
    m_title->setAccessibleName(shown);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(colour)));
    layout->addWidget(m_title);

    if (!compact && m_options.isCourseActive) {
        // The side is a 22nd of the width but at least 22, so the minimum applies to widths below
        // 484.
        m_add = new RoundAddButton(px(std::max(22.0, w / 22)), this);
        connect(m_add, &QAbstractButton::clicked, this, &TitleWidget::openNewActiveClass);
        layout->addWidget(m_add);
    }
    // Independent of the section help below: a row whose options meet both conditions gets two
    // help icons. This one shows the caller's own text, passed with the html flag set to true.
    if (m_options.withdes && !m_options.description.isEmpty()) {
        m_descriptionHelp = new IconButton(QStringLiteral("assets/images/help.svg"), {20, 20},
                                           Translation::translate(QStringLiteral("Help")), false, this);
        const QString body = m_options.description;
        connect(m_descriptionHelp, &QAbstractButton::clicked, this, [body] { showHelp(body, true); });
        layout->addWidget(m_descriptionHelp);
    }
    if (m_options.fromHome.value_or(false) && !m_options.teacher) {
        m_sectionHelp = new IconButton(QStringLiteral("assets/images/help.svg"), {20, 20},
                                       Translation::translate(QStringLiteral("Help")), false, this);
        // The description is looked up at the tap, not when the row is built, and the html flag is
        // left unset.
        connect(m_sectionHelp, &QAbstractButton::clicked, this,
                [this] { showHelp(sectionDescription(m_titleKey), std::nullopt); });
        layout->addWidget(m_sectionHelp);
    }
    // Takes up the spare width, which keeps the parts so far together at the start and moves the
    // text button to the far end.
    layout->addStretch(1);

    if (!compact) {
        QString text;
        QColor textColour;
        // For a teacher's row that is not a subscription one, onButton() picks its target from
        // these same two flags, `empty` and `isCourse`, so label and target have to be changed
        // together.
        if (m_options.empty.value_or(false)) {
            text = u'+' + Translation::translate(m_options.isCourse.value_or(false)
                                                     ? QStringLiteral("New course")
                                                     : QStringLiteral(" New active class"));
            textColour = theme::newItemBlue;
        } else {
            text = Translation::translate(QStringLiteral("See All"));
            textColour = theme::seeAllBlue;
        }
        auto* button = new QPushButton(text, this);
        button->setAccessibleName(text);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(theme::font(w / screenDivisor(52.25, 28), QFont::Bold));
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent;"
                                             " padding: 4px; }")
                                  .arg(theme::css(textColour)));
        connect(button, &QAbstractButton::clicked, this, &TitleWidget::onButton);
        m_button = button;
        layout->addWidget(m_button);
    }
}

// Shared by the title, the add button and the last case of onButton().
void TitleWidget::openNewActiveClass() {
    engine::detach(this, engine::navigator().pushNamed(RouteName::newActiveCourse, QVariantList{true}));
}

namespace {
// Runs `whenClosed` once the see-all page's push completes (the page was closed).
[[nodiscard]] QCoro::Task<> afterClose(QCoro::Task<QVariant> push, std::function<void()> whenClosed) {
    // Both arguments are taken by value and live in the coroutine's frame while it waits. A
    // reference to the widget's option would dangle if the widget were destroyed before the page
    // closed.
    auto pushed = std::move(push);
    co_await pushed;
    // The callback is optional, and calling an empty std::function would throw.
    if (whenClosed)
        whenClosed();
}
} // namespace

// The order of the tests matters. A subscription row goes to the subscriptions page whoever looks
// at it; then come rows not meant for a teacher, then a teacher's filled section, and last a
// teacher's empty one, where something new is created. For example, a teacher's row with `empty`
// true and `isCourse` unset ends in openNewActiveClass().
void TitleWidget::onButton() {
    auto& navigator = engine::navigator();
    if (m_options.isSubscription) {
        engine::detach(this, navigator.pushNamed(RouteName::subscriptions));
    } else if (!m_options.teacher) {
        // A registered page opener is preferred because it receives the title key and the flags;
        // the named route used without one is pushed with no arguments. Either way setState runs
        // after the page has closed.
        if (const auto& open = kitPages().pushSeeAll)
            engine::detach(this, afterClose(open(m_titleKey, m_options.isCourse, m_options.isPackages),
                                            m_options.setState));
        else
            engine::detach(this, afterClose(navigator.pushNamed(RouteName::seeAll), m_options.setState));
    } else if (!m_options.empty.value_or(false)) {
        // The same choice between opener and named route, but nothing is run here when the page
        // closes.
        if (const auto& open = kitPages().pushSeeAllTeacher)
            engine::detach(this, open(m_titleKey, m_options.isCourseActive));
        else
            engine::detach(this, navigator.pushNamed(RouteName::seeAllTeacher));
    } else if (m_options.isCourse.value_or(false)) {
        engine::detach(this, navigator.pushNamed(RouteName::newCourse, QVariantList{true}));
    } else {
        openNewActiveClass();
    }
}
