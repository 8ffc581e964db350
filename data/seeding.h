#pragma once
// The rows a new business database needs before anyone can log in to it.

namespace dao {
class Database;
}

namespace biz {

// Writes into the held business database the built-in group "Administrator" holding every right
// of the catalogue Quan2Xian4 (SysNC.mdb, in table order, each followed by ";"), its two users
// (the administrator, number 0, and the temporary user "z"; their passwords from the program
// settings, stored as salted hashes) and the attendance scheme "办公室考勤" they refer to.
// All or nothing: an error leaves no row behind and goes to the caller.
void SeedDataDatabase(dao::Database& data, dao::Database& settings);
// Transitional, for code not yet handed the data part: the same into the business and settings
// databases the current session holds.
void SeedDataDatabase();

}  // namespace biz
