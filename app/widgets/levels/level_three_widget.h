#pragma once

#include <QFrame>
#include <QList>
#include <QPropertyNotifier>

#include <memory>
#include <vector>

class HomeController;

// The strip of third-level category chips of the chosen second level.
class LevelThreeWidget : public QFrame {
    Q_OBJECT

public:
    explicit LevelThreeWidget(QWidget* parent = nullptr);
    ~LevelThreeWidget() override;

private:
    void schedule();
    void build();

    std::shared_ptr<HomeController> m_home;
    std::vector<QPropertyNotifier> m_notifiers;
    QWidget* m_content = nullptr;
    bool m_pending = false;
};
