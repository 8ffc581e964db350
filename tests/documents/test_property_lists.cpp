// Drop-down lists of the property bar: the distinct trimmed values of the layout entry's source,
// the rules of the goods-name, promoter and unit rows, the dictionary's replacement column, and
// sources that cannot be read.

#include "documents/list_sources.h"
#include "tests/documents/property_bar_fixture.h"

#include <gtest/gtest.h>

using runtime::Variant;
using namespace proptest;

namespace {

// Shared setup for the list tests: five goods rows whose names are plain, padded, different, Null
// and blank, so that trimming, merging and skipping all show in one column. Tests either build a
// layout entry in memory and hand it to biz::ListSourceValues through the list helper, or store a
// row with addProperty and open the editor through the bar. Expected lists are derived from these
// rows, so changing a seeded name or code changes results in several tests.
class ListSourceTest : public PropertyBarTest {
protected:
    void SetUp() override {
        PropertyBarTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the inserts below would run on a session that was never set up.
        if (HasFatalFailure()) return;
        data(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T55) Values('G01','螺丝钉',3)"));
        // Equals G01's name only once the spaces are gone, so it is merged only if values are
        // trimmed before they are compared.
        data(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T55) Values('G02',' 螺丝钉 ',2.5)"));
        data(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T55) Values('G03','螺母',0)"));
        data(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T55) Values('G04',Null,0)"));
        data(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T55) Values('G05','  ',0)"));
    }

    // Fills the entry by hand, with found already set, so the layout table needs no row and a test
    // can name databases, sources and columns freely.
    biz::PropertyLayoutEntry entry(const QString& caption, const QString& code, const QString& database,
                                   const QString& source, const QString& field) {
        biz::PropertyLayoutEntry e;
        e.found = true;
        e.name = caption;
        e.index = code;
        e.databaseName = database;
        e.recordsetName = source;
        e.fieldName = field;
        e.editorKind = 2;
        return e;
    }

    // The entry's own name doubles as the caption argument. The goods code is passed as a
    // callable, which holds its own copy; left out, it yields an empty string, like a bar with no
    // goods code entered.
    QStringList list(const QString& kind, const biz::PropertyLayoutEntry& e, const QString& goods = QString()) {
        return biz::ListSourceValues(testsupport::session().data(), biz::taskKindNamed(kind), testsupport::session().workspace().currentTaskKey(),
                                     e.name, e, [goods] { return goods; });
    }

    // A storage place's stock table holding the goods codes given.
    void stockTable(const QString& name, const QStringList& codes) {
        // The table has no T10 column, so goods names cannot come from it directly. The goods-name
        // test depends on that.
        dao::TableDef def(name);
        def.AppendField(def.CreateField(QStringLiteral("T5"), dao::dbText, 50));
        def.AppendField(def.CreateField(QStringLiteral("T55"), dao::dbDouble));
        dataDb().TableDefs().Append(def);
        // Each code given becomes its own row, repeats included. The code is bound as a parameter,
        // while the table name has to be put into the text because SQL takes no parameter for an
        // identifier.
        for (const QString& code : codes)
            data(QStringLiteral("Insert Into %1(T5,T55) Values(?,1)").arg(name), {code});
    }
};

}  // namespace

TEST_F(ListSourceTest, ValuesAreTrimmedListedOnceAndNullsAndBlanksLeftOut) {
    const auto names = list(QStringLiteral("查询"), entry(QStringLiteral("商品名称"), QStringLiteral("T10"),
                                                          QStringLiteral("DataVOV.mdb"), QStringLiteral("Shang1Pin3"),
                                                          QStringLiteral("T10")));
    // The comparison fixes the order too: G01's name comes before G03's, as the rows were
    // inserted.
    EXPECT_EQ(names, (QStringList{QStringLiteral("螺丝钉"), QStringLiteral("螺母")}));

    // Numbers in their text form; SQL text as the source.
    const auto stock = list(QStringLiteral("查询"), entry(QStringLiteral("库存"), QStringLiteral("T55"), QStringLiteral(".\\DataVOV.mdb"),
                                                          QStringLiteral("Select T55 From Shang1Pin3 Where T55 > 0"),
                                                          QStringLiteral("T55")));
    // G01 holds 3 and G02 holds 2.5; a whole number in the double column appears without decimals.
    // The leading ".\" in the database name makes no difference.
    EXPECT_EQ(stock, (QStringList{QStringLiteral("3"), QStringLiteral("2.5")}));

    // A source holding only Null and blank values gives an empty list.
    const auto none = list(QStringLiteral("查询"), entry(QStringLiteral("商品名称"), QStringLiteral("T10"), QStringLiteral("DataVOV.mdb"),
                                                         QStringLiteral("Select T10 From Shang1Pin3 Where T5 In ('G04','G05')"),
                                                         QStringLiteral("T10")));
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(ListSourceTest, GoodsNamesOfTheSellingAndBuyingKindsComeFromTheChosenStockTable) {
    // G03 is stocked twice and must give its name once. The names have to be looked up in
    // Shang1Pin3 by code.
    stockTable(QStringLiteral("Huo4Wei4_ID1"), {QStringLiteral("G03"), QStringLiteral("G03"), QStringLiteral("G01")});
    for (const char* kind : {"柜台零售", "购进制单", "产品进仓", "商品初装", "批发制单"}) {
        const auto names = list(QString::fromUtf8(kind), entry(QStringLiteral("商品名称"), QStringLiteral("T10"),
                                                               QStringLiteral("DataVOV.mdb"), QStringLiteral("Huo4Wei4_ID1"),
                                                               QStringLiteral("T10")));
        // Sorting a copy leaves the order of the looked-up names open, so only the set of names is
        // checked.
        QStringList sorted = names;
        sorted.sort();
        EXPECT_EQ(sorted, (QStringList{QStringLiteral("螺丝钉"), QStringLiteral("螺母")})) << kind;
    }
    // "Shang1Pin3" lists every goods; another kind lists the table itself (which has no names).
    EXPECT_EQ(list(QStringLiteral("柜台零售"), entry(QStringLiteral("商品名称"), QStringLiteral("T10"), QStringLiteral("DataVOV.mdb"),
                                                   QStringLiteral("Shang1Pin3"), QStringLiteral("T10")))
                  .size(),
              2);
    EXPECT_TRUE(list(QStringLiteral("盘点"), entry(QStringLiteral("商品名称"), QStringLiteral("T10"), QStringLiteral("DataVOV.mdb"),
                                                 QStringLiteral("Huo4Wei4_ID1"), QStringLiteral("T10")))
                    .isEmpty());
}

TEST_F(ListSourceTest, ThePromoterRowListsStaffNamesAndItsLayoutEntryReadsT37) {
    data(QStringLiteral("Insert Into Zhi2Yuan2(T20,T37) Values('001','张三')"));
    data(QStringLiteral("Insert Into Zhi2Yuan2(T20,T37) Values('002','李四')"));
    // The row is stored with T69 as both index and field, although the staff names were inserted
    // into T37.
    addProperty(QStringLiteral("促销员"), QStringLiteral("T69"), QStringLiteral("2"), QStringLiteral("DataVOV.mdb"),
                QStringLiteral("Zhi2Yuan2"), QStringLiteral("T69"));
    const biz::PropertyLayoutEntry stored = biz::propertyLayoutEntry(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("促销员"));
    const auto names = list(QStringLiteral("柜台零售"), stored);
    EXPECT_TRUE(names.contains(QStringLiteral("张三")));
    EXPECT_TRUE(names.contains(QStringLiteral("李四")));
    EXPECT_FALSE(names.contains(QStringLiteral("001")));
    // The entry is read again because the earlier copy is const and still says T69; the switch to
    // T37 shows only in the stored layout row.
    const biz::PropertyLayoutEntry after = biz::propertyLayoutEntry(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("促销员"));
    EXPECT_EQ(after.index, QStringLiteral("T37"));
    EXPECT_EQ(after.fieldName, QStringLiteral("T37"));
}

TEST_F(ListSourceTest, TheWholesaleReturnUnitListFollowsTheGoodsCodeRow) {
    data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T17) Values('G01','箱')"));
    data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T17) Values('G01','个')"));
    data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T17) Values('G02','吨')"));
    const auto unitRow = entry(QStringLiteral("计量单位"), QStringLiteral("T17"), QStringLiteral("DataVOV.mdb"),
                               QStringLiteral("Ji4Liang2Gui1Ge2"), QStringLiteral("T17"));
    // G01 has two units, and G02's 吨 must not appear.
    EXPECT_EQ(list(QStringLiteral("批发退回"), unitRow, QStringLiteral("G01")),
              (QStringList{QStringLiteral("箱"), QStringLiteral("个")}));
    // With no goods code the list is empty; it does not fall back to all three units.
    EXPECT_TRUE(list(QStringLiteral("批发退回"), unitRow, QString()).isEmpty());
    // The apostrophe must neither break the query nor match a row.
    EXPECT_TRUE(list(QStringLiteral("批发退回"), unitRow, QStringLiteral("G'01")).isEmpty());
    EXPECT_EQ(list(QStringLiteral("购进退出"), unitRow).size(), 3);  // other kinds list the whole table
}

TEST_F(ListSourceTest, AMissingColumnIsReplacedByTheDictionarysAsIndexColumn) {
    // Shang1Pin3 has no T990, so the dictionary row sends the read to T10, where the usual
    // trimming and merging apply.
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name,OpenFang1Shi4,AsIndex) Values('T990','替代测试','2','T10')"));
    const auto names = list(QStringLiteral("查询"), entry(QStringLiteral("替代测试"), QStringLiteral("T990"), QStringLiteral("DataVOV.mdb"),
                                                          QStringLiteral("Shang1Pin3"), QStringLiteral("T990")));
    EXPECT_EQ(names, (QStringList{QStringLiteral("螺丝钉"), QStringLiteral("螺母")}));
    // Without a dictionary entry naming an existing column the list is empty.
    EXPECT_TRUE(list(QStringLiteral("查询"), entry(QStringLiteral("x"), QStringLiteral("T991"), QStringLiteral("DataVOV.mdb"),
                                                 QStringLiteral("Shang1Pin3"), QStringLiteral("T991")))
                    .isEmpty());
}

TEST_F(ListSourceTest, SourcesThatCannotBeReadGiveAnEmptyListAndTheEditorStillOpens) {
    struct Case {
        const char* database;
        const char* source;
    } cases[] = {
        {"Other.mdb", "Shang1Pin3"},   // not a database of the program: nothing ends
        {" ", "Shang1Pin3"},
        {"DataVOV.mdb", " "},
        {"DataVOV.mdb", "NoSuchTable"},
        {"DataVOV.mdb", "Select From"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(list(QStringLiteral("查询"), entry(QStringLiteral("商品名称"), QStringLiteral("T10"), QString::fromUtf8(c.database),
                                                     QString::fromUtf8(c.source), QStringLiteral("T10")))
                        .isEmpty())
            << c.database << " " << c.source;
    // Checked once after the loop, so it covers all five unreadable sources.
    EXPECT_FALSE(ui().ended());

    addProperty(QStringLiteral("商品名称"), QStringLiteral("T10"), QStringLiteral("2"), QStringLiteral("Other.mdb"),
                QStringLiteral("Shang1Pin3"), QStringLiteral("T10"));
    // The bar's rows are created from the stored layout here, so this has to come before a value
    // is set.
    fill();
    setValue(0, QStringLiteral("旧值"));
    clickValue(0);
    EXPECT_FALSE(bar->editCycle().probe().list->isHidden());
    EXPECT_EQ(bar->editCycle().probe().list->ListCount(), 0);
    EXPECT_EQ(bar->editCycle().probe().list->Text(), QStringLiteral("旧值"));
}

TEST_F(ListSourceTest, TheListEditorKeepsItsItemsSortedAndShowsTheCellsValueWithoutSelectingAnItem) {
    addProperty(QStringLiteral("商品编号"), QStringLiteral("T5"), QStringLiteral("2"), QStringLiteral("DataVOV.mdb"),
                QStringLiteral("Shang1Pin3"), QStringLiteral("T5"));
    // Inserted last and in lower case, yet expected first: the sort ignores case, whereas
    // comparing character codes would put "a7" after "G05".
    data(QStringLiteral("Insert Into Shang1Pin3(T5,T10) Values('a7','小写')"));
    fill();
    setValue(0, QStringLiteral("G02"));
    clickValue(0);
    EXPECT_EQ(bar->editCycle().probe().list->items(), (QStringList{QStringLiteral("a7"), QStringLiteral("G01"), QStringLiteral("G02"),
                                                   QStringLiteral("G03"), QStringLiteral("G04"), QStringLiteral("G05")}));
    EXPECT_EQ(bar->editCycle().probe().list->Text(), QStringLiteral("G02"));
    // "G02" is among the items, but the text is set without selecting it, so the index stays at
    // -1.
    EXPECT_EQ(bar->editCycle().probe().list->currentIndex(), -1);
    EXPECT_EQ(bar->editCycle().probe().edit->oldValue, QStringLiteral("G02"));
    // The new item goes to its sorted place, index 1 between "a7" and "G01", and the text shown is
    // left alone.
    bar->editCycle().probe().list->AddItem(QStringLiteral("b1"));
    EXPECT_EQ(bar->editCycle().probe().list->List(1), QStringLiteral("b1"));
    EXPECT_EQ(bar->editCycle().probe().list->Text(), QStringLiteral("G02"));
}
