// The print switch shown for the kind that became current: the panels its descriptor offers, the
// option its own row stores (the row made with 不打印单据 the first time), two kinds kept apart,
// and the posting reading the same row.

#include "tests/support/fresh_session.h"
#include "tests/support/database_fixture.h"

#include "documents/closing.h"
#include "printing/print_switch.h"
#include "workspace/task_model.h"

namespace {

class RecordingOptions : public biz::DocumentOptionsView {
public:
    QStringList calls;
    void offerPanels(bool reader, bool print, bool import) override {
        calls << QStringLiteral("panels %1%2%3").arg(int(reader)).arg(int(print)).arg(int(import));
    }
    void showPrintSwitch(int mode) override { calls << QStringLiteral("switch %1").arg(mode); }
};

class PrintSwitch : public DatabaseTest {
protected:
    QStringList setUp(const QString& kind) {
        testsupport::session().workspace().setCurrentTask({biz::taskKindId(kind), testsupport::session().workspace().currentTaskKey()});
        RecordingOptions view;
        biz::SetupDocumentOptions(testsupport::session().data(), testsupport::session().workspace().currentKind(), view);
        return view.calls;
    }
    const QString section = QStringLiteral("打印开关");
};

TEST_F(PrintSwitch, TheCurrentKindShowsItsOwnRow) {
    putSetting(section, QStringLiteral("购进退出"), QStringLiteral("1"));
    struct Case {
        const char* kind;
        QStringList calls;
        const char* rowAfter;
    } cases[] = {
        // First start: the row is made with 2 and 不打印单据 shown.
        {"批发制单", {QStringLiteral("panels 111"), QStringLiteral("switch 2")}, "2"},
        {"购进退出", {QStringLiteral("panels 010"), QStringLiteral("switch 1")}, "1"},
        // No print panel: the options stay as they were and no row is made.
        {"结算", {QStringLiteral("panels 000")}, "<none>"},
        // No kind: nothing at all.
        {"", {}, "<none>"},
    };
    for (const Case& c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(setUp(kind), c.calls);
        EXPECT_EQ(setting(section, kind), QString::fromUtf8(c.rowAfter));
    }
}

TEST_F(PrintSwitch, TwoKindsKeepTheirSwitchesAndThePostingReadsTheSame) {
    putSetting(section, QStringLiteral("柜台零售"), QStringLiteral("3"));
    EXPECT_EQ(setUp(QStringLiteral("柜台零售")).last(), QStringLiteral("switch 3"));
    EXPECT_EQ(setUp(QStringLiteral("批发制单")).last(), QStringLiteral("switch 2"));
    putSetting(section, QStringLiteral("批发制单"), QStringLiteral("1"));
    // Back to the first kind (as the task bar takes it up): its own row, not the kind set up last.
    EXPECT_EQ(setUp(QStringLiteral("柜台零售")).last(), QStringLiteral("switch 3"));
    EXPECT_EQ(biz::printSwitchOf(testsupport::session().data(), biz::taskKind(biz::TaskKindId::CounterRetail)), 3);
    EXPECT_EQ(biz::printSwitchOf(testsupport::session().data(), biz::taskKind(biz::TaskKindId::WholesaleDocument)), 1);
}

TEST_F(PrintSwitch, ThePostingMakesAMissingRowAndReadsHandEditedOnes) {
    struct Case {
        const char* stored;  // nullptr: no row
        int mode;
    } cases[] = {{nullptr, 2}, {"0", 0}, {" 3 ", 3}, {"1.6", 2}, {"0.7", 1}, {"7", 2}, {"-1", 2}, {"预览", 2}, {"", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no row");
        sys(QStringLiteral("Delete From SysInIs Where Index = '打印开关' And Name = '盘点'"));
        if (c.stored) putSetting(section, QStringLiteral("盘点"), QString::fromUtf8(c.stored));
        EXPECT_EQ(biz::printSwitchOf(testsupport::session().data(), biz::taskKind(biz::TaskKindId::Stocktaking)), c.mode);
        EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From SysInIs Where Index = '打印开关' And Name = '盘点'")), 1);
    }
}

}  // namespace
