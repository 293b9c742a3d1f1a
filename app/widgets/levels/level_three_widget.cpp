/*
 * Builds a horizontally scrolling row of category chips from the chosen path through a category
 * tree that a shared controller holds. Notifiers on the tree, the three indices and the loading
 * flag all lead to schedule(), which queues a single build(). build() discards the old row and
 * makes a new one from the controller's current values, so chips are never updated in place. A tap
 * goes back to the controller, and the row changes only once an observed value does.
 */
#include "widgets/levels/level_three_widget.h"

#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "engine/registry/registry.h"
#include "widgets/app_image.h"
#include "widgets/app_loading.h"
#include "widgets/kit_support.h"
#include "widgets/levels/level_chip.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

using models::sections::DCategory;

const QColor chosenFill{0x1D, 0x37, 0x7F};
const QColor chipBorder{0xE0, 0xE0, 0xE0};

// The third levels of the chosen second level; none when an index points nowhere.
QList<DCategory> thirdLevels(const HomeController& home) {
    const QList<models::sections::Sections>& tree = home.sections.value();
    const int first = home.firstLevelIndex;
    if (first < 0 || first >= tree.size())
        return {};
    const QList<DCategory>& seconds = tree[first].secondCategories;
    const int second = home.secondLevelIndex;
    if (second < 0 || second >= seconds.size())
        return {};
    // A second level without a list of third categories is treated like one whose list is empty.
    return seconds[second].thirdCategories.value_or(QList<DCategory>());
}

// At a kit width of 560 a chip is 40 high on a large screen and 70 on others.
double chipHeight() {
    return kitW() / (isLargeScreen ? 14 : 8);
}

QScrollArea* horizontalRow(QWidget* parent, QWidget* content) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("levelThreeRow"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of the row, so deleting the scroll area later deletes the
    // chips with it.
    scroll->setWidget(content);
    // The scroll bar's height is reserved even while it is hidden, so its appearance does not cut
    // into the chips. The 12 is the row's top and bottom margins of 6 from build().
    const int scrollBar = scroll->horizontalScrollBar()->sizeHint().height();
    scroll->setFixedHeight(px(chipHeight()) + 12 + scrollBar);
    return scroll;
}

} // namespace

LevelThreeWidget::LevelThreeWidget(QWidget* parent)
    : QFrame(parent)
    , m_home(engine::registry().find<HomeController>()) {
    setObjectName(QStringLiteral("LevelThreeWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The notifiers are stored because a QPropertyNotifier unsubscribes when it is destroyed. They
    // are declared after m_home, so they go before this widget's hold on the controller does.
    const auto later = [this] { schedule(); };
    m_notifiers.push_back(m_home->sections.addNotifier(later));
    m_notifiers.push_back(m_home->firstLevelIndex.addNotifier(later));
    m_notifiers.push_back(m_home->secondLevelIndex.addNotifier(later));
    m_notifiers.push_back(m_home->thirdLevelIndex.addNotifier(later));
    m_notifiers.push_back(m_home->sectionsLoading.addNotifier(later));
    build();
}

LevelThreeWidget::~LevelThreeWidget() = default;

void LevelThreeWidget::schedule() {
    // Several fields change together (tree, indices, flag): one rebuild on the next turn of the loop.
    if (m_pending)
        return;
    m_pending = true;
    // With this widget as the timer's context, a queued rebuild is dropped if the widget is
    // destroyed first. The flag is cleared before build(), so a change made during the rebuild can
    // queue another.
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        build();
    });
}

void LevelThreeWidget::build() {
    if (m_content) {
        // deleteLater() acts only back in the event loop, so the old row is hidden at once to keep
        // it from showing beside the new one.
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    const double w = kitW();
    const double height = chipHeight();
    auto* row = new QWidget();
    auto* chips = new QHBoxLayout(row);
    chips->setContentsMargins(px(w / 40), 6, px(w / 40), 6);
    chips->setSpacing(px(w / 50));

    if (m_home->sectionsLoading.value()) {
        // Seven boxes of a third of the kit width span more than two widths.
        for (int i = 0; i < 7; ++i) {
            auto* placeholder = new AppLoading(w / 3, height, 6, {}, row);
            placeholder->setObjectName(QStringLiteral("levelThreePlaceholder"));
            placeholder->setAccessibleName(QStringLiteral("Loading"));
            chips->addWidget(placeholder);
        }
    } else {
        const QList<DCategory> thirds = thirdLevels(*m_home);
        // One third level, or none, is no choice at all.
        if (thirds.size() < 2) {
            // The row has no parent until horizontalRow() takes it, so it must be deleted here.
            // m_content is already null, and the hidden strip comes back when a later build()
            // finds enough chips.
            delete row;
            setVisible(false);
            return;
        }
        const double chipWidth = thirds.size() > 3 ? w / 3 : (isLargeScreen ? w / 3.2 : w / 3);
        const int chosen = m_home->thirdLevelIndex;
        for (int position = 0; position < thirds.size(); ++position) {
            const DCategory& category = thirds[position];
            const QString name = category.name.translated();
            const bool isChosen = position == chosen;
            auto* chip = new LevelChoice(6, row);
            chip->setObjectName(QStringLiteral("levelThreeChip"));
            chip->setAccessibleName(name);
            // LevelChoice ignores the toggle of a click, so the state set here holds until the
            // next build().
            chip->setChecked(isChosen);
            chip->setLook(isChosen ? chosenFill : QColor(Qt::white), chipBorder);
            chip->setFixedSize(px(chipWidth), px(height));
            auto* inside = new QHBoxLayout(chip);
            inside->setContentsMargins(0, 0, 4, 0);
            inside->setSpacing(4);
            const QString picture =
                category.media.isEmpty() ? QString() : category.media.first().url.value_or(QString());
            // The 8 covers the right margin of 4 and some slack. A chip 120 wide and 50 high
            // leaves 112 for a name alone, and 112 - 54 = 58 beside a picture.
            int textWidth = px(chipWidth) - 8;
            if (!picture.isEmpty()) {
                auto* image = new AppImage(picture, height, height, 6, nullptr, chip);
                image->setAttribute(Qt::WA_TransparentForMouseEvents);
                inside->addWidget(image);
                textWidth -= px(height) + 4;
            }
            const QFont font = theme::font(w / (isLargeScreen ? 45 : 30), QFont::DemiBold);
            auto* label = new QLabel(elideLines(name, font, qMax(20, textWidth), 2), chip);
            label->setAccessibleName(name);
            // Mouse events pass through the label, as through the picture, so a press anywhere on
            // the chip reaches the button.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(font);
            label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                     .arg(isChosen ? QStringLiteral("white") : QStringLiteral("black")));
            inside->addWidget(label, 1);
            // Every count follows one rule: a tap always reaches the filter, also while the home
            // loads. The reloads it starts drop replies older than the newest choice.
            connect(chip, &QAbstractButton::clicked, this,
                    [home = m_home, position] { home->onchangeLevelFilter(Levels::level3, position); });
            chips->addWidget(chip);
        }
    }
    // The stretch takes up spare width, so a few chips stay together at the leading edge.
    chips->addStretch(1);
    m_content = horizontalRow(this, row);
    layout()->addWidget(m_content);
    setVisible(true);
}
