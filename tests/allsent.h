#pragma once

#include <QTest>

#include "core/sendpath.h"
#include "core/winqueue.h"

// Waits until every message queued for the head end has gone out and been acknowledged or
// given up: what a server's trace then holds is all the console sent it so far. A test that
// checks that nothing was sent waits for this rather than for a while.
inline bool allSent(int headEnd, int timeoutMs = 20000)
{
    return QTest::qWaitFor(
        [&] {
            return vek::sendQueueSize(headEnd) == 0 && !vek::WinQueued(headEnd) &&
                   vek::ResendLeft(headEnd) == 0;
        },
        timeoutMs);
}
