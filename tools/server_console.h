#pragma once
// The server console's logic: the check of the exclusive-use request 数据库参数/客户端独占请求 of
// the business database, the server settings rows (Server参数/时钟频率 and 独占权最高时间界限) and
// the banner's spacing sequence. The window only drives them: a timer calls check(), the settings
// window shows and applies ServerSettings.

#include "dao/dao.h"
#include "runtime/variant.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace biz::tools {

// The fields of the request row the check reads.
struct ExclusiveRequest {
    runtime::Variant holder;  // Shape
    runtime::Variant date;    // Date: the day of the request
    runtime::Variant time;    // Time: its time of day
};

enum class RequestVerdict {
    Nothing,  // no holder, or the same holder still within the limit
    Noted,    // a holder other than the last one: noted, released at a later check at the earliest
    Release,  // the same holder kept it too long: blank it
};

// The decision of one check on the row (none when it is missing). `lastHolder` is the console's
// memory of the holder it saw last; a new holder replaces it. `limitMinutes` is the minutes box's
// number; `now` the runtime clock's moment.
RequestVerdict judgeRequest(const std::optional<ExclusiveRequest>& row, QString& lastHolder, double limitMinutes,
                            const QDateTime& now);

// The seconds between the time of day of `now` and `time` (a time-of-day serial), by its size:
// 0 to 86399.
int elapsedSeconds(const QDateTime& now, double time);

// The extra spacings, one per frame, at which a banner line is drawn from `start` to `end`.
QList<int> bannerSpacings(int start, int end);

// A number box's text: the number at the start of the text in its text form ("0012" -> "12",
// "1.50" -> "1.5", "3abc" -> "3", "" -> "0").
QString numberBoxText(const QString& text);
// The check timer's interval for the interval box (hundredths of a second): milliseconds, halves
// to even, 0 (no checks) below 0 and at most 65535.
int checkIntervalMs(const QString& intervalText);

// The two settings rows of the business database.
class ServerSettings {
public:
    explicit ServerSettings(dao::Database& db) : db_(db) {}
    // Reads both rows, adding a missing one with its default ("10", "4"); the boxes' texts.
    struct Texts {
        QString interval;
        QString minutes;
    };
    Texts load();
    // Writes both boxes' texts into their rows.
    void store(const Texts& texts);

private:
    dao::Database& db_;
};

// The console's check over the business database. Holds the last holder seen.
class ExclusiveRequestWatch : public QObject {
    Q_OBJECT
public:
    explicit ExclusiveRequestWatch(dao::Database& db, QObject* parent = nullptr) : QObject(parent), db_(db) {}
    // One check with the minutes box's text at this moment. Database errors are caught and
    // announced (failed), so that the caller's timer runs again.
    RequestVerdict check(const QString& minutesText);
    const QString& lastHolder() const { return lastHolder_; }

Q_SIGNALS:
    void released(const QString& holder);
    void failed(const QString& message);

private:
    dao::Database& db_;
    QString lastHolder_;
};

}  // namespace biz::tools
