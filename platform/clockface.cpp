/*
 * Turns a date and time of day into an instant in the same kind of time as a reference value. An
 * invalid result that comes from a skipped hour is resolved with the offset in force before the
 * change.
 */
#include "clockface.h"

#include <QTimeZone>

namespace vek {

namespace {
// Local time is handled after the switch, so any kind not listed falls back to it.
QDateTime sameRepresentation(QDate date, QTime time, const QDateTime &like)
{
    switch (like.timeSpec()) {
    case Qt::UTC:
        return QDateTime(date, time, Qt::UTC);
    case Qt::OffsetFromUTC:
        return QDateTime(date, time, Qt::OffsetFromUTC, like.offsetFromUtc());
    case Qt::TimeZone:
        return QDateTime(date, time, like.timeZone());
    case Qt::LocalTime:
        break;
    }
    return QDateTime(date, time, Qt::LocalTime);
}

QDateTime fromEpochMs(qint64 ms, const QDateTime &like)
{
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    switch (like.timeSpec()) {
    case Qt::UTC:
        return utc;
    case Qt::OffsetFromUTC:
        return utc.toOffsetFromUtc(like.offsetFromUtc());
    case Qt::TimeZone:
        return utc.toTimeZone(like.timeZone());
    case Qt::LocalTime:
        break;
    }
    return utc.toLocalTime();
}
} // namespace

QDateTime clockFaceInstant(QDate date, QTime time, const QDateTime &like)
{
    const QDateTime exact = sameRepresentation(date, time, like);
    if (exact.isValid() || !date.isValid() || !time.isValid())
        return exact;
    // In a gap: the face read with the offset in force before the change. Three hours
    // earlier lies before any gap a zone has.
    const QDateTime face(date, time, Qt::UTC);
    const QDateTime earlierFace = face.addSecs(-3 * 3600);
    const QDateTime before = sameRepresentation(earlierFace.date(), earlierFace.time(), like);
    if (!before.isValid())
        return exact;
    // The face is read as UTC and the earlier offset is subtracted. For example, 02:30 with +1 h
    // before a change to +2 h gives 01:30 UTC, which reads 03:30 in the new offset.
    return fromEpochMs(face.toMSecsSinceEpoch() - qint64(before.offsetFromUtc()) * 1000, like);
}

} // namespace vek
