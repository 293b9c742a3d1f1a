#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace engine {

// Marks the control that the keyboard moved the focus to (Tab, Backtab) with a ring drawn over the
// window, so that the controls that paint themselves (cards, icon buttons, story circles) show
// where the focus is as Qt's own widgets do. Text fields and lists show it their own way and get
// none; a mouse press, or the focus leaving, takes the ring away. It follows the control as the
// page scrolls or lays out again.
class FocusRing : public QObject {
    Q_OBJECT
public:
    // One ring for the application, over the window of whatever control gets the focus.
    static void install();
    static FocusRing* instance();
    // The control marked now, or none; the ring itself (a child of that control's window, made
    // anew should its window go).
    QWidget* target() const { return m_target; }
    QWidget* ring() const { return m_ring; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusRing();
    void follow(QWidget* target);
    void place();
    void drop();

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_ring;
};

} // namespace engine
