// Print preparation: the title lines and the two statements of a posted document by its kind's
// printed-field rows, the query branch over the display pane, and the comma-list reader and the
// select-list rewrite every print setting shares.

#include "tests/printing/print_document_fixture.h"

#include "workspace/task_kinds.h"

using biz::PrintLineBuffer;
using biz::PrintSources;

// Pins down how a print request turns into title lines and two sources, one for the header block
// and one for the table lines. PreparePrintLines() takes a task kind and a document key: a
// document kind gets statements over its own tables, with field lists from the SysInIs rows, while
// the query kind rewrites the statements of the display pane. The tests change those rows, the
// settings or the pane, prepare again and compare the resulting text exactly, down to blanks and
// letter case. The list helpers and the kinds' option flags are tested without the database
// fixture.
TEST(PrintLists, CommaListsEndItemsAtCommasAndSkipBlankOnes) {
    // Items that are empty or blank are dropped, but kept ones are not trimmed: " 全勤％ " keeps its
    // blanks on both sides.
    const struct {
        const char* list;
        QStringList items;
    } cases[] = {
        {"T5,T10,T17", {"T5", "T10", "T17"}},
        {"T5,,T10, ,", {"T5", "T10"}},
        {" ", {}},
        {"", {}},
        {"月份, 全勤％ ,", {QStringLiteral("月份"), QStringLiteral(" 全勤％ ")}},
    };
    for (const auto& c : cases) EXPECT_EQ(biz::readCommaList(QString::fromUtf8(c.list)), c.items) << c.list;
}

TEST(PrintLists, TheSelectListIsReplacedWhateverTheCaseAndTheRestKept) {
    EXPECT_EQ(biz::replaceSelectList(QStringLiteral("Select * From R Where A = 'x' Order By B"), QStringLiteral("T5,T10")),
              QStringLiteral("Select  T5,T10 From R Where A = 'x' Order By B"));
    // Everything between the first keyword and From is replaced, so DISTINCT goes along with the
    // old columns. The keyword keeps its own case, and the two blanks after it are part of the
    // result.
    EXPECT_EQ(biz::replaceSelectList(QStringLiteral("SELECT DISTINCT A, B FROM R"), QStringLiteral("*")),
              QStringLiteral("SELECT  * FROM R"));
    EXPECT_EQ(biz::replaceSelectList(QString(), QStringLiteral("*")), QString());
}

TEST_F(PrintDocumentTest, EveryPrintedKindGivesItsTitleAndBothStatementsByTheQuotedKey) {
    // Takes away the printed-field rows of the purchase document, which the last part of this test
    // needs; the other kinds keep theirs for the loop.
    sys(QStringLiteral("Delete From SysInIs Where Name = '购进制单' And Index Like '打印的*'"));
    int printed = 0;
    for (const biz::TaskKind& k : biz::taskKinds()) {
        if (!k.printsDocuments()) continue;
        ++printed;
        PrintLineBuffer buffer;
        // A line from an earlier printout has to vanish, leaving the title alone.
        buffer.lines = {QStringLiteral("left over")};
        const PrintSources s = biz::PreparePrintLines(testsupport::session().printing(), k, QStringLiteral("O'K1"), buffer);
        EXPECT_EQ(buffer.lines, QStringList{k.printTitle}) << k.name.toStdString();
        // The quote inside the key is doubled, so O'K1 stays one text literal in the statement.
        const QString where = QStringLiteral(" Where ") + k.numberField + QStringLiteral(" = 'O''K1'");
        // Just the end is compared, because the column list differs by kind and settings.
        EXPECT_TRUE(s.headerSource.endsWith(QStringLiteral(" From ") + k.headerTable + where)) << s.headerSource.toStdString();
        EXPECT_TRUE(s.lineSql.endsWith(QStringLiteral(" From ") + k.headerTable + QStringLiteral("_All") + where));
        // The statements open: the shipped lists name columns the tables have.
        EXPECT_NO_THROW(count(dataDb(), s.headerSource)) << k.name.toStdString() << s.headerSource.toStdString();
        EXPECT_NO_THROW(count(dataDb(), s.lineSql)) << k.name.toStdString();
    }
    // Keeps the loop from passing by skipping kinds: a change in which kinds print documents has
    // to be made here too.
    EXPECT_EQ(printed, 17);
    EXPECT_EQ(biz::kindName(biz::TaskKindId::ProductIntake), QStringLiteral("产品进仓"));
    EXPECT_EQ(biz::taskKind(biz::TaskKindId::ProductIntake).printTitle, QStringLiteral("产品进仓"));

    // Without rows every field prints.
    PrintLineBuffer buffer;
    const PrintSources s = biz::PreparePrintLines(testsupport::session().printing(), biz::taskKind(biz::TaskKindId::PurchaseDocument), QStringLiteral("JHD00000001"), buffer);
    EXPECT_EQ(s.headerSource, QStringLiteral("Select * From Go4Jin4Dan1Ju4 Where T102 = 'JHD00000001'"));
    EXPECT_EQ(s.lineSql, QStringLiteral("Select * From Go4Jin4Dan1Ju4_All Where T102 = 'JHD00000001'"));
}

TEST_F(PrintDocumentTest, TheChosenListWinsAndTheDefaultListLosesItsRecordNumbers) {
    const biz::TaskKind& kind = biz::taskKind(biz::TaskKindId::LossGain);
    // Prepares afresh on each call, so every check below sees the row as the update before it left
    // it.
    const auto lines = [&] {
        PrintLineBuffer buffer;
        return biz::PreparePrintLines(testsupport::session().printing(), kind, QStringLiteral("SYD1"), buffer).lineSql;
    };
    // Shape holds the default list and Shape2 the chosen one. A blank Shape2 counts as no choice,
    // so the default applies without NoS, No_S and No_S1, leaving T5,T10.
    sys(QStringLiteral("Update SysInIs Set Shape = 'NoS,T5,No_S,T10,No_S1', Shape2 = ' ' Where Index = '打印的明细字段' And Name = '损益单'"));
    EXPECT_EQ(lines(), QStringLiteral("Select T5,T10 From Sun3Yi4Dan1_All Where T162 = 'SYD1'"));
    // The record-number columns are removed from the default list alone: NoS stays when it was
    // chosen.
    sys(QStringLiteral("Update SysInIs Set Shape2 = 'NoS,T10' Where Index = '打印的明细字段' And Name = '损益单'"));
    EXPECT_EQ(lines(), QStringLiteral("Select NoS,T10 From Sun3Yi4Dan1_All Where T162 = 'SYD1'"));
    // A listed field the table lacks is left out rather than failing the printout.
    sys(QStringLiteral("Update SysInIs Set Shape2 = 'T5,NoSuchField' Where Index = '打印的明细字段' And Name = '损益单'"));
    EXPECT_EQ(lines(), QStringLiteral("Select T5 From Sun3Yi4Dan1_All Where T162 = 'SYD1'"));
    // With neither list set, every column is selected.
    sys(QStringLiteral("Update SysInIs Set Shape = Null, Shape2 = Null Where Index = '打印的明细字段' And Name = '损益单'"));
    EXPECT_EQ(lines(), QStringLiteral("Select * From Sun3Yi4Dan1_All Where T162 = 'SYD1'"));
}

TEST_F(PrintDocumentTest, KindsThatPrintNoDocumentGiveNothing) {
    for (biz::TaskKindId id : {biz::TaskKindId::Settlement, biz::TaskKindId::StoragePlaces, biz::TaskKindId::None}) {
        const biz::TaskKind& kind = biz::taskKind(id);
        PrintLineBuffer buffer;
        // The buffer is emptied even when the kind has nothing to print, so old lines cannot reach
        // the next printout.
        buffer.lines = {QStringLiteral("old")};
        const PrintSources s = biz::PreparePrintLines(testsupport::session().printing(), kind, QStringLiteral("K"), buffer);
        EXPECT_TRUE(buffer.lines.isEmpty());
        EXPECT_TRUE(s.headerSource.isEmpty() && s.lineSql.isEmpty()) << kind.name.toStdString();
    }
}

TEST_F(PrintDocumentTest, AQueryPrintsItsGridsByTheDetailListOrTheMainList) {
    const QString name = QStringLiteral("测试查询");
    // A query has no key; its name is read from the bar line captioned T189, and that name is both
    // the title and the key of its field list.
    testsupport::setBarLines({{biz::FieldCaption(testsupport::session().data(), QStringLiteral("T189")), name}});
    putSetting(QStringLiteral("查询中显示的字段"), name, QStringLiteral("T5,T10"));
    pane.masterSql = QStringLiteral("Select * From Cha2Xun2Main");
    pane.detailSql = QStringLiteral("select * from Cha2Xun2Lines where T111 = 'a'");
    const auto prepare = [](PrintLineBuffer& buffer) { return biz::PreparePrintLines(testsupport::session().printing(), biz::taskKind(biz::TaskKindId::Query), QString(), buffer); };

    PrintLineBuffer buffer;
    pane.master = true;
    PrintSources s = prepare(buffer);
    EXPECT_EQ(buffer.lines, QStringList{name});
    // With the main grid alone, its own statement supplies the table lines and there is no header
    // source.
    EXPECT_EQ(s.lineSql, QStringLiteral("Select  T5,T10 From Cha2Xun2Main"));
    EXPECT_EQ(s.headerSource, QString());

    // Both grids: the detail lines by the "(1)" list, the master record's fields as the header.
    putSetting(QStringLiteral("查询中显示的字段"), name + QStringLiteral("(1)"), QStringLiteral("T19"));
    pane.detail = true;
    pane.summary = true;
    pane.summaryLines = QStringLiteral("第一行\r\n\r\n第三行");
    s = prepare(buffer);
    // The summary text takes the place of the query's name as title, and its empty middle line is
    // kept.
    EXPECT_EQ(buffer.lines, (QStringList{QStringLiteral("第一行"), QString(), QStringLiteral("第三行")}));
    EXPECT_EQ(s.lineSql, QStringLiteral("select  T19 from Cha2Xun2Lines where T111 = 'a'"));
    // Here the header source is a plain comma list instead of a statement; the layout then takes
    // those fields from the main grid's current record.
    EXPECT_EQ(s.headerSource, QStringLiteral("T5,T10"));

    // Neither grid: the title lines only.
    pane.master = pane.detail = false;
    s = prepare(buffer);
    // The summary is still switched on, so its three lines remain; six would mean that the buffer
    // was not cleared first.
    EXPECT_EQ(buffer.lines.size(), 3);
    EXPECT_TRUE(s.lineSql.isEmpty() && s.headerSource.isEmpty());
}

TEST_F(PrintDocumentTest, TheDailyStockReportAddsOneBracketedColumnPerStoragePlace) {
    const QString name = QStringLiteral("成品入仓库存日报表");
    testsupport::setBarLines({{biz::FieldCaption(testsupport::session().data(), QStringLiteral("T189")), name}});
    // The storage places become columns, so the table must hold just the two rows added here for
    // the exact comparison below.
    data(QStringLiteral("Delete From Huo4Wei4"));
    data(QStringLiteral("Insert Into Huo4Wei4 ([Index], T22) Values ('1', '一号库')"));
    data(QStringLiteral("Insert Into Huo4Wei4 ([Index], T22) Values ('2', '二号 库')"));
    ASSERT_EQ(count(dataDb(), QStringLiteral("Select * From Huo4Wei4")), 2);
    putSetting(QStringLiteral("查询中显示的字段"), name, QStringLiteral("T5,T10"));
    // With the detail grid alone, the list stored under the plain name is used, without the "(1)"
    // suffix.
    pane.detail = true;
    pane.detailSql = QStringLiteral("Select * From CPRCRB");
    PrintLineBuffer buffer;
    const PrintSources s = biz::PreparePrintLines(testsupport::session().printing(), biz::taskKind(biz::TaskKindId::Query), QString(), buffer);
    // The places follow the listed fields, and the brackets let a name with a blank, such as 二号 库,
    // stand as one column.
    EXPECT_EQ(s.lineSql, QStringLiteral("Select  T5,T10,[一号库],[二号 库] From CPRCRB"));

    // A place whose name would end the bracket is no column name: refused, not spliced.
    data(QStringLiteral("Insert Into Huo4Wei4 ([Index], T22) Values ('3', '三号] 库')"));
    // Caught by hand so that the error number can be checked too; another database error would not
    // prove that the name was refused.
    try {
        biz::PreparePrintLines(testsupport::session().printing(), biz::taskKind(biz::TaskKindId::Query), QString(), buffer);
        ADD_FAILURE() << "a place name with ] was spliced";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), 3125);
    }
}

TEST(PrintKinds, TheOptionPanelsEachKindOffers) {
    QStringList all, printOnly, printing;
    for (const biz::TaskKind& k : biz::taskKinds()) {
        // Each kind offers all three panels, the print options alone, or none; the last branch
        // fails on any other mix.
        if (k.readerPanel && k.printOptions && k.importPanel) all << k.name;
        else if (k.printOptions && !k.readerPanel && !k.importPanel) printOnly << k.name;
        else EXPECT_FALSE(k.readerPanel || k.printOptions || k.importPanel) << k.name.toStdString();
        if (k.printsDocuments()) printing << k.name;
    }
    EXPECT_EQ(all.size(), 9);
    // Together 19 kinds offer print options, two more than the 17 that print documents, so the
    // switch alone does not mean that a kind prints them.
    EXPECT_EQ(printOnly.size(), 10);
    EXPECT_TRUE(all.contains(QStringLiteral("报价方案")) && printOnly.contains(QStringLiteral("货位维护")));
    // Every kind that prints its documents offers the print switch.
    for (const QString& name : printing) EXPECT_TRUE(biz::findTaskKind(name)->printOptions) << name.toStdString();
}
