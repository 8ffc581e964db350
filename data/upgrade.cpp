#include "data/upgrade.h"

#include "data/data_session.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/program_settings.h"
#include "data/staff_account.h"
#include "data/unhandled_error.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/catalogue.h"
#include "data/dictionary_table.h"
#include "schema/field_codes.h"

#include <QFileInfo>

namespace biz {

namespace {

using dao::Database;
using runtime::Variant;

// ------------------------------------------------------------------ upgrade level

// The level of upgrade a database has been brought to is recorded in its own settings table
// (SysInIs of the settings database, SysIniS of the business database). Raise it with every step
// added: a database whose level is lower, or that has none (an older release), gets every step
// of its own again; the steps are written so that rerunning them changes only what is missing.
constexpr int kUpgradeLevel = 3;
const QString kLevelSection = QStringLiteral("系统参数");
const QString kLevelKey = QStringLiteral("数据库升级");

// The steps that write one database: due while its level is below kUpgradeLevel. A step that
// passes over an error (a table another station holds, say) leaves the level unrecorded, so
// that the next start runs the steps again.
struct DatabaseSteps {
    bool due = false;
    bool passedOver = false;
};

DatabaseSteps settingsSteps, businessSteps;
DatabaseSteps* stepsRunning = nullptr;

// A step's error passed over, and noted against the database whose steps are running.
template <class Step>
void passOver(Step&& step) {
    if (!ignoringErrors(step) && stepsRunning) stepsRunning->passedOver = true;
}

template <class Step>
void stepOf(DatabaseSteps& steps, Step&& step) {
    if (!steps.due) return;
    stepsRunning = &steps;
    step();
    stepsRunning = nullptr;
}

// A step that writes the settings database (SysNC.mdb).
template <class Step>
void settingsStep(Step&& step) {
    stepOf(settingsSteps, step);
}

// A step that writes the business database.
template <class Step>
void businessStep(Step&& step) {
    stepOf(businessSteps, step);
}

bool levelReached(Database& d, const QString& table) {
    auto rs = d.OpenRecordset(QStringLiteral("Select Shape From %1 Where Index = ? And Name = ?").arg(dao::SqlName(table)),
                              dao::dbOpenSnapshot, 0, {kLevelSection, kLevelKey});
    return !rs->Eof() && rs->Fields(0).Value().displayText().trimmed().toInt() >= kUpgradeLevel;
}

// Written after every step of the database has run through, so that a database whose upgrade was
// cut short (an error that ended the program, a power cut) has no level and gets it all again.
void recordLevel(Database& d, const QString& table) {
    auto rs = d.OpenRecordset(QStringLiteral("Select * From %1 Where Index = ? And Name = ?").arg(dao::SqlName(table)),
                              dao::dbOpenDynaset, 0, {kLevelSection, kLevelKey});
    if (rs->Eof()) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("Index"), kLevelSection);
        rs->SetValue(QStringLiteral("Name"), kLevelKey);
    } else {
        rs->Edit();
    }
    rs->SetValue(QStringLiteral("Shape"), QString::number(kUpgradeLevel));
    rs->Update();
}

// ------------------------------------------------------------------ helpers


// The business database for the steps that add its columns; null when it is not open, and
// those steps are passed over.
Database* dataDbIfOpen(const DataSession& data) {
    Database* d = nullptr;
    ignoringErrors([&] { d = &*data.businessDatabase(); });
    return d;
}

bool finds(Database& d, const QString& sql, const QList<Variant>& parameters = {}) {
    return d.OpenRecordset(sql, dao::dbOpenDynaset, 0, parameters)->RecordCount() >= 1;
}

// A field-dictionary row, added when no row carries its caption.
struct DictionaryRow {
    const char* code;
    const char* caption;
    const char* editor;
    const char* type;
    Variant size;
};

void addDictionaryRowByCaption(const DataSession& data, const DictionaryRow& row) {
    Database& d = *data.settingsDatabase();
    const QString caption = QString::fromUtf8(row.caption);
    auto rs = d.OpenRecordset(QStringLiteral("Select * From Shu3Xing4Lan2 Where Name = ? "), dao::dbOpenDynaset, 0, {caption});
    if (rs->RecordCount() >= 1) return;
    rs->AddNew();
    rs->SetValue(QStringLiteral("Index"), QString::fromUtf8(row.code));
    rs->SetValue(QStringLiteral("OpenFang1Shi4"), QString::fromUtf8(row.editor));
    rs->SetValue(QStringLiteral("Name"), caption);
    rs->SetValue(QStringLiteral("Lei4Xeng2"), QString::fromUtf8(row.type));
    rs->SetValue(QStringLiteral("Dia4Xiao3"), row.size);
    rs->Update();
}

// A column added to a table of an older release. The table's definition tells whether it is
// there already: an existing column keeps its own type, size and properties.
struct Column {
    const char* table;
    const char* name;
    int type;
    int size;
    bool validationText = true;  // the validation text is set to one blank
    const char* defaultValue = "";
};

void addColumn(Database& d, const Column& c) {
    passOver([&] {
        dao::TableDef def = d.TableDefs().Item(QString::fromUtf8(c.table));
        const QString name = QString::fromUtf8(c.name);
        if (def.HasField(name)) return;
        // A memo has no length: a size given for one limits nothing.
        dao::FieldDef f = def.CreateField(name, c.type, c.type == dao::dbMemo ? 0 : c.size);
        f.Attributes = dao::dbVariableField;
        f.DefaultValue = QString::fromUtf8(c.defaultValue);
        f.OrdinalPosition = 1;
        f.Required = false;
        f.ValidationRule = QString();
        if (c.validationText) f.ValidationText = QStringLiteral(" ");
        def.AppendField(f);
    });
}

void addColumns(Database& d, std::initializer_list<Column> columns) {
    for (const Column& c : columns) addColumn(d, c);
}

// A settings row of SysInIs, added with Index, Name and Shape when missing.
void addSettingRow(const DataSession& data, const QString& section, const QString& key, const QString& shape) {
    auto rs = data.settingsDatabase()->OpenRecordset(
        QStringLiteral("Select * From SysInIs Where Index = ? And Name = ? "), dao::dbOpenDynaset, 0, {section, key});
    if (rs->RecordCount() >= 1) return;
    rs->AddNew();
    rs->SetValue(QStringLiteral("Index"), section);
    rs->SetValue(QStringLiteral("Name"), key);
    rs->SetValue(QStringLiteral("Shape"), shape);
    rs->Update();
}

// The first settings row of the section and key, opened for editing; null when missing. The
// upgrade passes over a step whose shipped row is missing, so the rest of it still runs.
std::unique_ptr<dao::Recordset> settingRow(const DataSession& data, const QString& section, const QString& key) {
    auto rs = data.settingsDatabase()->OpenRecordset(
        QStringLiteral("Select * From SysInIs Where Index = ? And Name = ? "), dao::dbOpenDynaset, 0, {section, key});
    if (rs->RecordCount() < 1) return nullptr;
    return rs;
}

void addRight(const DataSession& data, const QString& right) {
    auto rs = data.settingsDatabase()->OpenRecordset(QStringLiteral("Select * From Quan2Xian4 Where Text = ?"), dao::dbOpenDynaset, 0,
                                                {right});
    if (rs->RecordCount() >= 1) return;
    rs->AddNew();
    rs->SetValue(QStringLiteral("Text"), right);
    rs->Update();
}

// Gives the built-in administrator group a right it lacks.
void grantBuiltInGroup(const DataSession& data, const QString& right) {
    const QString mark = QStringLiteral("管理系统的内置帐号 ");
    auto rs = data.businessDatabase()->OpenRecordset(QStringLiteral("Select * From Zhu Where Miao2Shu4 =?"), dao::dbOpenDynaset, 0, {mark});
    if (rs->RecordCount() < 1) return;
    const Variant rights = rs->Value(QStringLiteral("Quan2Xian4"));
    rs->Close();
    if (rights.isNull()) return;
    const QString item = right + QLatin1Char(';');
    const QString text = rights.toString();
    if (text.contains(item)) return;
    passOver([&] {
        data.businessDatabase()->Execute(QStringLiteral("Update Zhu Set Quan2Xian4 = ? Where Miao2Shu4 =?"), 0, {text + item, mark});
    });
}

// ------------------------------------------------------------------ steps 1 to 16

void stepsTraderDictionary(const DataSession& data, std::initializer_list<DictionaryRow> rows) {
    for (const DictionaryRow& row : rows) addDictionaryRowByCaption(data, row);
}

void step7TraderContactColumns(const DataSession& data) {
    Database* d = dataDbIfOpen(data);
    if (!d) return;
    addColumns(*d, {
        {"Ke4Shang1", field::postcode, dao::dbText, 50},
        {"Ke4Shang1", field::contactMethod, dao::dbText, 50},
        {"Ke4Shang1", field::contactPerson, dao::dbText, 50},
        {"Ke4Shang1", field::fax, dao::dbText, 50},
        {"Ke4Shang1", field::traderHandler, dao::dbText, 50},
        {"Ke4Shang1", field::validityPeriod, dao::dbText, 50},
    });
}

void step8AttendanceSummaryColumns(const DataSession& data) {
    addSettingRow(data, QStringLiteral("查询中显示的字段"), QStringLiteral("企业考勤汇总"),
                  QStringLiteral("月份,职工人数,全勤,全勤％,迟到,迟到％,早退,早退％,旷工,旷工％,事假,事假％,病假,病假％,其他,其他％"));
}

void step9PersonalAttendanceColumns(const DataSession& data) {
    auto rs = data.settingsDatabase()->OpenRecordset(
        QStringLiteral("Select * From SysInIs Where Index = '查询中显示的字段' And Name = '个人考勤统计' "));
    if (rs->RecordCount() >= 1) return;
    rs->AddNew();
    rs->SetValue(QStringLiteral("Index"), QStringLiteral("查询中显示的字段"));
    rs->SetValue(QStringLiteral("Name"), QStringLiteral("个人考勤统计"));
    rs->SetValue(QStringLiteral("Shape"), FieldCaption(data, field::department) + QLatin1Char(',') +
                                              FieldCaption(data, field::staffNumber) + QLatin1Char(',') +
                                              FieldCaption(data, field::staffName) +
                                              QStringLiteral(",应出勤天数,实际出勤天数,全勤,迟到,早退,旷工,事假,病假,其他"));
    rs->Update();
}

// ------------------------------------------------------------------ steps 17 to 30

void steps17to21Columns(const DataSession& data) {
    Database* d = dataDbIfOpen(data);
    if (d) {
        addColumns(*d, {
            {"Ke4Shang1", field::traderCategory, dao::dbText, 50},
            {"Ke4Shang1", field::mainContact, dao::dbText, 50},
            {"Ke4Shang1", field::contactTitle, dao::dbText, 50},
            {"Ke4Shang1", field::email, dao::dbText, 50},
            {"Ke4Shang1", field::traderRequirements, dao::dbMemo, 50},
            {"Ke4Shang1", field::traderCredit, dao::dbMemo, 50},
            {"Ke4Shang1", field::traderPreferences, dao::dbMemo, 50},
        });
        addColumn(*d, {"Zhi2Yuan2", "PictureField", dao::dbLongBinary, 0, false});
        addColumn(*d, {"Ke4Shang1", field::remark, dao::dbMemo, 50});
        addColumn(*d, {"XiaoShouDingDan", field::contractNumber, dao::dbText, 50});
    }
}

// Only.mdb keeps no level: its one column is looked up in its small catalogue at every start.
void onlyPictureColumn(const AppState& state) {
    if (dao::DatabasePtr only = state.onlyDb) addColumn(*only, {"系统表述", "PictureField", dao::dbLongBinary, 0, false});
}

void step22PlaceOfOrigin(const DataSession& data) {
    passOver([&] { addDictionaryRowByCaption(data, {field::placeOfOrigin, "产地", "1", "dbMemo", Variant("0")}); });
}

// Steps 23 and 24: the place of origin and the remark in a displayed-field list.
void appendOriginAndRemark(const DataSession& data, const QString& kind) {
    passOver([&] {
        auto rs = data.settingsDatabase()->OpenRecordset(
            QStringLiteral("Select * From SysInIs Where Index = '显示的字段' And Name = ?"), dao::dbOpenDynaset, 0, {kind});
        if (rs->RecordCount() < 1) return;
        const QString list = rs->Value(QStringLiteral("Shape")).displayText();
        if (list.contains(QStringLiteral(",T317,T96"))) return;
        rs->Edit();
        rs->SetValue(QStringLiteral("Shape"), list + QStringLiteral(",T317,T96"));
        rs->Update();
    });
}

void step25OriginAndRemarkColumns(const DataSession& data) {
    Database* d = dataDbIfOpen(data);
    if (!d) return;
    addColumns(*d, {
        {"Shang1Pin3", field::placeOfOrigin, dao::dbMemo, 0},
        {"Go4Jin4Dan1Ju4_All", field::placeOfOrigin, dao::dbMemo, 0},
        {"SPCZDJ_All", field::placeOfOrigin, dao::dbMemo, 0},
        {"Go4Jin4Dan1Ju4_All", field::remark, dao::dbMemo, 0},
        {"SPCZDJ_All", field::remark, dao::dbMemo, 0},
    });
}

void step26PanelCaptions(const DataSession& data) {
    struct Rename {
        const char* group;
        const char* from;
        const char* to;
    };
    static const Rename renames[] = {
        {"财务", "科目明细", "科目维护"},
        {"财务", "帐本维护", "账簿维护"},
        {"查询", "帐簿查询", "账簿查询"},
        {"查询", "业务帐目", "业务账目"},
    };
    for (const Rename& r : renames) {
        passOver([&] {
            data.settingsDatabase()->Execute(QStringLiteral("Update ToolBox Set BoxS = ? Where NameS = ? And BoxS = ?"), 0,
                                        {QString::fromUtf8(r.to), QString::fromUtf8(r.group), QString::fromUtf8(r.from)});
        });
    }
}

void step27WholesaleReturnDetailList(const DataSession& data) {
    passOver([&] {
        data.settingsDatabase()->Execute(QStringLiteral(
            "Update SysInIs Set Shape2 = 'T111,T22,T10,T17,T51,T207,T19,T52,T101' Where Index = '查询中显示的字段' "
            "And Name = '批发退回单据明细查询(1)' And Shape2 = 'T111,T22,T10,T17,T51,T207,T19,T52,T101,'"));
    });
}

// Step 29: the icon files of the function panel's buttons.
struct PanelIcon {
    const char* group;
    const char* caption;
    const char* file;  // "" for a button without an icon
};

const PanelIcon kPanelIcons[] = {
    {"业务", "柜台零售", "零售.gif"},
    {"资料维护", "货位维护", "货位维护.gif"},
    {"业务", "批发", "批发.gif"},
    {"业务", "购进", "购进.gif"},
    {"业务", "购进退补价", "购进退补价.gif"},
    {"业务", "购进退出", "购进退出.gif"},
    {"业务", "批发退补价", "批发退补价.gif"},
    {"业务", "批发退回", "批发退回.gif"},
    {"查询", "零售查询", "零售查询1.gif"},
    {"财务", "结算", "收支结算.gif"},
    {"资料维护", "部门维护", "部门维护.gif"},
    {"资料维护", "交易商维护", "交易商维护.gif"},
    {"资料维护", "商品初装", "商品初装.gif"},
    {"资料维护", "报价方案", "报价方案.gif"},
    {"财务", "科目维护", "科目维护.gif"},
    {"资料维护", "商品资料维护", "商品资料维护.gif"},
    {"财务", "账簿维护", "账簿维护.gif"},
    {"业务", "损益单", "产品损益.gif"},
    {"业务", "盘点", "盘点.gif"},
    {"外协", "拆装", "拆装.gif"},
    {"外协", "装饰工程单", ""},
    {"查询", "装饰工程查询", ""},
    {"查询", "购进查询", "购进查询1.gif"},
    {"查询", "批发查询", "批发查询1.gif"},
    {"查询", "库房查询", "库房查询1.gif"},
    {"查询", "业务账目", "业务账目1.gif"},
    {"查询", "账簿查询", "账簿查询1.gif"},
    {"查询", "决策支持", "决策支持1.gif"},
    {"内务", "考勤单", "考勤单.gif"},
    {"查询", "考勤查询", "考勤查询1.gif"},
    {"内务", "投诉单", "投诉单.gif"},
    {"内务", "咨询单", "咨询单.gif"},
    {"查询", "咨询情况查询", "咨询情况查询1.gif"},
    {"查询", "投诉情况查询", "投诉情况查询1.gif"},
    {"内务", "监理纪录", ""},
    {"内务", "监理纪录单", ""},
    {"业务", "产品进仓", "产品进仓.gif"},
    {"查询", "特殊业务报表", "特殊业务报表1.gif"},
    {"业务", "销售订单", "销售订单.gif"},
};

// An icon path is the release's own to set while it leads to no picture: missing (an older
// release), or naming a file that is not there. A blank path (a button without icon) and a path
// to an existing picture are kept, whoever set them.
bool iconPathNeedsSetting(const AppState& state, const Variant& current) {
    if (current.isNull() || current.isEmpty()) return true;
    const QString path = runtime::Trim(current.displayText());
    if (path.isEmpty()) return false;
    return !QFileInfo(resolvePath(state, path)).isFile();
}

void step29PanelIcons(const DataSession& data) {
    for (const PanelIcon& icon : kPanelIcons) {
        passOver([&] {
            const QString file = QString::fromUtf8(icon.file);
            const QString wanted = file.isEmpty() ? QStringLiteral(" ") : QStringLiteral("Dhtml\\") + file;
            auto rs = data.settingsDatabase()->OpenRecordset(QStringLiteral("Select * From ToolBox Where NameS = ? And BoxS = ?"),
                                                        dao::dbOpenDynaset, 0,
                                                        {QString::fromUtf8(icon.group), QString::fromUtf8(icon.caption)});
            while (!rs->Eof()) {
                const Variant current = rs->Value(QStringLiteral("BoxIcoPath"));
                if (iconPathNeedsSetting(data.state(), current) && current.displayText() != wanted) {
                    rs->Edit();
                    rs->SetValue(QStringLiteral("BoxIcoPath"), wanted);
                    rs->Update();
                }
                rs->MoveNext();
            }
        });
    }
}

void step30GeneralPaneLayout(const DataSession& data) {
    Database& d = *data.settingsDatabase();
    for (int pane = 1; pane <= 6; ++pane) {
        const QString extra = pane == 3 ? QStringLiteral(", FormVisible = '-1'") : QString();
        d.Execute(QStringLiteral("Update Wei4Zhi4Xin4Xi1 Set FormName = '%1'%2 Where Gong1Neng2Hao4 Is Null And FormName = 'Form%1'")
                      .arg(pane)
                      .arg(extra));
    }
    // The six rows the old layout carried twice. Only rows that no upgrade has touched yet (their
    // function name still Null) are the old release's: rows a user saved later keep their numbers.
    d.Execute(QStringLiteral(
        "Delete From Wei4Zhi4Xin4Xi1 Where (NoS = 215 Or NoS = 205 Or NoS = 207 Or NoS = 209 Or NoS = 211 Or NoS = 213) "
        "And Gong1Neng2Hao4 Is Null"));
    d.Execute(QStringLiteral("Update Wei4Zhi4Xin4Xi1 Set Gong1Neng2Hao4 = '' Where Gong1Neng2Hao4 Is Null"));
}

// ------------------------------------------------------------------ steps 31 to 54

void insertDictionaryRowByCode(const DataSession& data, const QString& code, const QString& insert) {
    if (finds(*data.settingsDatabase(), QStringLiteral("Select * From Shu3Xing4Lan2 Where Index = ?"), {code})) return;
    data.settingsDatabase()->Execute(insert);
}

void step32UnitFormula(const DataSession& data) {
    passOver([&] {
        Database& d = *data.businessDatabase();
        if (!d.TableDefs().Item(QStringLiteral("Ji4Liang2Gui1Ge2")).HasField(field::unitFormula))
            d.Execute(QStringLiteral("Alter Table Ji4Liang2Gui1Ge2 Add T318 Char(50)"));
    });
    passOver([&] { data.businessDatabase()->Execute(QStringLiteral("Update Ji4Liang2Gui1Ge2 Set T318 = '1' Where T318 Is Null")); });
}

void step33DeleteKey(const DataSession& data) {
    passOver([&] {
        Database& d = *data.businessDatabase();
        if (!d.TableDefs().Item(QStringLiteral("Shang1Pin3")).HasField(QStringLiteral("DeleteKey")))
            d.Execute(QStringLiteral("Alter Table Shang1Pin3 Add DeleteKey Char(50) "));
    });
}

void step34QueryButtons(const DataSession& data) {
    passOver([&] {
        data.settingsDatabase()->Execute(QStringLiteral(
            "Delete From ToolBox Where NameS = '查询' And (BoxS = '投诉情况查询' Or BoxS = '咨询情况查询')"));
    });
    passOver([&] {
        data.settingsDatabase()->Execute(QStringLiteral("Update ToolBox Set BoxS = '内务' Where NameS = '查询' And BoxS = '考勤查询'"));
    });
}

void step35ExpectedInterest(const DataSession& data) {
    if (finds(*data.settingsDatabase(), QStringLiteral("Select * From Shu3Xing4Lan2 Where Name = '预期利率' "))) return;
    passOver([&] {
        data.settingsDatabase()->Execute(QStringLiteral(
            "Insert Into Shu3Xing4Lan2(Index,OpenFang1Shi4,Name,Formats,Lei4Xeng2) Values('T523',1,'预期利率','0.0000%','dbDouble')"));
    });
}

void step36WholesaleDetailList(const DataSession& data) {
    if (finds(*data.settingsDatabase(), QStringLiteral("Select * From SysInIs Where Name = '商品批发明细查询' And "
                                           "(Shape Like '*,T523*' Or Shape Like '*T523,*')")))
        return;
    passOver([&] {
        data.settingsDatabase()->Execute(QStringLiteral(
            "Update SysInIs Set Shape = 'T211,T24,T31,T5,T10,T100,T51,T61,T60,T19,T17,T22,T71,T72,T73,T16,T54,T95,T523,T111',"
            "Shape1=' ',Shape2=' ' Where Name = '商品批发明细查询'"));
    });
}

void step39RegisterPaneLayout(const DataSession& data) {
    Database& d = *data.settingsDatabase();
    if (finds(d, QStringLiteral("Select * From Wei4Zhi4Xin4Xi1 Where Gong1Neng2Hao4 ='应收应付登记'"))) return;
    struct Pane {
        const char* name;
        const char* visible;
        int left, top, height, width;
    };
    static const Pane panes[] = {
        {"1", "-1", 3330, 0, 3870, 4560}, {"2", "-1", 7875, 0, 3885, 4050}, {"3", "0", 0, 0, 3855, 3330},
        {"4", "-1", 0, 0, 3855, 3330},    {"5", "-1", 0, 3870, 3705, 11940}, {"6", "0", 3330, 0, 3870, 4560},
    };
    for (const Pane& p : panes) {
        d.Execute(QStringLiteral("Insert Into Wei4Zhi4Xin4Xi1(Gong1Neng2Hao4,FormName,FormVisible,FormLeft,FormTop,"
                                 "FormHeight,FormWidth) Values('应收应付登记',  '%1','%2',%3,%4,%5,%6)")
                      .arg(QString::fromUtf8(p.name), QString::fromUtf8(p.visible))
                      .arg(p.left)
                      .arg(p.top)
                      .arg(p.height)
                      .arg(p.width));
    }
}

void step43RegisterTables(const DataSession& data) {
    struct Table {
        const char* name;
        QStringList codes;
    };
    const Table tables[] = {
        {"YSYFDJ", {"NoS", field::registerNumber, field::documentDate, field::department, field::staffNumber, field::staffName, field::remark}},
        {"YSYFDJ_All", {"NoS", field::recordDate, field::traderCode, field::traderName, field::goodsCode, field::goodsName, field::department, field::staffName, field::taxInvoiceKind, field::amount, field::documentKind, field::registerNumber}},
    };
    for (const Table& t : tables) {
        passOver([&] {
            Database& d = *data.businessDatabase();
            const QString name = QString::fromUtf8(t.name);
            if (d.TableDefs().Exists(name)) return;
            // The tables are the same whatever task is current: no line-number columns.
            CreateDictionaryTable(data, name, t.codes);
        });
    }
}

void step45RegisterButton(const DataSession& data) {
    Database& d = *data.settingsDatabase();
    if (finds(d, QStringLiteral("Select * From ToolBox Where NameS = '财务' And BoxS = '应收应付登记'"))) return;
    d.Execute(QStringLiteral("Insert Into ToolBox(NoS,NameS,BoxS,BoxIcoPath,ValueI,Visible) "
                             "Values(73,'财务','应收应付登记','Dhtml\\采购订单.GIF','0', False )"));
}

void step46OrderColumn(const DataSession& data) {
    Database* d = dataDbIfOpen(data);
    if (d) addColumn(*d, {"Shang1Pin3", "OrderS", dao::dbDouble, 0, true, "0"});
}

void step47StorageSalesSummaryList(const DataSession& data) {
    auto rs = settingRow(data, QStringLiteral("查询中显示的字段"), QStringLiteral("货位商品销售汇总"));
    if (!rs) return;
    const QString list = rs->Value(QStringLiteral("Shape")).displayText();
    if (list.contains(field::storagePlace)) return;
    rs->Edit();
    rs->SetValue(QStringLiteral("Index"), QStringLiteral("查询中显示的字段"));
    rs->SetValue(QStringLiteral("Name"), QStringLiteral("货位商品销售汇总"));
    rs->SetValue(QStringLiteral("Shape"), QStringLiteral("T22,") + list);
    rs->SetValue(QStringLiteral("Shape1"), QStringLiteral(" "));
    rs->SetValue(QStringLiteral("Shape2"), QStringLiteral(" "));
    rs->Update();
}

void step48NewCaptions(const DataSession& data) {
    struct Caption {
        const char* code;
        const char* from;
        const char* to;
    };
    static const Caption captions[] = {{field::quantitySold, "销售数量", "售出数量"}, {field::salesVoucherCount, "销售批次", "销售次数"}};
    for (const Caption& c : captions) {
        auto rs = data.settingsDatabase()->OpenRecordset(QStringLiteral("Select * From Shu3Xing4Lan2 Where Index = ? And Name = ?"),
                                                    dao::dbOpenDynaset, 0,
                                                    {QString::fromUtf8(c.code), QString::fromUtf8(c.from)});
        if (rs->RecordCount() < 1) continue;
        rs->Edit();
        rs->SetValue(QStringLiteral("Name"), QString::fromUtf8(c.to));
        rs->Update();
    }
}

void step49DuplicateCaptions(const DataSession& data) {
    // One self-join finds a caption carried by two codes; asking once per dictionary row scanned
    // the whole table for each of its rows on every start.
    auto twice = data.settingsDatabase()->OpenRecordset(QStringLiteral(
        "Select A.Name From Shu3Xing4Lan2 As A, Shu3Xing4Lan2 As B Where A.Name = B.Name And A.NoS <> B.NoS"));
    if (twice->Eof()) return;
    qWarning("field dictionary: caption \"%s\" is used by more than one code",
             qUtf8Printable(twice->Value(QStringLiteral("Name")).toString()));
    platform::MsgBox(QStringLiteral("发现重名字段"), platform::vbOKOnly);
    platform::EndProgram(1);
}

void step50ConsultationList(const DataSession& data) {
    auto rs = settingRow(data, QStringLiteral("查询中显示的字段"), QStringLiteral("咨询情况查询"));
    if (!rs) return;
    const QString list = rs->Value(QStringLiteral("Shape")).displayText();
    const int p = runtime::InStr(list, QStringLiteral("239"));
    if (p == 0) return;
    const int from = std::max(1, p - 1);
    if (runtime::Mid(list, from, p + 3 - from) == field::consultationSubject) return;
    rs->Edit();
    rs->SetValue(QStringLiteral("Shape"), runtime::Left(list, p - 1) + field::consultationSubject + runtime::Mid(list, p + 3));
    rs->SetValue(QStringLiteral("Shape1"), QStringLiteral(" "));
    rs->SetValue(QStringLiteral("Shape2"), QStringLiteral(" "));
    rs->Update();
}

// Steps 53 and 54: T22 in a field list of 损益单.
void appendT22(const DataSession& data, const QString& section, bool blankOtherLists) {
    auto rs = settingRow(data, section, QStringLiteral("损益单"));
    if (!rs) return;
    const QString list = rs->Value(QStringLiteral("Shape")).displayText();
    const int p = runtime::InStr(list, field::storagePlace);
    const bool holds = list.contains(QStringLiteral("T22,")) || (p > 0 && p == list.size() - 2);
    if (holds) return;
    rs->Edit();
    rs->SetValue(QStringLiteral("Shape"), list + QStringLiteral(",T22"));
    if (blankOtherLists) {
        rs->SetValue(QStringLiteral("Shape1"), QStringLiteral(" "));
        rs->SetValue(QStringLiteral("Shape2"), QStringLiteral(" "));
    }
    rs->Update();
}

// The lookup indexes of the settings and business databases and of every storage place's stock
// table, for databases made before they existed. A database that another station holds gets
// them at a later start.
void settingsLookupIndexes(const DataSession& data) {
    passOver([&] { schema::ensureLookupIndexes(*data.settingsDatabase(), schema::settingsLookupIndexes()); });
}

void businessLookupIndexes(const DataSession& data) {
    Database* d = dataDbIfOpen(data);
    if (!d) return;
    passOver([&] { schema::ensureLookupIndexes(*d, schema::businessLookupIndexes()); });
    passOver([&] {
        QStringList places;
        auto rs = d->OpenRecordset(QStringLiteral("Select Index From Huo4Wei4"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) places << QStringLiteral("Huo4Wei4_") + rs->Fields(0).Value().displayText();
        rs->Close();
        for (const QString& table : places)
            passOver([&] {
                if (d->TableDefs().Exists(table)) d->EnsureLookupIndex(table, field::goodsCode);
            });
    });
}

// The temporary user "z" of a database seeded before it had to choose its own password: while it
// still logs in with the password it was seeded with (the built-in one, or the one the program
// settings give), its next log-in demands a new one, as a new database's does.
void temporaryUserChangesSeededPassword(const DataSession& data) {
    if (!dataDbIfOpen(data)) return;
    passOver([&] {
        auto rs = openStaffRecord(data, QStringLiteral("z"));
        if (!rs) return;
        const Variant stored = rs->Value(QStringLiteral("PasswordS"));
        const bool seeded = staffPasswordMatches(stored, kDefaultTemporaryUserPassword) ||
                            staffPasswordMatches(stored, seededTemporaryUserPassword(data.state()));
        if (seeded && runtime::Val(runtime::Nz(rs->Value(QStringLiteral("ZYM")), Variant(QString()))) != 1) {
            rs->Edit();
            rs->SetValue(QStringLiteral("ZYM"), Variant(QStringLiteral("1")));
            rs->Update();
        }
        rs->Close();
    });
}

void runSteps(const DataSession& data, const std::function<void(Database&)>& mendBusiness) {
    // The steps run in their order; those of a database already at this release's level are
    // passed by, so that a second start reads two rows instead of rewriting tables.
    settingsSteps = {};
    businessSteps = {};
    stepsRunning = nullptr;
    // A level that cannot be read (a settings table missing from an older file) is no level.
    settingsSteps.due = true;
    ignoringErrors([&] { settingsSteps.due = !levelReached(*data.settingsDatabase(), QStringLiteral("SysInIs")); });
    Database* business = dataDbIfOpen(data);
    businessSteps.due = business != nullptr;
    if (business) ignoringErrors([&] { businessSteps.due = !levelReached(*business, QStringLiteral("SysIniS")); });

    // The settings' lookup indexes first: the steps find their rows by them, and the check of
    // duplicate captions joins the field dictionary with itself by caption.
    settingsStep([&] { settingsLookupIndexes(data); });
    // Steps 1 to 6.
    settingsStep([&] {
        stepsTraderDictionary(data, {
            {field::postcode, "邮政编码", "1", "dbText", Variant("50")},
            {field::contactPerson, "联系人", "1", "dbText", Variant("50")},
            {field::contactMethod, "联系方法", "1", "dbText", Variant("50")},
            {field::fax, "传真", "1", "dbText", Variant("50")},
            {field::traderHandler, "经手人", "1", "dbText", Variant("50")},
            {field::validityPeriod, "有效期限", "1", "dbText", Variant("50")},
        });
    });
    businessStep([&] { step7TraderContactColumns(data); });
    settingsStep([&] { step8AttendanceSummaryColumns(data); });
    settingsStep([&] { step9PersonalAttendanceColumns(data); });
    // Steps 10 to 16.
    settingsStep([&] {
        stepsTraderDictionary(data, {
            {field::traderCategory, "交易商分类", "1", "dbText", Variant("50")},
            {field::mainContact, "主联络人", "1", "dbText", Variant("50")},
            {field::contactTitle, "职称", "1", "dbText", Variant("50")},
            {field::email, "E-Mail", "1", "dbText", Variant("50")},
            {field::traderRequirements, "交易商要求描述", "1", "dbMemo", Variant(0)},
            {field::traderCredit, "交易商信用描述", "1", "dbMemo", Variant(0)},
            {field::traderPreferences, "交易商喜好描述", "1", "dbText", Variant("50")},
        });
    });

    businessStep([&] { steps17to21Columns(data); });
    onlyPictureColumn(data.state());
    settingsStep([&] { step22PlaceOfOrigin(data); });
    settingsStep([&] {
        appendOriginAndRemark(data, QStringLiteral("购进制单"));
        appendOriginAndRemark(data, QStringLiteral("商品初装"));
    });
    businessStep([&] { step25OriginAndRemarkColumns(data); });
    settingsStep([&] { step26PanelCaptions(data); });
    settingsStep([&] { step27WholesaleReturnDetailList(data); });
    settingsStep([&] { passOver([&] { addRight(data, QStringLiteral("拆装")); }); });  // step 28
    settingsStep([&] { step29PanelIcons(data); });
    settingsStep([&] { step30GeneralPaneLayout(data); });

    settingsStep([&] {
        insertDictionaryRowByCode(data, field::unitFormula,
                                  QStringLiteral("Insert Into Shu3Xing4Lan2(Index,OpenFang1Shi4,Name,Lei4Xeng2,Dia4Xiao3) "
                                                 "Values('T318','1','计量公式','dbText','50')"));
    });
    businessStep([&] { step32UnitFormula(data); });
    businessStep([&] { step33DeleteKey(data); });
    settingsStep([&] { step34QueryButtons(data); });
    settingsStep([&] { step35ExpectedInterest(data); });
    settingsStep([&] { step36WholesaleDetailList(data); });
    settingsStep([&] { addRight(data, QStringLiteral("数据库清空")); });  // step 37
    businessStep([&] { grantBuiltInGroup(data, QStringLiteral("数据库清空")); });  // step 38
    settingsStep([&] { step39RegisterPaneLayout(data); });
    settingsStep([&] { addRight(data, QStringLiteral("应收应付登记")); });  // step 40
    settingsStep([&] {
        insertDictionaryRowByCode(data, field::registerNumber,
                                  QStringLiteral("Insert Into Shu3Xing4Lan2(Index,OpenFang1Shi4,Name,Lei4Xeng2,Dia4Xiao3) "
                                                 "Values('T526','2','应收应付登记单号','dbText','50')"));
    });
    businessStep([&] { grantBuiltInGroup(data, QStringLiteral("应收应付登记")); });  // step 42
    businessStep([&] { step43RegisterTables(data); });
    settingsStep([&] {
        addSettingRow(data, QStringLiteral("显示的字段"), QStringLiteral("应收应付登记"),
                      QStringLiteral("T211,T24,T31,T5,T10,T21,T37,T101,T71,T123"));  // step 44
    });
    settingsStep([&] { step45RegisterButton(data); });
    businessStep([&] { step46OrderColumn(data); });
    settingsStep([&] { step47StorageSalesSummaryList(data); });
    settingsStep([&] { step48NewCaptions(data); });
    // A check rather than a change, and users edit the dictionary: at every start.
    step49DuplicateCaptions(data);
    settingsStep([&] { step50ConsultationList(data); });
    settingsStep([&] {
        addSettingRow(data, QStringLiteral("打印的表头字段"), QStringLiteral("销售订单"),
                      QStringLiteral("T75,T49,T196,T21,T37,T31,T24,T300,T302,T96"));  // step 51
        addSettingRow(data, QStringLiteral("打印的明细字段"), QStringLiteral("销售订单"),
                      QStringLiteral("T5,T10,T17,T99,T53,T19,T303,T73"));  // step 52
    });
    settingsStep([&] {
        appendT22(data, QStringLiteral("显示的字段"), false);     // step 53
        appendT22(data, QStringLiteral("打印的明细字段"), true);  // step 54
    });
    businessStep([&] { businessLookupIndexes(data); });
    businessStep([&] { temporaryUserChangesSeededPassword(data); });
    if (mendBusiness) businessStep([&] { passOver([&] { mendBusiness(*business); }); });
    else businessSteps.passedOver = true;

    // A level that cannot be written leaves the steps to run again at the next start.
    if (settingsSteps.due && !settingsSteps.passedOver)
        ignoringErrors([&] { recordLevel(*data.settingsDatabase(), QStringLiteral("SysInIs")); });
    if (businessSteps.due && !businessSteps.passedOver)
        ignoringErrors([&] { recordLevel(*business, QStringLiteral("SysIniS")); });
}

}  // namespace

void UpgradeDatabases(const DataSession& data) {
    runEndingOnError([&] { runSteps(data, data.upgradeMend()); });
}

}  // namespace biz
