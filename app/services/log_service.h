#pragma once

#include <QString>

// The levelled console log of the stores and the REST client. Debug builds only: a release build
// (NDEBUG) writes no events at all.
class LogService {
public:
#ifdef NDEBUG
    static constexpr bool writesEvents = false;
#else
    static constexpr bool writesEvents = true;
#endif

    // An information event.
    void i(const QString& message) const;
    // A fatal event; it is only written, the process goes on.
    void wtf(const QString& message) const;
};
