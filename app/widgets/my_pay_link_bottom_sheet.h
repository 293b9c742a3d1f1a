#pragma once

#include <QWidget>

#include <memory>

class ElidedLabel;
class MyDrawerController;
class QAbstractButton;
class QLabel;

// The teacher's pay link in a bottom sheet: the title, the link on one line (cut with an ellipsis
// when longer) and "Share", which hands the whole link to the share sheet under a subject with the
// teacher's name, read from the profile summary when pressed, and closes the sheet.
class MyPayLinkBottomSheet : public QWidget {
    Q_OBJECT
public:
    MyPayLinkBottomSheet(const QString& link, std::shared_ptr<MyDrawerController> drawer,
                         QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    ElidedLabel* linkLabel() const { return m_link; }
    QAbstractButton* shareButton() const { return m_share; }

private:
    void share();

    QString m_linkText;
    std::shared_ptr<MyDrawerController> m_drawer;
    QLabel* m_title;
    ElidedLabel* m_link;
    QAbstractButton* m_share;
};
