#pragma once

#include <QWidget>

#include <memory>

class AppImage;
class DrawerItem;
class ElidedLabel;
class HomeTeacherController;
class MyDrawerController;

// The teacher home's side menu: the teacher's picture and name from the profile summary, then the
// pay link, billing, contact, profile, settings and (while the teacher has activity) notification
// centre entries. It follows the summary as it loads. The pay-link entry stays disabled until the
// summary gives the teacher's id. Pages it opens go over the current stack; the drawer stays open.
class DrawerPageTeacher : public QWidget {
    Q_OBJECT
public:
    explicit DrawerPageTeacher(QWidget* parent = nullptr);
    ~DrawerPageTeacher() override;

    // The header area (always there, of the picture's height) and the picture in it, null while
    // the summary has no id or no image.
    QWidget* header() const { return m_header; }
    AppImage* headerImage() const;
    ElidedLabel* nameLabel() const { return m_name; }
    // All entries in their order, the notification centre's last (hidden without activity).
    QList<DrawerItem*> entries() const { return m_entries; }

private:
    void addEntries(QWidget* body);

    std::shared_ptr<MyDrawerController> m_drawer;
    std::shared_ptr<HomeTeacherController> m_teacher;
    QWidget* m_header;
    ElidedLabel* m_name;
    QList<DrawerItem*> m_entries;
};
