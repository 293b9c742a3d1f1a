/*
 * Runs a three-step wizard that picks a section, a second level and a third level from the
 * category tree, then stores the choice and moves on. The tree lives in HomeController; pageIndex,
 * firstIndex and secondIndex say which part of it shows. A pressed tile calls chooseFirst(),
 * chooseSecond() or chooseThird(), which note the choice and either change the step or call
 * commit(). Changes of step, tree, loading flag or language schedule one deferred rebuild, which
 * empties the steps widget and calls buildSteps() again. Tiles hold positions in the tree rather
 * than pointers, so the choosing methods check the range first.
 */
#include "pages/Initial/initial_settings.h"

#include "Controller/home_controller.h"
#include "Controller/my_drawer_controller.h"
#include "app_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "engine/store/key_value_store.h"
#include "utils/helper.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using models::sections::DCategory;
using models::sections::Sections;

double width() {
    // Falls back to 600 when no width is known yet, so the sizes divided from it never come out as
    // zero or negative.
    return NumberParsing::w() > 0 ? NumberParsing::w() : 600;
}

// The arguments are divisors, so a larger one gives a smaller size: at a width of 600, sized(4,
// 2.5) is 150 on a large screen and 240 on any other.
double sized(double large, double other) {
    return width() / (isLargeScreen ? large : other);
}

// The drawing at its own proportions, centred in `size`.
QPixmap svgPixmap(const QString& path, QSize size) {
    QSvgRenderer renderer(path);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QPixmap pixmap(size);
    // A new pixmap starts with undefined contents; without the fill, the parts the drawing leaves
    // free would show them.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

// A category without media, or whose first medium has no address, gives an empty string. It is a
// template because sections and the lower levels are different types with the same fields.
template <class Category> QString pictureOf(const Category& category) {
    return category.media.isEmpty() ? QString() : category.media.first().url.value_or(QString());
}

template <class Category> models::SelectedSections selectionOf(const Category& category) {
    return models::SelectedSections{category.name, category.id.value_or(0)};
}

QList<DCategory> thirdsOf(const DCategory& second) {
    // A second level without a list of third levels has none.
    return second.thirdCategories.value_or(QList<DCategory>());
}

// A pressable tile: the category's picture over its caption.
QPushButton* tile(const QString& imageUrl, const QString& caption, bool firstStep, QWidget* parent) {
    // At a width of 600 on a small screen, a first-step tile is 240 by 240 and a later one 240 by
    // 192; on a large screen they are 150 by 150 and 171 by 150.
    const double boxW = firstStep ? sized(4, 2.5) : sized(3.5, 2.5);
    const double boxH = firstStep ? sized(4, 2.5) : sized(4, 3.12);
    auto* box = new QPushButton(parent);
    box->setAccessibleName(caption);
    box->setFixedSize(int(boxW), int(boxH));
    // The keyboard's tile wears a darker, thicker edge.
    box->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255,255,255,128);"
                                      " border: 1px solid rgba(51,53,52,128); border-radius: 20px; }"
                                      " QPushButton:focus { border: 3px solid %1; }")
                           .arg(theme::css(theme::darkBlue)));
    auto* layout = new QVBoxLayout(box);
    layout->addStretch(1);
    auto* picture = new AppImage(imageUrl, sized(7, 3), sized(7, 4.5), isLargeScreen ? 25 : 20, nullptr, box);
    // The picture and the caption lie over the button, so they let the mouse through; otherwise a
    // press on them would not reach it.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    auto* label = new QLabel(caption, box);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setFont(theme::font(firstStep ? sized(41.8, 24) : sized(41.8, 28)));
    label->setStyleSheet(QStringLiteral("color: %1; border: none; background: transparent;")
                             .arg(theme::css(theme::subtleGrey)));
    layout->addWidget(label);
    layout->addStretch(1);
    return box;
}

} // namespace

InitialSettings::InitialSettings(bool fromProfile_, int startStep, QWidget* parent)
    : QWidget(parent)
    , fromProfile(fromProfile_)
    , m_home(engine::registry().find<HomeController>())
    , m_drawer(engine::registry().find<MyDrawerController>()) {
    setObjectName(QStringLiteral("InitialSettings"));
    setAccessibleName(Translation::translate(QStringLiteral("InitialSettings")));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);

    // The language the wizard is drawn in: on a first run the store holds none yet, and a box
    // showing Arabic over English texts left the arrow keys nowhere to go.
    languageIndex = kitIsArabic() ? 1 : 0;
    // A start step outside 0 to 2 is ignored and the wizard keeps its initial step.
    if (startStep >= 0 && startStep <= 2)
        pageIndex = startStep;

    auto* layout = new QVBoxLayout(this);

    // The top bar.
    auto* bar = new QHBoxLayout();
    auto* back = new QPushButton(this);
    back->setObjectName(QStringLiteral("wizardBack"));
    back->setAccessibleName(Translation::translate(QStringLiteral("Back")));
    back->setFlat(true);
    back->setIconSize(QSize(24, 24));
    engine::markBackControl(back);
    connect(back, &QPushButton::clicked, this, &InitialSettings::goBack);
    bar->addWidget(back);
    bar->addStretch(1);
    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("language"));
    m_language->setAccessibleName(Translation::translate(QStringLiteral("Language")));
    m_language->addItems(languages);
    m_language->setFixedWidth(int(sized(4, 3.5)));
    // activated comes only from the user's own choice, not from setCurrentIndex(), so updating the
    // box from languageIndex cannot start another language change.
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        engine::detach(this, chooseLanguage(index)); // the interface has switched before the server is told
    });
    bar->addWidget(m_language);
    layout->addLayout(bar);
    // Must be set before followLanguage(), which puts the arrow on this button.
    m_back = back;
    followLanguage();
    engine::watch(this, [this, back] {
        const int page = pageIndex.value();
        const int language = languageIndex.value();
        back->setVisible(page != 0);
        // The box is only catching up with languageIndex here, so its change signals are held
        // back.
        const QSignalBlocker quiet(m_language);
        m_language->setCurrentIndex(language);
    });

    // The steps.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* steps = new QWidget(scroll);
    steps->setObjectName(QStringLiteral("wizardSteps"));
    scroll->setWidget(steps);
    layout->addWidget(scroll, 1);
    // The layout installs itself on the steps widget; the rebuild and buildSteps() fetch it from
    // there.
    new QVBoxLayout(steps);
    // The steps follow the step, the tree, its loading flag and the language; rebuilt on the next
    // turn of the loop, once, however many of them changed.
    auto schedule = [this, steps] {
        // A rebuild already waiting will read the newest values when it runs, so further changes
        // in the same turn need no second one.
        if (m_rebuildPending)
            return;
        m_rebuildPending = true;
        QTimer::singleShot(0, steps, [this, steps] {
            // Cleared before the work starts, so a change made during the rebuild can schedule the
            // next one.
            m_rebuildPending = false;
            followLanguage(); // a language chosen here has switched the client by now
            // A tile chosen from the keyboard goes with its step: the focus goes on to the next
            // step's tiles, not down to "Login/Register".
            QWidget* focus = QApplication::focusWidget();
            if (focus && steps->isAncestorOf(focus))
                m_tilesTakeFocus = true; // until tiles are built: a rebuild may wait for the tree
            QLayout* layout = steps->layout();
            // Deleting an item also deletes a nested layout such as the marks or the grid, but not
            // the widgets in it; the loop below removes those.
            while (QLayoutItem* item = layout->takeAt(0))
                delete item;
            // Direct children are enough, since each takes its own children along. They are hidden
            // at once because deleteLater() acts only later, and until then they would lie among
            // the new tiles.
            for (QWidget* old : steps->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                old->hide();
                old->deleteLater();
            }
            buildSteps(steps);
            // The new tiles show on the next turn; the focus can go to one only then.
            if (m_tilesTakeFocus)
                QTimer::singleShot(0, steps, [this, steps] {
                    // Walks the focus chain from the language box until it comes round again, and
                    // stops at the first visible, enabled steps widget that accepts Tab. If there
                    // is none, the flag stays set and the next rebuild tries again.
                    for (QWidget* w = m_language->nextInFocusChain(); w && w != m_language;
                         w = w->nextInFocusChain())
                        if (steps->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                            (w->focusPolicy() & Qt::TabFocus)) {
                            w->setFocus(Qt::TabFocusReason);
                            m_tilesTakeFocus = false;
                            return;
                        }
                });
        });
    };
    // A notifier works only as long as its object lives, so they are kept in the page; dropping
    // the result would end the watch at once.
    m_notifiers.push_back(pageIndex.addNotifier(schedule));
    m_notifiers.push_back(languageIndex.addNotifier(schedule));
    m_notifiers.push_back(m_home->sections.addNotifier(schedule));
    m_notifiers.push_back(m_home->sectionsLoading.addNotifier(schedule));
    if (engine::registry().isRegistered<AppController>())
        connect(engine::registry().find<AppController>().get(), &AppController::langChanged, steps, schedule);
    // The first build takes the same deferred way, so it runs after the constructor has ended and
    // buildSteps() finds m_login already set when there is a sign-in button.
    schedule();

    // A guest may sign in from here.
    if (sessionToken.value().isEmpty()) {
        auto* login = new QPushButton(Translation::translate(QStringLiteral("Login/Register")), this);
        login->setObjectName(QStringLiteral("loginRegister"));
        login->setAccessibleName(login->text());
        login->setFont(theme::font(width() / 24, QFont::Bold));
        login->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 12px;"
                                            " padding: 10px 32px; }")
                                 .arg(theme::css(theme::darkBlue)));
        connect(login, &QPushButton::clicked, this,
                [] { engine::detach(nullptr, engine::navigator().pushNamed(RouteName::login)); });
        layout->addWidget(login, 0, Qt::AlignHCenter);
        m_login = login;
    }

    // After the first frame.
    QPointer<InitialSettings> page(this);
    // The steps follow the tree.
    QTimer::singleShot(0, this, [this] { engine::detach(this, loadTree()); });
}

InitialSettings::~InitialSettings() = default;

// Makes sure there is a tree before restoreChoice() looks the stored choice up in it. The local
// home pointer spares reading the page's field after the wait, and the page is checked before it
// is used again.
QCoro::Task<> InitialSettings::loadTree() {
    QPointer<InitialSettings> page(this);
    auto home = m_home;
    // The start-up's tree serves the wizard; one emptied since (a void choice, the category entry)
    // is loaded again.
    if (home->sections.value().isEmpty()) {
        auto tree = home->getSections();
        co_await tree;
    }
    if (page)
        page->restoreChoice();
}

// Finds the earlier choice again when the wizard starts past step 0. Step 1 needs the stored
// section, step 2 the second level too; at step 1 the current unvDataTemp stands in, so that its
// absence does not stop the restoring.
void InitialSettings::restoreChoice() {
    if (pageIndex == 0)
        return;
    const QList<Sections>& tree = m_home->sections.value();
    const std::optional<models::SelectedSections> first = m_home->storedChoice(QStringLiteral("sectionData"));
    const std::optional<models::SelectedSections> second =
        pageIndex == 2 ? m_home->storedChoice(QStringLiteral("unvData")) : std::optional(unvDataTemp);
    // With a needed record missing, nothing is changed, so a section is not restored without its
    // second level.
    if (!first || !second)
        return;
    sectionDataTemp = *first;
    unvDataTemp = *second;
    // The stored ids are turned back into positions, since buildSteps() goes by position. An id no
    // longer in the tree leaves the index as it was.
    for (int i = 0; i < tree.size(); ++i)
        if (tree[i].id == sectionDataTemp.id)
            firstIndex = i;
    if (pageIndex == 2 && firstIndex < tree.size()) {
        // Searched inside the section just found, so the first index must be settled before the
        // second.
        const QList<DCategory>& seconds = tree[firstIndex].secondCategories;
        for (int j = 0; j < seconds.size(); ++j)
            if (seconds[j].id == unvDataTemp.id)
                secondIndex = j;
    }
}

// Runs in the constructor and before each rebuild. The arrow is drawn afresh from its file every
// time, so the adjustment for the direction starts from the original picture and not from an
// adjusted one.
void InitialSettings::followLanguage() {
    setLayoutDirection(kitDirection());
    const QPixmap arrow = svgPixmap(QStringLiteral(":/assets/images/arrow-left.svg"), QSize(24, 24));
    m_back->setIcon(QIcon(respectRtLWidget(arrow)));
}

// Fills an emptied container that has a QVBoxLayout: logo, welcome, step marks, then the tiles of
// the current step. It clears nothing itself, so calling it without the rebuild's clean-up would
// add a second set.
void InitialSettings::buildSteps(QWidget* container) {
    const int page = pageIndex.value();
    const QList<Sections>& tree = m_home->sections.value();
    // Nothing is drawn while the tree loads; the loading flag is watched as well, so its end
    // brings another rebuild.
    if (m_home->sectionsLoading.value())
        return;
    auto* layout = qobject_cast<QVBoxLayout*>(container->layout());
    auto* logo = new QLabel(container);
    logo->setAccessibleName(QStringLiteral("Vask"));
    logo->setAlignment(Qt::AlignHCenter);
    logo->setPixmap(svgPixmap(QStringLiteral(":/assets/images/vask_logo.svg"),
                              QSize(int(width() / 2.5), int(width() / 5))));
    layout->addWidget(logo);
    auto* welcome = new QLabel(Translation::translate(QStringLiteral("Welcome To VASK")), container);
    welcome->setAccessibleName(welcome->text());
    welcome->setAlignment(Qt::AlignHCenter);
    welcome->setFont(theme::font(width() / 18, QFont::Bold));
    layout->addWidget(welcome);

    auto* marks = new QHBoxLayout();
    marks->addStretch(1);
    for (int step = 0; step < 3; ++step) {
        auto* mark = new QLabel(container);
        const bool current = step == page;
        // At a width of 600 on a small screen, the current mark is a bar of 37 by 10 and the
        // others are dots of 10 by 10 with radius 5. The minimum of 2 below keeps a mark visible
        // on a very narrow one.
        const double markW = current ? sized(24, 16) : sized(93, 60);
        const double markH = current ? sized(93, 60) : sized(93, 60);
        mark->setFixedSize(qMax(2, int(markW)), qMax(2, int(markH)));
        // The marks carry no text, so this name tells a screen reader the same thing, such as
        // "Step 2 of 3, current" for the second.
        mark->setAccessibleName(
            Translation::translate(QStringLiteral("Step %1 of %2")).arg(step + 1).arg(3) +
            (current ? QStringLiteral(", ") + Translation::translate(QStringLiteral("current")) : QString()));
        mark->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                                .arg(theme::css(current ? theme::darkBlue : theme::crumbGrey))
                                .arg(int(markH / 2)));
        marks->addWidget(mark);
    }
    marks->addStretch(1);
    layout->addLayout(marks);

    auto* grid = new QGridLayout();
    const int columns = isLargeScreen ? 3 : 2;
    int placed = 0;
    // Tab goes from the language to the tiles in reading order, then to the sign-in button below
    // them: tiles made after the button would otherwise come after it.
    QWidget* previous = m_language;
    auto place = [&](QPushButton* button) {
        // Fills row by row: with two columns, the fifth tile has placed at 4 and lands in row 2,
        // column 0, both counted from 0.
        grid->addWidget(button, placed / columns, placed % columns, Qt::AlignHCenter);
        ++placed;
        QWidget::setTabOrder(previous, button);
        previous = button;
    };
    if (page == 0) {
        for (int i = 0; i < tree.size(); ++i) {
            QPushButton* button = tile(pictureOf(tree[i]), tree[i].name.translated(), true, container);
            // Captures the position by value, since the loop variable is gone by the time the tile
            // is pressed.
            connect(button, &QPushButton::clicked, this, [this, i] { chooseFirst(i); });
            place(button);
        }
    } else if (firstIndex < tree.size()) {
        // Reached only with firstIndex inside the tree; an index beyond it leaves the grid empty
        // instead of reading past the end, and the second level is tested the same way below.
        const QList<DCategory>& seconds = tree[firstIndex].secondCategories;
        if (page == 1) {
            for (int j = 0; j < seconds.size(); ++j) {
                QPushButton* button =
                    tile(pictureOf(seconds[j]), seconds[j].name.translated(), false, container);
                connect(button, &QPushButton::clicked, this, [this, j] { chooseSecond(j); });
                place(button);
            }
        } else if (secondIndex < seconds.size()) {
            const QList<DCategory> thirds = thirdsOf(seconds[secondIndex]);
            for (int k = 0; k < thirds.size(); ++k) {
                QPushButton* button =
                    tile(pictureOf(thirds[k]), thirds[k].name.translated(), false, container);
                connect(button, &QPushButton::clicked, this, [this, k] { chooseThird(k); });
                place(button);
            }
        }
    }
    layout->addLayout(grid);
    // With no tiles, previous is still the language box, so the sign-in button follows it
    // directly.
    if (m_login)
        QWidget::setTabOrder(previous, m_login);
    layout->addSpacing(int(width() / 2));
    layout->addStretch(1);
}

// Takes the section of a first-step tile. The range is checked again because the tree may have
// changed since the tile was made. Unlike the later levels, the choice also goes to sectionData at
// once, without waiting for commit().
void InitialSettings::chooseFirst(int i) {
    const QList<Sections>& tree = m_home->sections.value();
    if (i < 0 || i >= tree.size())
        return;
    firstIndex = i;
    sectionDataTemp = selectionOf(tree[i]);
    sectionData = selectionOf(tree[i]);
    pageIndex = 1;
}

void InitialSettings::chooseSecond(int j) {
    const QList<Sections>& tree = m_home->sections.value();
    if (firstIndex >= tree.size() || j < 0 || j >= tree[firstIndex].secondCategories.size())
        return;
    secondIndex = j;
    const DCategory& second = tree[firstIndex].secondCategories[j];
    unvDataTemp = selectionOf(second);
    const QList<DCategory> thirds = thirdsOf(second);
    // A single third level leaves nothing to choose, so it is taken and the wizard finishes
    // without showing step 2. With none or several, step 2 opens.
    if (thirds.size() == 1) {
        thirdIndex = 0;
        subjectDataTemp = selectionOf(thirds.first());
        commit();
        return;
    }
    pageIndex = 2;
}

// Finishes the wizard. It relies on firstIndex and secondIndex from the steps before, so both are
// checked against the present tree before the tile's own position.
void InitialSettings::chooseThird(int k) {
    const QList<Sections>& tree = m_home->sections.value();
    if (firstIndex >= tree.size() || secondIndex >= tree[firstIndex].secondCategories.size())
        return;
    const QList<DCategory> thirds = thirdsOf(tree[firstIndex].secondCategories[secondIndex]);
    if (k < 0 || k >= thirds.size())
        return;
    thirdIndex = k;
    subjectDataTemp = selectionOf(thirds[k]);
    commit();
}

// Does nothing on the first step. The earlier choices stay in their fields and are overwritten
// when another tile is pressed.
void InitialSettings::goBack() {
    if (pageIndex > 0)
        pageIndex = pageIndex - 1;
}

// Expects all three temporary selections to be set. The choice is stored before leaving, so it is
// already handed over when the next page opens: the profile's page if the wizard came from there,
// otherwise a home page picked by role, the teacher's for role 2.
void InitialSettings::commit() {
    m_home->storeChoice(sectionDataTemp, unvDataTemp, subjectDataTemp);
    if (fromProfile)
        engine::navigator().backUntil(RouteName::basicInformation);
    else
        engine::detach(this, engine::navigator().clearAndOpen(currentRoleId == 2 ? RouteName::homePageTeacher
                                                                                 : RouteName::home));
}

QCoro::Task<> InitialSettings::chooseLanguage(int index) {
    auto drawer = m_drawer;
    // Set before the wait, so the language box and the steps follow without waiting for it. Index
    // 0 means English and any other index Arabic, here and in the call below; after the wait the
    // page is not touched, so it may be gone by then.
    languageIndex = index == 0 ? 0 : 1;
    auto choosing = drawer->chooseLanguage(index == 0 ? QStringLiteral("en") : QStringLiteral("ar"));
    co_await choosing;
}
