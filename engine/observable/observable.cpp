#include "engine/observable/observable.h"

#include <QPointer>

#include <QDebug>

#include <memory>
#include <utility>

namespace engine {

namespace {

class PropertyLink : public QObject {
public:
    PropertyLink(QObject* target, const char* property, std::function<QVariant()> expression)
        : QObject(target)
        , m_property(property) {
        m_value.setBinding(std::move(expression));
        apply();
        m_notifier = m_value.addNotifier([this] { apply(); });
    }

private:
    void apply() {
        if (!parent()->setProperty(m_property.constData(), m_value.value()))
            qWarning().noquote() << "bindProperty: cannot set" << m_property << "on" << parent();
    }

    QByteArray m_property;
    QProperty<QVariant> m_value;
    QPropertyNotifier m_notifier;
};

// A binding tracks what the effect read. A change re-evaluates it inside the change's notification,
// while Qt still walks the binding's record of reads: recording more reads than the time before
// there moves that record, and Qt goes on walking freed memory. So the binding that saw the change
// reads nothing; it hands the run to a fresh binding, which runs the effect and records what it
// reads now. The old one lives until the next run, as Qt may hold on to it for the rest of the change.
class Watcher : public QObject {
public:
    Watcher(QObject* context, std::function<void()> effect)
        : QObject(context)
        , m_effect(std::move(effect)) {
        run();
    }

private:
    void run() {
        m_previous = std::move(m_current);
        m_current = std::make_unique<QProperty<quint64>>();
        m_running = true;
        m_current->setBinding([this] {
            if (m_running)
                m_effect();
            else
                run();
            return ++m_count;
        });
        m_running = false;
    }

    std::function<void()> m_effect;
    bool m_running = false;
    quint64 m_count = 0;
    std::unique_ptr<QProperty<quint64>> m_current;
    std::unique_ptr<QProperty<quint64>> m_previous;
};

// The binding tracks what the effect read. A change re-evaluates it at once, inside the change's
// notification: that evaluation only asks for a later run (and so reads nothing, which drops the old
// dependencies until then); the later run sets the binding again, which runs the effect and tracks
// what it reads now.
class LaterWatcher : public QObject {
public:
    LaterWatcher(QObject* context, std::function<void()> effect)
        : QObject(context)
        , m_effect(std::move(effect)) {
        track();
    }

private:
    void track() {
        m_running = true;
        m_runs.setBinding([this] {
            if (m_running)
                m_effect();
            else if (!std::exchange(m_scheduled, true))
                QMetaObject::invokeMethod(this, &LaterWatcher::runNow, Qt::QueuedConnection);
            return ++m_count;
        });
        m_running = false;
    }
    void runNow() {
        m_scheduled = false;
        track();
    }

    std::function<void()> m_effect;
    bool m_running = false;
    bool m_scheduled = false;
    quint64 m_count = 0;
    QProperty<quint64> m_runs;
};

} // namespace

QObject* bindProperty(QObject* target, const char* property, std::function<QVariant()> expression) {
    return new PropertyLink(target, property, std::move(expression));
}

QObject* watch(QObject* context, std::function<void()> effect) {
    return new Watcher(context, std::move(effect));
}

QObject* watchLater(QObject* context, std::function<void()> effect) {
    return new LaterWatcher(context, std::move(effect));
}

void untracked(const std::function<void()>& work) {
    // Qt offers no public way to pause tracking, but a binding being evaluated takes every read for
    // itself: this throwaway one records what `work` reads and forgets it when it goes.
    QProperty<bool> sink;
    sink.setBinding([&work] {
        work();
        return true;
    });
}

void deleteChildren(QObject* owner) {
    // A child may delete a sibling as it goes (a drawer its veil): only those still there.
    QList<QPointer<QObject>> children;
    for (QObject* child : owner->children())
        children.append(child);
    for (const QPointer<QObject>& child : children)
        delete child.data();
}

} // namespace engine
