#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace vek {

// The instant a clock face (date and time of day) names in the time representation of
// `like`: local time, a named zone, UTC or a fixed offset. A face inside a skipped hour
// names the instant a clock put forward shows it at (02:30 on a spring-forward day is
// 03:30 after the change), which Qt alone holds invalid; in a repeated hour Qt's choice
// stands. Invalid only when the date or time is.
QDateTime clockFaceInstant(QDate date, QTime time, const QDateTime &like);

} // namespace vek
