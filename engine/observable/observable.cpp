#include "engine/observable/observable.h"

#include <QDebug>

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

class Watcher : public QObject {
public:
    Watcher(QObject* context, std::function<void()> effect)
        : QObject(context)
        , m_effect(std::move(effect)) {
        // The binding is only the tracker: evaluating it runs the effect and records what it read.
        m_runs.setBinding([this] {
            m_effect();
            return ++m_count;
        });
        m_runs.value();
        m_notifier = m_runs.addNotifier([this] { m_runs.value(); });
    }

private:
    std::function<void()> m_effect;
    quint64 m_count = 0;
    QProperty<quint64> m_runs;
    QPropertyNotifier m_notifier;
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

void deleteChildren(QObject* owner) {
    const QObjectList children = owner->children();
    qDeleteAll(children);
}

} // namespace engine
