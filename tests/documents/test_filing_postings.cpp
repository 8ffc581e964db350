// The postings that file a document without moving stock: price adjustments and sales orders are
// copied, the goods maintenance rewrites the goods master, the receivables entry adds its rows to
// the settlement work list, and the service records bring earlier records up to date before they
// are appended, an attendance sheet followed by the monthly attendance posting.

#include "tests/documents/closing_fixture.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/add_submit.h"
#include "tests/support/fresh_session.h"
#include "workspace/line_grid_state.h"
#include "platform/platform.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"

namespace closingtest {
namespace {

using biz::TaskKindId;
using Fields = QList<std::pair<QString, QString>>;

class FilingPostings : public ClosingTest {
protected:
    void SetUp() override {
        ClosingTest::SetUp();
        if (HasFatalFailure()) return;
        goods(QStringLiteral("A1"), 5, 4);
        stock(QStringLiteral("ID1"), QStringLiteral("A1"), 10);
    }

    // What a filing leaves alone.
    QString stockAndGoods() {
        return snapshotOf({"Shang1Pin3", "Huo4Wei4_ID1", "Huo4Wei4_ID2", "NowCommodity"});
    }
    QString snapshotOf(std::initializer_list<const char*> tables) {
        QString all;
        for (const char* t : tables)
            for (const QStringList& row : queryRows(dataDb(), QStringLiteral("Select * From %1").arg(QString::fromLatin1(t))))
                all += row.join('|') + '\n';
        return all;
    }
    QList<QStringList> rows(const QString& sql, const QList<runtime::Variant>& parameters = {}) {
        return queryRows(dataDb(), sql, parameters);
    }

    // Closes the current record or document, its bar as "提交" left it.
    void close(TaskKindId kind) {
        if (biz::taskKind(kind).closing == biz::ClosingFamily::Document) submit(kind);
        ui().clear();
        closingtest::closeCurrentTask();
    }
};

// The price adjustments keep the lines with a difference, the sales order every line; the
// header is written and nothing else changes.
TEST_F(FilingPostings, PriceAdjustmentsAndSalesOrdersAreFiledOnly) {
    struct Case {
        TaskKindId kind;
        QList<Fields> lines;
        QList<QStringList> copied;  // the goods codes copied, with the number
        const char* copyField;
    } cases[] = {
        {TaskKindId::PurchasePriceAdjust,
         {{{"T5", "A1"}, {"T114", "0.5"}}, {{"T5", "A2"}, {"T114", "0"}, {"T115", "0.6"}}, {{"T5", "A3"}}},
         {{"A1", "0.5"}},
         "T114"},
        {TaskKindId::WholesalePriceAdjust,
         {{{"T5", "A1"}, {"T114", "-0.5"}}, {{"T5", "A2"}, {"T114", "0"}}, {{"T5", "A3"}}},
         {{"A1", "-0.5"}},
         "T114"},
        {TaskKindId::SalesOrder, {{{"T5", "A1"}, {"T99", "3"}}, {{"T5", "A2"}, {"T99", "0"}}}, {{"A1", "3"}, {"A2", "0"}}, "T99"},
    };
    for (const Case& c : cases) {
        const biz::TaskKind& kind = biz::taskKind(c.kind);
        SCOPED_TRACE(kind.name.toStdString());
        const QString number = start(c.kind);
        for (Fields line : c.lines) {
            line << std::pair<QString, QString>{"T10", "货"};
            if (c.kind != TaskKindId::SalesOrder) line << std::pair<QString, QString>{"T22", "一号库"};
            addLine(number, line);
        }
        const QString before = stockAndGoods();
        close(c.kind);
        EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
        EXPECT_EQ(rows(QStringLiteral("Select T5, %1 From %2 Where %3 = ? Order By T5")
                           .arg(QString::fromLatin1(c.copyField), kind.posting->lineTable, kind.numberField),
                       {number}),
                  c.copied);
        EXPECT_EQ(stockAndGoods(), before);
        EXPECT_EQ(value(QStringLiteral("Select T37 From %1 Where %2 = ?").arg(kind.headerTable, kind.numberField), {number}),
                  QStringLiteral("vT37"));
        EXPECT_FALSE(dataDb().TableDefs().Exists(number));
        EXPECT_EQ(testsupport::session().workspace().currentKind().name, kind.name);
        EXPECT_NE(testsupport::session().workspace().currentTaskKey(), number);
    }
}

// Every goods row of a line's code takes the line's values as typed; a number left empty keeps
// the row's; an unknown code is only copied; the snapshot shows the new values.
TEST_F(FilingPostings, GoodsMaintenanceRewritesEveryRowOfTheCode) {
    data(QStringLiteral("Insert Into Shang1Pin3 (T5,T10,T23,T61,T55,T96) Values('A1','第二行',50,10,3,'备注')"));
    const QString number = start(TaskKindId::GoodsMaintenance);
    addLine(number, {{"T5", "A1"}, {"T10", "O'Brien 螺丝"}, {"T16", "690'1"}, {"T17", "个"}, {"T97", "1箱=12个"}, {"T100", "x"},
                     {"T15", "15"}, {"T19", "0.13"}, {"T42", "2"}, {"T59", "8"}, {"T58", "9.04"}, {"T61", "12"}, {"T60", "13.56"},
                     {"T54", "7.5"}});
    addLine(number, {{"T5", "ZZ"}, {"T10", "无此商品"}, {"T61", "1"}});
    close(TaskKindId::GoodsMaintenance);
    EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("Select T10, T16, T17, T97, T100, T15, T19, T23, T42, T59, T58, T61, T60, T54, T55, T96 "
                                  "From Shang1Pin3 Where T5 = 'A1' Order By T23")),
              (QList<QStringList>{{"O'Brien 螺丝", "690'1", "个", "1箱=12个", "x", "15", "0.13", "0", "2", "8", "9.04", "12", "13.56", "7.5", "0", " "},
                                  {"O'Brien 螺丝", "690'1", "个", "1箱=12个", "x", "15", "0.13", "50", "2", "8", "9.04", "12", "13.56", "7.5", "3", "备注"}}));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Shang1Pin3 Where T5 = 'ZZ'")), 0);
    EXPECT_EQ(rows(QStringLiteral("Select T5, T142 From Shang1Pin3Zhi1Liao4Wei2Hu4_All Order By NoS")),
              (QList<QStringList>{{"A1", number}, {"ZZ", number}}));
    EXPECT_EQ(rows(QStringLiteral("Select T61, T10 From NowCommodity Where T47 = ?"), {number}),
              (QList<QStringList>{{"12", "O'Brien 螺丝"}, {"12", "O'Brien 螺丝"}}));
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("A1")), QStringLiteral("10"));
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("商品资料维护"));
    EXPECT_NE(testsupport::session().workspace().currentTaskKey(), number);
}

// The goods maintenance clears its task before the next one starts, so the right is asked again:
// refused, the posting stays and no task is current.
TEST_F(FilingPostings, GoodsMaintenanceWithoutTheRightAnyMoreLeavesNoTask) {
    const QString number = start(TaskKindId::GoodsMaintenance);
    addLine(number, {{"T5", "A1"}, {"T10", "新名"}});
    data(QStringLiteral("Update Zhu Set Quan2Xian4 = '柜台零售;'"));
    close(TaskKindId::GoodsMaintenance);
    EXPECT_EQ(value(QStringLiteral("Select T10 From Shang1Pin3 Where T5 = 'A1'")), QStringLiteral("新名"));
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString());
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From WorkStatus")), 0);
    EXPECT_TRUE(printer.calls.isEmpty());
}

// Three entered amounts become three unsettled work-list rows under the kind's name, each with
// its line's date, values as typed and the side of its sign; every statement failing in turn
// leaves all as it was.
TEST_F(FilingPostings, ReceivablesEntryAddsOneWorkListRowPerLine) {
    const QString number = start(TaskKindId::ReceivablesEntry);
    const auto line = [&](const char* date, const char* trader, const char* amount, const char* kind) {
        addLine(number, {{"T211", date}, {"T24", trader}, {"T31", "客户"}, {"T5", "A1"}, {"T10", "货"}, {"T21", "门市"},
                         {"T37", "张三"}, {"T101", "增值税"}, {"T71", amount}, {"T123", kind}});
    };
    line("#2-29-2004#", "K'01", "100", "批发制单");
    line("#3-1-2004#", "K02", "-40.5", "购进制单");
    line("#12-31-2003#", "K03", "7", "批发制单");
    const QString debit = biz::FieldCaption(testsupport::session().data(), QStringLiteral("T146"));
    const QString credit = biz::FieldCaption(testsupport::session().data(), QStringLiteral("T147"));
    ASSERT_FALSE(debit.isEmpty());
    ASSERT_NE(debit, credit);

    expectEveryFailureLeavesAllAsItWas(TaskKindId::ReceivablesEntry, number, [&] { submit(TaskKindId::ReceivablesEntry); });

    const QList<QStringList> dates = rows(QStringLiteral("Select T211 From YSYFDJ_All Where T526 = ? Order By NoS"), {number});
    ASSERT_EQ(dates.size(), 3);
    EXPECT_EQ(rows(QStringLiteral("Select T47, T49, T24, T118, T119, T120, T121, T86, T123, T101, T5, T21, T37, T99, VisibleS "
                                  "From Jie2Suan4_Menu Order By Nos")),
              (QList<QStringList>{
                  {"应收应付登记", dates[0][0], "K'01", "100", "0", "0", "否", debit, "批发制单", "增值税", "A1", "门市", "张三", "0", "0"},
                  {"应收应付登记", dates[1][0], "K02", "-40.5", "0", "0", "否", credit, "购进制单", "增值税", "A1", "门市", "张三", "0", "0"},
                  {"应收应付登记", dates[2][0], "K03", "7", "0", "0", "否", debit, "批发制单", "增值税", "A1", "门市", "张三", "0", "0"}}));
    EXPECT_EQ(value(QStringLiteral("Select T37 From YSYFDJ Where T526 = ?"), {number}), QStringLiteral("vT37"));
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("A1")), QStringLiteral("10"));
}

// Complaint lines bring the earlier rows of their complaint number up to date (eight fields, the
// later line winning) before both are appended; every statement failing in turn leaves all as
// it was.
TEST_F(FilingPostings, ComplaintUpdatesEarlierRowsOfItsNumber) {
    data(QStringLiteral("Insert Into TouShuDan_All (T217,T216,T49,T33,T25,T218,T219,T220,T221,T222,T223,T211,T238,T234,T235,T236,T237) "
                        "Values('C1','旧',#1-2-2003#,'旧','旧','旧','旧','旧','旧','留','留',#1-2-2003#,'TSD00000009','留','留','留','留')"));
    data(QStringLiteral("Insert Into TouShuDan_All (T217,T216,T238) Values('C1','旧二','TSD00000010')"));
    data(QStringLiteral("Insert Into TouShuDan_All (T217,T216,T238) Values('C2','别的','TSD00000010')"));
    const QString number = start(TaskKindId::Complaint);
    for (const char* n : {"1", "2"}) {
        const QString v = QStringLiteral("新") + n;
        addLine(number, {{"T217", "C1"}, {"T216", v}, {"T49", QStringLiteral("#3-%1-2004#").arg(n)}, {"T33", v}, {"T25", v},
                         {"T218", v}, {"T219", v}, {"T220", "O'" + v}, {"T221", v}, {"T222", v}, {"T223", v}});
    }
    expectEveryFailureLeavesAllAsItWas(TaskKindId::Complaint, number, [] { testsupport::setBarLines({}); });
    const QString newDate = value(QStringLiteral("Select T49 From TouShuDan_All Where T216 = '新2' And T238 = ?"), {number});
    EXPECT_EQ(rows(QStringLiteral("Select T216, T49, T33, T25, T218, T219, T220, T221, T222, T223, T238, T234 From TouShuDan_All "
                                  "Where T217 = 'C1' Order By NoS")),
              (QList<QStringList>{
                  {"新2", newDate, "新2", "新2", "新2", "新2", "O'新2", "新2", "留", "留", "TSD00000009", "留"},
                  {"新2", newDate, "新2", "新2", "新2", "新2", "O'新2", "新2", " ", " ", "TSD00000010", " "},
                  {"新1", value(QStringLiteral("Select T49 From TouShuDan_All Where T216 = '新1'")), "新1", "新1", "新1", "新1", "O'新1", "新1",
                   "新1", "新1", number, "<Null>"},
                  {"新2", newDate, "新2", "新2", "新2", "新2", "O'新2", "新2", "新2", "新2", number, "<Null>"}}));
    EXPECT_EQ(value(QStringLiteral("Select T216 From TouShuDan_All Where T217 = 'C2'")), QStringLiteral("别的"));
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("投诉单"));
}

// A consultation line replaces the text of the earlier rows of its number; a new number only
// adds. A supervision record is only appended.
TEST_F(FilingPostings, ConsultationAndSupervisionRecords) {
    data(QStringLiteral("Insert Into ZhiXunDan_All (T239,T240,T241) Values('Q1','旧问题','ZXD00000009')"));
    const QString consultation = start(TaskKindId::Consultation);
    addLine(consultation, {{"T239", "Q1"}, {"T240", "新'问题"}, {"T221", "李四"}});
    addLine(consultation, {{"T239", "Q9"}, {"T240", "另一个"}});
    close(TaskKindId::Consultation);
    EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("Select T239, T240, T241 From ZhiXunDan_All Order By NoS")),
              (QList<QStringList>{{"Q1", "新'问题", "ZXD00000009"}, {"Q1", "新'问题", consultation}, {"Q9", "另一个", consultation}}));

    data(QStringLiteral("Insert Into JianLiJiLuDan_All (T249,T251,T138) Values('JLD00000009',1,'旧')"));
    const QString supervision = start(TaskKindId::SupervisionRecord);
    addLine(supervision, {{"T251", "1"}, {"T138", "新'发现"}});
    close(TaskKindId::SupervisionRecord);
    EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("Select T249, T138 From JianLiJiLuDan_All Order By NoS")),
              (QList<QStringList>{{"JLD00000009", "旧"}, {supervision, "新'发现"}}));
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("监理纪录"));
    EXPECT_NE(testsupport::session().workspace().currentTaskKey(), supervision);
}

// "保存" of a supervision record with a record in the grid saves it as the other records are
// saved; without a record it saves nothing.
TEST_F(FilingPostings, SupervisionRecordIsSavedBySave) {
    const QString record = start(TaskKindId::SupervisionRecord);
    const auto showGrid = [&] {
        testsupport::session().workspace().lineGridState().reopen(testsupport::session().data().businessConnectionString(),
                                    QStringLiteral("Select * From [%1]").arg(record));
    };
    showGrid();
    biz::AddOrSubmitDocument(testsupport::session().documents(), 1);
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), record);
    addLine(record, {{"T251", "1"}, {"T138", "渗水"}});
    showGrid();
    ui().clear();
    biz::AddOrSubmitDocument(testsupport::session().documents(), 1);
    EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("Select T249, T138 From JianLiJiLuDan_All")), (QList<QStringList>{{record, "渗水"}}));
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("监理纪录"));
    EXPECT_NE(testsupport::session().workspace().currentTaskKey(), record);
}

// Stands in for the staff subsystem's monthly posting: records what it finds, and may write and
// then fail.
class RecordingAttendance : public biz::AttendancePosting {
public:
    void postAttendance(dao::Database& db) override {
        auto rs = db.OpenRecordset(QStringLiteral("Select Count(*) From KQD_All Where Value = False"), dao::dbOpenSnapshot);
        unposted << rs->Fields(0).Value().displayText().toInt();
        if (failWith) {
            db.Execute(QStringLiteral("Update KQD_All Set Value = True"), dao::dbFailOnError);
            dao::raiseDao(failWith);
        }
    }
    QList<int> unposted;
    int failWith = 0;
};

// The sheet is posted first (a clock line without a kind keeps its number empty); the monthly
// posting follows also after an empty sheet was discarded, and a failure in it is shown with its
// number and undone while the sheet stays posted.
TEST_F(FilingPostings, AttendanceSheetIsFollowedByTheMonthlyPosting) {
    RecordingAttendance attendance;
    testsupport::session().documents().setAttendancePosting(&attendance);
    data(QStringLiteral("Insert Into KQD_All (T213,T210,T37) Values('KQD00000009','上班','早先')"));

    const QString sheet = start(TaskKindId::AttendanceSheet);
    addLine(sheet, {{"T211", "#3-1-2004#"}, {"T210", "上班"}, {"T20", "9001"}, {"T37", "测试员"}});
    addLine(sheet, {{"T211", "#3-1-2004#"}, {"T20", "9001"}, {"T37", "无类"}});
    close(TaskKindId::AttendanceSheet);
    EXPECT_EQ(attendance.unposted, QList<int>{3});
    EXPECT_EQ(rows(QStringLiteral("Select T37, T213 From KQD_All Order By NoS")),
              (QList<QStringList>{{"早先", "KQD00000009"}, {"测试员", sheet}, {"无类", "<Null>"}}));
    const QString empty = testsupport::session().workspace().currentTaskKey();
    EXPECT_NE(empty, sheet);

    close(TaskKindId::AttendanceSheet);
    EXPECT_EQ(attendance.unposted, (QList<int>{3, 3}));
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("考勤单"));

    const QString failing = testsupport::session().workspace().currentTaskKey();
    addLine(failing, {{"T211", "#3-2-2004#"}, {"T210", "下班"}, {"T37", "测试员"}});
    attendance.failWith = 3043;
    close(TaskKindId::AttendanceSheet);
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_EQ(ui().messageTexts().first(), biz::attendanceFailureText(3043));
    EXPECT_TRUE(ui().messageTexts().first().contains(QStringLiteral("3043")));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From KQD_All Where Value = False")), 4);
    EXPECT_FALSE(dataDb().TableDefs().Exists(failing));
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("考勤单"));
    EXPECT_NE(testsupport::session().workspace().currentTaskKey(), failing);
    testsupport::session().documents().setAttendancePosting(nullptr);
}

}  // namespace
}  // namespace closingtest
