// The exchange files of account books and goods, the four exchanges and the wizard that runs
// them, on real database files in a program folder of the test's own.

#include "dao/testing/statement_faults.h"
#include "dao/testing/fault_vfs.h"
#include "data/databases.h"
#include "tests/support/database_fixture.h"
#include "tests/support/file_alone.h"
#include "tools/exchange_file.h"
#include "tools/exchange_operations.h"
#include "tools/exchange_wizard.h"
#include "workspace/task_kinds.h"

#include <QFile>
#include <QFileInfo>

using namespace biz::tools;
using runtime::Variant;

namespace {

struct FileBook {
    QString name;
    int entries = 0;
};

// Drives the wizard without a window: the signals it sends set flags here, and the rows it moves
// are read straight from the business database. The book, entry and goods helpers fill that
// database, bookFile and goodsFile make files to import, and run goes through the wizard's pages
// as a user would.
class ExchangeTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this line
        // the statements below would work on a session that was not set up.
        if (HasFatalFailure()) return;
        for (const char* t : {"Zhang4Bu2", "Zhang4Bu2_All", "Shang1Pin3"})
            data(QStringLiteral("Delete From ") + QString::fromLatin1(t));
        wizard = std::make_unique<ExchangeWizard>(session().workspace(), [this] { ++openerEnabled; });
        // Answers the request as a window would: it notes the request and calls closing(), so that
        // the wizard's work on closing runs in these tests too.
        QObject::connect(wizard.get(), &ExchangeWizard::closeRequested, [this] {
            closed = true;
            wizard->closing();
        });
        QObject::connect(wizard.get(), &ExchangeWizard::pathFocusWanted, [this] { pathFocused = true; });
    }
    void TearDown() override {
        // The wizard was built on the session's workspace, so it goes before the base class tears
        // down what it set up.
        wizard.reset();
        DatabaseTest::TearDown();
    }

    // Walks the wizard to its set-up page for `operation` and runs it with `path` and `rule`.
    void run(int operation, const QString& path, DuplicateRule rule = DuplicateRule::Rename) {
        // Setting the step to 1 first lets run be called again on the same wizard, wherever the
        // last run left it. The first next() opens the set-up page and fills in the default path,
        // so path and rule must be set after it; the second one starts the operation. For a book
        // export the first book of the list is already chosen there.
        wizard->setStepValue(QStringLiteral("1"));
        wizard->changeStep();
        wizard->chooseOperation(operation);
        wizard->next();
        wizard->setPathText(path);
        wizard->setRule(rule);
        wizard->next();
    }

    // T153 gets 300 characters, more than a 50-character text column could hold, and T152 stays
    // Null. T86 is set to 借 although the exchange file has no such column: the round trip shows by
    // it that an import leaves T86 at its default.
    void book(int nos, const QString& name, const Variant& balance = Variant(0.0)) {
        data(QStringLiteral("Insert Into Zhang4Bu2 (NoS, T151, T152, T153, T96, T154, T148, T86) "
                            "Values (?, 'a151', Null, ?, 'r', ?, ?, '借')"),
             {nos, QString(300, QLatin1Char('m')), balance, name});
    }
    // An entry belongs to a book by the name in T148; no number links the two. The order goes into
    // T144, and T147 and T155 stay Null, to be carried over as such.
    void entry(int nos, const QString& name, int order) {
        data(QStringLiteral("Insert Into Zhang4Bu2_All (NoS, T144, T145, T146, T147, T148, T149, T150, T96, T155, T156) "
                            "Values (?, ?, #3-14-2024#, 10.25, Null, ?, 10.25, 'c150', 'memo', Null, 'V1')"),
             {nos, order, name});
    }
    // T96 gets 400 characters and T16 stays Null, so that a long text and an empty value go
    // through the file as well.
    void goods(int nos, const QString& code, const QString& name) {
        data(QStringLiteral("Insert Into Shang1Pin3 (NoS, T5, T10, T17, T16, T19, T15, T96, T97, T100, T94) "
                            "Values (?, ?, ?, '箱', Null, 0.13, 9.5, ?, 'spec', 't100', 3)"),
             {nos, code, name, QString(400, QLatin1Char('x'))});
    }

    // An account-book exchange file with these books, each with its number of entries.
    QString bookFile(const QList<FileBook>& books) {
        // The same path is used at each call, so the file of the call before is removed first. Row
        // numbers start at 501, away from the low ones the tests give to business rows, and run on
        // through books and entries: {A, 2}, {A, 0} gives book 501, entries 502 and 503, book 504.
        const QString p = scratch() + QStringLiteral("books.mdb");
        QFile::remove(p);
        dao::DatabasePtr f = createExchangeFile(p);
        createExchangeTables(*f, accountBookLayout());
        int nos = 500;
        for (const FileBook& b : books) {
            f->Execute(QStringLiteral("Insert Into Zhang4Bu2 (NoS, T148, T154) Values (?, ?, 5)"), 0, {++nos, b.name});
            for (int i = 1; i <= b.entries; ++i)
                f->Execute(QStringLiteral("Insert Into Zhang4Bu2_All (NoS, T144, T148, T146) Values (?, ?, ?, 1)"), 0,
                           {++nos, i, b.name});
        }
        f->Close();
        return p;
    }
    // A goods exchange file with these rows of code and name.
    QString goodsFile(const QList<QStringList>& rows) {
        // Made like bookFile, with row numbers from 901. An empty list gives a file whose table
        // exists but has no rows.
        const QString p = scratch() + QStringLiteral("goods.mdb");
        QFile::remove(p);
        dao::DatabasePtr f = createExchangeFile(p);
        createExchangeTables(*f, goodsLayout());
        int nos = 900;
        for (const QStringList& r : rows) {
            f->Execute(QStringLiteral("Insert Into Shang1Pin3 (NoS, T5, T10) Values (?, ?, ?)"), 0, {++nos, r[0], r[1]});
        }
        f->Close();
        return p;
    }

    // Joins each row with | and sorts the lines here, so expected lists do not depend on the order
    // of the query. The sort is by character code: A(1)|2 comes before A|2, as ( is lower than |.
    QStringList column(const QString& sql) {
        QStringList out;
        for (const QStringList& r : queryRows(dataDb(), sql)) out << r.join(QLatin1Char('|'));
        out.sort();
        return out;
    }
    QStringList bookNames() { return column(QStringLiteral("Select T148 From Zhang4Bu2")); }
    QStringList entryCounts() { return column(QStringLiteral("Select T148, Count(*) From Zhang4Bu2_All Group By T148")); }
    QStringList goodsCodes() { return column(QStringLiteral("Select T5, T10 From Shang1Pin3")); }
    QString lastText() { return ui().lastMessage().text; }

    std::unique_ptr<ExchangeWizard> wizard;
    int openerEnabled = 0;
    bool closed = false;
    bool pathFocused = false;
};

// Gives a line per field with name, type and size, the size as 0 unless the field is text: T151 10
// 50, but NoS 4 0.
QStringList tableLayout(dao::Database& db, const QString& table) {
    QStringList out;
    const dao::TableDef def = db.TableDefs().Item(table);
    for (const dao::FieldDef& f : def.Fields())
        out << QStringLiteral("%1 %2 %3").arg(f.Name).arg(f.Type).arg(f.Type == dao::dbText ? f.Size : 0);
    return out;
}

}  // namespace

TEST_F(ExchangeTest, BooksAndGoodsComeBackUnchangedThroughTheirFiles) {
    book(7, QStringLiteral("A"), Variant(100.5));
    book(8, QStringLiteral("B"));
    book(9, QStringLiteral("Other"));
    entry(20, QStringLiteral("A"), 1);
    entry(21, QStringLiteral("A"), 2);
    entry(22, QStringLiteral("Other"), 1);
    // Entry 21 gets Null in T145 and T149, to show that Null comes back as Null and not as a zero.
    data(QStringLiteral("Update Zhang4Bu2_All Set T145 = Null, T149 = Null Where NoS = 21"));
    goods(3, QStringLiteral("G1"), QStringLiteral("螺丝 O'Neil"));
    goods(4, QStringLiteral("G2"), QStringLiteral("螺母"));
    data(QStringLiteral("Update Shang1Pin3 Set T96 = Null, T15 = Null Where T5 = 'G2'"));
    // The dictionary in the file takes its explanation of T148 from here; the quote in the new
    // name must come through unchanged.
    sys(QStringLiteral("Update Shu3Xing4Lan2 Set Name = ? Where Index = 'T148'"), {QStringLiteral("帐簿's 名称")});

    const QString bookCols = QStringLiteral("NoS, T151, T152, T153, T96, T154, T148");
    const QString entryCols = QStringLiteral("NoS, T144, T145, T146, T147, T148, T149, T150, T96, T155, T156");
    const QString goodsCols = goodsLayout().tables[0].columnNames().join(QStringLiteral(", "));
    // Other is not among the chosen books, so neither its row nor its entry is expected back. The
    // column lists name exported columns, as the rest cannot return.
    const auto books = queryRows(dataDb(), QStringLiteral("Select %1 From Zhang4Bu2 Where T148 <> 'Other' Order By NoS").arg(bookCols));
    const auto entries = queryRows(dataDb(), QStringLiteral("Select %1 From Zhang4Bu2_All Where T148 = 'A' Order By NoS").arg(entryCols));
    const auto goodsRows = queryRows(dataDb(), QStringLiteral("Select %1 From Shang1Pin3 Order By T5").arg(goodsCols));

    // The wizard lists the books; the user adds B to the A chosen first.
    wizard->setStepValue(QStringLiteral("1"));
    wizard->changeStep();
    wizard->next();
    ASSERT_EQ(wizard->books(), (QStringList{"A", "B", "Other"}));
    wizard->setBookSelected(1, true);
    EXPECT_EQ(wizard->pathText(), path(QStringLiteral("Back.mdb")));
    wizard->next();
    EXPECT_EQ(lastText(), QStringLiteral("帐簿导出成功。"));
    EXPECT_TRUE(closed);
    run(ExchangeWizard::GoodsExport, path(QStringLiteral("Commodity.mdb")));
    EXPECT_EQ(lastText(), QStringLiteral("商品资料导出成功。"));

    // The files: the tables, columns and 字典 the readers rely on; no password.
    {
        dao::DatabasePtr f = openExchangeFile(path(QStringLiteral("Back.mdb")));
        EXPECT_EQ(f->TableDefs().Names().size(), 3);
        EXPECT_EQ(tableLayout(*f, QStringLiteral("Zhang4Bu2")),
                  (QStringList{"NoS 4 0", "T151 10 50", "T152 10 50", "T153 12 0", "T96 12 0", "T154 7 0", "T148 10 50"}));
        EXPECT_EQ(tableLayout(*f, QStringLiteral("Zhang4Bu2_All")),
                  (QStringList{"NoS 4 0", "T144 4 0", "T145 8 0", "T146 7 0", "T147 7 0", "T148 10 50", "T149 7 0",
                               "T150 10 50", "T96 12 0", "T155 10 50", "T156 10 50"}));
        const auto dictionary = queryRows(*f, QStringLiteral("Select 字段名, 解释为, 类型, 尺寸 From 字典"));
        // Seven book columns and eleven entry columns, less the three both tables have (NoS, T148,
        // T96), give 15: a shared name is explained once.
        ASSERT_EQ(dictionary.size(), 15);
        EXPECT_EQ(dictionary[0], (QStringList{"NoS", "纪录索引", "Long", "4"}));
        EXPECT_EQ(dictionary[2].mid(2), (QStringList{"Date", "4"}));
        EXPECT_EQ(dictionary[5], (QStringList{"T148", "帐簿's 名称", "Text", "50"}));
        EXPECT_EQ(dictionary[10].mid(2), (QStringList{"Memo", "<Null>"}));
        EXPECT_EQ(dictionary[13].mid(2), (QStringList{"Long", "4"}));
        EXPECT_EQ(dictionary[14][0], QStringLiteral("T96"));
        EXPECT_EQ(queryRows(*f, QStringLiteral("Select NoS From Zhang4Bu2_All")).size(), 2);

        dao::DatabasePtr g = openExchangeFile(path(QStringLiteral("Commodity.mdb")));
        EXPECT_EQ(g->TableDefs().Names().size(), 2);
        const QStringList goodsLayoutSeen = tableLayout(*g, QStringLiteral("Shang1Pin3"));
        EXPECT_EQ(goodsLayoutSeen.size(), 25);
        EXPECT_EQ(goodsLayoutSeen.mid(0, 4), (QStringList{"NoS 4 0", "T5 10 50", "T10 10 50", "T17 10 50"}));
        EXPECT_EQ(goodsLayoutSeen.mid(22), (QStringList{"T97 12 0", "T99 7 0", "T100 12 0"}));
        const auto gd = queryRows(*g, QStringLiteral("Select 字段名, 类型, 尺寸 From 字典"));
        ASSERT_EQ(gd.size(), 25);
        QStringList codes;
        for (const QStringList& r : gd) {
            codes << r[0];
            // Works both ways: a Memo has no size, and nothing else goes without one.
            EXPECT_EQ(r[2] == QStringLiteral("<Null>"), r[1] == QStringLiteral("Memo")) << r.join(' ').toStdString();
        }
        EXPECT_EQ(codes, goodsLayout().tables[0].columnNames());
    }

    // Into an empty business database, every field back as it was; T86 at its default.
    for (const char* t : {"Zhang4Bu2", "Zhang4Bu2_All", "Shang1Pin3"}) data(QStringLiteral("Delete From ") + QString::fromLatin1(t));
    run(ExchangeWizard::BookImport, path(QStringLiteral("Back.mdb")));
    EXPECT_EQ(lastText(), QStringLiteral("帐簿导入成功。"));
    run(ExchangeWizard::GoodsImport, path(QStringLiteral("Commodity.mdb")));
    EXPECT_EQ(lastText(), QStringLiteral("商品明细导入成功。"));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select %1 From Zhang4Bu2 Order By NoS").arg(bookCols)), books);
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select %1 From Zhang4Bu2_All Order By NoS").arg(entryCols)), entries);
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select %1 From Shang1Pin3 Order By T5").arg(goodsCols)), goodsRows);
    EXPECT_EQ(column(QStringLiteral("Select T86 From Zhang4Bu2")), (QStringList{" ", " "}));
    EXPECT_EQ(column(QStringLiteral("Select T23, Visible From Shang1Pin3")), (QStringList{"0|0", "0|0"}));
}

// The names differ by spaces alone, so choosing the first book in the list takes in both rows.
// Rows 1 and 2 and entries 10 and 11 must each appear once, not once per matching name; C stays
// out.
TEST_F(ExchangeTest, BookSelectionMatchesStoredNamesTrimmedAndWritesNamesakeRowsOnce) {
    book(1, QStringLiteral(" A "));
    book(2, QStringLiteral("A"));
    book(3, QStringLiteral("C"));
    entry(10, QStringLiteral("A"), 1);
    entry(11, QStringLiteral(" A "), 2);
    entry(12, QStringLiteral("C"), 1);
    run(ExchangeWizard::BookExport, path(QStringLiteral("Back.mdb")));
    ASSERT_EQ(lastText(), QStringLiteral("帐簿导出成功。"));
    dao::DatabasePtr f = openExchangeFile(path(QStringLiteral("Back.mdb")));
    EXPECT_EQ(queryRows(*f, QStringLiteral("Select NoS From Zhang4Bu2 Order By NoS")), (QList<QStringList>{{"1"}, {"2"}}));
    EXPECT_EQ(queryRows(*f, QStringLiteral("Select NoS From Zhang4Bu2_All Order By NoS")), (QList<QStringList>{{"10"}, {"11"}}));
}

TEST_F(ExchangeTest, BookNamesakesFollowTheChosenRule) {
    struct Case {
        const char* what;
        DuplicateRule rule;
        QStringList businessBooks;
        QStringList strayEntries;  // entries under these names, one each
        QList<FileBook> file;
        QStringList books;    // afterwards, sorted
        QStringList entries;  // afterwards: name|count, sorted
    };
    using R = DuplicateRule;
    // Rename takes the first free number: with A and A(1) present the book becomes A(2), and its
    // entries follow. Entries already under the new name without a book are deleted first, so two
    // strays and one new entry leave a count of 1, not 3. Overwrite puts one book in place of two
    // and one entry in place of three.
    const QList<Case> cases{
        {"A and A(1) taken", R::Rename, {"A", "A(1)"}, {}, {{"A", 1}}, {"A", "A(1)", "A(2)"}, {"A(2)|1"}},
        {"stray entries under the free name are replaced", R::Rename, {"A"}, {"A(1)", "A(1)"}, {{"A", 1}},
         {"A", "A(1)"}, {"A(1)|1"}},
        {"two namesakes overwritten", R::Overwrite, {"A", "A"}, {"A", "A", "A"}, {{"A", 1}}, {"A"}, {"A|1"}},
        {"skipped", R::Skip, {"A"}, {"A", "A"}, {{"A", 1}, {"B", 1}}, {"A", "B"}, {"A|2", "B|1"}},
        {"the counter starts again per book", R::Rename, {"A", "B"}, {}, {{"A", 0}, {"B", 0}},
         {"A", "A(1)", "B", "B(1)"}, {}},
        {"a book twice in the file: each row takes all its entries", R::Rename, {}, {}, {{"A", 2}, {"A", 0}},
         {"A", "A(1)"}, {"A(1)|2", "A|2"}},
    };
    // In the last case the file has two rows named A and two entries. The first row is imported as
    // A with 2 entries; the second then meets it, becomes A(1) and takes the same 2 entries again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data(QStringLiteral("Delete From Zhang4Bu2"));
        data(QStringLiteral("Delete From Zhang4Bu2_All"));
        int nos = 1;
        for (const QString& b : c.businessBooks) book(nos++, b);
        for (const QString& e : c.strayEntries) entry(nos++, e, 1);
        const QString file = bookFile(c.file);
        run(ExchangeWizard::BookImport, file, c.rule);
        EXPECT_EQ(lastText(), QStringLiteral("帐簿导入成功。"));
        EXPECT_EQ(bookNames(), c.books);
        EXPECT_EQ(entryCounts(), c.entries);
    }
}

TEST_F(ExchangeTest, GoodsDuplicatesByCodeOrNameFollowTheChosenRule) {
    struct Case {
        const char* what;
        DuplicateRule rule;
        QList<QStringList> business;  // code, name
        QList<QStringList> file;
        QStringList after;  // code|name, sorted
    };
    using R = DuplicateRule;
    const QString evil = QStringLiteral("x' or '1'='1");
    // A file row is a duplicate when its code or its name is taken, and under Rename both then get
    // the same number: B|X becomes B(1)|X(1). The number has to be free for both, so with X(1)
    // taken A|X becomes A(2)|X(2) even though A(1) is free. Rows imported earlier count as well:
    // the second A of a file becomes A(2).
    const QList<Case> cases{
        {"same code", R::Rename, {{"A", "X"}}, {{"A", "Y"}}, {"A(1)|Y(1)", "A|X"}},
        {"same name", R::Rename, {{"A", "X"}}, {{"B", "X"}}, {"A|X", "B(1)|X(1)"}},
        {"X(1) taken: both take (2)", R::Rename, {{"A", "X"}, {"Q", "X(1)"}}, {{"A", "X"}}, {"A(2)|X(2)", "A|X", "Q|X(1)"}},
        {"two file rows meet the first", R::Rename, {{"A", "X"}}, {{"A", "X1"}, {"A", "X2"}},
         {"A(1)|X1(1)", "A(2)|X2(2)", "A|X"}},
        {"overwrite deletes the code's and the name's goods", R::Overwrite, {{"A", "X"}, {"B", "Y"}, {"C", "Z"}},
         {{"A", "Y"}}, {"A|Y", "C|Z"}},
        {"skip keeps the business goods", R::Skip, {{"A", "X"}}, {{"A", "Z"}, {"C", "W"}}, {"A|X", "C|W"}},
        {"a quoted code overwrites only its namesakes", R::Overwrite, {{"A", "X"}, {evil, "N"}}, {{evil, "M"}},
         {"A|X", evil + "|M"}},
    };
    // Overwriting with A|Y removes two goods, A|X for its code and B|Y for its name, and leaves
    // C|Z. The code with quotes must be compared as a plain value: A|X would be gone if the quotes
    // were read as part of the condition.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data(QStringLiteral("Delete From Shang1Pin3"));
        int nos = 1;
        for (const QStringList& g : c.business) goods(nos++, g[0], g[1]);
        run(ExchangeWizard::GoodsImport, goodsFile(c.file), c.rule);
        EXPECT_EQ(lastText(), QStringLiteral("商品明细导入成功。"));
        EXPECT_EQ(goodsCodes(), c.after);
    }
}

TEST_F(ExchangeTest, FailedImportsSayWhyAndChangeNothing) {
    goods(1, QStringLiteral("A"), QStringLiteral("X"));
    book(1, QStringLiteral("Old"));
    const QString empty = scratch() + QStringLiteral("empty.mdb");
    createExchangeFile(empty)->Close();
    const QString notDb = scratch() + QStringLiteral("notes.mdb");
    {
        QFile f(notDb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text, no database at all");
    }
    const QString noT94 = scratch() + QStringLiteral("noT94.mdb");
    {
        dao::DatabasePtr f = createExchangeFile(noT94);
        ExchangeTable t = goodsLayout().tables[0];
        // Index 21 is T94, the column just before T97, T99 and T100 at the end of the 25. One row
        // goes in below, as the case is about a table with rows.
        t.columns.erase(t.columns.begin() + 21);  // T94
        f->TableDefs().Append(tableDefOf(t));
        f->Execute(QStringLiteral("Insert Into Shang1Pin3 (T5, T10) Values ('N', 'N')"));
        f->Close();
    }
    const QString emptyGoods = goodsFile({});
    // A file of another tool may hold text where a number belongs.
    const QString badRows = scratch() + QStringLiteral("bad.mdb");
    {
        dao::DatabasePtr f = createExchangeFile(badRows);
        ExchangeTable t = goodsLayout().tables[0];
        // Index 5 is the numeric T19; as text it takes both 0.17, which the import can turn into a
        // number, and abc, which it cannot.
        t.columns[5] = ExchangeColumn{QStringLiteral("T19"), dao::dbText, 50};
        f->TableDefs().Append(tableDefOf(t));
        const QString insert = QStringLiteral("Insert Into Shang1Pin3 (T5, T10, T17, T19) Values (?, ?, ?, ?)");
        // The file's T17 is 50 wide and takes these 11 characters; the business column takes 10.
        // Row 1 is reported for this and row 3 for abc, while rows 2 and 4 are in order. Since the
        // message names both bad rows, the check must go on past the first.
        f->Execute(insert, 0, {"B", "Y", "0123456789X", "0.17"});
        f->Execute(insert, 0, {"C", "Z", "ok", "0.17"});
        f->Execute(insert, 0, {"D", "W", "kg", "abc"});
        f->Execute(insert, 0, {"E", "V", "一二三四五六七八九十", "0.17"});  // exactly the column's 10 characters
        f->Close();
    }

    struct Case {
        const char* what;
        int operation;
        QString file;
        QString message;
    };
    const QString invalid = QStringLiteral("帐簿文件无效");
    const QList<Case> cases{
        {"missing file", ExchangeWizard::GoodsImport, scratch() + QStringLiteral("none.mdb"), QStringLiteral("文件不存在")},
        {"missing book file", ExchangeWizard::BookImport, scratch() + QStringLiteral("none.mdb"), QStringLiteral("文件不存在")},
        {"no goods table", ExchangeWizard::GoodsImport, empty, invalid},
        {"no book tables", ExchangeWizard::BookImport, empty, invalid},
        {"T94 missing from a table with rows", ExchangeWizard::GoodsImport, noT94, invalid},
        {"not a database", ExchangeWizard::GoodsImport, notDb, kAbnormalMessage},
        {"the business database itself", ExchangeWizard::GoodsImport, session().data().dataFilePath(),
         QStringLiteral("该文件正被系统使用，不能作为交换文件。")},
        {"two bad rows", ExchangeWizard::GoodsImport, badRows,
         kAbnormalMessage + QStringLiteral("\nShang1Pin3 第1行（B）：T17 “0123456789X”超过10个字符"
                                           "\nShang1Pin3 第3行（D）：T19 “abc”不是数字")},
    };
    const QString before = snapshot(dataDb());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset, so that the check below speaks of this case; a failed import must leave the
        // wizard open on the set-up page with the path still there to be corrected.
        closed = false;
        run(c.operation, c.file);
        EXPECT_EQ(lastText(), c.message);
        EXPECT_EQ(ui().lastMessage().title, kWizardTitle);
        EXPECT_EQ(ui().lastMessage().buttons, platform::vbOKOnly | platform::vbCritical);
        EXPECT_EQ(wizard->stepValue(), QStringLiteral("2"));
        EXPECT_EQ(wizard->pathText(), c.file);
        EXPECT_FALSE(closed);
        EXPECT_EQ(snapshot(dataDb()), before);
    }
    // An empty goods table passes the test and imports nothing.
    run(ExchangeWizard::GoodsImport, emptyGoods);
    EXPECT_EQ(lastText(), QStringLiteral("商品明细导入成功。"));
}

TEST_F(ExchangeTest, AStatementFailingMidRunLeavesNothingBehind) {
    book(1, QStringLiteral("A"));
    entry(2, QStringLiteral("A"), 1);
    // A successful Overwrite would delete the business A with its entry and write nine rows, three
    // books and 3 + 2 + 1 entries. The snapshot after the fault must show none of that.
    const QString file = bookFile({{"A", 3}, {"B", 2}, {"C", 1}});
    const QString before = snapshot(dataDb());
    dao::testing::atStatement(session().dao(), 12, [] { throw dao::DaoError(3051, QStringLiteral("fails here")); }, QStringLiteral("DataVOV.mdb"));
    run(ExchangeWizard::BookImport, file, DuplicateRule::Overwrite);
    dao::testing::atStatement(session().dao(), 0, nullptr);
    EXPECT_EQ(lastText().left(kAbnormalMessage.size()), kAbnormalMessage);
    EXPECT_EQ(snapshot(dataDb()), before);

    // An export whose copy fails leaves no file behind.
    dao::testing::atStatement(session().dao(), 3, [] { throw dao::DaoError(3051, QStringLiteral("fails here")); }, QStringLiteral("Back.mdb"));
    run(ExchangeWizard::BookExport, path(QStringLiteral("Back.mdb")));
    dao::testing::atStatement(session().dao(), 0, nullptr);
    EXPECT_EQ(lastText(), kAbnormalMessage);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Back.mdb"))));
    EXPECT_EQ(wizard->stepValue(), QStringLiteral("2"));
}

// A disk that fills up at any write of a goods export: the export says the file was made only
// when the file alone holds every row, and otherwise says it failed and leaves no file.
TEST_F(ExchangeTest, AnExportOntoAFullDiskIsWholeByItselfOrNotThere) {
    constexpr int kGoods = 60;
    for (int i = 1; i <= kGoods; ++i) goods(i, QStringLiteral("C%1").arg(i), QStringLiteral("商品%1").arg(i));
    const QString target = path(QStringLiteral("Full.mdb"));
    // Counts the goods in a copy of the file alone. A copy that cannot be made, opened or read
    // gives -1, which can never equal the 60 expected.
    const auto rowsAlone = [&]() -> long {
        try {
            dao::DatabasePtr alone = testsupport::openCopyOfFileAlone(target, scratch() + QStringLiteral("alone"));
            return alone ? long(queryRows(*alone, QStringLiteral("Select T5 From Shang1Pin3")).size()) : -1;
        } catch (const dao::DaoError&) {
            return -1;
        }
    };
    int failures = 0;
    // Round n lets the nth write or truncation fail, so the fault moves one operation further each
    // time. The first round in which n lies beyond the last operation meets no fault and ends the
    // loop.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ui().clear();
        // The file of the round before would make the wizard ask whether to replace it.
        biz::removeDatabaseFile(target);
        // Kept outside the block: the faulty disk must be gone before the file is judged, and
        // whether it struck is still needed at the end of the round.
        bool met = false;
        {
            dao::testing::FaultVfs disk;
            disk.failOperation(n, dao::testing::FaultVfs::Write | dao::testing::FaultVfs::Truncate,
                               dao::testing::FaultVfs::Fault::DiskFull, 0);
            run(ExchangeWizard::GoodsExport, target);
            met = disk.failed();
        }
        // Judged by what the user was told, not by whether a fault was met: an export may get over
        // a failed write, but then the file must hold the 60 rows.
        if (lastText() == QStringLiteral("商品资料导出成功。")) {
            EXPECT_EQ(rowsAlone(), kGoods);
        } else {
            ++failures;
            EXPECT_EQ(lastText(), kAbnormalMessage);
            EXPECT_FALSE(QFile::exists(target));
            EXPECT_FALSE(QFile::exists(target + QStringLiteral("-wal")));
        }
        if (!met) break;
    }
    EXPECT_GT(failures, 3);
}

TEST_F(ExchangeTest, BusyDatabaseIsRetriedAfterOk) {
    goods(1, QStringLiteral("A"), QStringLiteral("X"));
    const QString file = goodsFile({{"B", "Y"}});
    // Error 3008 comes twice, so two busy messages are answered before the third try goes through:
    // three messages in all. B must then be there once, beside A.
    dao::testing::failNextStatement(session().dao(), 3008, 2);
    run(ExchangeWizard::GoodsImport, file);
    const QStringList texts = ui().messageTexts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], biz::kBusyMessage);
    EXPECT_NE(ui().messages()[0].title, kWizardTitle);  // the program's title
    EXPECT_EQ(texts[2], QStringLiteral("商品明细导入成功。"));
    EXPECT_EQ(goodsCodes(), (QStringList{"A|X", "B|Y"}));
}

TEST_F(ExchangeTest, ExistingTargetIsReplacedOnlyOnYesAndOwnDatabasesNever) {
    goods(1, QStringLiteral("A"), QStringLiteral("X"));
    const QString target = scratch() + QStringLiteral("out.mdb");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    ui().answer(platform::vbNo);
    run(ExchangeWizard::GoodsExport, target);
    EXPECT_EQ(ui().lastMessage().text, target + QStringLiteral("已经存在,替换吗?"));
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbYesNo | platform::vbExclamation);
    EXPECT_TRUE(pathFocused);
    EXPECT_EQ(wizard->stepValue(), QStringLiteral("2"));
    // "keep me" is 7 bytes: the file was left as it was.
    EXPECT_EQ(QFileInfo(target).size(), 7);

    ui().answer(platform::vbYes);
    wizard->next();
    EXPECT_EQ(lastText(), QStringLiteral("商品资料导出成功。"));
    EXPECT_EQ(queryRows(*openExchangeFile(target), QStringLiteral("Select T5 From Shang1Pin3")), (QList<QStringList>{{"A"}}));

    // The program's own files are refused before any question.
    for (const QString& own : {path(QStringLiteral("SysNC.mdb")), session().data().dataFilePath()}) {
        ui().clear();
        const QByteArray content = [&] {
            QFile f(own);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        run(ExchangeWizard::GoodsExport, own);
        EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("该文件正被系统使用，不能作为交换文件。")});
        EXPECT_TRUE(QFile::exists(own));
    }
}

TEST_F(ExchangeTest, WizardStepsFollowTheStateTable) {
    int ledgerStarts = 0;
    // Takes the place of the starter for the account-book task and counts its calls, to see at the
    // end that closing the wizard starts the current task again.
    session().workspace().taskStarters().insert(int(biz::TaskKindId::AccountBooks), [&](biz::WorkspaceSession&) { ++ledgerStarts; });
    book(1, QStringLiteral("A"));

    wizard->changeStep();  // the window loads with an empty step value
    EXPECT_EQ(wizard->page(), 0);
    wizard->next();
    EXPECT_EQ(wizard->page(), 1);
    EXPECT_EQ(wizard->operation(), ExchangeWizard::BookExport);
    EXPECT_EQ(wizard->explanation(), QStringLiteral("向其他系统或数据库中导出帐簿"));
    wizard->chooseOperation(ExchangeWizard::GoodsImport);
    EXPECT_EQ(wizard->explanation(), QStringLiteral("从其他系统或数据库中导入商品资料"));
    wizard->next();
    EXPECT_EQ(wizard->page(), 2);
    EXPECT_EQ(wizard->pathText(), path(QStringLiteral("Commodity.mdb")));
    EXPECT_TRUE(wizard->ruleFrameShown());
    EXPECT_FALSE(wizard->bookListShown());
    EXPECT_EQ(wizard->ruleFrameCaption(), QStringLiteral("如发现同名的商品："));
    // Both are changed to see what back() keeps: the rule stays Skip, while the path returns to
    // the default of the operation.
    wizard->setRule(DuplicateRule::Skip);
    wizard->setPathText(QStringLiteral("elsewhere.mdb"));

    wizard->back();  // the first operation again; the rule stays
    EXPECT_EQ(wizard->stepValue(), QStringLiteral("1"));
    EXPECT_EQ(wizard->operation(), ExchangeWizard::BookExport);
    wizard->next();  // the default path again, the book list filled, its first entry chosen
    EXPECT_EQ(wizard->pathText(), path(QStringLiteral("Back.mdb")));
    EXPECT_EQ(wizard->books(), QStringList{"A"});
    EXPECT_EQ(wizard->bookSelection(), QList<bool>{true});
    EXPECT_EQ(wizard->rule(), DuplicateRule::Skip);

    wizard->setBookSelected(0, false);  // nothing chosen: nothing written
    // A path of the user's own must survive the refused export; it is a fresh visit to the page
    // that puts the default back.
    wizard->setPathText(QStringLiteral("mine.mdb"));
    wizard->next();
    EXPECT_EQ(lastText(), QStringLiteral("没有导出的帐簿"));
    EXPECT_EQ(wizard->stepValue(), QStringLiteral("2"));
    EXPECT_EQ(wizard->pathText(), QStringLiteral("mine.mdb"));
    EXPECT_FALSE(exists(QStringLiteral("mine.mdb")));

    wizard->setStepValue(QStringLiteral("7"));  // no page of that number: nothing
    wizard->changeStep();
    EXPECT_EQ(wizard->page(), 2);

    ui().cancelFile();  // a cancelled dialog changes nothing
    wizard->browse();
    EXPECT_EQ(wizard->pathText(), QStringLiteral("mine.mdb"));
    ui().answerFile(QStringLiteral("/tmp/picked.mdb"));
    wizard->browse();
    EXPECT_EQ(wizard->pathText(), QStringLiteral("/tmp/picked.mdb"));
    EXPECT_EQ(ui().fileDialogs().size(), 2);

    // cancel() asks to close, the fixture's handler calls closing(), and that enables the opener
    // and starts the task set here, each once.
    session().workspace().setCurrentTask(biz::CurrentTask{biz::TaskKindId::AccountBooks, QString()});
    wizard->cancel();
    EXPECT_TRUE(closed);
    EXPECT_EQ(openerEnabled, 1);
    EXPECT_EQ(ledgerStarts, 1);
}
