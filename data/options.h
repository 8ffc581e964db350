#pragma once
// The general options between the settings table SysInIs and the options window (frmOptions),
// which then holds the current options for the rest of the program.

namespace biz {

// Fills the options window from the settings (loading the window when it is not loaded, whose
// load step fills it) and selects the remembered home tab of the display pane. Rows the window
// needs and does not find are added with their defaults (系统参数/客显选项卡 "1",
// 系统参数/OrvantaServerMain Is Run "0", 系统参数/数据源 "0"); a missing stock-warning row leaves
// the warning on. An error of the settings database ends the program with its number.
void LoadOptions();

// Stores the options window into the settings: the small buttons, the auto-save interval, the
// server-console flag, the data-source choice and the stock warning. When the data-file box names
// another file than the business database in use, the system moves to it, first creating and
// seeding a new business database there when the window asks for it (never replacing a database
// the program holds open). Last it upgrades the databases. An error of the settings database ends
// the program with its number.
void SaveOptions();

}  // namespace biz
