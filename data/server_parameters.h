#pragma once
// The business database's own settings table SysIniS (currencies, the exclusive-use request and
// the server console's settings, alike for every station that shares the database). Not to be
// confused with SysInIs of SysNC.mdb.

namespace dao {
class Database;
}

namespace biz {

class DataSession;

// Makes sure the held business database has SysIniS: a database of an older release that lacks
// it gets the table with its four default rows (数据库参数/客户端独占请求 " ", 数据库参数/写入次数 " ",
// Server参数/时钟频率 "10", Server参数/独占权最高时间界限 "4"). A table that exists is left as
// it is, rows or none. Without an open business database, or when the table cannot be read for
// another reason than its absence, nothing happens. Errors while creating go to the caller.
void EnsureServerParameters(const DataSession& data);
// The same for a business database the caller holds open.
void EnsureServerParameters(dao::Database& business);

}  // namespace biz
