/*
 * Builds a new business database file and reports whether that worked. CreateDataDatabase puts the
 * new database into a variable shared by this unit, then walks a fixed list of table procedures,
 * each of which hands its table name to one helper that appends to that shared database. Lookup
 * indexes follow, then the close. The shared variable is what links the argument-less procedures
 * to the database, so they work only between its setting and its reset, and only one creation can
 * run at a time. The same list also yields the table names for the catalogue.
 */
#include "schema/data_database.h"

#include "dao/dao.h"
#include "platform/platform.h"
#include "runtime/variant.h"
#include "schema/catalogue.h"

namespace biz {

namespace {

// The database being created; set only while CreateDataDatabase runs. Not the open business
// database that the rest of the program uses.
dao::DatabasePtr newDataDb;

// Common body of the table procedures below. The name is the only thing that differs between them,
// because the fields are looked up elsewhere by that name; it must therefore match the catalogue's
// table column exactly.
void appendToNewDataDb(const char* table) {
    // Tested before the dereference in the next statement. 91 is Visual Basic's number for an
    // object variable that is not set, which fits a procedure called outside a creation.
    if (!newDataDb) runtime::raise(91);
    // An error raised in here is not caught on the way; it passes through the table procedure to
    // the handler in CreateDataDatabase and ends the loop there.
    schema::createTable(*newDataDb, QString::fromUtf8(table));
}

// Lets go of a half-made database after an error, so that its file is not held open by this
// process when a caller deletes or opens it next.
void dropNewDataDb() {
    // Empty when the engine refused to create the file, for example because one already exists:
    // the assignment in CreateDataDatabase was then never reached, and there is nothing to close.
    if (!newDataDb) return;
    // This runs while another error is being handled, so a DaoError from the close must end here;
    // otherwise it would leave CreateDataDatabase in place of the message and the False result.
    try {
        newDataDb->Close();
    } catch (const dao::DaoError&) {
        // Already in trouble: the error that brought us here is the one reported.
    }
    // Also reached after a failed close that was swallowed above. It puts the variable back to
    // empty, so that a table procedure called later raises 91 instead of writing to a dead
    // database.
    newDataDb.reset();
}

// Joins number and description into one text. Error 3204, for instance, shows 3204 on the first
// line, then an empty line, then the description.
void showCreationError(int number, const QString& description) {
    platform::MsgBox(QString::number(number) + "\r\n\r\n" + description,
                     platform::vbCritical | platform::vbOKOnly);
}

}  // namespace

// From here on there is one procedure per table, without parameters so that all fit the function
// pointer in TableProcedure. A new table needs its catalogue rows, a declaration in the header, a
// procedure here and a row in businessTableProcedures; without that last row it is neither created
// nor named in businessTableNames.
void CreateTableBao4Biao3() { appendToNewDataDb("Bao4Biao3"); }
void CreateTableBBS() { appendToNewDataDb("BBS"); }
void CreateTableBiao4Jia4Dan1() { appendToNewDataDb("Biao4Jia4Dan1"); }
void CreateTableBiao4Jia4Dan1_All() { appendToNewDataDb("Biao4Jia4Dan1_All"); }
void CreateTableBu4Men2() { appendToNewDataDb("Bu4Men2"); }
void CreateTableCaXunTemp() { appendToNewDataDb("CaXunTemp"); }
void CreateTableCha2Xun2() { appendToNewDataDb("Cha2Xun2"); }
void CreateTableChai2Wu4Jie2Zhuan3Ri4() { appendToNewDataDb("Chai2Wu4Jie2Zhuan3Ri4"); }
void CreateTableChan3Pin3Jin4Chang1() { appendToNewDataDb("Chan3Pin3Jin4Chang1"); }
void CreateTableChan3Pin3Jin4Chang1_All() { appendToNewDataDb("Chan3Pin3Jin4Chang1_All"); }
// The spelling Go4Jin4 here and Gou4Jin4 a few procedures further down are both real table names;
// making them uniform would break the lookup by name.
void CreateTableGo4Jin4Dan1Ju4() { appendToNewDataDb("Go4Jin4Dan1Ju4"); }
void CreateTableGo4Jin4Dan1Ju4_All() { appendToNewDataDb("Go4Jin4Dan1Ju4_All"); }
void CreateTableGo4Jin4Tui4Chu1() { appendToNewDataDb("Go4Jin4Tui4Chu1"); }
void CreateTableGo4Jin4Tui4Chu1_All() { appendToNewDataDb("Go4Jin4Tui4Chu1_All"); }
void CreateTableGou4Jin4Tui4Bu3Jia4Dan1() { appendToNewDataDb("Gou4Jin4Tui4Bu3Jia4Dan1"); }
void CreateTableGou4Jin4Tui4Bu3Jia4Dan1_All() { appendToNewDataDb("Gou4Jin4Tui4Bu3Jia4Dan1_All"); }
void CreateTableGui4Tai2Ling2Shou4Dan1Ju4() { appendToNewDataDb("Gui4Tai2Ling2Shou4Dan1Ju4"); }
void CreateTableGui4Tai2Ling2Shou4Dan1Ju4_All() { appendToNewDataDb("Gui4Tai2Ling2Shou4Dan1Ju4_All"); }
void CreateTableHuo4Wei4() { appendToNewDataDb("Huo4Wei4"); }
// Spelled Huo4Wie4, unlike the table Huo4Wei4 just above; the string is the stored table name and
// has to stay so.
void CreateTableHuo4Wie4Wei2Hu4Temp() { appendToNewDataDb("Huo4Wie4Wei2Hu4Temp"); }
void CreateTableJi4Liang2Gui1Ge2() { appendToNewDataDb("Ji4Liang2Gui1Ge2"); }
void CreateTableJia1Gong1() { appendToNewDataDb("Jia1Gong1"); }
void CreateTableJia1Gong1_All() { appendToNewDataDb("Jia1Gong1_All"); }
void CreateTableJianLiJiLuDan() { appendToNewDataDb("JianLiJiLuDan"); }
void CreateTableJianLiJiLuDan_All() { appendToNewDataDb("JianLiJiLuDan_All"); }
void CreateTableJie2Suan4() { appendToNewDataDb("Jie2Suan4"); }
void CreateTableJie2Suan4_All() { appendToNewDataDb("Jie2Suan4_All"); }
void CreateTableJie2Suan4_Menu() { appendToNewDataDb("Jie2Suan4_Menu"); }
void CreateTableKaoQinShiShu() { appendToNewDataDb("KaoQinShiShu"); }
void CreateTableKe4Shang1() { appendToNewDataDb("Ke4Shang1"); }
void CreateTableKQD() { appendToNewDataDb("KQD"); }
void CreateTableKQD_All() { appendToNewDataDb("KQD_All"); }
void CreateTableKQD_Menu() { appendToNewDataDb("KQD_Menu"); }
void CreateTableNowCommodity() { appendToNewDataDb("NowCommodity"); }
// This procedure and the five after it take their fields from the rows in wholesaleFamily.
void CreateTablePi1Fa14Tui4Bu3Jia4Dan1() { appendToNewDataDb("Pi1Fa14Tui4Bu3Jia4Dan1"); }
void CreateTablePi1Fa14Tui4Bu3Jia4Dan1_All() { appendToNewDataDb("Pi1Fa14Tui4Bu3Jia4Dan1_All"); }
void CreateTablePi1Fa1Tui4Hui2() { appendToNewDataDb("Pi1Fa1Tui4Hui2"); }
void CreateTablePi1Fa1Tui4Hui2_All() { appendToNewDataDb("Pi1Fa1Tui4Hui2_All"); }
void CreateTablePi1Fa2Dan1Ju4() { appendToNewDataDb("Pi1Fa2Dan1Ju4"); }
void CreateTablePi1Fa2Dan1Ju4_All() { appendToNewDataDb("Pi1Fa2Dan1Ju4_All"); }
// The fields of this pair, and of the Sun3Yi4Dan1 pair further down, come from stocktakingFamily.
void CreateTablePian2Dian3Dan2() { appendToNewDataDb("Pian2Dian3Dan2"); }
void CreateTablePian2Dian3Dan2_All() { appendToNewDataDb("Pian2Dian3Dan2_All"); }
// Defined in systemFamily, as are SysIniS, Temp and Temp2.
void CreateTableRi4Zhi4() { appendToNewDataDb("Ri4Zhi4"); }
void CreateTableShang1Pin3() { appendToNewDataDb("Shang1Pin3"); }
void CreateTableShang1Pin3Fen1Lei4() { appendToNewDataDb("Shang1Pin3Fen1Lei4"); }
void CreateTableShang1Pin3Yi2Ku4_All() { appendToNewDataDb("Shang1Pin3Yi2Ku4_All"); }
void CreateTableShang1Pin3Zhi1Liao4Wei2Hu4() { appendToNewDataDb("Shang1Pin3Zhi1Liao4Wei2Hu4"); }
void CreateTableShang1Pin3Zhi1Liao4Wei2Hu4_All() { appendToNewDataDb("Shang1Pin3Zhi1Liao4Wei2Hu4_All"); }
void CreateTableSPCZDJ() { appendToNewDataDb("SPCZDJ"); }
void CreateTableSPCZDJ_All() { appendToNewDataDb("SPCZDJ_All"); }
void CreateTableSun3Yi4Dan1() { appendToNewDataDb("Sun3Yi4Dan1"); }
void CreateTableSun3Yi4Dan1_All() { appendToNewDataDb("Sun3Yi4Dan1_All"); }
void CreateTableSysIniS() { appendToNewDataDb("SysIniS"); }
// Temp and Temp2 each get a single text field named "_", since a table needs at least one field to
// be appended; its position is 1 in Temp and 0 in Temp2.
void CreateTableTemp() { appendToNewDataDb("Temp"); }
void CreateTableTemp2() { appendToNewDataDb("Temp2"); }
void CreateTableTouShuDan() { appendToNewDataDb("TouShuDan"); }
void CreateTableTouShuDan_All() { appendToNewDataDb("TouShuDan_All"); }
void CreateTableXiaoShouDingDan() { appendToNewDataDb("XiaoShouDingDan"); }
void CreateTableXiaoShouDingDan_All() { appendToNewDataDb("XiaoShouDingDan_All"); }
void CreateTableZhang4Ben3() { appendToNewDataDb("Zhang4Ben3"); }
void CreateTableZhang4Bu2() { appendToNewDataDb("Zhang4Bu2"); }
void CreateTableZhang4Bu2_All() { appendToNewDataDb("Zhang4Bu2_All"); }
void CreateTableZhang4Ling2Shi2Duan4She4Zhi4() { appendToNewDataDb("Zhang4Ling2Shi2Duan4She4Zhi4"); }
void CreateTableZhi2Yuan2() { appendToNewDataDb("Zhi2Yuan2"); }
void CreateTableZhiXunDan() { appendToNewDataDb("ZhiXunDan"); }
void CreateTableZhiXunDan_All() { appendToNewDataDb("ZhiXunDan_All"); }
void CreateTableZhu() { appendToNewDataDb("Zhu"); }
void CreateTableZSGC() { appendToNewDataDb("ZSGC"); }
void CreateTableZSGC_All() { appendToNewDataDb("ZSGC_All"); }

// Pairs each table name with its procedure. The row order is the creation order and also the order
// of businessTableNames, so moving a row changes both. The name column is used only for that name
// list; the procedure passes its own copy of the name, and the two must agree.
std::span<const TableProcedure> businessTableProcedures() {
    // Static, because the returned span only points at the rows and does not hold them.
    static constexpr TableProcedure procedures[] = {
        {"Bao4Biao3", &CreateTableBao4Biao3},
        {"BBS", &CreateTableBBS},
        {"Biao4Jia4Dan1", &CreateTableBiao4Jia4Dan1},
        {"Biao4Jia4Dan1_All", &CreateTableBiao4Jia4Dan1_All},
        {"Bu4Men2", &CreateTableBu4Men2},
        {"CaXunTemp", &CreateTableCaXunTemp},
        {"Cha2Xun2", &CreateTableCha2Xun2},
        {"Chai2Wu4Jie2Zhuan3Ri4", &CreateTableChai2Wu4Jie2Zhuan3Ri4},
        {"Chan3Pin3Jin4Chang1", &CreateTableChan3Pin3Jin4Chang1},
        {"Chan3Pin3Jin4Chang1_All", &CreateTableChan3Pin3Jin4Chang1_All},
        {"Go4Jin4Dan1Ju4", &CreateTableGo4Jin4Dan1Ju4},
        {"Go4Jin4Dan1Ju4_All", &CreateTableGo4Jin4Dan1Ju4_All},
        {"Go4Jin4Tui4Chu1", &CreateTableGo4Jin4Tui4Chu1},
        {"Go4Jin4Tui4Chu1_All", &CreateTableGo4Jin4Tui4Chu1_All},
        {"Gou4Jin4Tui4Bu3Jia4Dan1", &CreateTableGou4Jin4Tui4Bu3Jia4Dan1},
        {"Gou4Jin4Tui4Bu3Jia4Dan1_All", &CreateTableGou4Jin4Tui4Bu3Jia4Dan1_All},
        {"Gui4Tai2Ling2Shou4Dan1Ju4", &CreateTableGui4Tai2Ling2Shou4Dan1Ju4},
        {"Gui4Tai2Ling2Shou4Dan1Ju4_All", &CreateTableGui4Tai2Ling2Shou4Dan1Ju4_All},
        {"Huo4Wei4", &CreateTableHuo4Wei4},
        {"Huo4Wie4Wei2Hu4Temp", &CreateTableHuo4Wie4Wei2Hu4Temp},
        {"Ji4Liang2Gui1Ge2", &CreateTableJi4Liang2Gui1Ge2},
        {"Jia1Gong1", &CreateTableJia1Gong1},
        {"Jia1Gong1_All", &CreateTableJia1Gong1_All},
        {"JianLiJiLuDan", &CreateTableJianLiJiLuDan},
        {"JianLiJiLuDan_All", &CreateTableJianLiJiLuDan_All},
        {"Jie2Suan4", &CreateTableJie2Suan4},
        {"Jie2Suan4_All", &CreateTableJie2Suan4_All},
        {"Jie2Suan4_Menu", &CreateTableJie2Suan4_Menu},
        {"KaoQinShiShu", &CreateTableKaoQinShiShu},
        {"Ke4Shang1", &CreateTableKe4Shang1},
        {"KQD", &CreateTableKQD},
        {"KQD_All", &CreateTableKQD_All},
        {"KQD_Menu", &CreateTableKQD_Menu},
        {"NowCommodity", &CreateTableNowCommodity},
        {"Pi1Fa14Tui4Bu3Jia4Dan1", &CreateTablePi1Fa14Tui4Bu3Jia4Dan1},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", &CreateTablePi1Fa14Tui4Bu3Jia4Dan1_All},
        {"Pi1Fa1Tui4Hui2", &CreateTablePi1Fa1Tui4Hui2},
        {"Pi1Fa1Tui4Hui2_All", &CreateTablePi1Fa1Tui4Hui2_All},
        {"Pi1Fa2Dan1Ju4", &CreateTablePi1Fa2Dan1Ju4},
        {"Pi1Fa2Dan1Ju4_All", &CreateTablePi1Fa2Dan1Ju4_All},
        {"Pian2Dian3Dan2", &CreateTablePian2Dian3Dan2},
        {"Pian2Dian3Dan2_All", &CreateTablePian2Dian3Dan2_All},
        {"Ri4Zhi4", &CreateTableRi4Zhi4},
        {"Shang1Pin3", &CreateTableShang1Pin3},
        {"Shang1Pin3Fen1Lei4", &CreateTableShang1Pin3Fen1Lei4},
        {"Shang1Pin3Yi2Ku4_All", &CreateTableShang1Pin3Yi2Ku4_All},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4", &CreateTableShang1Pin3Zhi1Liao4Wei2Hu4},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", &CreateTableShang1Pin3Zhi1Liao4Wei2Hu4_All},
        {"SPCZDJ", &CreateTableSPCZDJ},
        {"SPCZDJ_All", &CreateTableSPCZDJ_All},
        {"Sun3Yi4Dan1", &CreateTableSun3Yi4Dan1},
        {"Sun3Yi4Dan1_All", &CreateTableSun3Yi4Dan1_All},
        {"SysIniS", &CreateTableSysIniS},
        {"Temp", &CreateTableTemp},
        {"Temp2", &CreateTableTemp2},
        {"TouShuDan", &CreateTableTouShuDan},
        {"TouShuDan_All", &CreateTableTouShuDan_All},
        {"XiaoShouDingDan", &CreateTableXiaoShouDingDan},
        {"XiaoShouDingDan_All", &CreateTableXiaoShouDingDan_All},
        {"Zhang4Ben3", &CreateTableZhang4Ben3},
        {"Zhang4Bu2", &CreateTableZhang4Bu2},
        {"Zhang4Bu2_All", &CreateTableZhang4Bu2_All},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", &CreateTableZhang4Ling2Shi2Duan4She4Zhi4},
        {"Zhi2Yuan2", &CreateTableZhi2Yuan2},
        {"ZhiXunDan", &CreateTableZhiXunDan},
        {"ZhiXunDan_All", &CreateTableZhiXunDan_All},
        {"Zhu", &CreateTableZhu},
        {"ZSGC", &CreateTableZSGC},
        {"ZSGC_All", &CreateTableZSGC_All},
    };
    return procedures;
}

// Control runs straight down: create the file, append the tables, add the indexes, close, clear
// the shared variable. A runtime::NumberedError at any of these steps jumps to the handler, which
// releases the file, shows the message and lets the function fall through to False. The partly
// filled file is not deleted here, so a caller that wants to retry at the same path has to remove
// it first.
bool CreateDataDatabase(const QString& path, const QString& password) {
    try {
        // DAO takes the password of a new database as a suffix of the locale string. A password of
        // abc makes the string end in ;pwd=abc, and an empty one leaves ;pwd= with nothing after
        // it.
        const QString locale = QString::fromLatin1(dao::dbLangGeneral) + ";pwd=" + password;
        // Must come before the loop, since the procedures reach the database only through this
        // variable. The 0 passes no options, so neither encryption nor a particular file version
        // is asked for.
        newDataDb = dao::DBEngine::CreateDatabase(path, locale, 0);
        // The first error ends the loop. If the third procedure fails, the file holds Bao4Biao3
        // and BBS and nothing from Biao4Jia4Dan1 onwards is tried.
        for (const TableProcedure& procedure : businessTableProcedures()) procedure.create();
        // Placed after the loop because an index can only be added to a table that exists. An
        // error here also gives False, although every table is already in the file.
        schema::ensureLookupIndexes(*newDataDb, schema::businessLookupIndexes());
        // Closed explicitly and inside the try, so that an error on closing is reported as a
        // failed creation rather than lost.
        newDataDb->Close();
        // Ends the period in which the table procedures may be called; from here they raise 91
        // again.
        newDataDb.reset();
        return true;
    } catch (const runtime::NumberedError& e) {
        // Release first, message second: the file is then no longer held while the user has the
        // message box open. The caught error stays intact through the inner try and catch, so its
        // number and description can still be read afterwards.
        dropNewDataDb();
        showCreationError(e.number(), e.description());
    }
    // Reached only by way of the handler, as the normal path has already returned True.
    return false;
}

// Declared with the catalogue; the names come from the creation procedures, which this unit
// holds, so that the catalogue does not depend on them.
const QStringList& schema::businessTableNames() {
    // Built once, on the first call, by a lambda that is run on the spot; later calls return the
    // same list. Because it is static, the reference handed out stays valid for the rest of the
    // run.
    static const QStringList names = [] {
        QStringList n;
        // Keeps the creation order, so the first name is Bao4Biao3 and the last is ZSGC_All. The
        // procedures are only listed here, not called, so no creation needs to be under way.
        for (const TableProcedure& procedure : businessTableProcedures()) n << QString::fromUtf8(procedure.table);
        return n;
    }();
    return names;
}

}  // namespace biz
