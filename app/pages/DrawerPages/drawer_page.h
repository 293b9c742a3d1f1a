#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class DrawerItem;
class MyDrawerController;
class ProfileController;

// The student home's side menu: the summary's photo, coins, name and status, the entries of who
// looks (a guest, a student, a server that is not live), and the server's link banner. It keeps
// nothing of its own: the summary is MyDrawerController's.
class DrawerPage : public QWidget {
    Q_OBJECT
public:
    explicit DrawerPage(QWidget* parent = nullptr);
    ~DrawerPage() override;

    // The entries shown, in order.
    QList<DrawerItem*> entries() const;

private:
    void build(QWidget* body);

    std::shared_ptr<MyDrawerController> m_drawer;
    std::shared_ptr<ProfileController> m_profile;
    QWidget* m_body = nullptr;
};
