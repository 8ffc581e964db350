/*
 * Watches the request row of the business database and blanks it when one holder has kept it too
 * long. check() reads the row, judgeRequest() decides from it, the clock and the remembered
 * holder, and only a Release verdict writes back. The limit comes in as the text of the minutes
 * box, whose stored value ServerSettings loads and saves. The banner and number-box functions are
 * plain calculations without shared state.
 */
#include "tools/server_console.h"

#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"

#include <cmath>

namespace biz::tools {

namespace {

using runtime::Variant;

bool hasValue(const Variant& v) { return !v.isNull() && !v.isEmpty(); }

const QString kRequestQuery =
    QStringLiteral("Select * From SysIniS Where Index = '数据库参数' And Name = '客户端独占请求'  ");
const QString kSettingsSection = QStringLiteral("Server参数");
const QString kIntervalKey = QStringLiteral("时钟频率");
const QString kMinutesKey = QStringLiteral("独占权最高时间界限");

}  // namespace

int elapsedSeconds(const QDateTime& now, double time) {
    const double today = runtime::serialFromTime(now.time());
    // The size of the gap counts, not its direction: 10:00 against 10:05 gives 300, and so does
    // the reverse.
    const double gap = std::fabs(today - time);
    const double ofDay = gap - std::floor(gap);
    const long long seconds = std::llround(ofDay * 86400.0);
    // A gap just under a full day can round up to 86400, which becomes 0.
    return int(seconds % 86400);
}

RequestVerdict judgeRequest(const std::optional<ExclusiveRequest>& row, QString& lastHolder, double limitMinutes,
                            const QDateTime& now) {
    // A missing or blank holder leaves lastHolder as it was.
    if (!row || !hasValue(row->holder)) return RequestVerdict::Nothing;
    const QString holder = row->holder.toString();
    if (holder.trimmed().isEmpty()) return RequestVerdict::Nothing;
    // A new holder is only noted, however old its request is, so a release takes at least two
    // checks.
    if (holder != lastHolder) {
        lastHolder = holder;
        return RequestVerdict::Noted;
    }
    // A request dated another day is released without regard to the minutes. A row without a date
    // is judged by its time alone.
    if (hasValue(row->date) && row->date.toDouble() != runtime::serialFromDate(now.date())) return RequestVerdict::Release;
    if (!hasValue(row->time)) return RequestVerdict::Nothing;
    // Reaching the limit is enough: with 4 minutes, 240 elapsed seconds release and 239 do not.
    return limitMinutes * 60 <= elapsedSeconds(now, row->time.toDouble()) ? RequestVerdict::Release : RequestVerdict::Nothing;
}

// Narrows by one a frame down to -4, then widens ever more slowly, each spacing n staying for n +
// 4 frames. From 0 to 0 the frames are -1, -2, -3, -4, -3, -2, -2, -1, -1, -1, 0, 0; the last one
// comes from the pass that finds the end reached.
QList<int> bannerSpacings(int start, int end) {
    QList<int> frames;
    int spacing = start, direction = -1, countdown = 0;
    bool turned = false, finished = false;
    while (!finished) {
        if (spacing < -3 && !turned) {
            turned = true;
            direction = 1;
            countdown = spacing + 4;
        }
        if (direction == 1) {
            if (spacing == end) {
                finished = true;
            } else if (--countdown <= 0) {
                ++spacing;
                countdown = spacing + 4;
            }
        } else {
            spacing += direction;
        }
        frames << spacing;
        // An end below the turning point is never reached on the way up: stop at the turn's far side.
        if (turned && spacing > end && end < -3) break;
    }
    return frames;
}

QString numberBoxText(const QString& text) { return runtime::CStr(runtime::Val(text)); }

int checkIntervalMs(const QString& intervalText) {
    // Hundredths of a second times 10 are milliseconds: "10" gives 100.
    const double ms = std::nearbyint(runtime::Val(intervalText) * 10);
    if (!(ms > 0)) return 0;
    return ms > 65535 ? 65535 : int(ms);
}

ServerSettings::Texts ServerSettings::load() {
    auto read = [this](const QString& key, const QString& fallback) {
        auto rs = db_.OpenRecordset(QStringLiteral("Select * From SysIniS Where Index = ? And Name = ?"),
                                    dao::dbOpenDynaset, 0, {kSettingsSection, key});
        if (!rs->Eof()) {
            const Variant shape = rs->Value(QStringLiteral("Shape"));
            // A row without a value is shown as "0"; the default is used only when the row itself
            // is missing.
            return numberBoxText(hasValue(shape) ? shape.toString() : QString());
        }
        rs->AddNew();
        rs->SetValue(QStringLiteral("Index"), kSettingsSection);
        rs->SetValue(QStringLiteral("Name"), key);
        rs->SetValue(QStringLiteral("Shape"), fallback);
        rs->Update();
        return fallback;
    };
    Texts t;
    t.interval = read(kIntervalKey, QStringLiteral("10"));
    t.minutes = read(kMinutesKey, QStringLiteral("4"));
    return t;
}

void ServerSettings::store(const Texts& texts) {
    const QString update = QStringLiteral("Update SysIniS Set Shape = ? Where Index = ? And Name = ?");
    // An Update adds no row, so load() must have created both rows before.
    db_.Execute(update, 0, {texts.interval, kSettingsSection, kIntervalKey});
    db_.Execute(update, 0, {texts.minutes, kSettingsSection, kMinutesKey});
}

RequestVerdict ExclusiveRequestWatch::check(const QString& minutesText) {
    try {
        auto rs = db_.OpenRecordset(kRequestQuery, dao::dbOpenDynaset);
        std::optional<ExclusiveRequest> row;
        if (!rs->Eof())
            row = ExclusiveRequest{rs->Value(QStringLiteral("Shape")), rs->Value(QStringLiteral("Date")),
                                   rs->Value(QStringLiteral("Time"))};
        const RequestVerdict verdict = judgeRequest(row, lastHolder_, runtime::Val(minutesText), runtime::currentDateTime());
        // Release needs a holder, so a row was read and rs stands on it.
        if (verdict == RequestVerdict::Release) {
            rs->Edit();
            // A single blank counts as no holder in judgeRequest(), so the next check finds
            // nothing to do.
            rs->SetValue(QStringLiteral("Shape"), QStringLiteral(" "));
            rs->Update();
            // Sent only after the row is written. The name is the released holder's, since Release
            // requires it to equal lastHolder_.
            Q_EMIT released(lastHolder_);
        }
        return verdict;
    } catch (const dao::DaoError& e) {
        Q_EMIT failed(QStringLiteral("检查独占请求失败：%1 %2").arg(e.number()).arg(e.description()));
    } catch (const runtime::RuntimeError& e) {
        Q_EMIT failed(QStringLiteral("检查独占请求失败：%1").arg(e.number()));
    }
    return RequestVerdict::Nothing;
}

}  // namespace biz::tools
