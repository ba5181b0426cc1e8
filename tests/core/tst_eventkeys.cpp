/*
 * Tests the key helpers of eventkeys.h: parseRowKey against makeRowKey, and NewEventKey and
 * NewImportStamp against a ManualClock. An event key is the clock's yymmddhhmmss stamp followed by
 * a four-digit counter, and import stamps take whole seconds that no event key shares. init resets
 * shared state because successive calls continue from earlier keys.
 */
#include <QSet>
#include <QTest>

#include "core/consolestate.h"
#include "core/eventkeys.h"
#include "core/eventtable.h"
#include "platform/clock.h"
#include "testregistry.h"

using namespace vek;

class TestEventKeys : public QObject
{
    Q_OBJECT
private slots:
    void init() { resetConsoleState(); }

    void rowKeysReadAsTheListsWriteThem()
    {
        // Each case gives the key text and the head end and slot parseRowKey must return, with 0
        // and 0 marking a rejected key. Accepted forms include a leading blank, a trailing ".0",
        // letters after the head end and a plus sign. Rejected forms include a third part, a
        // fraction, empty text and numbers that are too large.
        const struct
        {
            QByteArray key;
            int headEnd;
            int slot;
        } cases[] = {
            {"3-42", 3, 42},
            {"12-10000", 12, 10000},
            {"0-0", 0, 0},
            {"07-005", 7, 5},
            {"13-0", 0, 0},
            {"3-10001", 0, 0},
            {"3-", 3, 0},
            {"3-4-5", 0, 0},
            {" 3-4", 3, 4},
            {"3-4.0", 3, 4},
            {"3-4.5", 0, 0},
            {"3x-4", 3, 4},
            {"3-+4", 3, 4},
            {"", 0, 0},
            {"-", 0, 0},
            {"999999999-1", 0, 0},
            {"1234567890-1", 0, 0},
        };
        for (const auto &c : cases) {
            const RowKey k = parseRowKey(c.key);
            QVERIFY2(k.headEnd == c.headEnd && k.slot == c.slot, c.key.constData());
            // Any key that yields both parts must keep its slot when rebuilt with makeRowKey and
            // read again. For example, "07-005" gives 7 and 5, and reading it back gives slot 5.
            if (c.headEnd && c.slot)
                QCOMPARE(parseRowKey(makeRowKey(k.headEnd, k.slot)).slot, c.slot);
        }
    }

    void keysAreStampAndSuffix()
    {
        ManualClock clock(QDateTime(QDate(2024, 12, 25), QTime(14, 30, 5)));
        ScopedClock scope(clock);
        // 14:30:05 on 25 December 2024 becomes 241225143005, then counter 0000. The next key in
        // the same second takes 0001, and a new second restarts the counter at 0000.
        QCOMPARE(NewEventKey(), QByteArray("2412251430050000"));
        QCOMPARE(NewEventKey(), QByteArray("2412251430050001"));
        clock.advanceMs(1000);
        QCOMPARE(NewEventKey(), QByteArray("2412251430060000"));
    }

    void noKeyRepeatsWhenTheClockStandsStillOrGoesBack()
    {
        ManualClock clock(QDateTime(QDate(2026, 12, 9), QTime(2, 0, 0)));
        ScopedClock scope(clock);
        QSet<QByteArray> seen;
        // 10500 keys in one frozen second: the counter runs 0000 to 9999, then the key moves on to
        // second 01, so the last key is second 01 with counter 0499.
        for (int i = 0; i < 10500; ++i)
            seen.insert(NewEventKey());
        QCOMPARE(seen.size(), 10500);
        QVERIFY(seen.contains("2612090200010499")); // past 9999 in one second
        // With the clock set an hour back, new keys do not return to earlier stamps; each is still
        // 16 characters and unseen.
        clock.advanceMs(-3600 * 1000);
        for (int i = 0; i < 100; ++i) {
            const QByteArray k = NewEventKey();
            QCOMPARE(k.size(), 16);
            QVERIFY2(!seen.contains(k), k.constData());
            seen.insert(k);
        }
    }

    void importsOwnASecondThatNoOtherKeyUses()
    {
        ManualClock clock(QDateTime(QDate(2024, 12, 25), QTime(14, 30, 5)));
        ScopedClock scope(clock);
        QCOMPARE(NewEventKey(), QByteArray("2412251430050000"));
        // Two imports in the same second, and a key added between them, each get a second
        // of their own.
        QCOMPARE(NewImportStamp(), QByteArray("241225143006"));
        QCOMPARE(NewImportStamp(), QByteArray("241225143007"));
        QCOMPARE(NewEventKey(), QByteArray("2412251430080000"));
        QCOMPARE(NewEventKey(), QByteArray("2412251430080001"));
        QCOMPARE(NewImportStamp(), QByteArray("241225143009"));
        // The clock jumps to 14:30:15, past every second used so far, so the import takes 15
        // itself and the next event key moves on to 16.
        clock.advanceMs(10000);
        QCOMPARE(NewImportStamp(), QByteArray("241225143015"));
        QCOMPARE(NewEventKey(), QByteArray("2412251430160000"));
    }
};

VEK_TEST(TestEventKeys)
#include "tst_eventkeys.moc"
