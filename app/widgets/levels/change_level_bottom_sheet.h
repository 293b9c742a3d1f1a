/*
 * Declares a sheet that shares ownership of its HomeController and rebuilds its tiles when that
 * controller's properties change.
 */
#pragma once

#include "Enums/levels.h"

#include <QFrame>
#include <QList>
#include <QPropertyNotifier>

#include <memory>
#include <vector>

class HomeController;
class QScrollArea;

// The sheet of first- or second-level categories to choose from.
class ChangeLevelBottomSheet : public QFrame {
    Q_OBJECT

public:
    explicit ChangeLevelBottomSheet(Levels level, QWidget* parent = nullptr);
    ~ChangeLevelBottomSheet() override;

    Levels level() const { return m_level; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void schedule();
    void buildTiles();

    Levels m_level;
    std::shared_ptr<HomeController> m_home;
    QScrollArea* m_scroll = nullptr;
    // Declared after m_home, so the notifiers detach before the sheet lets go of the controller.
    std::vector<QPropertyNotifier> m_notifiers;
    // True while a rebuild is queued.
    bool m_pending = false;
};
