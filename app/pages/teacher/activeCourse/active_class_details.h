#pragma once

#include <QWidget>

#include <memory>

class ActiveClassController;
class QAbstractButton;

// One of the teacher's paid classes ("/ActiveClassDetails"): its name, the QR code the server
// issues, its course, the link to its members and its sessions, each opening its own members. The
// share control hands over the class link, the edit control opens the class form over this page.
class ActiveClassDetails : public QWidget {
    Q_OBJECT
public:
    // `fromSeeAll`: opened from the full list of classes, whose breadcrumbs it shows once loaded.
    ActiveClassDetails(qint64 classId, bool fromSeeAll, QWidget* parent = nullptr);
    ~ActiveClassDetails() override;

    qint64 classId() const { return m_classId; }
    void share();
    void edit();
    // The members of the whole class, or of the session at `index`.
    void openMembers(int index = -1);

private:
    void load();
    void buildBar(QWidget* container);
    void buildBody(QWidget* container);

    qint64 m_classId;
    bool m_fromSeeAll;
    std::shared_ptr<ActiveClassController> m_controller;
};
