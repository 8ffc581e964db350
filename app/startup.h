#pragma once
// Start-up: from nothing to a logged-in user in front of the main window.

#include "workspace/pane_layout.h"
#include "dao/dao.h"

#include <QString>
#include <functional>

namespace biz {

// What the program sets on its application before Main: the name the per-user settings are kept
// under, Chinese for Qt's own texts and the widgets' locale, and no quitting when the last window
// closes (the program ends through its exit routine, never because a window happened to close).
void PrepareApplication();

// The program's entry point: program folder, database passwords, one copy per workstation, the
// lock database Only.mdb, the other databases, splash, upgrade, log-in, the after-login steps
// and the display pane's window state. Returns with a user logged in; any refusal ends the
// program on the way.
void Main();

// After a good log-in: the main window and the display pane, the log-on line, the options.
void AfterLogin();

// Opens the lock database with `open` (exclusive, held for the run) and handles its errors:
// the busy errors ask to try again after OK, as often as they last; a missing file, a file held
// exclusively by another copy and any other error end the program with their messages.
dao::DatabasePtr OpenLockDatabase(const std::function<dao::DatabasePtr()>& open);

// The display pane's window state from 系统参数/导航 (the row is created with "2" when missing),
// handed to the display pane.
void ApplyDisplayPaneState();

// Name of the lock that keeps one copy of the program per user of the workstation; tests give
// each case its own.
QString singleInstanceName();
void setSingleInstanceName(const QString& name);

// The goods-entry check that has no effect: it returns at once and changes nothing. (The docked
// windows' notifications are in workspace/pane_layout.h.)
void RefreshGoodsUnitText(const QString& goodsCode);

}  // namespace biz
