#include "engine/observable/observable.h"

#include <QDebug>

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

} // namespace

QObject* bindProperty(QObject* target, const char* property, std::function<QVariant()> expression) {
    return new PropertyLink(target, property, std::move(expression));
}

QObject* watch(QObject* context, std::function<void()> effect) {
    return new Watcher(context, std::move(effect));
}

void deleteChildren(QObject* owner) {
    const QObjectList children = owner->children();
    qDeleteAll(children);
}

} // namespace engine
