#pragma once
// The workstation's options as the session keeps them (data/options.h loads, stores and hands
// them out).

#include <QString>

namespace biz {

struct Options {
    // 小的工具条按钮: the function panel shows small buttons with their pictures only.
    bool smallToolButtons = false;
    // The auto-save interval as shown, in minutes, and the same in seconds as text (the value
    // the periodic save reads); NormaliseAutoSaveInterval keeps the two in step.
    QString autoSaveInterval = QStringLiteral("10");
    QString autoSaveSecondsText = QStringLiteral("600");
    // 资料数据库位置: the business database's file as the settings name it, and whether storing
    // creates a new database there first.
    QString dataFile;
    bool replaceDataFile = false;
    // OrvantaServerMain Is Run.
    bool serverConsole = false;
    // 数据源: 0 the data file, 1 an ODBC source, -1 when none is chosen yet.
    int dataSource = -1;
    // 商品产生 0 库存时提示: the stock warning of a sale.
    bool stockWarning = false;

    // The seconds between two saves of the current task's state.
    int autoSaveSeconds() const;
};

// The options as the session keeps them: `loaded` false until the first use loads them.
struct OptionsSlot {
    Options value;
    bool loaded = false;
};

}  // namespace biz
