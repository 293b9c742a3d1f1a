#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <memory>

class MyDrawerController;

// One channel of the contact page: its value at the start, its icon at the end, always left to
// right; a tap opens the channel.
class ContactRow : public QAbstractButton {
    Q_OBJECT

public:
    ContactRow(const QString& icon, const QString& title, QWidget* parent = nullptr);

    QString icon() const { return m_icon; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_icon;
    int m_iconSize;
    int m_gap;
};

// The contact page: the operator's e-mail, website, three WhatsApp numbers and offices, loaded
// afresh at each opening from the drawer controller. `fromTeacherDrawer`: opened from the teacher's
// side menu, whose back arrow leads to the teacher home.
class ContactUs : public QWidget {
    Q_OBJECT

public:
    explicit ContactUs(bool fromTeacherDrawer = false, QWidget* parent = nullptr);
    ~ContactUs() override;

    bool fromTeacherDrawer() const { return m_fromTeacherDrawer; }

private:
    void build(QWidget* body);
    void load();

    bool m_fromTeacherDrawer;
    std::shared_ptr<MyDrawerController> m_controller;
};
