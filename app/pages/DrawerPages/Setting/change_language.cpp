/*
 * Paints the two language options and starts the change when one is clicked. The constructor
 * checks the option that matches the controller's chosen language, and a click runs choose(),
 * which records the number, hands the language code to the controller and closes the sheet. The
 * numbers 1 and 2 link the selection, the option and the codes "en" and "ar". The change itself is
 * the controller's task, not the sheet's.
 */
#include "pages/DrawerPages/Setting/change_language.h"

#include "Controller/my_drawer_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/confirm_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor chosenBlue{0x43, 0x5D, 0xA5};

} // namespace

LanguageOption::LanguageOption(const QString& name, QWidget* parent)
    : QAbstractButton(parent) {
    setText(name);
    setAccessibleName(name);
    setCheckable(true);
    // Qt groups auto-exclusive buttons by parent. Both options are created on the same sheet, so
    // checking one unchecks the other, and a click cannot uncheck the chosen one.
    setAutoExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(theme::font(kitW() / 24, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LanguageOption::sizeHint() const {
    const double w = kitW();
    return {px(w / 2), px(w / 7)};
}

void LanguageOption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    painter.setPen(QPen(chosen ? QColor(Qt::black) : theme::shimmerBase, 1));
    painter.setBrush(Qt::white);
    // The half-unit inset keeps the outline, which is centred on its path, inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // At 200 by 60, mark and gap are both 20. The mark starts at x = 20 left to right, or 200 - 20
    // - 20 = 160 right to left. The text box is 200 - 60 - 20 = 120 wide and starts at 60 or 20,
    // so the two layouts mirror each other.
    const int mark = height() / 3;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int gap = height() / 3;
    const QRect markBox(rtl ? width() - gap - mark : gap, (height() - mark) / 2, mark, mark);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(chosen ? chosenBlue : theme::subtleGrey, chosen ? mark / 4.0 : 1.0));
    // The inset is half the thick pen: a mark of 20 has a pen of 5 and an inset of 2.5, so the
    // ring's outer edge just meets the mark box.
    painter.drawEllipse(QRectF(markBox).adjusted(mark / 8.0, mark / 8.0, -mark / 8.0, -mark / 8.0));
    painter.setPen(chosen ? QColor(Qt::black) : theme::subtleGrey);
    painter.setFont(font());
    const int textStart = gap + mark + gap;
    const QRect textBox = rtl ? QRect(gap, 0, width() - textStart - gap, height())
                              : QRect(textStart, 0, width() - textStart - gap, height());
    painter.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
}

ChangeLanguage::ChangeLanguage(QWidget* parent)
    : QWidget(parent)
    , m_drawer(engine::registry().find<MyDrawerController>()) {
    setObjectName(QStringLiteral("ChangeLanguage"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    QVBoxLayout* column =
        confirmSheetFrame(this, Translation::translate(QStringLiteral("Language")), w / 20, w / 60);
    addConfirmText(column, Translation::translate(QStringLiteral("Choose your language")), w / 28);
    QWidget* sheet = column->parentWidget();
    m_english = new LanguageOption(QStringLiteral("English"), sheet);
    m_english->setObjectName(QStringLiteral("languageEnglish"));
    // Each language is named in its own script and not translated, so a reader can find it
    // whichever language is in use.
    m_arabic = new LanguageOption(QStringLiteral("العربية"), sheet);
    m_arabic->setObjectName(QStringLiteral("languageArabic"));
    column->addWidget(m_english);
    column->addSpacing(px(w / 40));
    column->addWidget(m_arabic);
    // Any code other than "en" selects Arabic, so one option is checked from the start.
    m_selected = m_drawer->chosenLanguage() == u"en" ? 1 : 2;
    option(m_selected)->setChecked(true);
    // A click on the language already in use runs the change again, the server call included.
    connect(m_english, &QAbstractButton::clicked, this, [this] { choose(1); });
    connect(m_arabic, &QAbstractButton::clicked, this, [this] { choose(2); });
}

LanguageOption* ChangeLanguage::option(int selected) const {
    return selected == 1 ? m_english : m_arabic;
}

void ChangeLanguage::choose(int selected) {
    m_selected = selected;
    option(selected)->setChecked(true);
    const QString code = selected == 1 ? QStringLiteral("en") : QStringLiteral("ar");
    // The task is detached with the controller, not the sheet, because the sheet is closed right
    // after it starts.
    const std::shared_ptr<MyDrawerController> drawer = m_drawer;
    // The interface switches before the sheet closes; the server is told after.
    engine::detach(drawer.get(), drawer->chooseLanguage(code));
    closeSheet(this);
}
