#pragma once

#include <QElapsedTimer>
#include <QMetaClassInfo>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/clock.h"

// Test programs hold several test classes: each registers itself here and the
// program's main runs them all.
namespace vektest {

using Factory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<Factory> &registry()
{
    static std::vector<Factory> r;
    return r;
}

struct Registrar
{
    explicit Registrar(Factory f) { registry().push_back(std::move(f)); }
};

// The instant every test class starts on: a Wednesday noon, in no skipped or repeated hour of
// any zone, the "today" of the event fixtures. No expected value may come from the machine's
// date.
inline QDateTime knownStart()
{
    return QDateTime(QDate(2026, 12, 9), QTime(12, 0));
}

// Starts at the known instant and runs on with the monotonic clock, so the timers and links
// of a test see time pass as they do.
class RunningClock : public vek::Clock
{
public:
    RunningClock() { m_elapsed.start(); }
    QDateTime now() const override { return knownStart().addMSecs(m_elapsed.elapsed()); }

private:
    QElapsedTimer m_elapsed;
};

// A test class that needs the machine's own clock says so with
// Q_CLASSINFO("clock", "machine"); every other class runs on a RunningClock of its own.
inline bool needsMachineClock(const QMetaObject *meta)
{
    const int i = meta->indexOfClassInfo("clock");
    return i >= 0 && qstrcmp(meta->classInfo(i).value(), "machine") == 0;
}

// VEK_TEST_CLASS=Name runs one class only (its functions can then be named on the
// command line).
inline int runAll(int argc, char **argv)
{
    // The program's own data folder: no test writes beside the built programs, even one
    // that makes no folder of its own (TestHome) for its files and log lines.
    QTemporaryDir home;
    if (!home.isValid())
        qFatal("no temporary data folder");
    qputenv("VEK_HOME", home.path().toLocal8Bit());
    const QByteArray only = qgetenv("VEK_TEST_CLASS");
    int failed = 0;
    for (const Factory &make : registry()) {
        const std::unique_ptr<QObject> test = make();
        if (!only.isEmpty() && only != test->metaObject()->className())
            continue;
        std::optional<RunningClock> clock;
        std::optional<vek::ScopedClock> scoped;
        if (!needsMachineClock(test->metaObject())) {
            clock.emplace();
            scoped.emplace(*clock);
        }
        failed += QTest::qExec(test.get(), argc, argv) != 0 ? 1 : 0;
    }
    return failed;
}

} // namespace vektest

#define VEK_TEST(Class)                                                                            \
    static const vektest::Registrar registrar_##Class([] { return std::make_unique<Class>(); });
