/*
 * Makes one category of either level into a tile with an optional picture and a name. Both public
 * constructors reduce their category to a name and a picture url and share a third. The tile does
 * not decide its own selection: follow compares its index with the controller's index for the
 * level, and choose hands a click to onchangeLevelFilter.
 */
#include "widgets/levels/change_level_box.h"

#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "engine/registry/registry.h"
#include "widgets/app_image.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QColor currentColour{0x33, 0x35, 0x34};
const QColor otherBorder{0xAE, 0xAE, 0xAE};
const QColor otherText{0x66, 0x66, 0x66};

// The first medium's url, or an empty string, which makes the constructor leave the picture out.
template <class Category> QString pictureOf(const Category& category) {
    return category.media.isEmpty() ? QString() : category.media.first().url.value_or(QString());
}

} // namespace

ChangeLevelBox::ChangeLevelBox(const models::sections::Sections& category, Levels level, int index,
                               QWidget* parent)
    : ChangeLevelBox(category.name, pictureOf(category), level, index, parent) {}

ChangeLevelBox::ChangeLevelBox(const models::sections::DCategory& category, Levels level, int index,
                               QWidget* parent)
    : ChangeLevelBox(category.name, pictureOf(category), level, index, parent) {}

ChangeLevelBox::ChangeLevelBox(const models::Name& name, const QString& picture, Levels level, int index,
                               QWidget* parent)
    : LevelChoice(15, parent)
    , m_level(level)
    , m_index(index)
    , m_home(engine::registry().find<HomeController>()) {
    setObjectName(QStringLiteral("ChangeLevelBox"));
    const QString text = name.translated();
    setAccessibleName(text);
    const double w = kitW();
    const int width = px(w / 2.8);
    setFixedWidth(width);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    if (!picture.isEmpty()) {
        auto* image = new AppImage(picture, w / 5, w / 7, 10, nullptr, this);
        // Clicks on the picture reach the tile, which is the button.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(image, 0, Qt::AlignHCenter);
    }
    m_name = new QLabel(text, this);
    m_name->setAccessibleName(text);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    m_name->setFont(theme::font(w / (isLargeScreen ? 40 : 28), QFont::DemiBold));
    layout->addWidget(m_name);
    // Read last, since the picture, the text and the font change the hint.
    setFixedHeight(layout->sizeHint().height());

    // A reference, since a copy of the property would not report the controller's changes.
    QProperty<int>& chosen = level == Levels::level1 ? m_home->firstLevelIndex : m_home->secondLevelIndex;
    m_notifier = chosen.addNotifier([this] { follow(); });
    // A notifier reports changes and not the present value, so the first look is set by hand.
    follow();
    connect(this, &QAbstractButton::clicked, this, &ChangeLevelBox::choose);
}

ChangeLevelBox::~ChangeLevelBox() = default;

// The tile with index 2 is checked and dark while the controller's index is 2; at -1 no tile of
// the sheet is.
void ChangeLevelBox::follow() {
    const int chosen = m_level == Levels::level1 ? m_home->firstLevelIndex : m_home->secondLevelIndex;
    const bool current = chosen == m_index;
    setChecked(current);
    setLook(Qt::white, current ? currentColour : otherBorder);
    m_name->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                              .arg(theme::css(current ? currentColour : otherText)));
}

void ChangeLevelBox::choose() {
    // The filter may change the indices at once; the sheet closes after it either way.
    QPointer<ChangeLevelBox> self(this);
    // This may lead to the tile being deleted, hence the test of self before the tile is used
    // again.
    m_home->onchangeLevelFilter(m_level, m_index);
    if (self)
        closeSheet(this);
}
