#pragma once
// The rows a new business database needs before anyone can log in to it.

namespace dao {
class Database;
}

namespace biz {

struct AppState;

// Writes into the held business database the built-in group "Administrator" holding every right
// of the catalogue Quan2Xian4 (SysNC.mdb, in table order, each followed by ";"), its two users
// (the administrator, number 0, and the temporary user "z"; their passwords from the program
// settings of `state`'s program folder, stored as salted hashes; "z" must change its password at
// its first log-in, ZYM "1") and the attendance scheme
// "办公室考勤" they refer to. All or nothing: an error leaves no row behind and goes to the caller.
void SeedDataDatabase(dao::Database& data, dao::Database& settings, const AppState& state);

}  // namespace biz
