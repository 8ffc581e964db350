// Goods moved between two storage places by "移库" from the bar and by the number pad after a
// drop: one table over both, the stock rows of both places and the journal afterwards; a failure
// at any statement of a move leaves everything as it was; the pad's keys and texts.

#include "dao/testing/statement_faults.h"
#include "documents/add_submit.h"
#include "documents/number_pad.h"
#include "documents/stock_transfer.h"
#include "platform/platform.h"
#include "tests/support/message_lines.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/field_check_fixture.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/workspace/task_list_fixture.h"
#include "workspace/task_list.h"

#include <algorithm>

using namespace biz;

namespace {

const QString kSource = QStringLiteral("一号库");
const QString kTarget = QStringLiteral("老李's 库");

class StockTransferTest : public FieldCheckTest {
protected:
    void SetUp() override {
        FieldCheckTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* table : {"Huo4Wei4_1", "Huo4Wei4_2"})
            data(QStringLiteral("Create Table %1 (T5 Char(50), T10 Char(50), T55 Double, Visible Long, T15 Double, T60 Double, T61 Double)")
                     .arg(QString::fromLatin1(table)));
        const QStringList fields = QString::fromLatin1("T22,T296,T5,T10,T99,T96").split(QLatin1Char(','));
        startLayout(kindName(TaskKindId::StoragePlaces), taskKind(TaskKindId::StoragePlaces).fixedKey, fields, fields);
        testsupport::session().data().state().userNumber = QStringLiteral("0001");
        testsupport::session().data().state().userName = QStringLiteral("张三");
        grid = std::make_unique<testsupport::FakeLineGridView>();
    }
    void TearDown() override {
        grid.reset();
        FieldCheckTest::TearDown();
    }

    // The rows of a place's stock table as "code/name/quantity", sorted.
    QStringList stock(const char* table) {
        QStringList out;
        for (const QStringList& r : queryRows(dataDb(), QStringLiteral("Select T5, T10, T55 From %1").arg(QString::fromLatin1(table))))
            out << r.join(QLatin1Char('/'));
        std::sort(out.begin(), out.end());
        return out;
    }
    QList<QStringList> journal() {
        return queryRows(dataDb(), QStringLiteral("Select T5, T10, T99, T96, T296, T20, T37 From Shang1Pin3Yi2Ku4_All"));
    }
    void putRows(const char* table, const QStringList& rowsText) {
        data(QStringLiteral("Delete From %1").arg(QString::fromLatin1(table)));
        for (const QString& r : rowsText) {
            const QStringList f = r.split(QLatin1Char('/'));
            data(QStringLiteral("Insert Into %1 (T5,T10,T55) Values(?,?,%2)").arg(QString::fromLatin1(table), f[2]), QList<runtime::Variant>({f[0], f[1]}));
        }
    }
    // The bar as the task bar and the user left it before "移库" or the drop.
    void fillTransferBar(const QString& source, const QString& target, const QString& quantity) {
        rows().setValueAt(0, source);
        rows().setValueAt(1, target);
        rows().setValueAt(2, QStringLiteral("G001"));
        rows().setValueAt(3, QStringLiteral("螺丝钉"));
        rows().setValueAt(4, quantity);
        rows().setValueAt(5, QString());
    }
    // One move through a front end, the quantity typed as given; a move that fails ends the
    // program, as the bar's button and the pad's window do.
    void transfer(TransferFrontEnd via, const QString& source, const QString& target, const QString& typed) {
        fillTransferBar(source, target, typed);
        if (via == TransferFrontEnd::Bar) {
            if (AddOrSubmitDocument(testsupport::session().documents(), 0) == PressOutcome::Failed) platform::EndProgram();
        } else {
            testsupport::session().documents().numberPad().arm(QStringLiteral(" G001 "));
            testsupport::session().documents().numberPad().setText(typed);
            if (!testsupport::session().documents().numberPad().finish(testsupport::session().workspace())) platform::EndProgram();
        }
    }

    std::unique_ptr<testsupport::FakeLineGridView> grid;
    // The task bar's record shown again ("record").
    QStringList reloads;
    testsupport::RecordingTaskListRoutines routines{reloads};
};

using TFE = TransferFrontEnd;

}  // namespace

TEST_F(StockTransferTest, BothFrontEndsMoveAsTheirRulesSay) {
    struct Case {
        const char* what;
        TFE via;
        const char* typed;
        const char* target;  // the place name in the bar's second row
        QStringList sourceBefore, targetBefore;
        QStringList sourceAfter, targetAfter;
        int journalRows;
        QString message;  // the message line afterwards
        int beeps;
    };
    const QString unknown = unknownPlaceMessage(QStringLiteral("三号库"));
    const Case cases[] = {
        // The bar keeps a row brought to 0 (the task bar's reload deletes it); the pad deletes it.
        {"bar, 5 of 5", TFE::Bar, "5", "老李's 库", {"G001/螺丝钉/5"}, {}, {"G001/螺丝钉/0"}, {"G001/螺丝钉/5"}, 1, "", 0},
        {"pad, 5 of 5", TFE::Pad, "5", "老李's 库", {"G001/螺丝钉/5"}, {}, {}, {"G001/螺丝钉/5"}, 0, "", 0},
        // The bar counts a goods row only with its name, so the row named otherwise stays and the
        // source goes below zero beside it; the pad matches the code and writes the master's name.
        {"bar, rows missing", TFE::Bar, "3", "老李's 库", {"G001/旧名/2"}, {"G001/螺丝钉/1"},
         {"G001/旧名/2", "G001/螺丝钉/-3"}, {"G001/螺丝钉/4"}, 1, "", 0},
        {"pad, rows missing", TFE::Pad, "3", "老李's 库", {}, {"G001/旧名/1"}, {"G001/螺丝钉/-3"}, {"G001/螺丝钉/4"}, 0, "", 0},
        {"pad, names rewritten", TFE::Pad, "1.5", "老李's 库", {"G001/旧名/2"}, {}, {"G001/螺丝钉/0.5"}, {"G001/螺丝钉/1.5"}, 0, "", 0},
        // 0 and below: refused by the bar; the pad cancels 0 and moves -3 the other way.
        {"bar, 0", TFE::Bar, "0", "老李's 库", {"G001/螺丝钉/5"}, {}, {"G001/螺丝钉/5"}, {}, 0, transferQuantityMessage(testsupport::session().data()), 1},
        {"pad, 0", TFE::Pad, "0", "老李's 库", {"G001/螺丝钉/5"}, {}, {"G001/螺丝钉/5"}, {}, 0, kPadCancelled, 1},
        {"bar, -3", TFE::Bar, "-3", "老李's 库", {"G001/螺丝钉/5"}, {"G001/螺丝钉/3"}, {"G001/螺丝钉/5"}, {"G001/螺丝钉/3"}, 0,
         transferQuantityMessage(testsupport::session().data()), 1},
        {"pad, -3", TFE::Pad, "-3", "老李's 库", {"G001/螺丝钉/5"}, {"G001/螺丝钉/3"}, {"G001/螺丝钉/8"}, {}, 0, "", 0},
        // A place that is gone: nothing written, the program goes on.
        {"bar, unknown place", TFE::Bar, "2", "三号库", {"G001/螺丝钉/5"}, {}, {"G001/螺丝钉/5"}, {}, 0, unknown, 1},
        {"pad, unknown place", TFE::Pad, "2", "三号库", {"G001/螺丝钉/5"}, {}, {"G001/螺丝钉/5"}, {}, 0, unknown, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putRows("Huo4Wei4_1", c.sourceBefore);
        putRows("Huo4Wei4_2", c.targetBefore);
        data(QStringLiteral("Delete From Shang1Pin3Yi2Ku4_All"));
        ui().clear();
        testsupport::session().workspace().propertyBar().setMessage(QString());
        reloads.clear();

        transfer(c.via, kSource, QString::fromUtf8(c.target), QString::fromUtf8(c.typed));

        EXPECT_EQ(stock("Huo4Wei4_1"), c.sourceAfter);
        EXPECT_EQ(stock("Huo4Wei4_2"), c.targetAfter);
        EXPECT_EQ(journal().size(), c.journalRows);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), c.message);
        EXPECT_EQ(ui().beeps(), c.beeps);
        EXPECT_FALSE(ui().ended());
        EXPECT_TRUE(ui().messages().isEmpty());
        const bool barMoved = c.via == TFE::Bar && c.journalRows == 1;
        // After "移库" the bar is blanked and the task bar shows the place again; a refusal
        // leaves the bar as it was.
        EXPECT_EQ(reloads.size(), barMoved ? 1 : 0);
        EXPECT_EQ(rows().valueAt(4), barMoved ? QStringLiteral(" ") : QString::fromUtf8(c.typed));
        EXPECT_FALSE(testsupport::session().documents().numberPad().armed());
    }
}

TEST_F(StockTransferTest, TheJournalRowOfTheBar) {
    putRows("Huo4Wei4_1", {QStringLiteral("G001/螺丝钉/5")});
    fillTransferBar(kSource, kTarget, QStringLiteral("2"));
    rows().setValueAt(5, QStringLiteral("换季"));
    AddOrSubmitDocument(testsupport::session().documents(), 0);
    EXPECT_EQ(journal(), (QList<QStringList>{{"G001", "螺丝钉", "2", "换季 ", "老李's 库", "0001", "张三"}}));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Shang1Pin3Yi2Ku4_All Where T49 = Date()")), 1);

    // Another button, or a bar with an empty row, writes nothing.
    fillTransferBar(kSource, kTarget, QStringLiteral("2"));
    AddOrSubmitDocument(testsupport::session().documents(), 1);
    rows().setValueAt(2, QString());
    AddOrSubmitDocument(testsupport::session().documents(), 0);
    EXPECT_EQ(journal().size(), 1);
    EXPECT_EQ(stock("Huo4Wei4_1"), QStringList{QStringLiteral("G001/螺丝钉/3")});
}

TEST_F(StockTransferTest, AFailureAtAnyStatementLeavesEverythingAsItWas) {
    for (TFE via : {TFE::Bar, TFE::Pad}) {
        SCOPED_TRACE(via == TFE::Bar ? "bar" : "pad");
        putRows("Huo4Wei4_1", {QStringLiteral("G001/螺丝钉/5")});
        putRows("Huo4Wei4_2", {QStringLiteral("G001/螺丝钉/1")});
        data(QStringLiteral("Delete From Shang1Pin3Yi2Ku4_All"));
        // The n-th statement of the business database fails, for n = 1, 2, ... until a move gets
        // through without meeting it: every failure before that, the one between the two places
        // among them, leaves both places and the journal untouched and ends the program.
        bool moved = false;
        for (int n = 1; !moved; ++n) {
            ASSERT_LT(n, 200);
            ui().clear();
            bool failed = false;
            dao::testing::atStatement(testsupport::session().dao(), n, [&] {
                    failed = true;
                    dao::raiseDao(3051);
                },
                QStringLiteral("DataVOV.mdb"));
            try {
                transfer(via, kSource, kTarget, QStringLiteral("2"));
            } catch (const platform::ProgramEnded&) {
            }
            dao::testing::atStatement(testsupport::session().dao(), 0, nullptr);
            if (!failed) {
                moved = true;
                break;
            }
            EXPECT_TRUE(ui().ended()) << n;
            EXPECT_EQ(testsupport::firstLine(ui().lastMessage().text), QStringLiteral("Menu.bjfadel   3051")) << n;
            EXPECT_EQ(stock("Huo4Wei4_1"), QStringList{QStringLiteral("G001/螺丝钉/5")}) << n;
            EXPECT_EQ(stock("Huo4Wei4_2"), QStringList{QStringLiteral("G001/螺丝钉/1")}) << n;
            EXPECT_TRUE(journal().isEmpty()) << n;
        }
        EXPECT_EQ(stock("Huo4Wei4_1"), QStringList{QStringLiteral("G001/螺丝钉/3")});
        EXPECT_EQ(stock("Huo4Wei4_2"), QStringList{QStringLiteral("G001/螺丝钉/3")});
    }
}

TEST_F(StockTransferTest, ThePadTakesOnlyANumbersOwnText) {
    struct Case {
        const char* typed;
        std::optional<double> quantity;
    };
    const Case cases[] = {
        {"12", 12}, {"-3", -3}, {"1.5", 1.5}, {".5", 0.5}, {"-.5", -0.5}, {"0", 0},
        {"", std::nullopt}, {"0.5", std::nullopt}, {"05", std::nullopt}, {"1.", std::nullopt}, {"1.50", std::nullopt},
        {"1-2", std::nullopt}, {"3-", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"1 2", std::nullopt},
        {"&H10", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(padQuantity(QString::fromUtf8(c.typed)), c.quantity) << c.typed;

    // A refused text: the warning box, nothing moved, the pad disarmed; the grid read again.
    putRows("Huo4Wei4_1", {QStringLiteral("G001/螺丝钉/5")});
    transfer(TFE::Pad, kSource, kTarget, QStringLiteral("05"));
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().text, kPadRefused);
    EXPECT_TRUE(ui().lastMessage().buttons & platform::vbExclamation);
    EXPECT_EQ(stock("Huo4Wei4_1"), QStringList{QStringLiteral("G001/螺丝钉/5")});
    EXPECT_FALSE(testsupport::session().documents().numberPad().armed());
    EXPECT_EQ(grid->calls, QStringList{QStringLiteral("reread")});

    // The close that follows finds it disarmed: it only reads the grid again.
    testsupport::session().documents().numberPad().finish(testsupport::session().workspace());
    EXPECT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(grid->calls.size(), 2);

    // In another kind an armed pad moves nothing.
    testsupport::session().workspace().setCurrentTask({TaskKindId::Traders, testsupport::session().workspace().currentTaskKey()});
    testsupport::session().documents().numberPad().arm(QStringLiteral("G001"));
    testsupport::session().documents().numberPad().setText(QStringLiteral("2"));
    testsupport::session().documents().numberPad().finish(testsupport::session().workspace());
    EXPECT_FALSE(testsupport::session().documents().numberPad().armed());
    EXPECT_EQ(stock("Huo4Wei4_1"), QStringList{QStringLiteral("G001/螺丝钉/5")});
}

TEST_F(StockTransferTest, ThePadsKeys) {
    struct Case {
        QList<int> keys;  // indexes: 0 ".", 1-9 the digits, 10 "0", 11 "-", 12 "D"
        const char* start;
        const char* text;
    };
    const Case cases[] = {
        {{11, 0, 5}, "", "-.5"},
        {{1, 10, 12, 2}, "", "12"},
        {{12}, "", ""},
        // "D" passes over a text of blanks only.
        {{12}, "  ", "  "},
        {{12, 12}, "3 ", ""},
    };
    for (const Case& c : cases) {
        testsupport::session().documents().numberPad().arm(QStringLiteral("G001"));
        testsupport::session().documents().numberPad().setText(QString::fromUtf8(c.start));
        for (int k : c.keys) testsupport::session().documents().numberPad().pressKey(k);
        EXPECT_EQ(testsupport::session().documents().numberPad().text(), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(padKeyCaptions().join(QString()), QStringLiteral(".1234567890-D"));
    EXPECT_EQ(testsupport::session().documents().numberPad().prompt(), QStringLiteral("商品数量-右健结束"));
}

TEST(NumberPadPlace, ThePointerOnKeyEightAndThePadOnTheScreen) {
    const QSize pad(kPadWidth, kPadHeight);
    const QSize screen(15360, 11520);
    struct Case {
        QPoint pointer, topLeft;
    };
    const Case cases[] = {
        {{6000, 5000}, {6000 - 3330 / 13 * 8, 5000 - 330}},
        {{100, 100}, {0, 0}},
        {{15300, 11500}, {15360 - 3330, 11520 - 660}},
    };
    for (const Case& c : cases) EXPECT_EQ(padPosition(c.pointer, pad, screen), c.topLeft) << c.pointer.x();

    const PadLayout l = padLayout(kPadWidth, kPadHeight);
    EXPECT_EQ(l.prompt, QRect(0, 0, 1665, 330));
    EXPECT_EQ(l.text, QRect(1665, 0, 1665, 330));
    EXPECT_EQ(l.keys[0], QRect(0, 330, 256, 330));
    EXPECT_EQ(l.keys[12], QRect(3330 * 12 / 13, 330, 256, 330));
}
