// Saved queries in the file and the editor's save and run paths: which statements show rows and
// which run as actions, parameters asked and bound, the fallback of a row-returning action, and
// the errors reported by their description.

#include "dao/adodata.h"
#include "dao/query_defs.h"
#include "tests/support/program_fixture.h"
#include "tools/saved_queries.h"

using namespace biz::tools;

namespace {

// Stands in for the driver manager and notes the connection and statement of a run, so a
// pass-through query can be checked without a data source.
class RecordingOdbc : public OdbcDriverManager {
public:
    QStringList runs;
    std::optional<QList<OdbcSource>> dataSources() override { return QList<OdbcSource>{}; }
    OdbcRows run(const QString& connect, const QString& sql) override {
        runs << connect + QStringLiteral(" | ") + sql;
        // One column X with one row, enough for the editor to report rows.
        return {{QStringLiteral("X")}, {{QStringLiteral("1")}}};
    }
};

// Each test gets a new fixture, and so its own two goods, two saved queries and empty list of ODBC
// runs. The file has the password "k", which later openings must pass as ";pwd=k".
class SavedQueryTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        file_ = scratch() + QStringLiteral("q.mdb");
        dao::DatabasePtr db = dao::DBEngine::CreateDatabase(file_, QString::fromLatin1(dao::dbLangGeneral) + QStringLiteral(";pwd=k"));
        db->Execute(QStringLiteral("Create Table Goods (Code Text(10), Price Double)"));
        db->Execute(QStringLiteral("Insert Into Goods (Code, Price) Values ('A', 1)"));
        db->Execute(QStringLiteral("Insert Into Goods (Code, Price) Values ('B', 2)"));
        dao::QueryDefs defs(*db);
        defs.Create(QStringLiteral("ByCode"), QStringLiteral("PARAMETERS [Which Code] Text; SELECT * FROM Goods WHERE Code = [Which Code]"));
        defs.Create(QStringLiteral("Cheap"), QStringLiteral("SELECT * FROM Goods WHERE Price < 2"));
        db->Close();
    }
    // Counts over a connection of its own, so the figure is what the file holds and not what the
    // editor has in memory.
    int goods() {
        dao::DatabasePtr db = dao::DBEngine::OpenDatabase(file_, false, false, QStringLiteral(";pwd=k"));
        return int(db->OpenRecordset(QStringLiteral("Select * From Goods"), dao::dbOpenSnapshot)->CountRows(-1, nullptr));
    }
    QString file_;
    RecordingOdbc odbc_;
};

// The cases share one file and run in order, so the tables and prices left by one are there for
// the next; the counts after the loop rest on this.
TEST_F(SavedQueryTest, RunPaths) {
    SavedQueryEditor editor(file_, QStringLiteral(";pwd=k"), odbc_);
    EXPECT_EQ(editor.names(), (QStringList{QStringLiteral("ByCode"), QStringLiteral("Cheap")}));
    struct Case {
        const char* name;
        // The index is the place in names(), which follows the order of creation: 0 is ByCode, 1
        // is Cheap.
        int select;          // -1: none
        QString statement;   // empty with a selection: the saved text
        QStringList answers; // parameter prompts ("" cancels)
        QueryRun::Kind kind;
        // A saved query run unchanged is captioned by its name. Other text is cut after 32
        // characters and gets "...", even when it is shorter: the 35 characters of "select * from
        // Goods where Price > 1" lose their last three.
        QString caption;
        // The statement the result window opens, with the PARAMETERS clause gone and the answer
        // put in as a quoted literal. Quotes in the answer are doubled, so x' Or 'a'='a stays one
        // text value to compare with Code and cannot add a condition. Empty when no rows are to be
        // shown.
        QString recordSource;
        QStringList messages;
    } cases[] = {
        {"saved query with its parameter", 0, {}, {QStringLiteral("x' Or 'a'='a")}, QueryRun::Rows, QStringLiteral("ByCode"),
         QStringLiteral(" SELECT * FROM Goods WHERE Code = 'x'' Or ''a''=''a'"), {}},
        {"parameter prompt cancelled", 0, {}, {QString()}, QueryRun::Cancelled, {}, {}, {}},
        {"edited saved text runs as typed", 1, QStringLiteral("SELECT Code FROM Goods"), {}, QueryRun::Rows,
         QStringLiteral("SELECT Code FROM Goods..."), QStringLiteral("SELECT Code FROM Goods"), {}},
        {"lower-case select", -1, QStringLiteral("select * from Goods where Price > 1"), {}, QueryRun::Rows,
         QStringLiteral("select * from Goods where Price ..."), QStringLiteral("select * from Goods where Price > 1"), {}},
        {"leading blank: action first, then rows", -1, QStringLiteral(" SELECT Code FROM Goods"), {}, QueryRun::Rows,
         QStringLiteral(" SELECT Code FROM Goods..."), QStringLiteral(" SELECT Code FROM Goods"), {}},
        // Run as an action: the table is made, and no rows are shown.
        {"make-table runs as an action", -1, QStringLiteral("SELECT * INTO Copy FROM Goods"), {}, QueryRun::Done, {}, {}, {}},
        {"an action", -1, QStringLiteral("UPDATE Goods SET Price = 3 WHERE Code = 'B'"), {}, QueryRun::Done, {}, {}, {}},
        // A saved query is read by a statement as a table is.
        {"rows of a saved query", -1, QStringLiteral("SELECT Code FROM Cheap"), {}, QueryRun::Rows,
         QStringLiteral("SELECT Code FROM Cheap..."), QStringLiteral("SELECT Code FROM Cheap"), {}},
        {"a table made of a saved query", -1, QStringLiteral("SELECT * INTO CheapCopy FROM Cheap"), {}, QueryRun::Done, {}, {}, {}},
        {"an error by its description", -1, QStringLiteral("SELECT * FROM Nowhere"), {}, QueryRun::Failed, {}, {},
         {QStringLiteral("The Microsoft Jet database engine cannot find the input table or query 'Nowhere'.  Make sure it exists and that its name is spelled correctly.")}},
    };
    for (const Case& c : cases) {
        // Clears the messages of the case before, which would otherwise count against this one.
        ui().clear();
        editor.refresh();
        if (c.select >= 0) editor.select(c.select);
        // Must follow select(), which loads the saved text into the statement and would overwrite
        // what is typed here.
        if (!c.statement.isEmpty()) editor.setStatement(c.statement);
        // The answers are queued beforehand because the prompts come up inside run(), which does
        // not return until they are dealt with.
        for (const QString& a : c.answers) a.isEmpty() ? ui().cancelInput() : ui().answerInput(a);
        const QueryRun r = editor.run();
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.caption, c.caption) << c.name;
        EXPECT_EQ(r.recordSource, c.recordSource) << c.name;
        if (!c.messages.isEmpty()) EXPECT_EQ(ui().messages().size(), 1) << c.name;
        else EXPECT_TRUE(ui().messages().isEmpty()) << c.name << ui().messageTexts().join(QLatin1Char('|')).toStdString();
        // The pointer has to be back to default on every way out, the cancelled and failed runs
        // included.
        EXPECT_EQ(ui().pointer(), platform::Pointer::Default) << c.name;
    }
    // The update changed a price and the make-table statements wrote elsewhere, so Goods still has
    // its two rows.
    EXPECT_EQ(goods(), 2);
    EXPECT_EQ(int(dao::DBEngine::OpenDatabase(file_, false, false, QStringLiteral(";pwd=k"))
                      ->OpenRecordset(QStringLiteral("Copy"), dao::dbOpenSnapshot)
                      ->CountRows(-1, nullptr)),
              2);
    // Cheap takes prices below 2. After the update the prices are 1 for A and 3 for B, so A alone
    // is copied.
    EXPECT_EQ(int(dao::DBEngine::OpenDatabase(file_, false, false, QStringLiteral(";pwd=k"))
                      ->OpenRecordset(QStringLiteral("CheapCopy"), dao::dbOpenSnapshot)
                      ->CountRows(-1, nullptr)),
              1);
    editor.setStatement(QString());
    EXPECT_EQ(editor.run().kind, QueryRun::Nothing);
}

// A saved query of each kind the editor runs otherwise than a plain select: a make-table query
// run as an action, and a crosstab, which the engine finds to return rows, shown as the result
// window shows them.
TEST_F(SavedQueryTest, SavedMakeTableAndCrosstabQueries) {
    {
        // The block ends the life of db and defs before the editor is made.
        dao::DatabasePtr db = dao::DBEngine::OpenDatabase(file_, false, false, QStringLiteral(";pwd=k"));
        // The Null price serves both queries: it fails Price >= 2 in the first and makes a column
        // of its own in the second.
        db->Execute(QStringLiteral("Insert Into Goods (Code, Price) Values ('C', Null)"));
        dao::QueryDefs defs(*db);
        defs.Create(QStringLiteral("Dear"),
                    QStringLiteral("SELECT Code, Price * 2 AS Twice INTO Dear FROM Goods WHERE Price >= 2"));
        defs.Create(QStringLiteral("ByPrice"), QStringLiteral("PARAMETERS [Least] Text; TRANSFORM Count(*) SELECT Code "
                                                              "FROM Goods WHERE Code >= [Least] GROUP BY Code PIVOT Price"));
    }
    SavedQueryEditor editor(file_, QStringLiteral(";pwd=k"), odbc_);
    ASSERT_EQ(editor.names().size(), 4);

    // Index 2 is Dear and 3 is ByPrice, the order in which they were created, not that of the
    // alphabet.
    editor.select(2);
    EXPECT_EQ(editor.run().kind, QueryRun::Done);
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messageTexts().join(QLatin1Char('|')).toStdString();
    dao::DatabasePtr db = dao::DBEngine::OpenDatabase(file_, false, false, QStringLiteral(";pwd=k"));
    const dao::TableDef dear = db->TableDefs().Item(QStringLiteral("Dear"));
    ASSERT_EQ(dear.Fields().size(), 2u);
    // The new table takes its types from the select list: Code keeps Text(10) from Goods, and the
    // computed Price * 2 is a Double.
    EXPECT_EQ(dear.Fields()[0].Type, dao::dbText);
    EXPECT_EQ(dear.Fields()[0].Size, 10);
    EXPECT_EQ(dear.Fields()[1].Type, dao::dbDouble);
    auto made = db->OpenRecordset(QStringLiteral("Select Code, Twice From Dear"), dao::dbOpenSnapshot);
    // Of the prices 1, 2 and Null only B's 2 passes, giving Twice = 4; the end of the recordset
    // after one step shows there is no second row.
    EXPECT_EQ(made->Value(QStringLiteral("Code")).toString(), QStringLiteral("B"));
    EXPECT_EQ(made->Value(QStringLiteral("Twice")).toDouble(), 4);
    made->MoveNext();
    EXPECT_TRUE(made->Eof());
    made->Close();
    // The new table bears the name of the query that made it, and the four saved queries are all
    // still there.
    EXPECT_EQ(dao::QueryDefs(*db).Names().size(), 4);
    // Run again, the table is there: the engine's description.
    editor.select(2);
    EXPECT_EQ(editor.run().kind, QueryRun::Failed);
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("Table 'Dear' already exists.")});

    ui().clear();
    editor.select(3);
    // Answers [Least], so Code >= 'B' keeps B and C. Were A let through, its price would add a
    // column "1" and a third row.
    ui().answerInput(QStringLiteral("B"));
    const QueryRun r = editor.run();
    ASSERT_EQ(r.kind, QueryRun::Rows) << ui().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.caption, QStringLiteral("ByPrice"));
    // The grid opens the file by itself and knows nothing of the prompt, so the record source must
    // already carry the answer.
    dao::AdoData grid;
    grid.SetConnectionString(dao::adoConnectionString(file_, QStringLiteral("k")));
    grid.SetRecordSource(r.recordSource);
    grid.Refresh();
    dao::AdoTableModel* model = grid.model();
    // Rows are fetched on demand, so they are asked for before rowCount() is read; ten is more
    // than the two expected.
    model->ensureFetched(10);
    QStringList shown;
    // Row -1 stands for the headers, so they are compared together with the cells.
    for (int row = -1; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << (row < 0 ? model->headerData(c, Qt::Horizontal).toString() : model->data(model->index(row, c)).toString());
        shown << cells.join(QLatin1Char('|'));
    }
    // The parameter bound; the Null price is the column "<>", first; an empty cell shows nothing.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Code|<>|2"), QStringLiteral("B||1"), QStringLiteral("C|1|")}));
    // Crosstab cells are counts over groups with no single row behind them, so the model must not
    // offer them for editing.
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(SavedQueryTest, SavingNewUpdatedDuplicateAndPassThrough) {
    SavedQueryEditor editor(file_, QStringLiteral(";pwd=k"), odbc_);
    // A duplicate name: the engine's description, nothing stored.
    editor.setStatement(QStringLiteral("SELECT 1"));
    // With nothing selected, save() asks for a name. "cheap" differs from the stored Cheap in case
    // alone and still counts as the same name.
    ui().answerInput(QStringLiteral("cheap"));
    editor.save();
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("Object 'cheap' already exists.")});
    EXPECT_EQ(editor.names().size(), 2);

    // Selected, answered No: a second query under a new name, the selected one unchanged.
    ui().clear();
    editor.select(1);
    editor.setStatement(QStringLiteral("SELECT Code FROM Goods"));
    // The first answer, No, spares the selected query. The two Yes answers and the inputs then
    // lead to a new query, Remote, stored with its ODBC connection text.
    ui().answers({platform::vbNo, platform::vbYes, platform::vbYes});
    ui().answerInput(QStringLiteral("Remote"));
    ui().answerInput(QStringLiteral("ODBC;DSN=Shop;"));
    editor.save();
    EXPECT_EQ(editor.names(), (QStringList{QStringLiteral("ByCode"), QStringLiteral("Cheap"), QStringLiteral("Remote")}));
    // Saving leaves nothing selected, so the test selects again before it reads a statement.
    EXPECT_EQ(editor.selected(), -1);
    editor.select(1);
    // Selecting brings back the stored text, which shows that the edit went to Remote and not to
    // Cheap.
    EXPECT_EQ(editor.statement(), QStringLiteral("SELECT * FROM Goods WHERE Price < 2"));

    // The pass-through query runs through the driver manager.
    editor.select(2);
    const QueryRun r = editor.run();
    EXPECT_EQ(r.kind, QueryRun::Rows);
    EXPECT_TRUE(r.passThrough);
    // The connection loses its leading "ODBC;" on the way to the driver manager, while the
    // statement arrives as saved. The list holds one entry, so the query ran once.
    EXPECT_EQ(odbc_.runs, QStringList{QStringLiteral("DSN=Shop; | SELECT Code FROM Goods")});

    // Selected, answered Yes: the selected query takes the statement.
    ui().clear();
    editor.select(1);
    editor.setStatement(QStringLiteral("SELECT * FROM Goods"));
    ui().answer(platform::vbYes);
    editor.save();
    // Selecting again reads the text from the saved query, so the check does not merely see what
    // was typed.
    editor.select(1);
    EXPECT_EQ(editor.statement(), QStringLiteral("SELECT * FROM Goods"));
    // The database opened here is a temporary that lives to the end of the whole expression, long
    // enough for QueryDefs and Item() to use it.
    EXPECT_THROW(dao::QueryDefs(*dao::DBEngine::OpenDatabase(file_, false, false, QStringLiteral(";pwd=k"))).Item(QStringLiteral("Gone")),
                 dao::DaoError);
}

}  // namespace
