// A close cut short at each write of the disk in turn, for every kind with a posting: from that
// write on nothing reaches the disk and what was not synced is lost, as when the process is
// killed or the power goes. At the next start the document is posted exactly once or not at
// all: not posted, it is still listed and whole, and confirming it again posts it; posted, it
// leaves the task list when opened, keeping its header, its lines and its number, and the next
// document of the kind takes a number of its own.

#include "tests/support/fresh_session.h"
#include "tests/documents/closing_fixture.h"

#include "dao/dao.h"
#include "dao/testing/fault_vfs.h"
#include "tests/support/power_cut.h"
#include "data/app_state.h"
#include "data/data_session.h"
#include "data/databases.h"
#include "documents/goods_stock.h"
#include "platform/platform.h"
#include "runtime/clock.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <ostream>

namespace closingtest {
namespace {

using biz::TaskKindId;
using Fields = QList<std::pair<QString, QString>>;

// A document of a kind as "加入" leaves it, and the bar rows set after the ones "提交" brings up.
struct KindDocument {
    const char* name;  // the test's name
    TaskKindId kind;
    QList<Fields> lines;
    Fields header = {};
};

void PrintTo(const KindDocument& d, std::ostream* os) { *os << biz::kindName(d.kind).toStdString(); }

const KindDocument kDocuments[] = {
    {"PurchaseDocument", TaskKindId::PurchaseDocument,
     {{{"T5", "A1"}, {"T10", "甲"}, {"T22", "一号库"}, {"T70", "10"}, {"T59", "6"}, {"T58", "7"}, {"T15", "9"}},
      {{"T5", "NEW"}, {"T10", "新品"}, {"T22", "二号库"}, {"T70", "2"}, {"T59", "10"}, {"T58", "11.7"}}}},
    {"OpeningStock", TaskKindId::OpeningStock, {{{"T5", "A1"}, {"T10", "甲"}, {"T22", "一号库"}, {"T208", "5"}, {"T59", "7"}, {"T58", "8"}}}},
    {"ProductIntake", TaskKindId::ProductIntake, {{{"T5", "A2"}, {"T10", "乙"}, {"T22", "二号库"}, {"T261", "10"}, {"T54", "13"}, {"T17", "件"}}}},
    {"CounterRetail", TaskKindId::CounterRetail,
     {{{"T5", "A1"}, {"T10", "甲"}, {"T22", "一号库"}, {"T17", "箱"}, {"T51", "1"}},
      {{"T5", "A2"}, {"T10", "乙"}, {"T22", "二号库"}, {"T17", "件"}, {"T51", "3"}}}},
    {"WholesaleDocument", TaskKindId::WholesaleDocument, {{{"T5", "A1"}, {"T10", "甲"}, {"T22", "一号库"}, {"T17", "箱"}, {"T51", "2"}}}},
    {"PurchaseReturn", TaskKindId::PurchaseReturn, {{{"T5", "A1"}, {"T10", "甲"}, {"T22", "一号库"}, {"T104", "3"}}}},
    {"WholesaleReturn", TaskKindId::WholesaleReturn, {{{"T5", "A1"}, {"T10", "甲"}, {"T22", "一号库"}, {"T17", "箱"}, {"T207", "2"}}}},
    {"LossGain", TaskKindId::LossGain, {{{"T5", "A1"}, {"T10", "甲"}, {"T22", "一号库"}, {"T159", "2"}, {"T160", "0"}}}},
    {"Stocktaking", TaskKindId::Stocktaking, {{{"T5", "A2"}, {"T10", "乙"}, {"T22", "二号库"}, {"T165", "8"}}}},
    {"Disassembly", TaskKindId::Disassembly,
     {{{"T5", "A1"}, {"T10", "甲"}, {"T22", "一号库"}, {"T99", "3"}}},
     {{"T22", "一号库"}, {"T5", "PR"}, {"T10", "成品"}, {"T185", "拆散"}, {"T183", "2"}}},
    {"PurchasePriceAdjust", TaskKindId::PurchasePriceAdjust, {{{"T5", "A1"}, {"T10", "甲"}, {"T22", "一号库"}, {"T114", "0.5"}}}},
    {"WholesalePriceAdjust", TaskKindId::WholesalePriceAdjust, {{{"T5", "A1"}, {"T10", "甲"}, {"T22", "一号库"}, {"T114", "-0.5"}}}},
    {"SalesOrder", TaskKindId::SalesOrder, {{{"T5", "A1"}, {"T10", "甲"}, {"T99", "3"}}}},
    {"ReceivablesEntry", TaskKindId::ReceivablesEntry,
     {{{"T211", "#2-29-2004#"}, {"T24", "K01"}, {"T31", "客户"}, {"T5", "A1"}, {"T10", "甲"}, {"T21", "门市"}, {"T37", "张三"},
       {"T101", "增值税"}, {"T71", "100"}, {"T123", "批发制单"}}}},
    {"GoodsMaintenance", TaskKindId::GoodsMaintenance, {{{"T5", "A1"}, {"T10", "新名"}, {"T61", "12"}}}},
    {"AttendanceSheet", TaskKindId::AttendanceSheet, {{{"T211", "#3-1-2004#"}, {"T210", "上班"}, {"T20", "9001"}, {"T37", "测试员"}}}},
    {"Complaint", TaskKindId::Complaint, {{{"T217", "C1"}, {"T216", "新"}, {"T49", "#3-1-2004#"}, {"T33", "甲"}}}},
    {"Consultation", TaskKindId::Consultation, {{{"T239", "Q1"}, {"T240", "问题"}}}},
    {"SupervisionRecord", TaskKindId::SupervisionRecord, {{{"T251", "1"}, {"T138", "发现"}}}},
};

const QStringList kFiles = {QStringLiteral("DataVOV.mdb"), QStringLiteral("SysNC.mdb"), QStringLiteral("Temp.mdb")};
const QStringList kCompanions = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

class ClosingCutShort : public ClosingTest, public ::testing::WithParamInterface<KindDocument> {
protected:
    void SetUp() override {
        ClosingTest::SetUp();
        if (HasFatalFailure()) return;
        // The snapshots and records of a posting carry the moment: the same in every run.
        testsupport::session().runtime().setClock([] { return QDateTime(QDate(2004, 2, 29), QTime(9, 30, 15)); });
        for (const char* code : {"A1", "A2"}) {
            goods(QString::fromLatin1(code), 5, 4);
            data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values(?,'箱','12')"), {QString::fromLatin1(code)});
        }
        goods(QStringLiteral("PR"), 7);
        stock(QStringLiteral("ID1"), QStringLiteral("A1"), 30);
        stock(QStringLiteral("ID2"), QStringLiteral("A2"), 5);
        // The place tables' lookup indexes, made once and for all before the files are kept.
        biz::SumGoodsStock(testsupport::session().documents().placeLookupCache(), *testsupport::session().data().businessDatabase(), QStringLiteral("A1"));
    }
    void TearDown() override {
        testsupport::session().dao().setBusyTimeout(2000);
        ClosingTest::TearDown();
    }

    static void closeDatabases() {
        for (const auto& [name, db] : testsupport::session().data().state().databases.asKeyValueRange()) {
            try {
                db->Close();
            } catch (const dao::DaoError&) {
            }
        }
        testsupport::session().data().state().databases.clear();
    }
    QString kept(const QString& file) const { return scratch() + file; }

    // The program's files as they are, kept aside (the databases closed meanwhile).
    void keepFiles() {
        closeDatabases();
        for (const QString& file : kFiles)
            for (const QString& suffix : kCompanions) {
                QFile::remove(kept(file + suffix));
                if (QFile::exists(path(file + suffix))) {
                    ASSERT_TRUE(QFile::copy(path(file + suffix), kept(file + suffix)));
                }
            }
        ASSERT_TRUE(testsupport::session().data().OpenDatabases());
    }
    // The kept files back in place of the program's (the databases must be closed).
    void putBackFiles() {
        for (const QString& file : kFiles)
            for (const QString& suffix : kCompanions) {
                QFile::remove(path(file + suffix));
                if (QFile::exists(kept(file + suffix))) {
                    ASSERT_TRUE(QFile::copy(kept(file + suffix), path(file + suffix)));
                }
            }
    }

    // The document current with the bar as "提交" leaves it.
    void ready(const KindDocument& doc, const QString& key) {
        setTask(biz::kindName(doc.kind), key);
        if (biz::taskKind(doc.kind).closing == biz::ClosingFamily::Document) submit(doc.kind);
        else testsupport::setBarLines({});
        biz::PropertyValues& bar = testsupport::session().workspace().propertyBar().values();
        for (const auto& [code, value] : doc.header) bar.setValue(runtime::Variant(biz::FieldCaption(testsupport::session().data(), code)), runtime::Variant(value));
        ui().clear();
    }

    // What a posting of the document `key` changes in the business database: every table but the
    // working tables of other tasks, and of the header table the document's row only.
    QString documentState(const biz::TaskKind& kind, const QString& key) {
        static const QRegularExpression workTable(QStringLiteral("^[A-Za-z]+[0-9]{8}$"));
        QStringList names = dataDb().TableDefs().Names();
        names.sort(Qt::CaseInsensitive);
        QString text;
        for (const QString& name : names) {
            if (workTable.match(name).hasMatch() && name.compare(key, Qt::CaseInsensitive) != 0) continue;
            QString sql = QStringLiteral("Select * From %1").arg(dao::SqlName(name));
            QList<runtime::Variant> values;
            if (name.compare(kind.headerTable, Qt::CaseInsensitive) == 0) {
                sql += QStringLiteral(" Where %1 = ?").arg(kind.numberField);
                values << runtime::Variant(key);
            }
            text += QStringLiteral("[%1]\n").arg(name);
            for (const QStringList& row : queryRows(dataDb(), sql, values)) text += row.join(QStringLiteral(" | ")) + QLatin1Char('\n');
        }
        return text;
    }

    // Everything a numbered task holds, as one text.
    QString traces(const biz::TaskKind& kind, const QString& key) {
        return QStringLiteral("listed %1, header %2, work %3, layout %4")
            .arg(listed(key))
            .arg(count(dataDb(), QStringLiteral("Select * From %1 Where %2 = ?").arg(kind.headerTable, kind.numberField), {key}))
            .arg(dataDb().TableDefs().Exists(key))
            .arg(tempDb().TableDefs().Exists(key));
    }

    // A close that must not end the program.
    void closeWhole() {
        try {
            closingtest::closeCurrentTask();
        } catch (const platform::ProgramEnded&) {
            ADD_FAILURE() << "the program ended: " << ui().messageTexts().join('|').toStdString();
        }
    }
};

TEST_P(ClosingCutShort, ACloseCutAtAnyWriteLeavesTheDocumentPostedOnceOrStillOpen) {
    const KindDocument& doc = GetParam();
    const biz::TaskKind& kind = biz::taskKind(doc.kind);
    const QString key = start(doc.kind);
    ASSERT_EQ(key, biz::numberedKey(kind.prefix, 1));
    const QString next = biz::numberedKey(kind.prefix, 2);
    for (const Fields& line : doc.lines) addLine(key, line);
    keepFiles();
    if (HasFatalFailure()) return;
    const QString unposted = documentState(kind, key);

    // The close as it runs when nothing cuts it.
    ready(doc, key);
    closeWhole();
    ASSERT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
    ASSERT_EQ(testsupport::session().workspace().currentTaskKey(), next);
    const QString posted = documentState(kind, key);
    ASSERT_NE(posted, unposted);
    const QString postedSaid = QStringLiteral("任务“%1（%2）”已经过帐，不能再修改。\n它已从任务列表中去掉，单据和单据号都保留。").arg(kind.name, key);

    testsupport::session().dao().setBusyTimeout(50);
    bool finished = false;
    QSet<QString> outcomes;
    for (int n = 1; !finished && n < 2000; ++n) {
        SCOPED_TRACE(n);
        closeDatabases();
        putBackFiles();
        if (HasFatalFailure()) break;
        finished = testsupport::runCutAtWrite(
            n,
            [&] {
                ASSERT_TRUE(testsupport::session().data().OpenDatabases());
                ready(doc, key);
            },
            [&] {
                try {
                    closingtest::closeCurrentTask();
                } catch (const platform::ProgramEnded&) {
                }
            },
            [&] { closeDatabases(); });
        if (HasFatalFailure()) break;

        // The next start.
        setTask(QString());
        ui().clear();
        ASSERT_TRUE(testsupport::session().data().OpenDatabases());
        biz::RemoveHalfMadeTasks(testsupport::session().workspace());
        const QString state = documentState(kind, key);
        const bool isPosted = state == posted;
        ASSERT_TRUE(isPosted || state == unposted) << state.toStdString();
        const QString task = traces(kind, key);
        outcomes.insert(task);
        if (isPosted) {
            // Cut after the commit: at most the list row and the layout table are left.
            EXPECT_TRUE(task == QStringLiteral("listed 1, header 1, work 0, layout 1") ||
                        task == QStringLiteral("listed 1, header 1, work 0, layout 0") ||
                        task == QStringLiteral("listed 0, header 1, work 0, layout 0"))
                << task.toStdString();
        } else {
            EXPECT_EQ(task, QStringLiteral("listed 1, header 1, work 1, layout 1"));
        }
        // The next document, where the cut came in its start: all there or nothing of it that
        // takes a number.
        const QString nextTask = traces(kind, next);
        EXPECT_TRUE(nextTask == QStringLiteral("listed 0, header 0, work 0, layout 0") ||
                    nextTask == QStringLiteral("listed 0, header 0, work 0, layout 1") ||
                    nextTask == QStringLiteral("listed 1, header 1, work 1, layout 1"))
            << nextTask.toStdString();

        // The user opens the kind again.
        setTask(kind.name);
        biz::ResumeSuspendedTask(testsupport::session().workspace());
        if (isPosted) {
            for (const QString& said : ui().messageTexts()) EXPECT_EQ(said, postedSaid);
            EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), next);
            EXPECT_EQ(traces(kind, key), QStringLiteral("listed 0, header 1, work 0, layout 0"));
        } else {
            // Still open: confirmed again, it posts once.
            EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
            ASSERT_EQ(testsupport::session().workspace().currentTaskKey(), key);
            ready(doc, key);
            closeWhole();
            EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), next);
        }
        EXPECT_EQ(documentState(kind, key), posted);
        // No number is held twice.
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select %1 From %2 Group By %1 Having Count(*) > 1").arg(kind.numberField, kind.headerTable)), 0);
        setTask(QString());
        if (HasFailure()) break;
    }
    testsupport::session().dao().setBusyTimeout(2000);
    EXPECT_TRUE(finished);
    // Cut before the commit and after it, with the task list's row left and gone.
    EXPECT_TRUE(outcomes.contains(QStringLiteral("listed 1, header 1, work 1, layout 1")));
    EXPECT_TRUE(outcomes.contains(QStringLiteral("listed 1, header 1, work 0, layout 0")) ||
                outcomes.contains(QStringLiteral("listed 1, header 1, work 0, layout 1")));
    EXPECT_TRUE(outcomes.contains(QStringLiteral("listed 0, header 1, work 0, layout 0")));
}

INSTANTIATE_TEST_SUITE_P(EveryPostedKind, ClosingCutShort, ::testing::ValuesIn(kDocuments),
                         [](const ::testing::TestParamInfo<KindDocument>& info) { return std::string(info.param.name); });

// Every kind with a posting is in the sweep.
TEST(ClosingCutShortKinds, EveryKindWithAPostingIsSwept) {
    QSet<TaskKindId> swept;
    for (const KindDocument& d : kDocuments) swept.insert(d.kind);
    for (const biz::TaskKind& k : biz::taskKinds())
        if (k.posting) {
            EXPECT_TRUE(swept.contains(k.id)) << k.name.toStdString();
        }
}

}  // namespace
}  // namespace closingtest
