// The data files of the shipped settings database against what the program asks of them: the
// field dictionary against the business tables, the settings rows against the task kinds,
// queries and printed documents, the rights catalogue against the rights asked for, the
// function panel against the function dispatch, the pane layouts against the kinds.

#include "dao/dao.h"
#include "data/user_rights.h"
#include "schema/catalogue.h"
#include "tests/resources/shipped_test_data.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace shippedtest;

namespace {

// Checks the settings data as plain tables: helpers load the rows, and the tests compare them with
// the business schema, the lists of kinds, queries and printed documents, and the program's own
// source text. The usual path is to find a row, split its text into codes and look each code up in
// a table's columns or in the dictionary. ASSERT guards lookups that later lines depend on, while
// EXPECT lets a test go on and report further mismatches. Each test loads what it needs, so none
// relies on another having run before it.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
// Cuts a literal list with the same splitList that the tests use on stored lists, so both sides of
// a comparison follow one splitting rule.
QStringList codes(const char* list) { return splitList(s(list)); }

// Columns of a business table, as created and then widened by the start-up upgrade.
QStringList businessColumns(const QString& table) {
    QStringList cols;
    for (const biz::schema::FieldRow* row : biz::schema::tableRows(table)) cols << s(row->field);
    // A table that the upgrade does not widen adds an empty list here. Callers take a wholly empty
    // result as a table name that does not exist, so nothing may be added unconditionally.
    cols << upgradeColumns().value(table);
    return cols;
}

// Compares whole names and ignores case only: "t5" finds "T5", but "T5" does not find "T51".
bool containsFolded(const QStringList& list, const QString& name) { return list.contains(name, Qt::CaseInsensitive); }

// Accepts a capital T and a number without leading zero: T5 and T523 match, while T0, T05, t5 and
// T5a do not. NoS does not match either, so callers that want it name it separately.
bool isFieldCode(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^T[1-9][0-9]*$"));
    return re.match(name).hasMatch();
}

}  // namespace

// ---------------------------------------------------------------- data files

TEST(ShippedDataFiles, EveryTableReadsAndItsCellsFitTheLayout) {
    for (const shipped::DatabaseSpec& db : shipped::databases()) {
        const QStringList names = shipped::tableNames(dataFolder(db.folder));
        // Without a table the loops below would check nothing and the test would pass, so an empty
        // folder has to fail here.
        EXPECT_FALSE(names.isEmpty()) << db.folder;
        for (const QString& name : names) {
            shipped::Table t;
            QString error;
            // The first unreadable table ends the whole test, because the checks below would
            // otherwise run on a table that was not filled.
            ASSERT_TRUE(shipped::readTable(dataFolder(db.folder), name, &t, &error)) << error.toStdString();
            for (const shipped::FieldSpec& f : t.fields) {
                EXPECT_NE(dao::dataTypeFromName(f.type), 0) << name.toStdString() << "." << f.name.toStdString();
                // 255 characters is the most a dbText field can hold. A text field of size 0 fails
                // as well, since its size is the limit for the cells below.
                if (f.type == QLatin1String("dbText")) { EXPECT_TRUE(f.size > 0 && f.size <= 255) << f.name.toStdString(); }
            }
            for (int r = 0; r < t.rows.size(); ++r) {
                for (const QString& c : t.columns) {
                    const shipped::Cell cell = t.cell(r, c);
                    // A cell without a value is a null, which fits a column of any type. It is
                    // skipped before the value is dereferenced; an empty text is a value and goes
                    // on to the checks.
                    if (!cell) continue;
                    // The result is dereferenced at once, so each column of the row file needs an
                    // entry in the layout file.
                    const shipped::FieldSpec* f = t.field(c);
                    const int type = dao::dataTypeFromName(f->type);
                    const std::string where = name.toStdString() + " row " + std::to_string(r + 1) + " " + c.toStdString();
                    // Both numbers count characters, not bytes: a common Chinese character counts
                    // as 1 here, although it takes three bytes in the UTF-8 file.
                    if (type == dao::dbText) { EXPECT_LE(cell->size(), f->size) << where; }
                    // Only these two spellings pass; "true", "0" and "-1" are refused.
                    if (type == dao::dbBoolean) { EXPECT_TRUE(*cell == "True" || *cell == "False") << where; }
                    if (type == dao::dbInteger || type == dao::dbLong || type == dao::dbDouble) {
                        // The parsed number is thrown away and only the flag counts. An empty text
                        // does not parse, so a number column without a value has to hold a null,
                        // not an empty text.
                        bool ok = false;
                        cell->toDouble(&ok);
                        EXPECT_TRUE(ok) << where << ": " << cell->toStdString();
                    }
                }
            }
        }
    }
}

// Fixes the difference between the three kinds of "nothing": a null cell has no value, <blank> is
// one space and <empty> is a text of length 0. Other tests compare against exactly one space, so
// the markers must not be mixed up. Backslashes are ordinary characters and come back unchanged.
TEST(ShippedDataFiles, CellMarkersAndLineShapes) {
    EXPECT_FALSE(shipped::decodeCell(QString()).has_value());
    EXPECT_EQ(shipped::decodeCell(QStringLiteral("<blank>")).value(), QStringLiteral(" "));
    EXPECT_EQ(shipped::decodeCell(QStringLiteral("<empty>")).value(), QString());
    EXPECT_EQ(shipped::decodeCell(QStringLiteral(".\\DataVOV.mdb")).value(), QStringLiteral(".\\DataVOV.mdb"));

    // A row with a cell too many is refused, not silently shifted into the next column.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile layout(dir.filePath(QStringLiteral("T.fields.tsv")));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    // The layout itself is valid, two fields A and B, so that the extra cell in the row file is
    // the only thing left to refuse.
    layout.write("field\ttype\tsize\tattributes\nA\tdbText\t10\t\nB\tdbLong\t0\tauto\n");
    layout.close();
    QFile rows(dir.filePath(QStringLiteral("T.tsv")));
    ASSERT_TRUE(rows.open(QIODevice::WriteOnly));
    rows.write("A\tB\nx\t1\ny\t2\textra\n");
    // Closing flushes the text to disk. Both files must be complete before readTable opens them by
    // folder and table name.
    rows.close();
    shipped::Table t;
    QString error;
    EXPECT_FALSE(shipped::readTable(dir.path(), QStringLiteral("T"), &t, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("line 3"))) << error.toStdString();
}

// ---------------------------------------------------------------- field dictionary

TEST(ShippedDictionary, CodesAndCaptionsAreUniqueAndRowsAreWellFormed) {
    const shipped::Table& t = sysnc("Shu3Xing4Lan2");
    ASSERT_FALSE(t.rows.isEmpty());
    static const QStringList typeNames = {"dbBigInt", "dbBinary", "dbBoolean", "dbByte", "dbChar", "dbCurrency", "dbDate",
                                          "dbDecimal", "dbDouble", "dbFloat", "dbGUID", "dbInteger", "dbLong", "dbLongBinary",
                                          "dbMemo", "dbNumeric", "dbSingle", "dbText", "dbTime", "dbTimeStamp", "dbVarBinary"};
    // Each database may be written with or without the leading ".\", so both spellings are listed.
    static const QStringList databasesServed = {"SysNC.mdb", ".\\SysNC.mdb", "Temp.mdb", ".\\Temp.mdb", "DataVOV.mdb", ".\\DataVOV.mdb"};
    // Captions have to be as unique as codes, because a caption is also used to look up a row; two
    // rows with one caption would make that lookup ambiguous.
    QSet<QString> captions, seenCodes;
    const QHash<QString, int> dict = dictionaryCodes();
    for (int r = 0; r < t.rows.size(); ++r) {
        const QString code = t.text(r, "Index"), caption = t.text(r, "Name");
        const std::string where = code.toStdString();
        EXPECT_FALSE(seenCodes.contains(code)) << "code twice: " << where;
        EXPECT_FALSE(captions.contains(caption)) << "caption twice: " << caption.toStdString();
        EXPECT_FALSE(caption.trimmed().isEmpty()) << where;
        // An apostrophe would close the quoted text early in a condition such as Name = '...'.
        EXPECT_FALSE(caption.contains(QLatin1Char('\''))) << where;
        seenCodes.insert(code);
        captions.insert(caption);
        EXPECT_TRUE(typeNames.contains(t.text(r, "Lei4Xeng2"))) << where;  // exact case, no blanks
        bool ok = false;
        const int size = t.text(r, "Dia4Xiao3").toInt(&ok);
        EXPECT_TRUE(ok) << where;
        // Works in both directions: a dbText row needs a size above 0 and a row of another type
        // must not have one. dbText with 0 fails, and so does dbLong with 4.
        EXPECT_EQ(size > 0, t.text(r, "Lei4Xeng2") == QLatin1String("dbText")) << where;
        // toInt sets the flag anew, so the result of the size check above does not carry over. A
        // text that is no number yields 0, which lies in the range, hence the test of the flag as
        // well.
        const int editor = t.text(r, "OpenFang1Shi4").toInt(&ok);
        EXPECT_TRUE(ok && editor >= 0 && editor <= 4) << where;

        // A list row lists something: its own source or the one of its OrIndex code.
        if (editor != 2) continue;
        // Starts from the row's own source, with its own code as the column. If OrIndex names
        // another code, database, source and column are all replaced together from that code's
        // row. Only one step is taken: an OrIndex in the other row is not followed.
        QString db = t.text(r, "DatabaseName"), source = t.text(r, "RecordsetName"), column = code;
        const QString other = t.text(r, "OrIndex").trimmed();
        if (!other.isEmpty()) {
            // A missing code has to stop the test, because dict.value() would return 0 for it and
            // the lines below would quietly read the first dictionary row.
            ASSERT_TRUE(dict.contains(other)) << where << " names " << other.toStdString();
            db = t.text(dict.value(other), "DatabaseName");
            source = t.text(dict.value(other), "RecordsetName");
            column = other;
        }
        EXPECT_TRUE(databasesServed.contains(db)) << where << ": " << db.toStdString();
        ASSERT_FALSE(source.isEmpty()) << where;
        // The ending fits both "SysNC.mdb" and ".\SysNC.mdb". Lists in this database are tables
        // whose columns are named by code.
        if (db.endsWith(QLatin1String("SysNC.mdb"))) {
            const shipped::Table& lists = sysnc(source.toUtf8().constData());
            ASSERT_GE(lists.column(column), 0) << where << " has no column in " << source.toStdString();
            // Adds 1 for each cell that is not null, so a column may be shorter than its table:
            // "a", null, "b" counts 2 and passes. A list with a single value fails, as it offers
            // no choice.
            int values = 0;
            for (int i = 0; i < lists.rows.size(); ++i) values += lists.cell(i, column).has_value();
            EXPECT_GT(values, 1) << where;
        } else {
            // A business table: the column listed is the code's own or the AsIndex column.
            const QStringList cols = businessColumns(source);
            EXPECT_FALSE(cols.isEmpty()) << where << ": no table " << source.toStdString();
            // The index lookup cannot miss here, since the column is either this row's code or an
            // OrIndex code already found in the dictionary. An empty AsIndex matches no column and
            // leaves the decision to the code itself.
            const QString asIndex = t.text(dict.value(column), "AsIndex");
            EXPECT_TRUE(containsFolded(cols, column) || containsFolded(cols, asIndex))
                << where << " lists nothing of " << source.toStdString();
        }
    }
}

// Pins the wording of captions by code. A caption reworded in the data file would still be well
// formed and unique, and so pass the test above, yet no longer equal the text it is compared with.
TEST(ShippedDictionary, CaptionsThatTheProgramComparesAsText) {
    struct Case {
        const char* code;
        const char* caption;
    };
    static const Case cases[] = {
        {"T5", "商品编号"},  {"T10", "商品名称"},   {"T14", "应收金额"},      {"T15", "零售价"},
        {"T17", "计量单位"}, {"T19", "税率"},       {"T21", "部门名称"},      {"T22", "货位"},
        {"T24", "交易商编号"}, {"T31", "交易商名称"}, {"T37", "职员名称"},    {"T48", "实收金额"},
        {"T49", "开单日期"}, {"T50", "开单时间"},   {"T51", "销售数量"},      {"T58", "含税进价"},
        {"T59", "进价"},     {"T60", "含税售价"},   {"T61", "售价"},          {"T69", "促销员"},
        {"T70", "购进数量"}, {"T71", "金额"},       {"T72", "税额"},          {"T73", "价税合计"},
        {"T74", "零售金额"}, {"T75", "金额合计"},   {"T76", "税额合计"},      {"T96", "备注"},
        {"T97", "计量规格"}, {"T101", "税票"},      {"T102", "购进单据编号"}, {"T104", "退出数量"},
        {"T111", "批发单据编号"}, {"T114", "退补差价"}, {"T115", "含税退补差价"}, {"T120", "结算金额"},
        {"T124", "结算摘要"}, {"T125", "支票号"},
        // The upgrade looks these up by caption (or renames them) and would add second rows.
        {"T304", "邮政编码"}, {"T305", "联系人"},   {"T306", "联系方法"},     {"T307", "传真"},
        {"T308", "经手人"},   {"T309", "有效期限"}, {"T310", "交易商分类"},   {"T311", "主联络人"},
        {"T312", "职称"},     {"T313", "E-Mail"},   {"T314", "交易商要求描述"}, {"T315", "交易商信用描述"},
        {"T316", "交易商喜好描述"}, {"T317", "产地"}, {"T318", "计量公式"},   {"T523", "预期利率"},
        {"T526", "应收应付登记单号"}, {"T245", "销售次数"}, {"T252", "售出数量"},
    };
    const shipped::Table& t = sysnc("Shu3Xing4Lan2");
    const QHash<QString, int> dict = dictionaryCodes();
    for (const Case& c : cases) {
        // Stops at a missing code; otherwise the lookup below would fall back to row 0 and report
        // a misleading caption.
        ASSERT_TRUE(dict.contains(s(c.code))) << c.code;
        EXPECT_EQ(t.text(dict.value(s(c.code)), "Name"), s(c.caption)) << c.code;
    }
    // The side texts of journal rows are the captions of the debit and credit amounts.
    EXPECT_NE(t.text(dict.value("T146"), "Name"), t.text(dict.value("T147"), "Name"));
    // The expected profit rate shows as a percentage.
    EXPECT_EQ(t.text(dict.value("T523"), "Formats"), QStringLiteral("0.0000%"));
    for (int r = 0; r < t.rows.size(); ++r) {
        // The first caption must not occur at all and the second only at T51, so that a lookup by
        // either caption cannot land on a different row.
        EXPECT_NE(t.text(r, "Name"), QStringLiteral("销售批次"));
        if (t.text(r, "Index") != QLatin1String("T51")) { EXPECT_NE(t.text(r, "Name"), QStringLiteral("销售数量")); }
    }
}

// Works in two passes. The first gathers from the schema the types and text sizes each code is
// declared with; the second asks for a dictionary row that agrees with one of them. The upgrade's
// columns are then checked for presence only, as that list gives names and no types.
TEST(ShippedDictionary, EveryBusinessColumnCodeHasARowOfAMatchingType) {
    const shipped::Table& t = sysnc("Shu3Xing4Lan2");
    const QHash<QString, int> dict = dictionaryCodes();
    // code -> (type, text sizes) over all business tables
    QHash<QString, QSet<int>> types;
    QHash<QString, QSet<int>> sizes;
    for (const QString& table : biz::schema::businessTableNames())
        for (const biz::schema::FieldRow* row : biz::schema::tableRows(table)) {
            const QString f = s(row->field);
            // Columns with other names are not looked up in the dictionary. NoS is the one
            // exception that does not have the form of a field code.
            if (!isFieldCode(f) && f != QLatin1String("NoS")) continue;
            // Sets are used because several tables can declare the same code differently. If a
            // code were text of 10 in one table and text of 20 in another, a dictionary row with
            // either size would pass, but not one with 15.
            types[f].insert(row->type);
            if (row->type == dao::dbText) sizes[f].insert(row->size);
        }
    ASSERT_FALSE(types.isEmpty());
    for (auto it = types.cbegin(); it != types.cend(); ++it) {
        const std::string code = it.key().toStdString();
        ASSERT_TRUE(dict.contains(it.key())) << "no dictionary row for " << code;
        const int r = dict.value(it.key());
        const int type = dao::dataTypeFromName(t.text(r, "Lei4Xeng2"));
        EXPECT_TRUE(it.value().contains(type)) << code << " is " << t.text(r, "Lei4Xeng2").toStdString();
        // Sizes were gathered for text columns only, so for other types there is nothing to
        // compare with.
        if (type == dao::dbText) { EXPECT_TRUE(sizes.value(it.key()).contains(t.text(r, "Dia4Xiao3").toInt())) << code; }
    }
    // The upgrade's new columns and register tables take their types from here too.
    for (const QString& table : upgradeColumns().keys())
        for (const QString& col : upgradeColumns().value(table))
            if (isFieldCode(col) || col == QLatin1String("NoS")) {
                EXPECT_TRUE(dict.contains(col)) << table.toStdString() << "." << col.toStdString(); }
}

TEST(ShippedDictionary, EveryCodeOfTheSettingsListsHasARow) {
    const QHash<QString, int> dict = dictionaryCodes();
    // These two lists hold captions in place of codes, so a dictionary lookup by code would fail
    // for them. Their exact text is checked in QueryListsTheUpgradeChecks.
    static const QStringList captionLists = {"企业考勤汇总", "个人考勤统计"};
    for (const SettingRow& row : settingRows()) {
        // Sections are matched by their beginning. The last prefix takes in both printed lists,
        // the one of header fields and the one of line fields.
        if (!row.section.startsWith(QStringLiteral("显示的字段")) && !row.section.startsWith(QStringLiteral("查询中显示的字段")) &&
            !row.section.startsWith(QStringLiteral("打印的")))
            continue;
        if (captionLists.contains(row.key)) continue;
        for (const QString& entry : splitList(row.shape)) {
            const QString code = entry.section(QLatin1Char(' '), 0, 0);  // "Day1 As 一日" names Day1
            // A day column brings its own caption after "As" and is not a dictionary code, so it
            // needs no row.
            if (code.startsWith(QLatin1String("Day"))) continue;
            EXPECT_TRUE(dict.contains(code)) << row.section.toStdString() << "/" << row.key.toStdString() << ": "
                                              << code.toStdString();
        }
    }
}

// ---------------------------------------------------------------- settings rows

TEST(ShippedSettings, RowsTheProgramReadsWithoutCreating) {
    const QList<SettingRow> rows = settingRows();
    const SettingRow* path = setting(rows, "系统参数", "资料数据库位置");
    // setting() gives a null pointer when no row has this section and key, so the pointer is
    // asserted before its shape is read.
    ASSERT_TRUE(path);
    EXPECT_EQ(path->shape, QStringLiteral(".\\DataVOV.mdb"));
    const SettingRow* create = setting(rows, "系统参数", "创建数据库");
    ASSERT_TRUE(create);
    EXPECT_EQ(create->shape, QStringLiteral("Start"));
    const SettingRow* interval = setting(rows, "系统参数", "自动保存数据时间间隔");
    ASSERT_TRUE(interval);
    // toInt gives 0 for a text that is not a number, so this one comparison refuses missing,
    // unreadable, zero and negative intervals.
    EXPECT_GT(interval->shape.toInt(), 0);
    EXPECT_TRUE(setting(rows, "系统临时数据", "登陆用户编号"));
    // The choice is held in the key itself, "0" or "1", so there has to be exactly one row in this
    // section. With both rows present the setting would be ambiguous.
    int small = 0;
    for (const SettingRow& r : rows)
        if (r.section == QStringLiteral("小的工具条按钮")) {
            ++small;
            EXPECT_TRUE(r.key == QLatin1String("0") || r.key == QLatin1String("1"));
        }
    EXPECT_EQ(small, 1);
    // The cumulative sales report's settings, where a shop sets them; shipped empty, the report
    // takes the shop's own traders and goods classes instead.
    for (const char* key : {"SalesDailyReportRegions", "SalesDailyReportProductGroups", "SalesDailyReportIndustrialTrader",
                            "SalesDailyReportIndustrialGoods"}) {
        const SettingRow* row = setting(rows, "累计销售日报表", key);
        ASSERT_TRUE(row) << key;
        // Qt treats a null and a zero-length text as equal, but a single space is different, so a
        // cell written as <blank> would fail here.
        EXPECT_EQ(row->shape, QString()) << key;
    }
    // Rows named by section and key once only: the program reads the first and updates all.
    QSet<QString> seen;
    for (const SettingRow& r : rows) {
        const QString key = r.section + QLatin1Char('/') + r.key;
        EXPECT_FALSE(seen.contains(key)) << key.toStdString();
        seen.insert(key);
    }
}

// Checks each list from both sides: a listed code must be a column of the kind's working table,
// and a code the kind requires must be in the list. The first catches a column that cannot be
// filled, the second one that was dropped.
TEST(ShippedSettings, EveryTaskKindHasItsDisplayedFields) {
    const QList<SettingRow> rows = settingRows();
    for (const KindCase& k : kinds()) {
        const SettingRow* row = setting(rows, "显示的字段", s(k.kind));
        const QStringList columns = codes(k.lineColumns);
        // A kind without line columns needs no list. For the query kind a row would even do harm,
        // so it must not exist; other kinds of this sort may have one.
        if (columns.isEmpty()) {
            // The restore of a query task reads a displayed-field row when one exists.
            EXPECT_FALSE(row && s(k.kind) == QStringLiteral("查询")) << k.kind;
            continue;
        }
        ASSERT_TRUE(row) << "no displayed fields for " << k.kind;
        const QStringList list = splitList(row->shape);
        EXPECT_FALSE(list.isEmpty()) << k.kind;
        // These lists hold bare codes. An entry with a caption, such as "Day1 As 一日", is allowed
        // in query lists but not here, and neither is a blank after a comma.
        EXPECT_FALSE(row->shape.contains(QLatin1Char(' '))) << k.kind;
        for (const QString& code : list) EXPECT_TRUE(columns.contains(code)) << k.kind << ": " << code.toStdString();
        for (const QString& code : codes(k.required)) EXPECT_TRUE(list.contains(code)) << k.kind << " lacks " << code.toStdString();
    }
    // What the start-up upgrade would otherwise rewrite.
    EXPECT_TRUE(setting(rows, "显示的字段", "购进制单")->shape.contains(QStringLiteral(",T317,T96")));
    EXPECT_TRUE(setting(rows, "显示的字段", "商品初装")->shape.contains(QStringLiteral(",T317,T96")));
    // The comma belongs to the search: it requires another code after T22 and keeps longer codes
    // that begin with T22 from matching.
    EXPECT_TRUE(setting(rows, "显示的字段", "损益单")->shape.contains(QStringLiteral("T22,")));
    EXPECT_EQ(setting(rows, "显示的字段", "应收应付登记")->shape, QStringLiteral("T211,T24,T31,T5,T10,T21,T37,T101,T71,T123"));
}

TEST(ShippedSettings, TheSupervisionColumnsComeFromTheFirstRowOfThatName) {
    // The supervision starter reads the first row named 监理纪录 of any section for the codes of
    // its working table, then adds the record number; at most 15 codes fit.
    for (const SettingRow& r : settingRows()) {
        if (r.key != QStringLiteral("监理纪录")) continue;
        const QStringList list = splitList(r.shape);
        EXPECT_FALSE(list.isEmpty());
        EXPECT_LE(list.size(), 15);
        EXPECT_FALSE(list.contains(QStringLiteral("T249")));
        // Later rows of the same name are not read by the starter, so the check ends with the
        // first.
        break;
    }
}

// Finds each query's list the way the program does, by name alone, and then checks its section,
// required codes, repeated columns and, where a table is given, that the codes exist in it.
// Queries with a detail table need a second list under the same name followed by "(1)".
TEST(ShippedSettings, EveryQueryHasItsColumnLists) {
    const QList<SettingRow> rows = settingRows();
    for (const QueryCase& q : queries()) {
        const QString name = s(q.name);
        // The query opener and the detail load find the list by name alone, in any section.
        const SettingRow* first = nullptr;
        for (const SettingRow& r : rows)
            if (r.key == name) {
                first = &r;
                break;
            }
        ASSERT_TRUE(first) << "no column list for " << q.name;
        // Since the first match in any section was taken, this also proves that no row of another
        // section with the same key stands before it and would be read in its place.
        EXPECT_EQ(first->section, QStringLiteral("查询中显示的字段")) << q.name;
        const QStringList list = splitList(first->shape);
        EXPECT_FALSE(list.isEmpty()) << q.name;
        for (const QString& code : codes(q.required)) EXPECT_TRUE(list.contains(code)) << q.name << " lacks " << code.toStdString();
        // An entry may carry a caption after its code, so only the first word is compared. A
        // repeated code makes the set smaller than the list: T5,T10,T5 gives 2 against 3.
        QStringList ownCodes;
        for (const QString& e : list) ownCodes << e.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(QSet<QString>(ownCodes.begin(), ownCodes.end()).size(), ownCodes.size()) << q.name << " repeats a column";
        // An empty table name marks a query whose columns are not taken from one business table;
        // its codes are not compared with a schema.
        if (*q.listOf) {
            const QStringList cols = businessColumns(s(q.listOf));
            ASSERT_FALSE(cols.isEmpty()) << q.listOf;
            for (const QString& code : ownCodes) EXPECT_TRUE(containsFolded(cols, code)) << q.name << ": " << code.toStdString();
        }
        // The printed-field choice starts empty.
        EXPECT_EQ(first->shape2.value_or(QString()), QStringLiteral(" ")) << q.name;

        const SettingRow* detail = setting(rows, "查询中显示的字段", name + QStringLiteral("(1)"));
        // The detail row is looked up first but required only of queries that name a detail table.
        if (!*q.detailTable) continue;
        ASSERT_TRUE(detail) << "no detail list for " << q.name;
        const QStringList cols = businessColumns(s(q.detailTable));
        ASSERT_FALSE(cols.isEmpty()) << q.detailTable;
        for (const QString& code : splitList(detail->shape)) EXPECT_TRUE(containsFolded(cols, code)) << q.name << "(1): " << code.toStdString();
    }
}

TEST(ShippedSettings, QueryListsTheUpgradeChecks) {
    const QList<SettingRow> rows = settingRows();
    const QString wholesale = setting(rows, "查询中显示的字段", "商品批发明细查询")->shape;
    // Two spellings are needed because a comma can stand on either side: ",T523" finds the code at
    // the end of the list and "T523," finds it at the start.
    EXPECT_TRUE(wholesale.contains(QStringLiteral(",T523")) || wholesale.contains(QStringLiteral("T523,")));
    EXPECT_TRUE(setting(rows, "查询中显示的字段", "货位商品销售汇总")->shape.contains(QStringLiteral("T22")));
    const QString consult = setting(rows, "查询中显示的字段", "咨询情况查询")->shape;
    const int at = consult.indexOf(QStringLiteral("239"));
    // Wherever the digits 239 first occur, they must belong to T239. In "T5,T239" they start at 4
    // and mid(3, 4) is "T239"; in "T5,239" they start at 3 and mid(2, 4) is ",239", which fails. A
    // list without the digits gives -1 and passes.
    EXPECT_TRUE(at < 0 || consult.mid(at - 1, 4) == QLatin1String("T239"));
    // The whole text is compared, so the order counts too. The percent signs are the full-width ％;
    // an ASCII % would not be equal.
    EXPECT_EQ(setting(rows, "查询中显示的字段", "企业考勤汇总")->shape,
              QStringLiteral("月份,职工人数,全勤,全勤％,迟到,迟到％,早退,早退％,旷工,旷工％,事假,事假％,病假,病假％,其他,其他％"));
    // The personal attendance list starts with the captions of the department, number and name.
    const shipped::Table& dict = sysnc("Shu3Xing4Lan2");
    const QHash<QString, int> codesAt = dictionaryCodes();
    const QString personal = setting(rows, "查询中显示的字段", "个人考勤统计")->shape;
    // The first three captions are taken from the dictionary, so a renamed caption there makes
    // this row fail until its text is changed as well.
    EXPECT_EQ(personal, dict.text(codesAt.value("T21"), "Name") + "," + dict.text(codesAt.value("T20"), "Name") + "," +
                            dict.text(codesAt.value("T37"), "Name") + ",应出勤天数,实际出勤天数,全勤,迟到,早退,旷工,事假,病假,其他");
    EXPECT_FALSE(setting(rows, "查询中显示的字段", "批发退回单据明细查询(1)")->shape2.value_or(QString()).endsWith(QLatin1Char(',')));
}

TEST(ShippedSettings, PrintedFieldsOfEveryPrintedKind) {
    const QList<SettingRow> rows = settingRows();
    for (const PrintCase& p : printedKinds()) {
        // Each printed kind is checked twice, its header list against the header table and its
        // line list against the line table. A code that exists only in the other table fails.
        for (const auto& [section, table] : {std::pair{"打印的表头字段", p.headerTable}, std::pair{"打印的明细字段", p.lineTable}}) {
            const SettingRow* row = setting(rows, s(section), s(p.kind));
            ASSERT_TRUE(row) << section << "/" << p.kind;
            const QStringList cols = businessColumns(s(table));
            ASSERT_FALSE(cols.isEmpty()) << table;
            const QStringList list = splitList(row->shape);
            EXPECT_FALSE(list.isEmpty()) << section << "/" << p.kind;
            for (const QString& code : list)
                EXPECT_TRUE(containsFolded(cols, code)) << section << "/" << p.kind << ": " << code.toStdString();
            EXPECT_EQ(row->shape2.value_or(QString()), QStringLiteral(" ")) << section << "/" << p.kind;
        }
    }
    // Compares the complete lists, so a changed order fails as well as a missing or added code.
    EXPECT_EQ(setting(rows, "打印的表头字段", "销售订单")->shape, QStringLiteral("T75,T49,T196,T21,T37,T31,T24,T300,T302,T96"));
    EXPECT_EQ(setting(rows, "打印的明细字段", "销售订单")->shape, QStringLiteral("T5,T10,T17,T99,T53,T19,T303,T73"));
    EXPECT_TRUE(setting(rows, "打印的明细字段", "损益单")->shape.contains(QStringLiteral("T22,")));
}

// ---------------------------------------------------------------- rights, function panel, layouts

TEST(ShippedRights, TheCatalogueHoldsEveryRightAskedFor) {
    const shipped::Table& t = sysnc("Quan2Xian4");
    QStringList catalogue;
    for (int r = 0; r < t.rows.size(); ++r) catalogue << t.text(r, "Text");
    // A right that occurs twice makes the set smaller than the list.
    EXPECT_EQ(QSet<QString>(catalogue.begin(), catalogue.end()).size(), catalogue.size());
    for (const QString& right : rights()) EXPECT_TRUE(catalogue.contains(right)) << right.toStdString();
    // The login's two mode texts are never rights; a row of that name could not be checked.
    EXPECT_FALSE(catalogue.contains(QStringLiteral("SetupOn")));
    EXPECT_FALSE(catalogue.contains(QStringLiteral("SetupOff")));
    for (const QString& right : catalogue) EXPECT_FALSE(right.contains(QLatin1Char(';'))) << right.toStdString();

    // Every right that the code asks for by name.
    static const QRegularExpression call(QStringLiteral(
        R"re(CheckUserRight\(\s*(?:QStringLiteral\(|QString\(|QString::fromUtf8\()?\s*u?8?"([^"]+)")re"));
    // Counts the source files that were opened. With a wrong source root the loops would find
    // nothing to complain about, so the count has to end above 0.
    int scanned = 0;
    for (const char* dir : {"app", "workspace", "documents", "printing", "accounts", "masters", "queries", "staff", "tools", "data"}) {
        QDirIterator it(QDir(sourceRoot()).filePath(s(dir)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            ++scanned;
            // The captured part is the text between the quotes, with or without a string wrapper:
            // CheckUserRight(QStringLiteral("X") yields X. A right passed in a variable does not
            // match, so it has to be named in rights() to be checked.
            auto m = call.globalMatch(QString::fromUtf8(f.readAll()));
            while (m.hasNext()) {
                const QString right = m.next().captured(1);
                // The two mode texts go through the same call but must be absent from the
                // catalogue, as checked above, so they are left out of the lookup.
                if (right == QLatin1String("SetupOn") || right == QLatin1String("SetupOff")) continue;
                EXPECT_TRUE(catalogue.contains(right)) << f.fileName().toStdString() << " asks for " << right.toStdString();
            }
        }
    }
    EXPECT_GT(scanned, 0);
}

TEST(ShippedFunctionPanel, EveryDispatchedNumberHasAButton) {
    const shipped::Table& t = sysnc("ToolBox");
    QMap<int, int> rowOf;
    // Remembers the value seen last for each group. Rows of one group have to agree, because the
    // panel's groups are read as distinct pairs of group and value, and a group with two values
    // would appear twice.
    QHash<QString, QString> groupValue;
    QSet<QString> openGroups;
    QSet<QString> iconFiles;
    QList<QStringList> icons;
    QString error;
    ASSERT_TRUE(shipped::readTsv(QDir(resourcesDir()).filePath("Dhtml/icons.tsv"), &icons, &error)) << error.toStdString();
    // Starts at 1 to pass over the header line; the first cell of each further line is the name of
    // the picture file.
    for (int i = 1; i < icons.size(); ++i) iconFiles.insert(icons.at(i).first());
    for (int r = 0; r < t.rows.size(); ++r) {
        // A text that is no number becomes 0 and fails the lower limit. The upper limit is the
        // largest signed 16-bit number.
        const int no = t.text(r, "NoS").toInt();
        EXPECT_TRUE(no >= 1 && no <= 32767) << no;
        EXPECT_FALSE(rowOf.contains(no)) << "number twice: " << no;
        rowOf.insert(no, r);
        const QString group = t.text(r, "NameS"), value = t.text(r, "ValueI");
        EXPECT_FALSE(group.contains(QLatin1Char('\''))) << group.toStdString();
        if (groupValue.contains(group)) { EXPECT_EQ(groupValue.value(group), value) << group.toStdString(); }
        groupValue.insert(group, value);
        if (value == QLatin1String("1")) openGroups.insert(group);
        EXPECT_EQ(t.text(r, "Visible"), QStringLiteral("False")) << no;
        const QString icon = t.text(r, "BoxIcoPath");
        // A single space stands for a button without a picture.
        if (icon != QLatin1String(" ")) {
            EXPECT_TRUE(icon.startsWith(QLatin1String("Dhtml\\"))) << icon.toStdString();
            // Cuts off the six characters of "Dhtml\", so "Dhtml\a.bmp" is looked up as "a.bmp".
            EXPECT_TRUE(iconFiles.contains(icon.mid(6))) << "no picture for " << icon.toStdString();
        }
    }
    EXPECT_EQ(openGroups.size(), 1);
    // Only this direction is checked: a button may have a number that is not in the list of
    // dispatched functions.
    for (int no : dispatchedFunctions()) EXPECT_TRUE(rowOf.contains(no)) << "no button for function " << no;

    // The buttons as the start-up upgrade leaves them: new captions, two query buttons gone,
    // the receivables button present.
    struct Button {
        const char* group;
        const char* caption;
        bool present;
    };
    // Some pairs differ in one character only: 账簿查询 has to exist, while 帐簿查询 must be gone.
    static const Button buttons[] = {
        {"财务", "科目维护", true},   {"财务", "账簿维护", true},   {"查询", "账簿查询", true},
        {"查询", "业务账目", true},   {"查询", "内务", true},       {"财务", "应收应付登记", true},
        {"财务", "科目明细", false},  {"财务", "帐本维护", false},  {"查询", "帐簿查询", false},
        {"查询", "业务帐目", false},  {"查询", "考勤查询", false},  {"查询", "投诉情况查询", false},
        {"查询", "咨询情况查询", false},
    };
    for (const Button& b : buttons) {
        bool found = false;
        // Group and caption must match in the same row. A button marked absent fails on a single
        // such row, one marked present needs at least one.
        for (int r = 0; r < t.rows.size(); ++r) found |= t.text(r, "NameS") == s(b.group) && t.text(r, "BoxS") == s(b.caption);
        EXPECT_EQ(found, b.present) << b.group << "/" << b.caption;
    }
}

TEST(ShippedPaneLayouts, EveryKindHasSixPanesThatFitTheScreen) {
    const shipped::Table& t = sysnc("Wei4Zhi4Xin4Xi1");
    QHash<QString, QList<int>> rowsOf;
    for (int r = 0; r < t.rows.size(); ++r) {
        const int no = t.text(r, "NoS").toInt();
        // The start-up upgrade deletes these numbers at every start.
        EXPECT_TRUE(no < 205 || no > 215) << no;
        rowsOf[t.text(r, "Gong1Neng2Hao4")].append(r);
    }
    // The empty name stands for the general layout, which belongs to no kind and so has to be
    // added by hand.
    QStringList layoutKinds = {QString()};
    for (const KindCase& k : kinds()) layoutKinds << s(k.kind);
    for (const QString& kind : layoutKinds) {
        const std::string where = kind.isEmpty() ? std::string("general layout") : kind.toStdString();
        const QList<int> rs = rowsOf.value(kind);
        ASSERT_EQ(rs.size(), 6) << where;
        QSet<QString> panes;
        int shown = 0;
        for (int r : rs) {
            panes.insert(t.text(r, "FormName"));
            // -1 is the stored form of True. A hidden pane may have any position and size, but it
            // has already been counted among the six names.
            if (t.text(r, "FormVisible").toInt() != -1) continue;
            ++shown;
            // Reference twips: 12000 x 9000 is the whole screen; leave room for the title, menu
            // and status bars, so the panes fit the window on 1280 x 800 and 1920 x 1080 alike.
            const double left = t.text(r, "FormLeft").toDouble(), top = t.text(r, "FormTop").toDouble();
            const double width = t.text(r, "FormWidth").toDouble(), height = t.text(r, "FormHeight").toDouble();
            EXPECT_TRUE(left >= 0 && top >= 0 && width >= 1632 && height >= 1632) << where;
            // Left plus width gives the right edge and top plus height the lower one. Pane 5 of
            // the receivables layout below reaches 0 + 11940 = 11940 across and 3870 + 3705 = 7575
            // down, so it fits within 12000 and 7600.
            EXPECT_LE(left + width, 12000) << where;
            EXPECT_LE(top + height, 7600) << where;
        }
        // Together with the row count of six this means that each pane name occurs exactly once.
        EXPECT_EQ(panes, (QSet<QString>{"1", "2", "3", "4", "5", "6"})) << where;
        EXPECT_GE(shown, 2) << where;
    }
    // The receivables layout is the one the upgrade would add.
    struct Pane {
        const char* name;
        int visible, left, top, height, width;
    };
    // Mind the order of the numbers: height comes before width. Pane 5 is visible, at left 0 and
    // top 3870, 3705 high and 11940 wide.
    static const Pane receivables[] = {{"1", -1, 3330, 0, 3870, 4560}, {"2", -1, 7875, 0, 3885, 4050},
                                       {"3", 0, 0, 0, 3855, 3330},     {"4", -1, 0, 0, 3855, 3330},
                                       {"5", -1, 0, 3870, 3705, 11940}, {"6", 0, 3330, 0, 3870, 4560}};
    for (const Pane& p : receivables) {
        bool found = false;
        // All six values must agree within one row; values spread over several rows do not count
        // as a match.
        for (int r : rowsOf.value(QStringLiteral("应收应付登记")))
            found |= t.text(r, "FormName") == s(p.name) && t.text(r, "FormVisible").toInt() == p.visible &&
                     t.text(r, "FormLeft").toInt() == p.left && t.text(r, "FormTop").toInt() == p.top &&
                     t.text(r, "FormHeight").toInt() == p.height && t.text(r, "FormWidth").toInt() == p.width;
        EXPECT_TRUE(found) << "pane " << p.name;
    }
}

TEST(ShippedWorkDatabases, TaskListEmptyAndBannerPresent) {
    EXPECT_TRUE(sysnc("WorkStatus").rows.isEmpty());
    // Shows that the table is empty because it has no rows, not because its layout is missing: the
    // fields have to be there.
    EXPECT_FALSE(sysnc("WorkStatus").fields.isEmpty());
    const shipped::Table& texts = table("only", QStringLiteral("系统表述"));
    // Row 0 is read below, so a table without rows has to stop the test here.
    ASSERT_FALSE(texts.rows.isEmpty());
    EXPECT_EQ(texts.text(0, "Index"), QStringLiteral("简介"));
    EXPECT_EQ(texts.text(0, "Name"), QStringLiteral("系统启动"));
    EXPECT_FALSE(texts.text(0, "Caption").trimmed().isEmpty());
    // Only the presence of the column is asked for; the row may leave it without a picture.
    EXPECT_TRUE(texts.field(QStringLiteral("PictureField")));
    const shipped::Table& log = table("only", QStringLiteral("日志"));
    for (const char* col : {"职员", "动作", "日期", "时间"}) EXPECT_TRUE(log.field(s(col))) << col;
}
