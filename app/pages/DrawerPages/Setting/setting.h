#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class MyDrawerController;
class QAbstractButton;
class SettingItem;

// The account menu of both roles: the profile row, Language, password, biometrics, privacy policy,
// terms, logout and the account deletion, each shown by who looks (chosen when the page is built).
// From the teacher's drawer (`fromTeacherDrawer`) the app bar leads back to the teacher home.
class Setting : public QWidget {
    Q_OBJECT
public:
    explicit Setting(bool fromTeacherDrawer = false, QWidget* parent = nullptr);
    ~Setting() override;

    QList<SettingItem*> rows() const;
    // The "Delete My account" link; null when it is not offered.
    QAbstractButton* deleteLink() const;

private:
    void build();

    bool m_fromTeacherDrawer;
    std::shared_ptr<MyDrawerController> m_drawer;
};
