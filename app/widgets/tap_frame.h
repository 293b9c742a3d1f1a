#pragma once

#include <QFrame>

// A frame that the whole of it is one button: a left click released inside it, or Return, Enter or
// Space while it has the focus, emits tapped(). The signal goes last, since what it opens may
// rebuild the list that holds this frame and delete it.
class TapFrame : public QFrame {
    Q_OBJECT
public:
    explicit TapFrame(QWidget* parent = nullptr);

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
