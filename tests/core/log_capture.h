/*
 * Takes over Qt's process-wide message handler from construction to destruction. A plain function
 * pointer cannot hold the object, so the handler finds the list through a static pointer. Keep one
 * capture alive at a time.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testing {

// Collects every console line written while it lives, instead of printing it.
class LogCapture {
public:
    LogCapture() {
        s_lines = &lines;
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { s_lines->append(message); });
    }
    ~LogCapture() {
        // The handler goes back first, so no message meets the null pointer.
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool anyContains(const QString& text) const {
        for (const QString& line : lines)
            if (line.contains(text))
                return true;
        return false;
    }

    QStringList lines;

private:
    static inline QStringList* s_lines = nullptr;
    QtMessageHandler m_previous;
};

} // namespace testing
