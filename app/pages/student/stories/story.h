#pragma once

#include "models/home.h"

#include <QFrame>

class QLabel;

// The round entry of a story bar; a tap opens the story viewer on this story. `teacher` is set on
// the teacher home.
class Story : public QFrame {
    Q_OBJECT

public:
    Story(models::home::Storys story, bool teacher, QWidget* parent = nullptr);
    ~Story() override;

    const models::home::Storys& story() const { return m_story; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void open();

    models::home::Storys m_story;
    bool m_teacher;
    int m_circle;
};
