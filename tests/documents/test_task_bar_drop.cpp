// A line of the line grid dropped on a record of the task bar, on fixture tasks of the three
// kinds that take a drop: the refusals of each kind, the number pad armed for another storage
// place, goods added to a trader and staff to a department once only.

#include "data/databases.h"
#include "documents/number_pad.h"
#include "documents/task_bar_drop.h"
#include "tests/documents/field_check_fixture.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/support/fresh_session.h"

using namespace biz;

namespace {

// Runs DropLineOnTaskBar against small tables built afresh for each test, then checks the returned
// DropResult, the bar's message line, the beeps, the number pad and the stored rows. SetUp creates
// two source tables for the grid's lines and, for traders and departments, a pair of member tables
// whose suffix is the record's key. A test calls showTask first, because that sets the current
// kind, the bar's rows and the grid's query; only then does it drop on a target. The state under
// test lives in the session, so leftovers of one case reach the next unless the test resets them.
class TaskBarDropTest : public FieldCheckTest {
protected:
    void SetUp() override {
        FieldCheckTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the statements below would run on a half-built session.
        if (HasFatalFailure()) return;
        grid = std::make_unique<testsupport::FakeLineGridView>();
        data(QStringLiteral("Create Table GoodsLines (T5 Char(50), T10 Char(50), T55 Double)"));
        data(QStringLiteral("Create Table StaffLines (T20 Char(50), T37 Char(50), T40 Char(50))"));
        // Keys 7 and 8 are the traders of the cases: 7 the one shown, 8 the one dropped on.
        // Departments use 3 and 4 the same way.
        for (const char* t : {"Ke4Shang1_7", "Ke4Shang1_8"})
            data(QStringLiteral("Create Table %1 (T5 Char(50), Visible Long)").arg(QString::fromLatin1(t)));
        for (const char* t : {"Bu4Men2_3", "Bu4Men2_4"})
            data(QStringLiteral("Create Table %1 (T20 Char(50), T37 Char(50), T40 Char(50))").arg(QString::fromLatin1(t)));
        // The doubled quote stores the code as G'01, so a drop that pastes the code unescaped into
        // SQL text fails here. This row and the one below give the shown records one member each,
        // which the refusal test counts again afterwards.
        data(QStringLiteral("Insert Into Ke4Shang1_7 (T5,Visible) Values('G''01',0)"));
        data(QStringLiteral("Insert Into Bu4Men2_3 (T20,T37,T40) Values('0001','张三','采购员')"));
    }
    void TearDown() override {
        // The view was made after the base SetUp, so it goes before the base is torn down. After
        // an early return from SetUp it is still null and reset does nothing.
        grid.reset();
        FieldCheckTest::TearDown();
    }

    // A task of the kind showing `shown` (its bar's first row) with these grid lines.
    void showTask(TaskKindId kind, const QString& shown, bool lines) {
        // Only the kind changes; the task key stays the one the base fixture left.
        testsupport::session().workspace().setCurrentTask({kind, testsupport::session().workspace().currentTaskKey()});
        // The second row starts empty. For storage places it receives the target's name, so its
        // content decides what a later drop beside the items does.
        rows().setRows({PropertyRow{QStringLiteral("当前"), shown, {}}, PropertyRow{QStringLiteral("目标"), QString(), {}}});
        const bool staff = kind == TaskKindId::Departments;
        const QString table = staff ? QStringLiteral("StaffLines") : QStringLiteral("GoodsLines");
        // Cases share the source tables, so the old lines go first; with `lines` false the grid is
        // left with an empty result.
        data(QStringLiteral("Delete From ") + table);
        if (lines) {
            data(staff ? QStringLiteral("Insert Into StaffLines Values('0001','张三','采购员')")
                       : QStringLiteral("Insert Into GoodsLines Values('G''01','螺丝钉',5)"));
        }
        // Reopened last, after the table has its final rows, so that the grid state is built on
        // this case's lines.
        testsupport::session().workspace().lineGridState().reopen(testsupport::session().data().businessConnectionString(), QStringLiteral("Select * From ") + table);
    }

    std::unique_ptr<testsupport::FakeLineGridView> grid;
};

}  // namespace

TEST_F(TaskBarDropTest, EachKindRefusesWhatItCannotTake) {
    // None is a drop beside the items, Shown the record the bar already displays, Other a
    // different record.
    enum Target { None, Shown, Other };
    struct Case {
        TaskKindId kind;
        bool lines;
        const char* shown;
        Target target;
        const char* message;  // the message line afterwards ("旧消息" kept)
        int beeps;
    };
    // Each refused case has one thing wrong, so its message names that cause. With no target,
    // places and departments ask for another record, while traders stay silent and keep the old
    // message.
    const Case cases[] = {
        {TaskKindId::StoragePlaces, false, "一号库", Other, "当前货位没有商品信息！", 1},
        {TaskKindId::StoragePlaces, true, "", Other, "请选出 当前货位。", 1},
        {TaskKindId::StoragePlaces, true, "一号库", Shown, "请选出 另一个货位。", 1},
        {TaskKindId::StoragePlaces, true, "一号库", None, "请选出 另一个货位。", 1},
        {TaskKindId::Traders, false, "宏达公司", Other, "交易商内没有商品信息！", 1},
        {TaskKindId::Traders, true, "", Other, "请选出 当前交易商。", 1},
        {TaskKindId::Traders, true, "宏达公司", Shown, "请选出 其它交易商。", 1},
        {TaskKindId::Traders, true, "宏达公司", None, "旧消息", 0},
        {TaskKindId::Departments, false, "采购部", Other, "当部门没有职员信息！", 1},
        {TaskKindId::Departments, true, "", Other, "请选出 当前部门。", 1},
        {TaskKindId::Departments, true, "采购部", Shown, "请选出 另一个部门。", 1},
        {TaskKindId::Departments, true, "采购部", None, "请选出 另一个部门。", 1},
        // Any other kind takes no drop.
        {TaskKindId::PurchaseDocument, true, "JHD00000001", Other, "旧消息", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kindName(c.kind).toStdString()) + " " + c.message);
        showTask(c.kind, QString::fromUtf8(c.shown), c.lines);
        const QString shown = QString::fromUtf8(c.shown);
        std::optional<DropTarget> target;
        const bool place = c.kind == TaskKindId::StoragePlaces;
        const bool trader = c.kind == TaskKindId::Traders;
        // With None neither line applies and the optional stays empty.
        if (c.target == Shown) target = DropTarget{trader ? QStringLiteral("7") : QStringLiteral("3"), shown};
        if (c.target == Other) target = DropTarget{trader ? QStringLiteral("8") : QStringLiteral("4"), QStringLiteral("别处")};
        // A known old text tells a silent refusal, which keeps it, from a drop that clears or
        // replaces the message.
        testsupport::session().workspace().propertyBar().setMessage(QStringLiteral("旧消息"));
        ui().clear();
        // A fresh pad, so that one armed in an earlier case cannot fail or hide anything in this
        // one.
        testsupport::session().documents().numberPad() = NumberPad();

        const DropResult result = DropLineOnTaskBar(testsupport::session().documents(), target);

        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString::fromUtf8(c.message));
        EXPECT_EQ(ui().beeps(), c.beeps);
        EXPECT_FALSE(result.padGoodsCode);
        EXPECT_FALSE(testsupport::session().documents().numberPad().armed());
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Ke4Shang1_8")), 0);
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Bu4Men2_4")), 0);
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Ke4Shang1_7")), 1);
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Bu4Men2_3")), 1);
        // A refused drop must not leave a target name in the bar, since a later drop beside the
        // items would take it up.
        if (place) { EXPECT_EQ(rows().valueAt(1), QString()); }
    }
}

TEST_F(TaskBarDropTest, AnotherPlaceArmsThePadForIt) {
    showTask(TaskKindId::StoragePlaces, QStringLiteral("一号库"), true);
    testsupport::session().workspace().propertyBar().setMessage(QStringLiteral("旧消息"));
    DropResult result = DropLineOnTaskBar(testsupport::session().documents(), DropTarget{QStringLiteral("2"), QStringLiteral("老李's 库")});
    EXPECT_TRUE(result.clearHighlight);
    EXPECT_EQ(result.padGoodsCode, QStringLiteral("G'01"));
    EXPECT_EQ(rows().valueAt(1), QStringLiteral("老李's 库"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString());
    EXPECT_TRUE(testsupport::session().documents().numberPad().armed());
    EXPECT_EQ(testsupport::session().documents().numberPad().goodsCode(), QStringLiteral("G'01"));
    EXPECT_EQ(testsupport::session().documents().numberPad().text(), QString());

    // A drop beside the items afterwards opens the pad again for the same place.
    testsupport::session().documents().numberPad() = NumberPad();
    // No target is given, yet the drop is accepted, because the second row still holds the name
    // written by the first drop. With that row empty the same drop is refused, as in the None case
    // of the test above.
    result = DropLineOnTaskBar(testsupport::session().documents(), std::nullopt);
    EXPECT_FALSE(result.clearHighlight);
    EXPECT_EQ(result.padGoodsCode, QStringLiteral("G'01"));
    EXPECT_EQ(rows().valueAt(1), QStringLiteral("老李's 库"));
    // Nothing clears the count between the two drops, so this covers both.
    EXPECT_EQ(ui().beeps(), 0);
}

TEST_F(TaskBarDropTest, TradersAndDepartmentsGetEachLineOnce) {
    struct Case {
        TaskKindId kind;
        const char* shown;
        const char* targetTable;
        const char* rowsAfter;  // the target's rows
    };
    // A trader's table has only the code and Visible, so the line G'01, 螺丝钉, 5 arrives as G'01/0;
    // a department takes all three staff fields.
    const Case cases[] = {
        {TaskKindId::Traders, "宏达公司", "Ke4Shang1_8", "G'01/0"},
        {TaskKindId::Departments, "采购部", "Bu4Men2_4", "0001/张三/采购员"},
    };
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.targetTable);
        SCOPED_TRACE(table.toStdString());
        showTask(c.kind, QString::fromUtf8(c.shown), true);
        // The record's key is the table name's suffix: Ke4Shang1_8 gives 8, Bu4Men2_4 gives 4.
        const QString key = table.section(QLatin1Char('_'), 1);
        // The same line dropped twice on the same record: one row.
        for (int drop = 0; drop < 2; ++drop) {
            ui().clear();
            const DropResult result = DropLineOnTaskBar(testsupport::session().documents(), DropTarget{key, QStringLiteral("别处")});
            // The repeated drop is accepted like the first, without message or beep; only the
            // stored rows show that it added nothing.
            EXPECT_TRUE(result.clearHighlight);
            EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString());
            EXPECT_EQ(ui().beeps(), 0);
        }
        QStringList stored;
        for (const QStringList& r : queryRows(dataDb(), QStringLiteral("Select * From ") + table)) stored << r.join(QLatin1Char('/'));
        // The whole list is compared, so a second copy of the line fails as surely as a wrong
        // value.
        EXPECT_EQ(stored, QStringList{QString::fromUtf8(c.rowsAfter)});
    }
    // The source department keeps its member.
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Bu4Men2_3")), 1);
}
