// Creating a new business database: the file, its password, every table read back through the
// engine's table definitions, and what the definitions do to the rows that are written later.

#include "dao/testing/statement_faults.h"
#include "dao/dao.h"
#include "platform/identity.h"
#include "platform/platform.h"
#include "platform/scripted_services.h"
#include "runtime/variant.h"
#include "schema/catalogue.h"
#include "schema/data_database.h"
#include "tests/support/fresh_session.h"
#include "tests/support/program_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <optional>

using runtime::Variant;
using runtime::VarType;
using namespace biz::schema;

namespace {

const QString kPassword = QStringLiteral("青-石");

// A fresh program folder with scripted services; the new databases go to its scratch folder.
class CreateDataDatabaseTest : public ProgramFolderTest {
protected:
    QString dbFile(const QString& name = QStringLiteral("DataVOV.mdb")) const { return scratch() + name; }

    dao::DatabasePtr open(const QString& file, const QString& password = kPassword) {
        return dao::DBEngine::OpenDatabase(file, false, false, ";pwd=" + password);
    }

    // A new database for the tests that only write rows into its tables.
    dao::DatabasePtr created() {
        const QString file = dbFile();
        if (!QFile::exists(file)) {
            EXPECT_TRUE(biz::CreateDataDatabase(file, kPassword));
        }
        return open(file);
    }

    const QList<platform::ShownMessage>& boxes() { return ui().messages(); }
};

// The value a field holds, compared the way a reader of the row sees it: Null, a text, a
// number (whatever its numeric type) or a yes/no.
struct Expect {
    enum Kind { Null, Text, Number, Bool } kind;
    QString text{};
    double number = 0;
    bool flag = false;
    static Expect null() { return {Null}; }
    static Expect str(const QString& s) { return {Text, s}; }
    static Expect num(double n) { return {Number, {}, n}; }
    static Expect yesNo(bool b) { return {Bool, {}, 0, b}; }
};

void expectValue(const Variant& v, const Expect& e) {
    switch (e.kind) {
    case Expect::Null:
        EXPECT_TRUE(v.isNull()) << "holds " << v.displayText().toStdString();
        break;
    case Expect::Text:
        ASSERT_TRUE(v.isString()) << "type " << int(v.type());
        EXPECT_EQ(v.toString(), e.text);
        break;
    case Expect::Number:
        ASSERT_TRUE(v.isNumeric() && !v.isEmpty() && v.type() != VarType::Boolean)
            << "type " << int(v.type());
        EXPECT_DOUBLE_EQ(v.toDouble(), e.number);
        break;
    case Expect::Bool:
        ASSERT_EQ(v.type(), VarType::Boolean);
        EXPECT_EQ(v.toBool(), e.flag);
        break;
    }
}

}  // namespace

// Every table comes back from the file with exactly the fields of its definition and every
// property of each field as set; the file holds nothing else and no rows.
TEST_F(CreateDataDatabaseTest, CreatedFileHoldsEveryTableAsDefined) {
    ASSERT_TRUE(biz::CreateDataDatabase(dbFile(), kPassword));
    EXPECT_TRUE(boxes().isEmpty());

    auto db = open(dbFile());
    dao::TableDefs defs = db->TableDefs();
    EXPECT_EQ(defs.Count(), 69);
    QSet<QString> present;
    for (const QString& n : defs.Names()) present.insert(n);
    EXPECT_EQ(present.size(), 69);

    int fieldsRead = 0;
    for (const QString& name : businessTableNames()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(present.contains(name)) << "table missing";
        const dao::TableDef def = defs.Item(name);
        EXPECT_EQ(def.Name(), name);
        EXPECT_EQ(def.Attributes, 0);
        EXPECT_TRUE(def.Connect.isEmpty());
        EXPECT_TRUE(def.SourceTableName.isEmpty());
        EXPECT_TRUE(def.ValidationRule.isEmpty());
        EXPECT_TRUE(def.ValidationText.isEmpty());

        const auto rows = tableRows(name);
        ASSERT_EQ(def.Fields().size(), rows.size());
        fieldsRead += int(def.Fields().size());
        for (const FieldRow* row : rows) {
            const QString field = QString::fromUtf8(row->field);
            SCOPED_TRACE(field.toStdString());
            ASSERT_TRUE(def.HasField(field));
            const dao::FieldDef& f = def.Field(field);
            EXPECT_EQ(f.Name, field);
            EXPECT_EQ(f.Type, row->type);
            EXPECT_EQ(f.Size, row->size);
            EXPECT_EQ(f.Attributes, row->attributes);
            EXPECT_EQ(f.DefaultValue, QString::fromUtf8(row->defaultValue));
            EXPECT_EQ(f.OrdinalPosition, row->ordinal);
            EXPECT_EQ(f.Required, row->required);
            EXPECT_EQ(f.ValidationRule, QString::fromUtf8(row->validationRule));
            EXPECT_EQ(f.ValidationText, QString::fromUtf8(row->validationText));
        }
        auto rs = db->OpenRecordset("Select Count(*) As N From " + name, dao::dbOpenSnapshot);
        EXPECT_EQ(rs->Value("N").toLong(), 0);
    }
    EXPECT_EQ(fieldsRead, 777);
}

TEST_F(CreateDataDatabaseTest, OpensOnlyWithItsPassword) {
    ASSERT_TRUE(biz::CreateDataDatabase(dbFile(), kPassword));
    EXPECT_NO_THROW(open(dbFile())->Close());

    for (const QString& wrong : {QStringLiteral("青-石 "), QStringLiteral("青石"), QString()}) {
        SCOPED_TRACE(wrong.toStdString());
        try {
            open(dbFile(), wrong);
            ADD_FAILURE() << "opened with a wrong password";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), 3031);
        }
    }

    // An empty password makes a database that opens without one.
    ASSERT_TRUE(biz::CreateDataDatabase(dbFile("Empty.mdb"), QString()));
    EXPECT_NO_THROW(dao::DBEngine::OpenDatabase(dbFile("Empty.mdb"))->Close());
    EXPECT_TRUE(boxes().isEmpty());
}

// An existing file is refused by the engine and left exactly as it was; a path that cannot be
// written fails the same way. Both show the error and return False.
TEST_F(CreateDataDatabaseTest, FailuresAreShownAndReturnFalse) {
    ASSERT_TRUE(biz::CreateDataDatabase(dbFile(), kPassword));
    QFile file(dbFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    EXPECT_FALSE(biz::CreateDataDatabase(dbFile(), "other"));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].text.startsWith("3204\r\n\r\n")) << boxes()[0].text.toStdString();
    EXPECT_GT(boxes()[0].text.size(), int(QString("3204\r\n\r\n").size()));
    EXPECT_EQ(boxes()[0].buttons, platform::vbCritical | platform::vbOKOnly);
    EXPECT_EQ(boxes()[0].title, platform::identity::title());  // the program's own title
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    EXPECT_NO_THROW(open(dbFile())->Close());  // still the first database, with its password

    const QString unwritable = dbFile("no such folder/DataVOV.mdb");
    EXPECT_FALSE(biz::CreateDataDatabase(unwritable, kPassword));
    ASSERT_EQ(boxes().size(), 2);
    const QString prompt = boxes()[1].text;
    const int breaks = prompt.indexOf("\r\n\r\n");
    ASSERT_GT(breaks, 0) << prompt.toStdString();
    bool numeric = false;
    EXPECT_GT(prompt.left(breaks).toInt(&numeric), 0);
    EXPECT_TRUE(numeric);
    EXPECT_FALSE(QFile::exists(unwritable));

    // An engine error while a table is appended stops the creation there: the file stays, with
    // the tables appended before (none here), and is not held open afterwards.
    const QString busy = dbFile("Busy.mdb");
    dao::testing::failNextStatement(testsupport::session().dao(), 3043);
    EXPECT_FALSE(biz::CreateDataDatabase(busy, kPassword));
    ASSERT_EQ(boxes().size(), 3);
    EXPECT_TRUE(boxes()[2].text.startsWith("3043\r\n\r\n")) << boxes()[2].text.toStdString();
    ASSERT_TRUE(QFile::exists(busy));
    {
        auto partial = open(busy);
        EXPECT_EQ(partial->TableDefs().Count(), 0);
        partial->Close();
    }
    ASSERT_TRUE(QFile::remove(busy));
    EXPECT_TRUE(biz::CreateDataDatabase(busy, kPassword));
    EXPECT_EQ(open(busy)->TableDefs().Count(), 69);

    // A table procedure run outside a creation has no database to append to.
    try {
        biz::CreateTableZhu();
        ADD_FAILURE() << "no error";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 91);
    }
}

// The two validation rules, around their limits: a refused value raises 3317 with the field's
// validation text as the description.
TEST_F(CreateDataDatabaseTest, ValidationRulesRefuseAndAcceptAroundTheirLimits) {
    const QString dayText = QStringLiteral("数据错误:请输入小于 31 的数值!");
    const QString periodText = QStringLiteral("数据错误:请输入小于 31 大于 0 的数值");
    struct Case {
        const char* table;
        const char* field;
        int value;
        std::optional<QString> refusal;  // the error description when refused
    };
    const Case cases[] = {
        {"Chai2Wu4Jie2Zhuan3Ri4", "T30", 31, std::nullopt},
        {"Chai2Wu4Jie2Zhuan3Ri4", "T30", 32, dayText},
        {"Chai2Wu4Jie2Zhuan3Ri4", "T30", 0, std::nullopt},  // the rule sets no lower bound
        {"Chai2Wu4Jie2Zhuan3Ri4", "T30", -7, std::nullopt},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", "T35", 1, std::nullopt},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", "T35", 31, std::nullopt},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", "T35", 0, periodText},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", "T35", 32, periodText},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", "T34", 1, std::nullopt},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", "T34", 31, std::nullopt},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", "T34", 0, periodText},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", "T34", -1, periodText},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", "T34", 32, periodText},
    };
    auto db = created();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field + " = " + std::to_string(c.value));
        auto rs = db->OpenRecordset(QString::fromUtf8(c.table), dao::dbOpenDynaset);
        rs->AddNew();
        rs->SetValue(c.field, Variant::integer(qint16(c.value)));
        try {
            rs->Update();
            EXPECT_FALSE(c.refusal.has_value()) << "accepted";
        } catch (const dao::DaoError& e) {
            ASSERT_TRUE(c.refusal.has_value()) << "refused with " << e.number();
            EXPECT_EQ(e.number(), 3317);
            EXPECT_EQ(e.description(), *c.refusal);
            rs->CancelUpdate();
        }
        rs->Close();
    }
    // Exactly the accepted rows were stored.
    auto count = [&](const QString& sql) {
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Value("N").toLong();
    };
    EXPECT_EQ(count("Select Count(*) As N From Chai2Wu4Jie2Zhuan3Ri4"), 3);
    EXPECT_EQ(count("Select Count(*) As N From Zhang4Ling2Shi2Duan4She4Zhi4"), 4);
}

// A row added without values takes every default as its definition sets it: blanks, numbers,
// numbers in text fields, bare words, counters; fields without a default hold Null.
TEST_F(CreateDataDatabaseTest, DefaultsLandInNewRows) {
    struct Case {
        const char* table;
        std::vector<std::pair<const char*, Expect>> fields;
    };
    const Case cases[] = {
        {"Bao4Biao3",
         {{"NoS", Expect::num(1)}, {"Biao4Biao3Hao4", Expect::str("0")}, {"Index", Expect::num(1)},
          {"Name", Expect::str(" ")}, {"ValueS", Expect::str(" ")}}},
        {"Bu4Men2", {{"NoS", Expect::num(1)}, {"T21", Expect::null()}, {"Index", Expect::null()}}},
        {"Biao4Jia4Dan1", {{"NoS", Expect::null()}, {"T143", Expect::str(" ")}, {"T49", Expect::null()}}},
        {"Chai2Wu4Jie2Zhuan3Ri4", {{"T30", Expect::num(15)}, {"T27", Expect::null()}}},
        {"Chan3Pin3Jin4Chang1", {{"NoS", Expect::num(0)}, {"T96", Expect::str(" ")}, {"T75", Expect::null()}}},
        {"Go4Jin4Dan1Ju4",
         {{"T101", Expect::str("增值税")}, {"Jie2Suan4", Expect::num(0)}, {"T102", Expect::null()}}},
        {"Gou4Jin4Tui4Bu3Jia4Dan1",
         {{"T24", Expect::str(" ")}, {"T75", Expect::num(0)}, {"T49", Expect::null()}}},
        {"Huo4Wei4", {{"NOS", Expect::num(0)}, {"INDEX", Expect::str(" ")}, {"T22", Expect::str(" ")}}},
        {"Ji4Liang2Gui1Ge2", {{"T99", Expect::num(1)}, {"T98", Expect::num(0)}, {"TextAll", Expect::str(" ")}}},
        {"Jie2Suan4_Menu",
         {{"Nos", Expect::num(1)}, {"T101", Expect::str("增值税")}, {"VisibleS", Expect::num(0)},
          {"T47", Expect::str(" ")}, {"T99", Expect::num(0)}, {"T118", Expect::null()}, {"T5", Expect::null()}}},
        {"Jie2Suan4_All", {{"T37", Expect::null()}, {"JSM_NoS", Expect::num(0)}, {"T124", Expect::str(" ")}}},
        {"Ke4Shang1",
         {{"Index", Expect::str("空")}, {"T24", Expect::str("空")}, {"T31", Expect::str("空")},
          {"T32", Expect::str("空")}}},
        {"KQD", {{"NoS", Expect::num(0)}, {"T213", Expect::str(" ")}}},
        {"KQD_All", {{"Value", Expect::yesNo(false)}, {"T211", Expect::null()}, {"T213", Expect::null()}}},
        {"KQD_Menu", {{"Day1", Expect::str(" ")}, {"Day31", Expect::str(" ")}, {"T215", Expect::str(" ")}}},
        {"NowCommodity", {{"T47", Expect::str(" ")}, {"T265", Expect::num(0)}, {"T74", Expect::null()}}},
        {"Pi1Fa2Dan1Ju4",
         {{"T52", Expect::num(100)}, {"T48", Expect::num(0)}, {"T101", Expect::str(" ")},
          {"T111", Expect::null()}, {"T50", Expect::null()}}},
        {"Shang1Pin3",
         {{"T5", Expect::str("  ")}, {"T17", Expect::str(" ")}, {"T19", Expect::num(0.17)},
          {"T52", Expect::num(100)}, {"T59", Expect::num(0)}, {"Visible", Expect::num(0)},
          {"T187", Expect::null()}}},
        {"Shang1Pin3Fen1Lei4", {{"Index_ID", Expect::num(0)}, {"Index", Expect::null()}}},
        {"SPCZDJ_All", {{"T158", Expect::str(" ")}, {"T16", Expect::str(" ")}, {"T208", Expect::null()}}},
        {"SysIniS", {{"Index", Expect::null()}, {"Shape", Expect::null()}, {"Date", Expect::null()}}},
        {"Temp", {{"_", Expect::null()}}},
        {"XiaoShouDingDan", {{"T301", Expect::str(" ")}, {"T75", Expect::null()}, {"T21", Expect::null()}}},
        {"Zhang4Ben3",
         {{"Index", Expect::str("0")}, {"Index_ID", Expect::str("0")}, {"OnOff", Expect::yesNo(false)},
          {"T85", Expect::str("不可支付")}, {"T86", Expect::str(" ")}, {"T87", Expect::str("未结清")}}},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", {{"T35", Expect::num(1)}, {"T34", Expect::num(1)}}},
        {"Zhi2Yuan2",
         {{"ZYM", Expect::str("0")}, {"ZHU", Expect::str("0")}, {"SH1", Expect::str("0")},
          {"SH5", Expect::str("0")}, {"ZH1", Expect::str(" ")}, {"KQ", Expect::str(" ")}, {"T40", Expect::str(" ")}}},
        {"Zhu", {{"Quan2Xian4", Expect::str(" ")}, {"Zhu3Ming2", Expect::str(" ")}}},
    };
    auto db = created();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        auto rs = db->OpenRecordset(QString::fromUtf8(c.table), dao::dbOpenDynaset);
        rs->AddNew();
        rs->Update();
        rs->Close();
        rs = db->OpenRecordset(QString("Select * From ") + c.table, dao::dbOpenSnapshot);
        ASSERT_FALSE(rs->Eof());
        for (const auto& [field, expected] : c.fields) {
            SCOPED_TRACE(field);
            expectValue(rs->Value(field), expected);
        }
    }
}

// The one required field refuses Null, on a new row and on an existing one.
TEST_F(CreateDataDatabaseTest, RequiredVisibleRefusesNull) {
    auto db = created();
    auto rs = db->OpenRecordset("Shang1Pin3", dao::dbOpenDynaset);
    rs->AddNew();
    rs->SetValue("T5", Variant("0100001"));
    rs->SetValue("Visible", Variant::null());
    try {
        rs->Update();
        ADD_FAILURE() << "stored a Null Visible";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), 3314);
    }
    rs->CancelUpdate();

    rs->AddNew();
    rs->SetValue("T5", Variant("0100002"));
    rs->Update();
    rs->MoveFirst();
    rs->Edit();
    rs->SetValue("Visible", Variant::null());
    EXPECT_THROW(rs->Update(), dao::DaoError);
    rs->CancelUpdate();
    rs->Close();

    EXPECT_THROW(db->Execute("Update Shang1Pin3 Set Visible = Null", dao::dbFailOnError), dao::DaoError);
    auto check = db->OpenRecordset("Select Visible From Shang1Pin3", dao::dbOpenSnapshot);
    ASSERT_FALSE(check->Eof());
    expectValue(check->Value("Visible"), Expect::num(0));
}

// Text sizes hold as defined: the value that fits is stored, one character more is refused.
TEST_F(CreateDataDatabaseTest, TextSizesLimitTheValues) {
    struct Case {
        const char* table;
        const char* field;
        int fits;
    };
    const Case cases[] = {
        {"Shang1Pin3", "T17", 10},
        {"Shang1Pin3Fen1Lei4", "Index", 4},
        {"SPCZDJ", "T31", 60},
        {"Ke4Shang1", "T24", 30},
        {"Go4Jin4Tui4Chu1", "T103", 11},
    };
    auto db = created();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        auto rs = db->OpenRecordset(QString::fromUtf8(c.table), dao::dbOpenDynaset);
        rs->AddNew();
        rs->SetValue(c.field, Variant(QString(c.fits, QChar(0x5546))));  // a CJK character
        EXPECT_NO_THROW(rs->Update());
        rs->AddNew();
        try {
            rs->SetValue(c.field, Variant(QString(c.fits + 1, QChar('x'))));
            rs->Update();
            ADD_FAILURE() << "stored a value one character too long";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), 3163);
        }
        rs->CancelUpdate();
        rs->Close();
    }
}

// A field that the upgrade adds later is one catalogue-shaped row appended to an existing table.
TEST_F(CreateDataDatabaseTest, AppendsOneFieldToAnExistingTable) {
    auto db = created();
    const FieldRow contact{"Ke4Shang1", "T304", dbText, 50, kVariable, "", 1, false, "", " "};
    appendField(*db, contact);
    const dao::TableDef def = db->TableDefs().Item("Ke4Shang1");
    ASSERT_TRUE(def.HasField("T304"));
    EXPECT_EQ(def.Fields().size(), 9u);
    const dao::FieldDef& f = def.Field("T304");
    EXPECT_EQ(f.Type, dbText);
    EXPECT_EQ(f.Size, 50);
    EXPECT_EQ(f.OrdinalPosition, 1);
    EXPECT_EQ(f.ValidationText, " ");

    db->Execute("Insert Into Ke4Shang1 (T31, T304) Values ('新交易商', '13900000000')", dao::dbFailOnError);
    auto rs = db->OpenRecordset("Select * From Ke4Shang1 Where T304 = '13900000000'", dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value("T24").toString(), QStringLiteral("空"));

    // The engine refuses a column that exists already.
    EXPECT_THROW(appendField(*db, contact), dao::DaoError);
}
