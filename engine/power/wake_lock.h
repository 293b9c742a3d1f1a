#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace engine {

// Keeps the display awake while held: on Linux the desktop's screen-saver inhibit call over D-Bus.
// Without a session bus or the screen-saver service it does nothing and says so once. Released on
// release() and on destruction.
class WakeLock : public QObject {
    Q_OBJECT

public:
    explicit WakeLock(QObject* parent = nullptr);
    ~WakeLock() override;

    void acquire(const QString& reason);
    void release();
    // Asked for and not released (whether or not the desktop granted it).
    bool isHeld() const { return m_wanted; }
    // The desktop's cookie for the inhibit, once it answered.
    std::optional<uint> cookie() const { return m_cookie; }

signals:
    // The desktop answered an inhibit (granted or not).
    void answered();

private:
    void granted(uint cookie);

    bool m_wanted = false;
    bool m_pending = false;
    std::optional<uint> m_cookie;
};

} // namespace engine
