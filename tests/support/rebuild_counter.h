#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace testing {

// Counts the children a rebuilt container (engine::rebuild, rebuildLater) took out: each rebuild
// takes out at least one, and nothing else does (its layout and its links stay).
class RebuildCounter : public QObject {
public:
    explicit RebuildCounter(QWidget* container)
        : m_container(container) {
        if (container)
            container->installEventFilter(this);
    }
    ~RebuildCounter() override {
        if (m_container)
            m_container->removeEventFilter(this);
    }

    // Children taken out since the counter was made.
    int removed() const { return m_removed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A widget being deleted no longer says it is one: every child counts.
        if (watched == m_container && event->type() == QEvent::ChildRemoved)
            ++m_removed;
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_container;
    int m_removed = 0;
};

} // namespace testing
