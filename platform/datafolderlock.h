#pragma once

#include <QLockFile>
#include <QString>

namespace vek {

// The data folder held by one console while it runs (the lock file VEK.LCK there). Two
// consoles on one folder would load each watched file twice and save stale settings over
// each other's, so a second one is refused. A lock left by a console that was killed (no
// such process any more) is taken over.
class DataFolderLock
{
public:
    enum class State {
        Held,        // this console holds the folder
        InUse,       // another running console holds it: holderPid()
        Unavailable, // no lock file could be made (a read-only or full folder): cause()
    };

    // Tries to take the folder's lock at once; it is held until the object goes.
    DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    State state() const { return m_state; }
    // The process id of the console that holds the folder; 0 when its lock file cannot be
    // read.
    qint64 holderPid() const { return m_holderPid; }
    QString cause() const { return m_cause; }

private:
    QLockFile m_file;
    State m_state = State::Unavailable;
    qint64 m_holderPid = 0;
    QString m_cause;
};

} // namespace vek
