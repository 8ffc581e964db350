#pragma once
// Creation of a new, empty business database: the file with its password and locale, and one
// procedure per business table. The tables are defined by the field catalogue (catalogue.h).

#include <QString>
#include <span>

namespace biz {

// Creates the business database file at `path`, protected by `password` (taken as it is), and
// appends every business table in creation order. True when all were appended and the file was
// closed. Any error stops the creation at once: it is shown (number, two line breaks, description;
// critical icon) and the result is False; the tables appended before the error stay in the file.
// A file that already exists at the path is never touched (the engine refuses with 3204).
bool CreateDataDatabase(const QString& path, const QString& password);

// The table procedures: each appends its table to the database that CreateDataDatabase is
// creating, and raises 91 when no creation is under way. No error handling of their own.
void CreateTableBao4Biao3();
void CreateTableBBS();
void CreateTableBiao4Jia4Dan1();
void CreateTableBiao4Jia4Dan1_All();
void CreateTableBu4Men2();
void CreateTableCaXunTemp();
void CreateTableCha2Xun2();
void CreateTableChai2Wu4Jie2Zhuan3Ri4();
void CreateTableChan3Pin3Jin4Chang1();
void CreateTableChan3Pin3Jin4Chang1_All();
void CreateTableGo4Jin4Dan1Ju4();
void CreateTableGo4Jin4Dan1Ju4_All();
void CreateTableGo4Jin4Tui4Chu1();
void CreateTableGo4Jin4Tui4Chu1_All();
void CreateTableGou4Jin4Tui4Bu3Jia4Dan1();
void CreateTableGou4Jin4Tui4Bu3Jia4Dan1_All();
void CreateTableGui4Tai2Ling2Shou4Dan1Ju4();
void CreateTableGui4Tai2Ling2Shou4Dan1Ju4_All();
void CreateTableHuo4Wei4();
void CreateTableHuo4Wie4Wei2Hu4Temp();
void CreateTableJi4Liang2Gui1Ge2();
void CreateTableJia1Gong1();
void CreateTableJia1Gong1_All();
void CreateTableJianLiJiLuDan();
void CreateTableJianLiJiLuDan_All();
void CreateTableJie2Suan4();
void CreateTableJie2Suan4_All();
void CreateTableJie2Suan4_Menu();
void CreateTableKaoQinShiShu();
void CreateTableKe4Shang1();
void CreateTableKQD();
void CreateTableKQD_All();
void CreateTableKQD_Menu();
void CreateTableNowCommodity();
void CreateTablePi1Fa14Tui4Bu3Jia4Dan1();
void CreateTablePi1Fa14Tui4Bu3Jia4Dan1_All();
void CreateTablePi1Fa1Tui4Hui2();
void CreateTablePi1Fa1Tui4Hui2_All();
void CreateTablePi1Fa2Dan1Ju4();
void CreateTablePi1Fa2Dan1Ju4_All();
void CreateTablePian2Dian3Dan2();
void CreateTablePian2Dian3Dan2_All();
void CreateTableRi4Zhi4();
void CreateTableShang1Pin3();
void CreateTableShang1Pin3Fen1Lei4();
void CreateTableShang1Pin3Yi2Ku4_All();
void CreateTableShang1Pin3Zhi1Liao4Wei2Hu4();
void CreateTableShang1Pin3Zhi1Liao4Wei2Hu4_All();
void CreateTableSPCZDJ();
void CreateTableSPCZDJ_All();
void CreateTableSun3Yi4Dan1();
void CreateTableSun3Yi4Dan1_All();
void CreateTableSysIniS();
void CreateTableTemp();
void CreateTableTemp2();
void CreateTableTouShuDan();
void CreateTableTouShuDan_All();
void CreateTableXiaoShouDingDan();
void CreateTableXiaoShouDingDan_All();
void CreateTableZhang4Ben3();
void CreateTableZhang4Bu2();
void CreateTableZhang4Bu2_All();
void CreateTableZhang4Ling2Shi2Duan4She4Zhi4();
void CreateTableZhi2Yuan2();
void CreateTableZhiXunDan();
void CreateTableZhiXunDan_All();
void CreateTableZhu();
void CreateTableZSGC();
void CreateTableZSGC_All();

// The table procedures in the order in which CreateDataDatabase calls them.
struct TableProcedure {
    const char* table;
    void (*create)();
};
std::span<const TableProcedure> businessTableProcedures();

}  // namespace biz
