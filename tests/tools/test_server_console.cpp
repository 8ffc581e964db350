// The console's check of the exclusive-use request with a fixed clock, its settings rows and
// boxes, and the banner's spacing sequence.

#include "runtime/datetime.h"
#include "tests/support/database_fixture.h"
#include "tools/server_console.h"

using namespace biz::tools;
using runtime::Variant;

namespace {

// Checks the request verdict, the box and interval conversions and the banner spacings as plain
// functions, then drives the settings and the watch against a database. The instant set here is
// the shared reference: the verdict table is judged at it, and the database test copies it into a
// variable its clock reads. That last test replays several of the table's rules as one sequence,
// whose order matters because the watch remembers the holder it saw.
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 30, 0));

Variant day(int y, int m, int d) { return Variant::date(runtime::serialFromDate(QDate(y, m, d))); }
Variant at(int h, int mi, int s) { return Variant::date(runtime::serialFromTime(QTime(h, mi, s))); }

TEST(ServerConsoleCheck, ReleaseTable) {
    const Variant today = day(2026, 3, 10);
    struct Case {
        const char* name;
        std::optional<ExclusiveRequest> row;
        // The holder remembered from the previous check. A non-blank holder that differs from it,
        // even by a trailing space, is only noted and takes its place; date and time count once
        // the two match.
        QString lastHolder;
        // In minutes: with 4, a request made at 14:26:00 is 240 seconds old at 14:30:00 and
        // released, one made at 14:26:01 is 239 seconds old and left. The sign is ignored, so
        // 14:34:00 is released too. Another date releases whatever the time; a null date leaves
        // the decision to the time.
        double limit;
        RequestVerdict verdict;
        QString lastAfter;
    } cases[] = {
        {"first sighting is only noted", ExclusiveRequest{QStringLiteral("A"), today, at(0, 0, 0)}, QString(), 4,
         RequestVerdict::Noted, QStringLiteral("A")},
        {"another holder is noted", ExclusiveRequest{QStringLiteral("B"), today, at(0, 0, 0)}, QStringLiteral("A"), 4,
         RequestVerdict::Noted, QStringLiteral("B")},
        {"holder compared exactly", ExclusiveRequest{QStringLiteral("a "), today, at(0, 0, 0)}, QStringLiteral("a"), 4,
         RequestVerdict::Noted, QStringLiteral("a ")},
        {"other date", ExclusiveRequest{QStringLiteral("A"), day(2026, 3, 9), at(14, 29, 59)}, QStringLiteral("A"), 4,
         RequestVerdict::Release, QStringLiteral("A")},
        {"date with a time part", ExclusiveRequest{QStringLiteral("A"),
                                                   Variant::date(runtime::serialFromDate(QDate(2026, 3, 10)) + 0.5),
                                                   at(14, 29, 59)},
         QStringLiteral("A"), 4, RequestVerdict::Release, QStringLiteral("A")},
        {"today without time", ExclusiveRequest{QStringLiteral("A"), today, Variant::null()}, QStringLiteral("A"), 0,
         RequestVerdict::Nothing, QStringLiteral("A")},
        {"elapsed equals limit", ExclusiveRequest{QStringLiteral("A"), today, at(14, 26, 0)}, QStringLiteral("A"), 4,
         RequestVerdict::Release, QStringLiteral("A")},
        {"one second short", ExclusiveRequest{QStringLiteral("A"), today, at(14, 26, 1)}, QStringLiteral("A"), 4,
         RequestVerdict::Nothing, QStringLiteral("A")},
        {"limit 0", ExclusiveRequest{QStringLiteral("A"), today, at(14, 30, 0)}, QStringLiteral("A"), 0,
         RequestVerdict::Release, QStringLiteral("A")},
        {"later time counts by its size", ExclusiveRequest{QStringLiteral("A"), today, at(14, 34, 0)},
         QStringLiteral("A"), 4, RequestVerdict::Release, QStringLiteral("A")},
        {"no date, time within", ExclusiveRequest{QStringLiteral("A"), Variant::null(), at(14, 29, 0)},
         QStringLiteral("A"), 4, RequestVerdict::Nothing, QStringLiteral("A")},
        {"blank holder", ExclusiveRequest{QStringLiteral("  "), day(2026, 3, 9), at(0, 0, 0)}, QStringLiteral("A"), 0,
         RequestVerdict::Nothing, QStringLiteral("A")},
        {"null holder", ExclusiveRequest{Variant::null(), day(2026, 3, 9), at(0, 0, 0)}, QStringLiteral("A"), 0,
         RequestVerdict::Nothing, QStringLiteral("A")},
        {"no row", std::nullopt, QStringLiteral("A"), 0, RequestVerdict::Nothing, QStringLiteral("A")},
    };
    for (const Case& c : cases) {
        QString last = c.lastHolder;
        EXPECT_EQ(judgeRequest(c.row, last, c.limit, kNow), c.verdict) << c.name;
        EXPECT_EQ(last, c.lastAfter) << c.name;
    }
}

TEST(ServerConsoleCheck, NumberBoxesAndTheInterval) {
    // Only the leading number of the text is read and written back in its shortest form; empty
    // text counts as 0.
    const std::pair<QString, QString> boxes[] = {
        {QStringLiteral("0012"), QStringLiteral("12")}, {QStringLiteral("1.50"), QStringLiteral("1.5")},
        {QStringLiteral("3abc"), QStringLiteral("3")},  {QString(), QStringLiteral("0")},
        {QStringLiteral("10.0"), QStringLiteral("10")},
    };
    for (const auto& [typed, shown] : boxes) EXPECT_EQ(numberBoxText(typed), shown) << typed.toStdString();
    // The interval is ten times the typed number, held to 0 through 65535: -3 would give -30 and
    // becomes 0, 99999 would give 999990 and becomes 65535.
    const std::pair<QString, int> intervals[] = {
        {QStringLiteral("10"), 100}, {QStringLiteral("2.5"), 25}, {QStringLiteral("0"), 0},
        {QStringLiteral("-3"), 0},   {QStringLiteral("6553.5"), 65535}, {QStringLiteral("99999"), 65535},
        {QStringLiteral("0.25"), 2},  // 2.5 ms: halves to even
    };
    for (const auto& [text, ms] : intervals) EXPECT_EQ(checkIntervalMs(text), ms) << text.toStdString();
}

TEST(ServerConsoleBanner, SpacingSequences) {
    const QList<int> first = bannerSpacings(128, -2);
    ASSERT_EQ(first.size(), 135);
    // Falls by one from 127 to -4 at index 131, two below the requested end of -2; the three
    // entries left climb back to -2 and repeat it, 132 + 3 = 135.
    for (int i = 0; i < 132; ++i) EXPECT_EQ(first[i], 127 - i);
    EXPECT_EQ(first.mid(132), (QList<int>{-3, -2, -2}));
    EXPECT_EQ(bannerSpacings(128, 0).size(), 140);
    EXPECT_EQ(bannerSpacings(128, -1).size(), 137);
    EXPECT_EQ(bannerSpacings(128, 0).last(), 0);
}

class ServerConsoleDb : public DatabaseTest {};

TEST_F(ServerConsoleDb, SettingsRowsAreMadeAndTheWatchReleasesAfterTheLimit) {
    data(QStringLiteral("Delete From SysIniS Where Index = 'Server参数'"));
    ServerSettings settings(dataDb());
    EXPECT_EQ(settings.load().interval, QStringLiteral("10"));
    settings.store({QStringLiteral("2.5"), QStringLiteral("1")});
    const ServerSettings::Texts t = settings.load();
    EXPECT_EQ(t.interval, QStringLiteral("2.5"));
    EXPECT_EQ(t.minutes, QStringLiteral("1"));
    // One row each for interval and minutes: storing over loaded settings must not add a second
    // pair.
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From SysIniS Where Index = 'Server参数'")), 2);

    data(QStringLiteral("Delete From SysIniS Where Index = '数据库参数' And Name = '客户端独占请求'"));
    data(QStringLiteral("Insert Into SysIniS (Index, Name, Shape, [Date], [Time]) Values ('数据库参数', '客户端独占请求', ?, ?, ?)"),
         {QStringLiteral("站点1"), day(2026, 3, 10), at(14, 29, 0)});
    QDateTime now = kNow;
    // The lambda holds now by reference, so assigning to now moves the clock without setting it
    // again.
    session().runtime().setClock([&now] { return now; });
    ExclusiveRequestWatch watch(dataDb());
    QStringList released;
    QObject::connect(&watch, &ExclusiveRequestWatch::released, [&](const QString& h) { released << h; });
    // Already 60 seconds old, equal to the limit of 1 minute, yet a holder seen for the first time
    // is only noted.
    EXPECT_EQ(watch.check(QStringLiteral("1")), RequestVerdict::Noted);
    now = kNow.addSecs(-1);
    EXPECT_EQ(watch.check(QStringLiteral("1")), RequestVerdict::Nothing);
    now = kNow;
    // The minutes text is read by its leading number, so 1abc means 1; the second that was missing
    // in the check before has now passed.
    EXPECT_EQ(watch.check(QStringLiteral("1abc")), RequestVerdict::Release);
    EXPECT_EQ(released, QStringList{QStringLiteral("站点1")});
    // The release keeps the row and overwrites the holder with one space, which the next check
    // takes as blank and answers with Nothing.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select Shape From SysIniS Where Index = '数据库参数' And Name = '客户端独占请求'")),
              (QList<QStringList>{{QStringLiteral(" ")}}));
    EXPECT_EQ(watch.check(QStringLiteral("1")), RequestVerdict::Nothing);
}

}  // namespace
