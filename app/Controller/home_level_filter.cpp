/*
 * Applies a pick in the three-level category filter: the pick moves the level indices, the indices
 * become the app-wide and the stored choice, and then the home record, the course lists and the
 * teachers are loaded again. The reloads ask for the chosen levels, so the choice must be written
 * before they start. A first-level pick commits at once when it has a single second level and
 * otherwise waits for the second-level pick; a third-level pick replaces the third choice alone.
 * Indices point into `sections`, and the three handlers check theirs against it before using them.
 */
#include "Controller/home_controller.h"

#include "Controller/course_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/registry/registry.h"
#include "services/selection_store.h"

#include <QDebug>

namespace {

using models::sections::DCategory;
using models::sections::Sections;

// A category without an id is given id 0, the same id that stands for no choice.
template <class Category> models::SelectedSections selectionOf(const Category& category) {
    return models::SelectedSections{category.name, category.id.value_or(0)};
}

QList<DCategory> thirdsOf(const DCategory& second) {
    return second.thirdCategories.value_or(QList<DCategory>());
}

} // namespace

void HomeController::onchangeLevelFilter(Levels level, int index) {
    switch (level) {
    case Levels::level1:
        engine::detach(this, onChangeFirstLevelValue(index)); // it returns once its reloads have started
        break;
    case Levels::level2:
        engine::detach(this, onChangeSecondLevelValue(index));
        break;
    case Levels::level3:
        engine::detach(this, onChangeThirdLevelValue(index));
        break;
    }
}

// Needs first and second indices that are in range, as they are used here without a check; the
// callers see to that. The third index may be out of range: with no third levels, index 0 fails
// the size test and none() is stored.
void HomeController::commitLevels() {
    const QList<Sections>& tree = sections.value();
    const Sections& first = tree[firstLevelIndex];
    const DCategory& second = first.secondCategories[secondLevelIndex];
    const QList<DCategory> thirds = thirdsOf(second);
    // A second level without third levels: no third choice, sent as id 0 like a first start.
    storeChoice(selectionOf(first), selectionOf(second),
                thirdLevelIndex >= 0 && thirdLevelIndex < thirds.size() ? selectionOf(thirds[thirdLevelIndex])
                                                                        : models::SelectedSections::none());
}

void HomeController::storeChoice(const models::SelectedSections& first,
                                 const models::SelectedSections& second,
                                 const models::SelectedSections& third) {
    sectionData = first;
    unvData = second;
    subjectData = third;
    selection_store::store(*m_storage, QStringLiteral("sectionData"), sectionData);
    selection_store::store(*m_storage, QStringLiteral("unvData"), unvData);
    selection_store::store(*m_storage, QStringLiteral("subjectData"), subjectData);
}

std::optional<models::SelectedSections> HomeController::storedChoice(const QString& key) const {
    try {
        return selection_store::read(*m_storage, key);
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("stored choice: ") + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

// The loads are detached rather than awaited, so they run side by side and this returns before
// their replies are in. Call it after the choice is written.
void HomeController::reloadForLevels() {
    engine::detach(this, getHome()); // each reload shows its own placeholders
    engine::Registry& registry = engine::registry();
    if (registry.isRegistered<CourseController>()) {
        const std::shared_ptr<CourseController> course = registry.find<CourseController>();
        engine::detach(this, course->getCourses(0));
        engine::detach(this, course->getPackages(0));
    }
    // The teachers belong to the new levels whether or not the course lists exist yet.
    engine::detach(this, getTeachers());
}

QCoro::Task<> HomeController::onChangeFirstLevelValue(int index) {
    qDebug().noquote() << QStringLiteral("click index ") + QString::number(index);
    qDebug().noquote() << QStringLiteral("click first index ") + QString::number(firstLevelIndex);
    if (index == firstLevelIndex)
        co_return;
    const QList<Sections>& tree = sections.value();
    if (index < 0 || index >= tree.size())
        co_return;
    tempFirstLevelIndex = firstLevelIndex.value();
    // The lower indices are reset before the first one moves, because anything watching these
    // properties sees each write at once. Going from 2/3/1 to first level 0 passes through 2/0/0
    // and ends at 0/0/0; the pair 0/3, which may not exist in the tree, does not occur.
    secondLevelIndex = 0;
    thirdLevelIndex = 0;
    firstLevelIndex = index;
    // With one second level the choice is complete; otherwise the second-level pick commits.
    if (tree[index].secondCategories.size() == 1) {
        // Both lower indices are 0 by now, so this commits the single second level and its first
        // third level, if it has one.
        commitLevels();
        reloadForLevels();
    }
}

QCoro::Task<> HomeController::onChangeSecondLevelValue(int index) {
    qDebug().noquote() << QStringLiteral("first level index is  : ") + QString::number(firstLevelIndex) +
                              QStringLiteral(" temp index ") + QString::number(tempFirstLevelIndex);
    const QList<Sections>& tree = sections.value();
    if (firstLevelIndex < 0 || firstLevelIndex >= tree.size() || index < 0 ||
        index >= tree[firstLevelIndex].secondCategories.size())
        co_return;
    // A pick equal to the current index is not skipped: after a first-level change the index is
    // already 0, yet nothing has been committed, so picking entry 0 must still go through.
    secondLevelIndex = index;
    thirdLevelIndex = 0;
    commitLevels();
    storiesLoading = true;
    reloadForLevels();
}

QCoro::Task<> HomeController::onChangeThirdLevelValue(int index) {
    if (index == thirdLevelIndex)
        co_return;
    const QList<Sections>& tree = sections.value();
    if (firstLevelIndex < 0 || firstLevelIndex >= tree.size() || secondLevelIndex < 0 ||
        secondLevelIndex >= tree[firstLevelIndex].secondCategories.size())
        co_return;
    const QList<DCategory> thirds = thirdsOf(tree[firstLevelIndex].secondCategories[secondLevelIndex]);
    if (index < 0 || index >= thirds.size())
        co_return;
    thirdLevelIndex = index;
    // The first and second choices were committed by the earlier picks and stay as they are. Index
    // 0 needs no handling here, since the second-level commit has already stored it.
    subjectData = selectionOf(thirds[index]);
    selection_store::store(*m_storage, QStringLiteral("subjectData"), subjectData);
    reloadForLevels();
}
