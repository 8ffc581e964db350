#pragma once
// Bringing the databases of an older release up to the fields, rows and settings of this one.

namespace biz {

class DataSession;

// Runs every step of the upgrade, in order, over SysNC.mdb, the business database and Only.mdb.
// Each step looks at the databases and writes only what is missing, so a second run changes
// nothing. The settings and the business database each record the level of upgrade they were
// brought to once all their steps ran through; at a later start their steps are passed by, and
// the start reads a row instead of rewriting tables. Steps that may fail harmlessly (a column that cannot be added while another station
// holds its table, a missing table) are passed over and tried again at the next run; an error
// of any other step ends the program with its number and description, and so does a caption
// that two field-dictionary rows share ("发现重名字段").
//
// Unlike older releases, the upgrade leaves alone what users change later: a function-panel
// icon path is rewritten only when it leads to no picture, and pane-layout rows are deleted by
// number only while they are rows of the old layout (no task kind recorded).
//
// The session's upgrade mend (DataSession::upgradeMend) is the last step of the business database;
// it runs with the others, only while the level is not reached, and an error of it is passed over,
// so that the next start tries it again. A session without one leaves the business level
// unrecorded: a level says that every step ran.
void UpgradeDatabases(const DataSession& data);

}  // namespace biz
