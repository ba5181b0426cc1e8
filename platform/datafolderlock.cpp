#include "datafolderlock.h"

#include "datafolder.h"

namespace vek {

DataFolderLock::DataFolderLock() : m_file(dataFilePath(QStringLiteral("VEK.LCK")))
{
    // A lock whose process is gone is taken over at once. One that cannot be read (a
    // console killed while it wrote it) is taken over after 30 s. The system lock on the
    // file keeps a running console's lock however old it is.
    m_file.setStaleLockTime(30 * 1000);
    if (m_file.tryLock(0)) {
        m_state = State::Held;
        return;
    }
    switch (m_file.error()) {
    case QLockFile::LockFailedError: {
        m_state = State::InUse;
        QString host;
        QString application;
        if (!m_file.getLockInfo(&m_holderPid, &host, &application))
            m_holderPid = 0;
        break;
    }
    case QLockFile::PermissionError:
        m_cause = QStringLiteral("Permission denied");
        break;
    default:
        m_cause = QStringLiteral("the lock file could not be written");
        break;
    }
}

} // namespace vek
