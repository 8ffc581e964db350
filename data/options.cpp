#include "data/options.h"

#include "data/databases.h"
#include "data/seeding.h"
#include "data/settings.h"
#include "data/unhandled_error.h"
#include "data/upgrade.h"
#include "runtime/functions.h"
#include "schema/data_database.h"
#include "tools/frm_options.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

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


// A check box set from a stored flag: 0 clears it, 1 checks it, other values leave it.
void setFromFlag(QCheckBox* box, double flag) {
    if (flag == 0) box->setChecked(false);
    if (flag == 1) box->setChecked(true);
}

QString flagOf(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

void selectHomeTab(int index) {
    if (index < 1 || index > 3) return;
    appState().homeTab = index;
    if (optionsSeams().selectHomeTab) optionsSeams().selectHomeTab(index);
}

void loadInto(frmOptions& f) {
    {
        auto rs = settingsDatabase()->OpenRecordset(QStringLiteral("Select * From SysInIs Where Index = %1").arg(dao::SqlQuote(kSmallButtons)));
        if (rs->RecordCount() >= 1) {
            const QString value = rs->Value(QStringLiteral("Name")).displayText();
            if (value == QStringLiteral("0")) f.Check1[2]->setChecked(false);
            if (value == QStringLiteral("1")) f.Check1[2]->setChecked(true);
        }
    }
    if (auto interval = ReadSetting(kSystem, kInterval)) {
        f.Text2->setText(*interval);
        f.Text2_LostFocus();
    }
    // Without its row the box shows the database in use, so storing moves nothing.
    f.Text1->setText(ReadSetting(kSystem, kDataFile).value_or(appState().dataPath));

    if (auto tab = ReadSetting(kSystem, kHomeTab)) {
        selectHomeTab(int(settingNumber(*tab)));
    } else {
        WriteSetting(kSystem, kHomeTab, QStringLiteral("1"));
        selectHomeTab(1);
    }

    setFromFlag(f.Check2, settingNumber(ReadSettingOrAdd(kSystem, kServerFlag, QStringLiteral("0"))));

    const double source = settingNumber(ReadSettingOrAdd(kSystem, kDataSource, QStringLiteral("0")));
    if (source == 0 || source == 1) f.Option1_Click(int(source));

    if (auto warning = ReadSetting(kSystem, kStockWarning)) {
        setFromFlag(f.Check3, settingNumber(*warning));
    } else {
        f.Check3->setChecked(true);
    }
}

// The data-file step: points the system at the file in the box when it is another one than the
// business database in use.
void storeDataFile(frmOptions& f) {
    AppState& s = appState();
    const QString wanted = f.Text1->text();
    if (wanted == s.dataPath) return;
    const QString wantedFile = resolvePath(wanted);
    // The same file under another spelling is no move, and never a file to replace.
    if (sameFile(wantedFile, dataFilePath())) return;

    const bool replace = f.Text1Tag == QStringLiteral("Kill");
    // Defence in depth: the window refuses these files already; storing never replaces a
    // database the program holds open.
    if (replace && isProgramDatabaseFile(wantedFile)) return;

    WriteSetting(kSystem, kDataFile, wanted);
    if (replace) {
        removeDatabaseFile(wantedFile);
        const bool created = CreateDataDatabase(wantedFile, s.dataPassword);
        OpenDatabases();
        s.dataPath = wanted;
        // Only the database just made is seeded: when the creation failed, the business
        // database now open is an older one (the fallback), which has its users already.
        dao::DatabasePtr data = GetDatabase(kDataDbKey);
        if (created && data && sameFile(data->Name(), wantedFile)) SeedDataDatabase();
    } else {
        s.dataPath = wanted;
    }
    OpenDatabases();
}

void saveFrom(frmOptions& f) {
    dao::Database& settings = *settingsDatabase();
    {
        auto rs = settings.OpenRecordset(QStringLiteral("Select * From SysInIs Where Index = %1").arg(dao::SqlQuote(kSmallButtons)));
        if (rs->RecordCount() >= 1) {
            rs->Edit();
        } else {
            rs->AddNew();
            rs->SetValue(QStringLiteral("Index"), kSmallButtons);
        }
        rs->SetValue(QStringLiteral("Name"), flagOf(f.Check1[2]));
        rs->Update();
    }
    WriteSetting(kSystem, kInterval, f.Text2->text());
    WriteSetting(kSystem, kServerFlag, flagOf(f.Check2));
    WriteSetting(kSystem, kDataSource, f.Option1[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    storeDataFile(f);
    WriteSetting(kSystem, kStockWarning, flagOf(f.Check3));
}

}  // namespace

void LoadOptions() {
    // Loading the window runs its load step, which fills it: nothing is left to do here.
    if (!frmOptions::isLoaded()) {
        frmOptions::instance();
        return;
    }
    runEndingOnError([] { loadInto(frmOptions::instance()); });
}

void SaveOptions() {
    runEndingOnError([] { saveFrom(frmOptions::instance()); });
    UpgradeDatabases();
}

}  // namespace biz
