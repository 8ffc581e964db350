#pragma once
// The workstation's general options, one plain value for the run: loaded from the settings
// table SysInIs, edited by the options window, stored back by it, and read by everything else.
// Once loaded they stay as the options window leaves them, whether or not its changes were
// stored ("取消" keeps them for the run); the window's close box unloads them, and the next use
// loads them from the settings again.

#include "data/options_slot.h"

#include <QString>

namespace biz {

struct AppState;
class DataSession;


// The options of the run, loaded from the settings first when they are not loaded.
Options& options(DataSession& data);
bool optionsLoaded(const OptionsSlot& slot);
// The next use loads them again (the options window's close box).
void unloadOptions(OptionsSlot& slot);

// Loads the options from the settings (over the loaded ones, or over a fresh value when none are
// loaded) and chooses the remembered home tab of the display pane. Rows that are needed and
// missing are added with their defaults (系统参数/客显选项卡 "1", 系统参数/OrvantaServerMain Is Run "0",
// 系统参数/数据源 "0"); a missing stock-warning row leaves the warning on; a flag whose value is
// neither 0 nor 1 leaves the option as it was. An error of the settings database ends the
// program with its number.
void LoadOptions(DataSession& data);

// Stores the options into the settings: the small buttons, the auto-save interval, the
// server-console flag, the data-source choice and the stock warning. When the data file names
// another file than the business database in use, the system moves to it, first creating and
// seeding a new business database there when replaceDataFile asks for it (never replacing a
// database the program holds open). Last it upgrades the databases. An error of the settings
// database ends the program with its number.
void SaveOptions(DataSession& data);

// The interval as the options window leaves it when its box loses the focus: more than 60
// minutes becomes 60, less than 0 becomes 1, the text becomes the number it starts with; the
// seconds follow, and the periodic save's count starts again.
void NormaliseAutoSaveInterval(AppState& state, Options& o);

}  // namespace biz
