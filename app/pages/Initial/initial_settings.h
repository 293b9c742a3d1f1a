#pragma once

#include "models/selected_sections.h"

#include <QProperty>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

class HomeController;
class MyDrawerController;
class QComboBox;
class QPushButton;

// The first-run wizard: the three category levels, one step each, with the interface language
// chosen in the top bar. In profile mode it returns to the profile after the last level.
class InitialSettings : public QWidget {
    Q_OBJECT

public:
    // `startStep` (0, 1 or 2) is the route argument of the profile; -1 for none.
    explicit InitialSettings(bool fromProfile = false, int startStep = -1, QWidget* parent = nullptr);
    ~InitialSettings() override;

    const bool fromProfile;
    int firstIndex = 0;
    int secondIndex = 0;
    int thirdIndex = 0;
    const QStringList languages{QStringLiteral("English"), QStringLiteral("العربية")};
    QProperty<int> languageIndex{0};
    // 0 first level, 1 second level, 2 third level.
    QProperty<int> pageIndex{0};
    models::SelectedSections sectionDataTemp = models::SelectedSections::none();
    models::SelectedSections unvDataTemp = models::SelectedSections::none();
    models::SelectedSections subjectDataTemp = models::SelectedSections::none();

    // The tiles of each step and the back arrow.
    void chooseFirst(int i);
    void chooseSecond(int j);
    void chooseThird(int k);
    void goBack();
    // 0 English, 1 Arabic.
    [[nodiscard]] QCoro::Task<> chooseLanguage(int index);

private:
    [[nodiscard]] QCoro::Task<> loadTree();
    void restoreChoice();
    void commit();
    void buildSteps(QWidget* container);
    // The page's direction and its back arrow follow the client's language.
    void followLanguage();

    std::shared_ptr<HomeController> m_home;
    std::shared_ptr<MyDrawerController> m_drawer;
    QComboBox* m_language = nullptr;
    QPushButton* m_back = nullptr;
    QWidget* m_login = nullptr;
    std::vector<QPropertyNotifier> m_notifiers;
    bool m_rebuildPending = false;
    bool m_tilesTakeFocus = false; // a tile chosen by key: the next step's first tile gets the focus
};
