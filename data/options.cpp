#include "data/options.h"

#include "data/data_session.h"
#include "data/databases.h"
#include "data/seeding.h"
#include "data/session_events.h"
#include "data/settings.h"
#include "data/unhandled_error.h"
#include "data/upgrade.h"
#include "runtime/functions.h"
#include "schema/data_database.h"

namespace biz {

namespace {

const QString kSystem = QStringLiteral("系统参数");
const QString kSmallButtons = QStringLiteral("小的工具条按钮");
const QString kInterval = QStringLiteral("自动保存数据时间间隔");
const QString kDataFile = QStringLiteral("资料数据库位置");
const QString kHomeTab = QStringLiteral("客显选项卡");
const QString kServerFlag = QStringLiteral("OrvantaServerMain Is Run");
const QString kDataSource = QStringLiteral("数据源");
const QString kStockWarning = QStringLiteral("商品产生 0 库存时提示");

// An option set from a stored flag: 0 clears it, 1 sets it, other values leave it.
void setFromFlag(bool& option, double flag) {
    if (flag == 0) option = false;
    if (flag == 1) option = true;
}

QString flagOf(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

void chooseHomeTab(DataSession& data, int index) {
    if (index < 1 || index > 3) return;
    data.state().homeTab = index;
    Q_EMIT data.events().homeTabChosen(index);
}

void loadInto(DataSession& data, Options& o) {
    {
        auto rs = data.settingsDatabase()->OpenRecordset(QStringLiteral("Select * From SysInIs Where Index = ?"), dao::dbOpenDynaset,
                                                         0, {kSmallButtons});
        if (rs->RecordCount() >= 1) {
            const QString value = rs->Value(QStringLiteral("Name")).displayText();
            if (value == QStringLiteral("0")) o.smallToolButtons = false;
            if (value == QStringLiteral("1")) o.smallToolButtons = true;
        }
    }
    if (auto interval = ReadSetting(data, kSystem, kInterval)) {
        o.autoSaveInterval = *interval;
        NormaliseAutoSaveInterval(data.state(), o);
    }
    // Without its row the option names the database in use, so storing moves nothing.
    o.dataFile = ReadSetting(data, kSystem, kDataFile).value_or(data.state().dataPath);

    if (auto tab = ReadSetting(data, kSystem, kHomeTab)) {
        chooseHomeTab(data, int(settingNumber(*tab)));
    } else {
        WriteSetting(data, kSystem, kHomeTab, QStringLiteral("1"));
        chooseHomeTab(data, 1);
    }

    setFromFlag(o.serverConsole, settingNumber(ReadSettingOrAdd(data, kSystem, kServerFlag, QStringLiteral("0"))));

    const double source = settingNumber(ReadSettingOrAdd(data, kSystem, kDataSource, QStringLiteral("0")));
    if (source == 0 || source == 1) o.dataSource = int(source);

    if (auto warning = ReadSetting(data, kSystem, kStockWarning)) {
        setFromFlag(o.stockWarning, settingNumber(*warning));
    } else {
        o.stockWarning = true;
    }
}

// The data-file step: points the system at the file of the options when it is another one than
// the business database in use.
void storeDataFile(DataSession& data, const Options& o) {
    AppState& s = data.state();
    const QString wanted = o.dataFile;
    if (wanted == s.dataPath) return;
    const QString wantedFile = resolvePath(s, wanted);
    // The same file under another spelling is no move, and never a file to replace.
    if (sameFile(wantedFile, data.dataFilePath())) return;

    const bool replace = o.replaceDataFile;
    // Defence in depth: the window refuses these files already; storing never replaces a
    // database the program holds open.
    if (replace && data.isProgramDatabaseFile(wantedFile)) return;

    WriteSetting(data, kSystem, kDataFile, wanted);
    if (replace) {
        removeDatabaseFile(wantedFile);
        const bool created = CreateDataDatabase(wantedFile, s.dataPassword);
        data.OpenDatabases();
        s.dataPath = wanted;
        // Only the database just made is seeded: when the creation failed, the business
        // database now open is an older one (the fallback), which has its users already.
        if (created && data.databaseIsOpen(HeldDatabase::Business) && sameFile(data.businessDatabase()->Name(), wantedFile))
            SeedDataDatabase(*data.businessDatabase(), *data.settingsDatabase(), data.state());
    } else {
        s.dataPath = wanted;
    }
    data.OpenDatabases();
}

void saveFrom(DataSession& data, const Options& o) {
    dao::Database& settings = *data.settingsDatabase();
    {
        auto rs = settings.OpenRecordset(QStringLiteral("Select * From SysInIs Where Index = ?"), dao::dbOpenDynaset, 0, {kSmallButtons});
        if (rs->RecordCount() >= 1) {
            rs->Edit();
        } else {
            rs->AddNew();
            rs->SetValue(QStringLiteral("Index"), kSmallButtons);
        }
        rs->SetValue(QStringLiteral("Name"), flagOf(o.smallToolButtons));
        rs->Update();
    }
    WriteSetting(data, kSystem, kInterval, o.autoSaveInterval);
    WriteSetting(data, kSystem, kServerFlag, flagOf(o.serverConsole));
    WriteSetting(data, kSystem, kDataSource, o.dataSource == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    storeDataFile(data, o);
    WriteSetting(data, kSystem, kStockWarning, flagOf(o.stockWarning));
}

}  // namespace

int Options::autoSaveSeconds() const { return int(runtime::Val(runtime::Variant(autoSaveSecondsText))); }

Options& options(DataSession& data) {
    if (!data.optionsSlot().loaded) LoadOptions(data);
    return data.optionsSlot().value;
}

bool optionsLoaded(const OptionsSlot& slot) { return slot.loaded; }

void unloadOptions(OptionsSlot& slot) { slot = OptionsSlot(); }

void LoadOptions(DataSession& data) {
    OptionsSlot& state = data.optionsSlot();
    if (!state.loaded) {
        state.value = Options();
        // The design interval holds until the settings say otherwise.
        NormaliseAutoSaveInterval(data.state(), state.value);
    }
    state.loaded = true;
    runEndingOnError([&] { loadInto(data, state.value); });
    Q_EMIT data.events().optionsLoaded();
}

void SaveOptions(DataSession& data) {
    runEndingOnError([&data] { saveFrom(data, options(data)); });
    UpgradeDatabases(data);
}

void NormaliseAutoSaveInterval(AppState& state, Options& o) {
    const auto number = [&] { return runtime::Val(runtime::Variant(o.autoSaveInterval)); };
    double value = number();
    o.autoSaveInterval = value > 60 ? QStringLiteral("60") : settingText(value);
    if (number() < 0) o.autoSaveInterval = QStringLiteral("1");
    o.autoSaveSecondsText = settingText(number() * 60);
    state.autoSaveCount = 0;
}

}  // namespace biz
