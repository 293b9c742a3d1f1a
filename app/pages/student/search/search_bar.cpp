/*
 * Switches one row between two looks through the single flag isOpen: a search button with two
 * level chips, or a close button with the query field and the filter. The button and the chips are
 * rebuilt when the values they read change, while the field and the filter are made once and only
 * shown or hidden. The query lives in the search controller, where submit and openAdvanced pick it
 * up before they open a result page. The chips read the home controller's sections and level
 * indexes, which chooseLevel updates through bottom sheets.
 */
#include "pages/student/search/search_bar.h"

#include "Controller/home_controller.h"
#include "Controller/search_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/app_loading.h"
#include "widgets/kit_support.h"
#include "widgets/levels/change_level_bottom_sheet.h"
#include "widgets/search_field.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace {

// Only the first entry counts. With no media, or a first entry that has no address, the result is
// an empty string, even if a later entry has one.
QString firstMediaUrl(const QList<models::sections::Media>& media) {
    return media.isEmpty() ? QString() : media.first().url.value_or(QString());
}

// The level is captured by value, so the sheet's builder does not depend on this function's
// arguments still being there when it runs.
[[nodiscard]] QCoro::Task<QVariant> openLevelSheet(Levels level) {
    return engine::navigator().showBottomSheet([level] { return new ChangeLevelBottomSheet(level); });
}

} // namespace

SearchBar::SearchBar(QWidget* parent)
    : QWidget(parent)
    , m_controller(registeredSearchController()) {
    setObjectName(QStringLiteral("SearchBar"));
    // Without a registered home controller m_home stays null: the chips remain placeholders, the
    // button never shows as loading, and chooseLevel opens no sheet. Code that reads m_home has to
    // keep checking for this.
    if (engine::registry().isRegistered<HomeController>())
        m_home = engine::registry().find<HomeController>();
    isOpen = false;
    const double w = kitW();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(px(w / 30), 0, px(w / 30), 0);
    // The field and the filter stay outside the rebuilt parts so that the typed text and the
    // focus survive a rebuild.
    auto* buttonHost = new QWidget(this);
    layout->addWidget(buttonHost);
    m_field = new SearchField(m_controller, SearchField::Sends::Nothing, this);
    // The field is made with Sends::Nothing, so the Enter key has its effect through submit, which
    // also opens the result page.
    connect(m_field, &QLineEdit::returnPressed, this, &SearchBar::submit);
    layout->addWidget(m_field, 1);
    auto* filter = new QToolButton(this);
    filter->setObjectName(QStringLiteral("filterButton"));
    filter->setAccessibleName(Translation::translate(QStringLiteral("Filter")));
    filter->setIcon(QIcon(assetPixmap(QStringLiteral("assets/images/Filter.svg"), {px(w / 16), px(w / 16)})));
    filter->setIconSize({px(w / 16), px(w / 16)});
    connect(filter, &QToolButton::clicked, this, &SearchBar::openAdvanced);
    layout->addWidget(filter);
    auto* chips = new QWidget(this);
    chips->setObjectName(QStringLiteral("levelChips"));
    layout->addWidget(chips, 1);

    // Neither host is given a layout here, yet both builders use the container's layout, so they
    // count on engine::rebuild to provide one.
    engine::rebuild(buttonHost, [this](QWidget* container) { buildButton(container); });
    engine::rebuild(chips, [this](QWidget* container) {
        // The two chips stand side by side in a row of their own with equal stretch, whatever
        // direction the container's layout has.
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        static_cast<QBoxLayout*>(container->layout())->addLayout(row);
        row->addWidget(chip(Levels::level1, container), 1);
        row->addWidget(chip(Levels::level2, container), 1);
    });
    // Field and chips have the same stretch and are never visible together; a hidden widget takes
    // no room in the layout, so whichever is shown fills the space. The field is made visible
    // before it gets the focus, so that typing can start at once.
    engine::watch(this, [this, filter, chips] {
        const bool open = isOpen.value();
        m_field->setVisible(open);
        filter->setVisible(open);
        chips->setVisible(!open);
        if (open)
            m_field->setFocus();
    });
}

// Deleted here, the children are gone before m_controller and m_home give up their references.
SearchBar::~SearchBar() {
    engine::deleteChildren(this); // its links read the controller this page holds
}

// One button serves for both opening and closing. The open state is tested before the loading
// state, so an open bar keeps its close button even while the sections load.
void SearchBar::buildButton(QWidget* host) {
    const double w = kitW();
    const bool open = isOpen.value();
    const bool loading = m_home && m_home->sectionsLoading.value();
    auto* button = new QToolButton(host);
    button->setObjectName(QStringLiteral("searchButton"));
    button->setFixedSize(px(w / 9), px(w / 9));
    button->setAccessibleName(
        Translation::translate(open ? QStringLiteral("Close") : QStringLiteral("Search")));
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: white; border: 1px solid %1; border-radius: "
                       "8px; }")
            .arg(theme::css(theme::dividerGrey)));
    if (open) {
        button->setText(QStringLiteral("×"));
        button->setFont(theme::font(w / 16));
    } else if (loading) {
        // The placeholder lies over the button and lets the mouse through, so a tap still opens
        // the bar during loading. Its geometry can be taken from the button at once because the
        // fixed size was set above.
        auto* placeholder = new AppLoading(w / 9, w / 9, 8, {}, button);
        placeholder->setObjectName(QStringLiteral("searchButtonLoading"));
        placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeholder->setGeometry(button->rect());
    } else {
        button->setIcon(
            QIcon(assetPixmap(QStringLiteral("assets/images/search_icon.svg"), {px(w / 16), px(w / 16)})));
        button->setIconSize({px(w / 16), px(w / 16)});
    }
    connect(button, &QToolButton::clicked, this, &SearchBar::toggle);
    host->layout()->addWidget(button);
}

// Draws the chosen first or second level, or a placeholder while the sections load. It reads the
// sections and the indexes from the home controller, so the chip follows a choice made in a sheet.
QWidget* SearchBar::chip(Levels level, QWidget* parent) {
    const double w = kitW();
    const bool first = level == Levels::level1;
    if (!m_home || m_home->sectionsLoading.value()) {
        auto* placeholder = new AppLoading(w / 2.8, w / 9, 8, {}, parent);
        placeholder->setObjectName(first ? QStringLiteral("firstLevelChipLoading")
                                         : QStringLiteral("secondLevelChipLoading"));
        return placeholder;
    }
    QString name;
    QString picture;
    const QList<models::sections::Sections> tree = m_home->sections.value();
    const int i = m_home->firstLevelIndex.value();
    // The indexes are stored apart from the sections and may not fit them. With three sections, a
    // first index of 1 and a second index of 4 where only two categories exist, the second chip
    // comes out with no name or picture, but it can still be tapped to choose again.
    if (i >= 0 && i < tree.size()) {
        if (first) {
            name = tree[i].name.translated();
            picture = firstMediaUrl(tree[i].media);
        } else {
            const int j = m_home->secondLevelIndex.value();
            if (j >= 0 && j < tree[i].secondCategories.size()) {
                name = tree[i].secondCategories[j].name.translated();
                picture = firstMediaUrl(tree[i].secondCategories[j].media);
            }
        }
    }
    auto* chip = new QToolButton(parent);
    chip->setObjectName(first ? QStringLiteral("firstLevelChip") : QStringLiteral("secondLevelChip"));
    chip->setAccessibleName(name);
    // The same height as the side of the search button, so the row lines up.
    chip->setFixedHeight(px(w / 9));
    chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    chip->setStyleSheet(
        QStringLiteral("QToolButton { background: white; border: 1px solid %1; border-radius: "
                       "8px; }")
            .arg(theme::css(theme::dividerGrey)));
    auto* layout = new QHBoxLayout(chip);
    layout->setContentsMargins(px(w / 60), 0, px(w / 60), 0);
    auto* image = new AppImage(picture, w / 14, w / 14, 6, nullptr, chip);
    image->setFixedSize(px(w / 14), px(w / 14));
    // Picture, name and arrow all let the mouse through, so that a tap anywhere on the chip
    // reaches the button beneath them.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(image);
    auto* label = new ElidedLabel(name, chip);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(theme::font(w / 32, QFont::DemiBold));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label, 1);
    auto* arrow = new QLabel(QStringLiteral("▾"), chip);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(arrow);
    // The task is given the bar and not the chip: a choice in a sheet changes indexes that the
    // chip is built from, so this chip may be replaced while the task is still waiting.
    connect(chip, &QToolButton::clicked, this, [this, level] {
        engine::detach(this, chooseLevel(level)); // it waits for the sheets to close
    });
    return chip;
}

// Closing drops the query, opening leaves it alone. With "math" typed, the close button empties
// the controller's text first and then flips isOpen.
void SearchBar::toggle() {
    if (isOpen.value())
        m_controller->searchField = QString();
    isOpen = !isOpen.value();
}

// The search is started before the page is pushed, and neither is waited for, so the page can open
// while the request is still running. If the controller turns the query down, neither happens.
void SearchBar::submit() {
    if (SearchController::sendsOnSubmit(m_controller->searchField.value())) {
        engine::detach(this, startSearch(m_controller, false));
        engine::detach(this, engine::navigator().pushNamed(RouteName::search));
    }
    // Flipped in both cases, so Enter closes the bar even when nothing is sent. Since this does
    // not go through toggle, the query stays in the controller for the result page.
    isOpen = !isOpen.value();
}

// Opens the advanced page in any case but sends a request only for a query that is not empty;
// otherwise the page shows what the controller already holds. The test is plain emptiness, not the
// sendsOnSubmit used by submit, and the bar stays open.
void SearchBar::openAdvanced() {
    if (!m_controller->searchField.value().isEmpty())
        engine::detach(this, startSearch(m_controller, false));
    engine::detach(this, engine::navigator().pushNamed(RouteName::searchAdv));
}

QCoro::Task<> SearchBar::chooseLevel(Levels level) {
    // This copy keeps the home controller alive across the waits below. After it is taken the
    // coroutine reads no member of the bar.
    std::shared_ptr<HomeController> home = m_home;
    if (home && !home->isLoading.value()) {
        // The temporary indexes start out equal to the current choice. If nothing changes them
        // while the sheets are open, copying them back later writes the same values.
        home->tempFirstLevelIndex = home->firstLevelIndex.value();
        home->tempSecondLevelIndex = home->secondLevelIndex.value();
        home->tempThirdLevelIndex = home->thirdLevelIndex.value();
        if (level == Levels::level2) {
            auto sheet = openLevelSheet(Levels::level2);
            co_await sheet;
        } else {
            auto firstSheet = openLevelSheet(Levels::level1);
            co_await firstSheet;
            // Read only after the first sheet has closed, because the choice made in it decides
            // whether a second sheet is needed.
            const QList<models::sections::Sections> tree = home->sections.value();
            const int i = home->firstLevelIndex.value();
            // A first level with exactly one second category leaves nothing to choose, so the
            // second sheet is skipped. An index outside the list gives false here, and the test
            // for -1 then decides alone.
            const bool single = i >= 0 && i < tree.size() && tree[i].secondCategories.size() == 1;
            if (!single && home->tempFirstLevelIndex.value() != -1) {
                auto secondSheet = openLevelSheet(Levels::level2);
                co_await secondSheet;
                // Checked again because a load may have begun while the sheet was open; in that
                // case the indexes are left as they are.
                if (!home->isLoading.value()) {
                    home->firstLevelIndex = home->tempFirstLevelIndex.value();
                    home->secondLevelIndex = home->tempSecondLevelIndex.value();
                    home->thirdLevelIndex = home->tempThirdLevelIndex.value();
                }
            }
            // Puts back the value that means no first level is picked, whether or not the second
            // sheet was shown.
            home->tempFirstLevelIndex = -1;
        }
    }
    // Reached on every path, also when no sheet was opened; a level without an id is logged as 0.
    qDebug().noquote() << QStringLiteral("first level ") + QString::number(sectionData.id.value_or(0)) +
                              QStringLiteral(" second level ") + QString::number(unvData.id.value_or(0)) +
                              QStringLiteral(" third level ") + QString::number(subjectData.id.value_or(0));
}
