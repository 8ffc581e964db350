// The settlement work list's build: the passes' rows with the figures of their kinds, the
// counter-retail cash book kept balanced, documents still open or whose rows cannot be formed
// left for later, and the whole build written together or not at all.

#include "dao/testing/statement_faults.h"
#include "accounts/ledger.h"
#include "accounts/settlement_build.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/program_settings.h"
#include "platform/platform.h"
#include "platform/scripted_services.h"
#include "tests/support/message_lines.h"
#include "tests/support/fresh_session.h"
#include "tests/support/helper_process.h"

#include <QTextStream>
#include "tests/accounts/accounts_fixture.h"

#include <gtest/gtest.h>

namespace {

using accountstest::AccountsTest;
using runtime::Variant;
using P = QList<std::pair<QString, Variant>>;

class SettlementBuildTest : public AccountsTest {
protected:
    biz::accounts::BuildOutcome build() { return biz::accounts::BuildSettlementList(testsupport::session().data(), dataDb()); }

    void purchase(const QString& no, const QString& tax, const P& line) {
        insert("Go4Jin4Dan1Ju4", {{"T102", no}, {"T24", "S1"}, {"T31", "供应商"}, {"T101", tax}, {"T21", "采购部"}, {"T37", "张三"}});
        P l = line;
        l << std::pair<QString, Variant>("T102", no);
        insert("Go4Jin4Dan1Ju4_All", l);
    }
    int flag(const QString& table, const QString& field, const QString& no) {
        return count(dataDb(), QStringLiteral("Select * From [%1] Where [%2] = ? And Jie2Suan4 = 1").arg(table, field), {no});
    }
};

// One document of each line kind with the figures of its kind: the amount by the tax kind, the
// sign and the side, the base quantity through the unit's factor.
TEST_F(SettlementBuildTest, LinePassesWriteTheAmountSideAndBaseQuantityOfTheirKinds) {
    unit("G1", "箱", "12");
    purchase("JHD00000001", "增值税", {{"T5", "G1"}, {"T10", "货一"}, {"T17", "个"}, {"T70", 10.0}, {"T58", 11.7}, {"T59", 10.0}});
    purchase("JHD00000002", "非增值税", {{"T5", "G1"}, {"T10", "货一"}, {"T17", "箱"}, {"T70", 2.0}, {"T58", 11.7}, {"T59", 10.0}});
    insert("Go4Jin4Tui4Chu1", {{"T103", "JHT00000001"}, {"T21", "采购部"}, {"T37", "张三"}});
    insert("Go4Jin4Tui4Chu1_All", {{"T103", "JHT00000001"}, {"T24", "S2"}, {"T31", "退货商"}, {"T101", "增值税"}, {"T5", "G1"},
                                   {"T17", "个"}, {"T104", 2.0}, {"T58", 11.7}, {"T59", 10.0}});
    insert("Gou4Jin4Tui4Bu3Jia4Dan1", {{"T113", "GJTBJD00000001"}, {"T24", "S1"}, {"T31", "供应商"}});
    for (const auto& [tax, diff, diffTax] : {std::tuple{"增值税", -0.5, -0.585}, {"非增值税", -0.5, -0.585}, {"增值税", 0.5, 0.585}}) {
        insert("Gou4Jin4Tui4Bu3Jia4Dan1_All", {{"T113", "GJTBJD00000001"}, {"T101", tax}, {"T5", "G1"}, {"T17", "个"},
                                                {"T70", 10.0}, {"T114", diff}, {"T115", diffTax}});
    }
    insert("Pi1Fa2Dan1Ju4", {{"T111", "PFD00000001"}, {"T101", "增值税"}, {"T24", "C1"}, {"T31", "客户"}, {"T69", "推销员"}, {"T37", "开单"}});
    insert("Pi1Fa2Dan1Ju4_All", {{"T111", "PFD00000001"}, {"T5", "G1"}, {"T17", "个"}, {"T51", 3.0}, {"T60", 11.5}, {"T61", 10.0}});
    insert("Pi1Fa2Dan1Ju4_All", {{"T111", "PFD00000001"}, {"T5", "G1"}, {"T17", "箱"}, {"T51", 2.0}, {"T60", 117.0}, {"T61", 100.0}});

    const auto outcome = build();
    EXPECT_EQ(outcome.documents, 5);
    EXPECT_EQ(workList("T47,T118,T99,T86,T123,T119,T120,T121,VisibleS,T24,T101,T37"),
              (QList<QStringList>{
                  {"JHD00000001", "-117", "10", credit, "购进制单", "0", "0", " ", "0", "S1", "增值税", "张三"},
                  {"JHD00000002", "-20", "24", credit, "购进制单", "0", "0", " ", "0", "S1", "非增值税", "张三"},
                  {"JHT00000001", "23.4", "2", debit, "购进退出", "0", "0", " ", "0", "S2", "增值税", "张三"},
                  {"GJTBJD00000001", "-5.85", "10", credit, "购进退补价", "0", "0", " ", "0", "S1", "增值税", " "},
                  {"GJTBJD00000001", "-5", "10", credit, "购进退补价", "0", "0", " ", "0", "S1", "非增值税", " "},
                  {"GJTBJD00000001", "5.85", "10", debit, "购进退补价", "0", "0", " ", "0", "S1", "增值税", " "},
                  {"PFD00000001", "34.5", "3", debit, "批发制单", "0", "0", " ", "0", "C1", "增值税", "推销员"},
                  {"PFD00000001", "234", "24", debit, "批发制单", "0", "0", " ", "0", "C1", "增值税", "推销员"},
              }));
    EXPECT_EQ(flag("Go4Jin4Dan1Ju4", "T102", "JHD00000001"), 1);

    // Nothing new: nothing appended.
    EXPECT_EQ(build().documents, 0);
    EXPECT_EQ(workList("NoS").size(), 8);
}

// Each document takes its own lines in their order, found as the database compares numbers
// (letter case and trailing blanks do not count), however the lines of several documents lie in
// the table; a document without lines is taken over with no row.
TEST_F(SettlementBuildTest, EachDocumentTakesItsOwnLinesAsTheDatabaseMatchesNumbers) {
    for (const char* no : {"JHD00000001", "JHD0000002", "JHD00000003"})
        insert("Go4Jin4Dan1Ju4", {{"T102", no}, {"T24", "S1"}, {"T31", "供应商"}, {"T101", "非增值税"}});
    for (const auto& [no, quantity] : {std::pair{"jhd0000002 ", 1.0}, {"JHD00000001", 2.0}, {"JHD0000002", 3.0}, {"JHD00000001", 4.0}})
        insert("Go4Jin4Dan1Ju4_All", {{"T102", no}, {"T5", "G1"}, {"T70", quantity}, {"T59", 10.0}});

    const auto outcome = build();
    EXPECT_EQ(outcome.documents, 3);
    EXPECT_EQ(outcome.rows, 4);
    EXPECT_EQ(workList("T47,T99,T118"), (QList<QStringList>{{"JHD00000001", "2", "-20"},
                                                            {"JHD00000001", "4", "-40"},
                                                            {"JHD0000002", "1", "-10"},
                                                            {"JHD0000002", "3", "-30"}}));
    EXPECT_EQ(flag("Go4Jin4Dan1Ju4", "T102", "JHD00000003"), 1);
}

// A pass over more documents than one read of lines covers: every document still takes its own
// lines, in their order, wherever they lie in the table.
TEST_F(SettlementBuildTest, ManyDocumentsEachTakeTheirOwnLines) {
    constexpr int kDocuments = 450;
    const auto number = [](int i) { return QStringLiteral("JHD%1").arg(i, 8, 10, QLatin1Char('0')); };
    dao::Transaction documents(dataDb());
    for (int i = 1; i <= kDocuments; ++i)
        insert("Go4Jin4Dan1Ju4", {{"T102", number(i)}, {"T24", "S1"}, {"T31", "供应商"}, {"T101", "非增值税"}});
    for (int i = kDocuments; i >= 1; --i)
        for (double quantity : {double(i), double(i + 1000)})
            insert("Go4Jin4Dan1Ju4_All", {{"T102", number(i)}, {"T5", "G1"}, {"T70", quantity}, {"T59", 1.0}});
    documents.commit();

    const auto outcome = build();
    EXPECT_EQ(outcome.documents, kDocuments);
    EXPECT_EQ(outcome.rows, 2 * kDocuments);
    QList<QStringList> expected;
    for (int i = 1; i <= kDocuments; ++i)
        for (int quantity : {i, i + 1000}) expected << QStringList{number(i), QString::number(quantity)};
    EXPECT_EQ(workList("T47,T99"), expected);
    EXPECT_EQ(build().documents, 0);
}

// The wholesale voucher takes its header's discount, as the return and adjustment against it take
// the one their lines carry.
TEST_F(SettlementBuildTest, WholesaleDocumentsTakeTheDiscount) {
    insert("Pi1Fa2Dan1Ju4", {{"T111", "PFD00000001"}, {"T101", "非增值税"}, {"T52", 90.0}});
    insert("Pi1Fa2Dan1Ju4_All", {{"T111", "PFD00000001"}, {"T5", "G1"}, {"T17", "个"}, {"T51", 10.0}, {"T61", 10.0}});
    insert("Pi1Fa1Tui4Hui2", {{"T112", "PFT00000001"}});
    insert("Pi1Fa1Tui4Hui2_All", {{"T112", "PFT00000001"}, {"T101", "非增值税"}, {"T5", "G1"}, {"T17", "个"}, {"T207", 1.0},
                                  {"T61", 10.0}, {"T52", 90.0}});
    insert("Pi1Fa14Tui4Bu3Jia4Dan1", {{"T116", "PFTBJD00000001"}});
    insert("Pi1Fa14Tui4Bu3Jia4Dan1_All", {{"T116", "PFTBJD00000001"}, {"T101", "非增值税"}, {"T5", "G1"}, {"T17", "个"},
                                           {"T51", 5.0}, {"T114", 2.0}, {"T52", 90.0}});
    build();
    EXPECT_EQ(workList("T47,T118,T86"), (QList<QStringList>{{"PFD00000001", "90", debit},
                                                            {"PFT00000001", "-9", credit},
                                                            {"PFTBJD00000001", "9", debit}}));
}

// Counter retail: rows settled at once and hidden, side by the quantity's sign; one cash entry
// per document of what stays in the till, in the book made when missing, numbered after the
// book's highest entry and balanced.
TEST_F(SettlementBuildTest, CounterRetailIsSettledAtOnceAndBookedBalanced) {
    insert("Zhang4Ben3", {{"Index", "1001"}, {"Name", "现金"}});
    struct Doc {
        const char* no;
        double receivable, received;
    };
    for (const Doc& d : {Doc{"LSD00000001", 120.5, 150.0}, Doc{"LSD00000002", -30, -30}, Doc{"LSD00000003", 0, 0}}) {
        insert("Gui4Tai2Ling2Shou4Dan1Ju4", {{"T47", d.no}, {"T14", d.receivable}, {"T48", d.received}, {"T37", "收银"}});
    }
    insert("Gui4Tai2Ling2Shou4Dan1Ju4_All", {{"T47", "LSD00000001"}, {"T5", "G1"}, {"T17", "个"}, {"T51", 3.0}, {"T14", 30.0}});
    insert("Gui4Tai2Ling2Shou4Dan1Ju4_All", {{"T47", "LSD00000001"}, {"T5", "G1"}, {"T17", "个"}, {"T51", -2.0}, {"T14", -10.0}});
    build();
    EXPECT_EQ(workList("T47,T118,T119,T99,T86,VisibleS,T101,T24,T31"),
              (QList<QStringList>{
                  {"LSD00000001", "30", "30", "3", debit, "1", " ", "柜台零售没有交易商信息", "柜台零售没有交易商信息"},
                  {"LSD00000001", "10", "10", "-2", credit, "1", " ", "柜台零售没有交易商信息", "柜台零售没有交易商信息"},
              }));
    EXPECT_EQ(count(dataDb(), "Select * From Zhang4Bu2 Where T148 = '柜台零售' And T96 = '系统自动生成的帐簿' And T154 = 0"), 1);
    EXPECT_EQ(entries("柜台零售", "T144,T146,T147,T149,T156,T150,T155"),
              (QList<QStringList>{{"1", "120.5", "0", "120.5", "LSD00000001", "现金", "1001"},
                                  {"2", "0", "30", "90.5", "LSD00000002", "现金", "1001"},
                                  {"3", "0", "0", "90.5", "LSD00000003", "现金", "1001"}}));
}

TEST_F(SettlementBuildTest, CashEntryFollowsTheBooksHighestEntry) {
    insert("Zhang4Bu2", {{"T148", "柜台零售"}, {"T154", 100.0}});
    for (int order : {1, 2, 3, 7, 9}) insert("Zhang4Bu2_All", {{"T148", "柜台零售"}, {"T144", order}, {"T146", 1.0}});
    insert("Gui4Tai2Ling2Shou4Dan1Ju4", {{"T47", "LSD00000001"}, {"T14", 5.0}});
    build();
    const auto rows = entries("柜台零售", "T144,T149,T150");
    ASSERT_EQ(rows.size(), 6);
    // The stored balances of the hand-made entries are 0: the new one goes on from the last.
    EXPECT_EQ(rows.last(), (QStringList{"10", "5", " "}));
    biz::accounts::RecomputeLedgerBalances(dataDb(), "柜台零售");
    EXPECT_EQ(entries("柜台零售", "T144,T149").last(), (QStringList{"6", "110"}));
}

// The stock documents: one row per document with the trader texts of their kinds.
TEST_F(SettlementBuildTest, StockDocumentsGiveOneRowEach) {
    insert("Jia1Gong1", {{"T180", "JGD00000001"}, {"T5", "P1"}, {"T10", "成品"}, {"T183", "10"}, {"T184", "2.5"}});
    insert("Jia1Gong1", {{"T180", "JGD00000002"}, {"T5", "P1"}, {"T10", "成品"}, {"T183", "4件"}, {"T184", "-3"}});
    insert("Pian2Dian3Dan2", {{"T164", "PDD00000001"}, {"T75", -30.0}});
    insert("Pian2Dian3Dan2_All", {{"T164", "PDD00000001"}, {"T5", "A"}, {"T10", "甲"}, {"T169", -2.0}, {"T170", 1.0}});
    insert("Pian2Dian3Dan2_All", {{"T164", "PDD00000001"}, {"T5", "B"}, {"T10", "乙"}, {"T169", 5.0}, {"T170", 1.0}});
    insert("Sun3Yi4Dan1", {{"T162", "SYD00000001"}, {"T163", 12.5}});
    build();
    EXPECT_EQ(workList("T47,T5,T10,T99,T118,T86,T123,T101,T24,T31,T119,T121,VisibleS"),
              (QList<QStringList>{
                  {"JGD00000001", "P1", "成品", "10", "-25", debit, "拆装", "非增值税", "拆装管理没有匹配的交易商", "拆装管理没有匹配的交易商", "0", " ", "0"},
                  {"JGD00000002", "P1", "成品", "4", "12", credit, "拆装", "非增值税", "拆装管理没有匹配的交易商", "拆装管理没有匹配的交易商", "0", " ", "0"},
                  {"PDD00000001", "A", "甲", "-2", "-30", credit, "盘点", "非增值税", "盘点管理没有找到匹配的交易商", "盘点管理没有找到匹配的交易商", "0", " ", "0"},
                  {"SYD00000001", "损益单", "损益单", "0", "12.5", debit, "损益", "非增值税", "损益单没有找到匹配的交易商", "损益单没有找到匹配的交易商", "0", " ", "0"},
              }));
}

// A document still open somewhere (its working table is there) stays at 0 and is listed after its
// posting; documents whose rows cannot be formed stay at 0, are named once, and the rest is listed.
TEST_F(SettlementBuildTest, OpenAndUnformableDocumentsWaitAndTheRestIsListed) {
    insert("Go4Jin4Dan1Ju4", {{"T102", "JHD00000009"}});
    data("Create Table JHD00000009 (T5 Text(50))");
    insert("Jia1Gong1", {{"T180", "JGD00000009"}});  // an assembly being entered: blanks
    data("Create Table JGD00000009 (T5 Text(50))");
    insert("Jia1Gong1", {{"T180", "JGD00000001"}, {"T183", "abc"}, {"T184", "2"}});
    unit("G1", "箱", "12,");
    purchase("JHD00000001", "增值税", {{"T5", "G1"}, {"T17", "箱"}, {"T70", 1.0}, {"T58", 1.0}});
    purchase("JHD00000002", " ", {{"T5", "G1"}, {"T17", "个"}, {"T70", 1.0}, {"T58", 1.0}});
    purchase("JHD00000003", "增值税", {{"T5", "G1"}, {"T17", "个"}, {"T70", 1.0}, {"T58", 7.0}});
    insert("Sun3Yi4Dan1", {{"T162", "SYD00000001"}, {"T163", -8.0}});

    ui().clear();
    const auto outcome = build();
    EXPECT_EQ(outcome.unformable, (QStringList{"JHD00000001", "JHD00000002", "JGD00000001"}));
    EXPECT_EQ(outcome.open, (QStringList{"JHD00000009", "JGD00000009"}));
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_TRUE(ui().messages().first().text.contains("JHD00000001、JHD00000002、JGD00000001"));
    EXPECT_EQ(workList("T47,T118,T86"), (QList<QStringList>{{"JHD00000003", "-7", credit}, {"SYD00000001", "-8", credit}}));
    EXPECT_EQ(flag("Go4Jin4Dan1Ju4", "T102", "JHD00000001"), 0);
    EXPECT_EQ(flag("Go4Jin4Dan1Ju4", "T102", "JHD00000009"), 0);

    // Posted: its working table gone and its lines there.
    data("Drop Table JHD00000009");
    insert("Go4Jin4Dan1Ju4_All", {{"T102", "JHD00000009"}, {"T5", "G1"}, {"T17", "个"}, {"T70", 1.0}, {"T58", 3.0}});
    data("Update Go4Jin4Dan1Ju4 Set T101 = '增值税' Where T102 = 'JHD00000009'");
    build();
    EXPECT_EQ(workList("T47").last(), QStringList{"JHD00000009"});
}

// Any other error than a busy one: the message with its number, the program ends, and nothing of
// the build is written, also not the documents taken over before the error.
TEST_F(SettlementBuildTest, AFailedBuildWritesNothing) {
    insert("Zhang4Ben3", {{"Index", "1001"}, {"Name", "现金"}});
    purchase("JHD00000001", "增值税", {{"T5", "G1"}, {"T17", "个"}, {"T70", 1.0}, {"T58", 7.0}});
    insert("Gui4Tai2Ling2Shou4Dan1Ju4", {{"T47", "LSD00000001"}, {"T14", 5.0}});
    insert("Pian2Dian3Dan2", {{"T164", "PDD00000001"}, {"T75", 1.0}});
    data("Drop Table Pian2Dian3Dan2_All");
    EXPECT_THROW(build(), platform::ProgramEnded);
    EXPECT_TRUE(ui().messages().last().text.startsWith("Menu.bjfadel   3"));
    EXPECT_EQ(workList("NoS").size(), 0);
    EXPECT_EQ(count(dataDb(), "Select * From Zhang4Bu2_All"), 0);
    EXPECT_EQ(count(dataDb(), "Select * From Zhang4Bu2"), 0);
    EXPECT_EQ(flag("Go4Jin4Dan1Ju4", "T102", "JHD00000001"), 0);
}

// An error at any statement of a build leaves the files as they were: the documents of a build
// are taken over together or not at all.
TEST_F(SettlementBuildTest, AnErrorAtAnyStatementWritesNothing) {
    insert("Zhang4Ben3", {{"Index", "1001"}, {"Name", "现金"}});
    purchase("JHD00000001", "增值税", {{"T5", "G1"}, {"T17", "个"}, {"T70", 1.0}, {"T58", 7.0}});
    insert("Gui4Tai2Ling2Shou4Dan1Ju4", {{"T47", "LSD00000001"}, {"T14", 5.0}});
    insert("Gui4Tai2Ling2Shou4Dan1Ju4_All", {{"T47", "LSD00000001"}, {"T5", "G1"}, {"T17", "个"}, {"T51", 1.0}, {"T14", 5.0}});
    insert("Sun3Yi4Dan1", {{"T162", "SYD00000001"}, {"T163", 2.0}});
    const QString before = snapshot(dataDb());
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        dao::testing::atStatement(session().dao(), n, [] { throw dao::DaoError(3051, QStringLiteral("fails here")); }, "DataVOV.mdb");
        try {
            build();
        } catch (const platform::ProgramEnded&) {
            dao::testing::atStatement(session().dao(), 0, nullptr);
            EXPECT_EQ(testsupport::firstLine(ui().messages().last().text), "Menu.bjfadel   3051");
            ASSERT_EQ(snapshot(dataDb()), before);
            continue;
        }
        dao::testing::atStatement(session().dao(), 0, nullptr);
        break;
    }
    EXPECT_GT(n, 10);
    EXPECT_EQ(workList("T47"), (QList<QStringList>{{"JHD00000001"}, {"LSD00000001"}, {"SYD00000001"}}));
    EXPECT_EQ(entries("柜台零售").size(), 1);
}

// Another copy of the program on the same files builds the work list.
TEST_HELPER(buildWorkList) {
    platform::ScriptedServices services;
    biz::Session session;
    const auto current = session.makeCurrent();
    session.platform().setServices(&services);
    testsupport::session().data().state().programFolder = args.at(0);
    session.platform().setSettingsFile(args.at(1));
    biz::LoadDatabasePasswords(testsupport::session().data().state());
    biz::DataSession& data = testsupport::session().data();
    if (!data.OpenDatabases()) return 2;
    const auto outcome = biz::accounts::BuildSettlementList(data, *data.businessDatabase());
    QTextStream(stdout) << outcome.documents << Qt::endl;
    return 0;
}

TEST_F(SettlementBuildTest, TwoStationsBuildingAtOnceListEachDocumentOnce) {
    for (int i = 1; i <= 30; ++i) {
        const QString no = QStringLiteral("JHD%1").arg(i, 8, 10, QLatin1Char('0'));
        purchase(no, "增值税", {{"T5", "G1"}, {"T17", "个"}, {"T70", 1.0}, {"T58", double(i)}});
        insert("Gui4Tai2Ling2Shou4Dan1Ju4", {{"T47", QStringLiteral("LSD%1").arg(i, 8, 10, QLatin1Char('0'))}, {"T14", 1.0}});
    }
    const QStringList args{folder(), settingsPath()};
    auto a = testsupport::startHelper("buildWorkList", args);
    auto b = testsupport::startHelper("buildWorkList", args);
    int taken = 0;
    for (QProcess* p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        taken += QString::fromUtf8(p->readAllStandardOutput()).trimmed().toInt();
    }
    EXPECT_EQ(taken, 60);
    EXPECT_EQ(count(dataDb(), "Select * From Jie2Suan4_Menu"), 30);
    EXPECT_EQ(count(dataDb(), "Select Distinct T47 From Jie2Suan4_Menu"), 30);
    EXPECT_EQ(entries("柜台零售", "T144").size(), 30);
    EXPECT_EQ(entries("柜台零售", "T144,T149").last(), (QStringList{"30", "30"}));
}

}  // namespace
