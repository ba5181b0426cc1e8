/*
 * Every reading of the time goes through the installed clock, or through one static system clock
 * when none is installed. The monotonic reading comes from a single timer started at its first
 * use.
 */
#include "clock.h"

#include <QElapsedTimer>
#include <utility>

namespace vek {

namespace {
const SystemClock systemClock;
const Clock *installed = nullptr;
} // namespace

const Clock &Clock::current()
{
    return installed ? *installed : systemClock;
}

const Clock *Clock::install(const Clock *clock)
{
    return std::exchange(installed, clock);
}

qint64 Clock::elapsedMs() const
{
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

double Clock::secondsSinceMidnight()
{
    return current().secondsOfDay();
}

double SystemClock::secondsOfDay() const
{
    constexpr qint64 DayMs = 86400000;
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 minute = utcMs / 60000;
    if (minute != m_offsetMinute) {
        m_offsetMs = qint64(QDateTime::currentDateTime().offsetFromUtc()) * 1000;
        m_offsetMinute = minute;
    }
    // The second modulo keeps the result within one day when the local milliseconds are negative.
    // At UTC 23:30 with an offset of +1 h: 84600000 + 3600000 = 88200000, which is 1800000 ms, or
    // 1800 s (00:30).
    return double(((utcMs + m_offsetMs) % DayMs + DayMs) % DayMs) / 1000.0;
}

} // namespace vek
