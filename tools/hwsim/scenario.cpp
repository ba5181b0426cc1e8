// Scenario files and control commands: one statement per line, parsed into the
// simulator's head ends, channels, events and router.

#include <QFile>
#include <QTcpSocket>

#include "core/convert.h"
#include "core/eventtext.h"
#include "hwsim.h"
#include "hwsimstate.h"
#include "platform/clockface.h"
#include "platform/failure.h"
#include "platform/text.h"

namespace vek::sim {

namespace {

// Words separated by blanks; double quotes keep blanks inside one word and are removed.
QList<QByteArray> tokenize(const QByteArray &line)
{
    // A word is emitted only once "any" is set, so runs of blanks produce no empty words while a
    // quoted empty pair "" still yields one empty word; quotes inside a word are dropped, so
    // name="A B" gives the single word name=A B.
    QList<QByteArray> words;
    QByteArray word;
    bool quoted = false;
    bool any = false;
    for (const char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
            any = true;
        } else if ((ch == ' ' || ch == '\t') && !quoted) {
            if (any)
                words.append(word);
            word.clear();
            any = false;
        } else {
            word.append(ch);
            any = true;
        }
    }
    if (any)
        words.append(word);
    return words;
}

using Options = QMap<QByteArray, QByteArray>;

// key=value words from index first on; a word without "=" is an error.
bool readOptions(const QList<QByteArray> &words, int first, Options &out, QByteArray &error)
{
    // The check eq <= 0 rejects both a word with no "=" and a word that starts with "=" (an empty
    // key). Keys are lower-cased and values kept as written; a repeated key replaces the earlier
    // value in the map.
    for (int i = first; i < words.size(); ++i) {
        const qsizetype eq = words[i].indexOf('=');
        if (eq <= 0) {
            error = "expected key=value, got \"" + words[i] + "\"";
            return false;
        }
        out.insert(words[i].left(eq).toLower(), words[i].mid(eq + 1));
    }
    return true;
}

// On failure out is left untouched, so a caller's preset value survives; empty text fails.
bool toNumber(const QByteArray &text, int &out)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok)
        out = n;
    return ok;
}

// "90s", "30m", "2h", "1h30m", or "hh:mm:ss"; false when it is neither.
bool parseSpan(QByteArray text, qint64 &secs)
{
    // The clock form needs exactly three parts, so "1:30" is rejected; "01:30:00" gives 3600 +
    // 1800 = 5400.
    if (text.contains(':')) {
        const QList<QByteArray> parts = text.split(':');
        if (parts.size() != 3)
            return false;
        int h = 0, m = 0, s = 0;
        if (!toNumber(parts[0], h) || !toNumber(parts[1], m) || !toNumber(parts[2], s))
            return false;
        secs = h * 3600LL + m * 60 + s;
        return true;
    }
    // Digits are gathered until a unit letter adds them: "1h30m" gives 3600 + 1800 = 5400. A unit
    // with no digits before it ("h") fails because the digit buffer is empty, and empty text
    // succeeds with 0 seconds.
    secs = 0;
    QByteArray digits;
    for (const char ch : text) {
        if (ch >= '0' && ch <= '9') {
            digits.append(ch);
            continue;
        }
        int n = 0;
        if (!toNumber(digits, n))
            return false;
        if (ch == 'h')
            secs += n * 3600LL;
        else if (ch == 'm')
            secs += n * 60LL;
        else if (ch == 's')
            secs += n;
        else
            return false;
        digits.clear();
    }
    if (!digits.isEmpty()) {
        int n = 0;
        if (!toNumber(digits, n))
            return false;
        // So "1h30" gives 3600 + 30 * 60 = 5400 seconds.
        secs += n * 60LL; // a bare number counts minutes
    }
    return true;
}

// The text after the first n words of a line (blanks between words skipped).
QByteArray restAfterWords(const QByteArray &line, int n)
{
    // Each pass skips blanks and then one word; quotes are not treated specially here. Only one
    // blank after the last word is dropped, so further blanks stay at the front of the result.
    qsizetype i = 0;
    for (int k = 0; k < n; ++k) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
    }
    if (i < line.size())
        ++i; // the one blank after the last word
    return line.mid(i);
}

// Anything else, including empty text, is false.
bool parseBool(const QByteArray &text)
{
    const QByteArray t = text.toLower();
    return t == "1" || t == "true" || t == "yes";
}

} // namespace

bool HwSim::loadScenario(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    return loadScenarioText(file.readAll(), error);
}

bool HwSim::loadScenarioText(const QByteArray &text, QString *error)
{
    // CRLF must be replaced before lone CR, otherwise each CRLF would become two newlines and the
    // line numbers in error messages would drift.
    QByteArray normalised = text;
    normalised.replace("\r\n", "\n");
    normalised.replace('\r', '\n');
    const QList<QByteArray> lines = normalised.split('\n');
    // Lines are applied in order and the first failing line stops the load; lines before it stay
    // applied. Reported line numbers are 1-based.
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QByteArray problem;
        try {
            problem = scenarioLine(line, false);
        } catch (const Failure &f) {
            problem = "error " + QByteArray::number(f.number()) + " " + f.description();
        }
        if (!problem.isEmpty()) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(i + 1).arg(fromBytes(problem));
            return false;
        }
    }
    // Runs only when every line succeeded.
    tick();
    return true;
}

QByteArray HwSim::command(const QByteArray &line)
{
    // Uses the same parser as a scenario file, but with running set, and logs each command with
    // its result; an empty return means success.
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith('#'))
        return {};
    QByteArray problem;
    try {
        problem = scenarioLine(trimmed, true);
    } catch (const Failure &f) {
        problem = "error " + QByteArray::number(f.number()) + " " + f.description();
    }
    note(0, "command " + trimmed + (problem.isEmpty() ? QByteArray() : " -> " + problem));
    return problem;
}

QByteArray HwSim::scenarioLine(const QByteArray &line, bool running)
{
    // Returns an empty array on success, otherwise a message. tick, advance and churn need no head
    // end; every other verb needs a head end number 1..12.
    const QList<QByteArray> w = tokenize(line);
    if (w.isEmpty())
        return {};
    const QByteArray verb = w[0].toLower();

    if (verb == "tick") {
        tick();
        return {};
    }
    if (verb == "advance") {
        // Plain seconds, or a span such as 5m or 1h30m.
        QByteArray span = w.value(1);
        // A bare number here means seconds, whereas parseSpan would read it as minutes, so "s" is
        // appended: "advance 90" gives 90 s, and "advance 1h30" becomes "1h30s", 3630 s; "advance
        // 5m" is left as 300 s.
        if (!span.isEmpty() && span.back() >= '0' && span.back() <= '9')
            span += 's';
        qint64 secs = 0;
        if (span.isEmpty() || !parseSpan(span, secs))
            return "usage: advance <seconds>";
        // Simulated time moves by shifting the offset, then tick applies the new time.
        m_offsetMs += secs * 1000;
        tick();
        return {};
    }

    if (verb == "churn") {
        int percent = 0;
        if (w.size() < 2 || !toNumber(w[1], percent) || percent < 1 || percent > 100)
            return "usage: churn <percent 1..100>";
        churn(percent);
        return {};
    }

    // The verb is checked before the head end number, so a mistyped verb reports itself rather
    // than a head end error.
    static const QList<QByteArray> verbs = {
        "headend", "channel",   "event",  "router",  "take",   "alarm",
        "backup",  "delete",    "zone",   "minutes", "silent", "badheader",
        "twice",   "malformed", "normal", "close",   "send"};
    if (!verbs.contains(verb))
        return "unknown command \"" + verb + "\"";
    int he = 0;
    if (w.size() < 2 || !toNumber(w[1], he) || he < 1 || he > 12)
        return "expected a head end 1..12 after \"" + verb + "\"";

    // Head ends can only be declared while loading.
    if (verb == "headend")
        return running ? QByteArray("head ends are set by the scenario") : headEndLine(he, w);

    // Every other verb needs its head end declared by an earlier headend line, so statement order
    // in a scenario matters.
    HeadEnd *h = headEnd(he);
    if (!h)
        return "head end " + QByteArray::number(he) + " is not in the scenario";

    if (verb == "channel")
        return channelLine(h, w, running);
    if (verb == "event")
        return eventLine(h, w, running);

    // router and take share one path; take() rejects levels outside the listed ranges.
    if (verb == "router" || verb == "take") {
        int level = 0, input = 0, output = 0;
        if (w.size() < 5 || !toNumber(w[2], level) || !toNumber(w[3], input) ||
            !toNumber(w[4], output))
            return "usage: " + verb + " <he> <level> <input> <output>";
        if (!take(h, level, input, output))
            return "level must be 0..8, 10..74 or 80..96";
        return {};
    }

    if (verb == "alarm") {
        // The alarm text is taken raw from the line rather than from the words, so quotes in it
        // are kept.
        const QByteArray text = trimBlanks(restAfterWords(line, 2));
        if (text.isEmpty())
            return "usage: alarm <he> <text>";
        h->alarms.append(text);
        return {};
    }

    // The record is 16 bytes: 1, then 3 with "switch" or 2 without, "00", the name upper-cased and
    // cut or padded to 8, and the input as 4 digits. "backup 1 vt1 42 switch" gives 1, 3, "00VT1
    // 0042".
    if (verb == "backup") {
        int input = 0;
        if (w.size() < 4 || !toNumber(w[3], input) || input < 0 || input > 9999)
            return "usage: backup <he> <name> <input> [switch]";
        const bool now = w.size() > 4 && w[4].toLower() == "switch";
        QByteArray rec;
        rec.append(char(1));
        rec.append(char(now ? 3 : 2));
        rec.append("00");
        rec.append(w[2].toUpper().left(8).leftJustified(8, ' '));
        rec.append(QByteArray::number(input).rightJustified(4, '0'));
        h->backups.append(rec);
        return {};
    }

    if (verb == "delete") {
        if (w.size() < 3)
            return "usage: delete <he> <key>";
        // The key is padded the same way stored keys are, so short keys still match.
        const QByteArray key = padKey(w[2]);
        if (!h->events.contains(key))
            return "no event " + key;
        deleteEvent(h, nullptr, key);
        return {};
    }

    // The conditional picks which field receives the value; zone allows 0..11 and minutes 0..255,
    // and only a minutes change runs tick.
    if (verb == "zone" || verb == "minutes") {
        int n = 0;
        if (w.size() < 3 || !toNumber(w[2], n) || n < 0 || n > (verb == "zone" ? 11 : 255))
            return "usage: " + verb + " <he> <value>";
        (verb == "zone" ? h->zone : h->minutes) = n;
        if (verb == "minutes")
            tick();
        return {};
    }

    if (verb == "silent" || verb == "badheader" || verb == "twice" || verb == "malformed" ||
        verb == "normal") {
        // Without a count the mode stays on indefinitely (-1); the mode "normal" always clears the
        // count to -1.
        int count = -1;
        if (w.size() > 2 && (!toNumber(w[2], count) || count < 1))
            return "count must be 1 or more";
        h->mode = verb == "silent"      ? Misbehaviour::Silent
                  : verb == "badheader" ? Misbehaviour::BadHeader
                  : verb == "twice"     ? Misbehaviour::Twice
                  : verb == "malformed" ? Misbehaviour::Malformed
                                        : Misbehaviour::None;
        h->modeLeft = h->mode == Misbehaviour::None ? -1 : count;
        return {};
    }

    if (verb == "close") {
        // The connections are moved out first so the head end holds none while they are torn down.
        // Each socket is disconnected from this object before abort, so the simulator's own slots
        // do not run for sockets being removed, and deletion is left to the event loop.
        std::vector<std::unique_ptr<Connection>> conns = std::move(h->conns);
        h->conns.clear();
        for (auto &c : conns) {
            c->socket->disconnect(this);
            c->socket->abort();
            c->socket->deleteLater();
        }
        note(he, "closed " + QByteArray::number(int(conns.size())) + " connection(s)");
        return {};
    }

    if (verb == "send") {
        // The bytes go to every current connection of the head end; with none, nothing is sent and
        // the command still succeeds.
        const QByteArray bytes = unescapeBytes(restAfterWords(line, 2));
        if (bytes.isEmpty())
            return "usage: send <he> <escaped bytes>";
        for (auto &c : h->conns)
            write(h, c.get(), bytes);
        return {};
    }

    return "unknown command \"" + verb + "\"";
}

// headend <he> name= port= zone= minutes= list=
QByteArray HwSim::headEndLine(int he, const QList<QByteArray> &w)
{
    // The head end is created on first mention with a default name; later headend lines change
    // only the options they give. Options are applied one at a time, so a bad value returns after
    // earlier options on the same line have already taken effect.
    Options o;
    QByteArray error;
    if (!readOptions(w, 2, o, error))
        return error;
    auto &slot = m_headEnds[he];
    if (!slot) {
        slot = std::make_unique<HeadEnd>();
        slot->number = he;
        slot->name = "Head End " + QByteArray::number(he);
    }
    HeadEnd *h = slot.get();
    int n = 0;
    if (o.contains("name"))
        h->name = o.value("name");
    if (o.contains("port")) {
        if (!toNumber(o.value("port"), n) || n < 0 || n > 65535)
            return "bad port";
        h->scenarioPort = quint16(n);
    }
    if (o.contains("zone")) {
        if (!toNumber(o.value("zone"), n) || n < 0 || n > 11)
            return "zone must be 0..11";
        h->zone = n;
    }
    if (o.contains("minutes")) {
        if (!toNumber(o.value("minutes"), n) || n < 0 || n > 255)
            return "minutes must be 0..255";
        h->minutes = n;
    }
    if (o.contains("list")) {
        if (!toNumber(o.value("list"), n) || n < 0 || n > 255)
            return "list must be 0..255";
        h->listNo = n;
    }
    return {};
}

// channel <he> <index> key=value..
QByteArray HwSim::channelLine(HeadEnd *h, const QList<QByteArray> &w, bool running)
{
    // The channel starts as a copy of any existing one, so later channel lines edit its fields;
    // value() yields a default channel for a new index.
    int index = 0;
    if (w.size() < 3 || !toNumber(w[2], index) || index < 0 || index > 255)
        return "expected a channel index 0..255";
    Options o;
    QByteArray error;
    if (!readOptions(w, 3, o, error))
        return error;
    SimChannel ch = h->channels.value(index);
    const bool isNew = !h->channels.contains(index);
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QByteArray &k = it.key();
        const QByteArray &v = it.value();
        int n = 0;
        const bool numeric = toNumber(v, n);
        // Numeric fields must fit a signed 16-bit value.
        auto num16 = [&](qint16 &field) {
            if (!numeric || n < -32768 || n > 32767)
                return false;
            field = qint16(n);
            return true;
        };
        bool ok = true;
        // Names are taken verbatim; level accepts 0..255 and is assigned only when in range; the
        // flag fields use parseBool, so any unrecognised text sets them false.
        if (k == "name")
            ch.name = v;
        else if (k == "src")
            ch.srcName = v;
        else if (k == "dest")
            ch.destName = v;
        else if (k == "num")
            ok = num16(ch.num);
        else if (k == "level")
            ok = numeric && n >= 0 && n <= 255 && ((ch.level = n), true);
        else if (k == "def")
            ok = num16(ch.defSrc);
        else if (k == "srcsig")
            ok = num16(ch.srcSig);
        else if (k == "out")
            ok = num16(ch.output);
        else if (k == "destsig")
            ok = num16(ch.destSig);
        else if (k == "backup")
            ok = num16(ch.backupSrc);
        else if (k == "hidden")
            ch.hidden = parseBool(v);
        else if (k == "select")
            ch.select = parseBool(v);
        else if (k == "excluded")
            ch.srcExcluded = parseBool(v);
        else
            return "unknown channel field \"" + k + "\"";
        // Any bad field returns before the insert, so none of the line's fields are stored, since
        // ch is a local copy.
        if (!ok)
            return "bad value for " + k;
    }
    // A new channel whose num is 0, whether omitted or given as 0, takes its index.
    if (isNew && ch.num == 0)
        ch.num = qint16(index);
    h->channels.insert(index, ch);
    // The router starts with every output on its own default source.
    if (ch.level <= 8 || (ch.level >= 80 && ch.level <= 96)) {
        // Only an output not yet routed is seeded, so later channel lines do not undo a router or
        // take already applied.
        if (!h->router[ch.level].contains(ch.output))
            h->router[ch.level].insert(ch.output, ch.defSrc);
    } else if (ch.level >= 10 && ch.level <= 74 && !h->statusDigit.contains(ch.level)) {
        // Levels 10..74 hold a status digit of defSrc - 1 clamped to 0..9: defSrc 5 gives 4,
        // defSrc 0 gives 0, defSrc 20 gives 9. Levels 9, 75..79 and above 96 get neither.
        h->statusDigit.insert(ch.level, qBound(0, ch.defSrc - 1, 9));
    }
    if (running)
        setTableChanged(h);
    return {};
}

// event <he> key=value..
QByteArray HwSim::eventLine(HeadEnd *h, const QList<QByteArray> &w, bool running)
{
    // Unknown fields are rejected before anything else; dest and src must name channels already
    // declared on this head end.
    Options o;
    QByteArray error;
    if (!readOptions(w, 2, o, error))
        return error;
    static const QList<QByteArray> known = {"dest",   "src",  "start",  "dur",     "date",
                                            "status", "auto", "group",  "key",     "desc",
                                            "detail", "mpid", "backup", "comments"};
    for (auto it = o.cbegin(); it != o.cend(); ++it) {
        if (!known.contains(it.key()))
            return "unknown event field \"" + it.key() + "\"";
    }
    int dest = 0;
    int src = 0;
    if (!toNumber(o.value("dest"), dest) || !h->channels.contains(dest))
        return "event needs dest=<channel index> of a known channel";
    if (!toNumber(o.value("src"), src) || !h->channels.contains(src))
        return "event needs src=<channel index> of a known channel";
    const SimChannel d = h->channels.value(dest);
    const SimChannel s = h->channels.value(src);
    // Milliseconds are dropped so event times are whole seconds.
    QDateTime start = now();
    start = start.addMSecs(-start.time().msec());
    // The relative form reads the span after the sign: "+1h" is an hour from now, "-90s" 90
    // seconds ago, and "+5" five minutes since a bare number counts minutes.
    const QByteArray startText = o.value("start", "+0m");
    qint64 secs = 0;
    if (startText.startsWith('+') || startText.startsWith('-')) {
        if (!parseSpan(startText.mid(1), secs))
            return "bad start";
        start = start.addSecs(startText.startsWith('-') ? -secs : secs);
    } else {
        // The absolute form must be hh:mm:ss. The day is today unless date= gives one.
        if (!parseSpan(startText, secs) || !startText.contains(':'))
            return "start must be +span, -span or hh:mm:ss";
        // Example: "25:00:00" is 90000 seconds, which gives the following day at 01:00:00.
        QDate day = start.date();
        if (o.contains("date")) {
            day = QDate::fromString(QString::fromLatin1(o.value("date")), "dd/MM/yyyy");
            if (!day.isValid())
                return "date must be DD/MM/YYYY";
        }
        // The clock face of that day, in the zone of the present; a span past a day
        // counts on from the next midnight.
        start = clockFaceInstant(day.addDays(secs / 86400),
                                 QTime::fromMSecsSinceStartOfDay(int(secs % 86400 * 1000)), start);
    }
    qint64 dur = 0;
    // The default is 30 minutes and a bare number is minutes, so dur=90 lasts 5400 seconds; zero
    // is rejected.
    if (!parseSpan(o.value("dur", "30m"), dur) || dur <= 0)
        return "bad dur";
    const QDateTime end = start.addSecs(dur);
    int n = 0;
    EventRec e;
    // An explicit key is padded like other keys; an event with the same key is replaced by the
    // insert below.
    e.EventKey = o.contains("key") ? padKey(o.value("key")) : nextKey(h);
    e.HeadEnd = quint8(h->number);
    // The level is clamped to the byte range of the record.
    e.Level = quint8(qBound(0, d.level, 255));
    e.SrcInput = s.defSrc;
    e.DestOutput = d.output;
    e.SrcCh = qint16(src);
    e.DestCh = qint16(dest);
    e.DestDefSrc = d.defSrc;
    e.DestBackupSrc = d.backupSrc;
    e.BackupSrc = parseBool(o.value("backup"));
    // Defaults are status StatusActive and automation 2, each overridden only by a valid value.
    e.Status = StatusActive;
    if (o.contains("status")) {
        if (!toNumber(o.value("status"), n) || n < 0 || n > 8)
            return "status must be 0..8";
        e.Status = quint8(n);
    }
    e.Automation = 2;
    if (o.contains("auto")) {
        if (!toNumber(o.value("auto"), n) || n < 0 || n > 2)
            return "auto must be 0..2";
        e.Automation = quint8(n);
    }
    if (o.contains("group")) {
        if (!toNumber(o.value("group"), n) || n < 0 || n > 24)
            return "group must be 0..24";
        e.GroupNo = quint8(n);
    }
    // The group text follows the group number, including the default group when none is given.
    e.GroupText = GroupText(e.GroupNo);
    e.HEText = h->name;
    e.EventDate = start.date();
    e.StartTime = hms(start.time());
    // EventDate is the start date, so an event running past midnight still carries its start day.
    e.EndTime = hms(end.time());
    e.SrcText = s.srcName + " (" + QByteArray::number(s.num) + ")";
    e.DestText = d.destName + " (" + QByteArray::number(d.num) + ")";
    e.Description = o.value("desc");
    e.StatusDetail = o.value("detail");
    e.Duration = hmsOfSeconds(dur);
    e.StartKey = DateKey(start);
    e.EndKey = DateKey(end);
    e.Comments = o.value("comments");
    e.MediaPointID = o.value("mpid");
    e.TimeZone = quint8(h->zone);
    e.InUse = true;
    // While running, the event is advanced before it is stored and a change is signalled after; a
    // scenario load does neither. Removing the key from the deleted set lets a deleted key be
    // reused.
    if (running)
        advanceEvent(h, e);
    h->events.insert(e.EventKey, e);
    h->deleted.remove(e.EventKey);
    if (running)
        changed(h, e.EventKey);
    return {};
}

} // namespace vek::sim
