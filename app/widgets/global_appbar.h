#pragma once

#include <QStringList>
#include <QWidget>

class IconButton;
class QLabel;

// The plain app bar that the teacher's course pages show while they load: back arrow, title, a
// text-only trail under the bar and the divider.
class GlobalAppbar : public QWidget {
    Q_OBJECT
public:
    GlobalAppbar(const QStringList& crumbTitles, const QString& title, QWidget* parent = nullptr);

    IconButton* backButton() const { return m_back; }
    IconButton* homeButton() const { return m_home; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* trailLabel() const { return m_trail; }

    // The trail's one text: each title preceded by " /  ".
    static QString trailText(const QStringList& crumbTitles);

private:
    IconButton* m_back;
    IconButton* m_home;
    QLabel* m_title;
    QLabel* m_trail;
};
