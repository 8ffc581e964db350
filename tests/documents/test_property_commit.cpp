// The commit of an in-place edit: the value written under the row's caption, the field check of
// the current task kind dispatched with the reject flag and the old value, refusal restoring
// the old value, dates and times standing, the guard against a second commit, and the move to
// the next row or the command buttons.

#include "tests/support/fresh_session.h"
#include "tests/documents/property_bar_fixture.h"

#include <QPushButton>
#include <gtest/gtest.h>

using biz::CheckResult;
using biz::CheckVerdict;
using runtime::Variant;
using namespace proptest;

namespace {

// Leaves the third field of the result empty. Inside FakeCheck the member of the same name hides
// this function, hence the :: there.
CheckResult answer(CheckVerdict verdict, const QString& oldValue) { return {verdict, oldValue, {}}; }

// What a fake check saw and what it answers.
struct FakeCheck {
    int calls = 0;
    // Starts at 99, which is neither verdict, so a check that never ran cannot be mistaken for one
    // that saw a preset.
    qint16 presetSeen = 99;  // -1 refused, 0 accepted
    QString oldSeen, captionSeen, valueSeen;
    // Accepts whatever the preset was and hands the old value back unchanged. Tests replace it to
    // refuse, to alter the old value or to throw.
    std::function<CheckResult(CheckVerdict preset, const QString& oldValue)> answer = [](CheckVerdict, const QString& old) {
        return ::answer(CheckVerdict::Accepted, old);
    };
};

// Six rows, one for each editor kind plus two special ones: 0 text, 1 list, 2 date, 3 time, 4 with
// the same caption as row 0, and 5 as the last row. Tests use these indexes directly, so a row
// inserted in SetUp shifts them all.
class CommitTest : public PropertyBarTest {
protected:
    void SetUp() override {
        PropertyBarTest::SetUp();
        if (HasFatalFailure()) return;
        // The third argument is the editor kind that the tests later read back from the open edit:
        // 1 text, 2 list, 3 date, 4 time.
        addProperty(QStringLiteral("数量"), QStringLiteral("T99"), QStringLiteral("1"));
        // A list row also names its source: database file, table and field. Its items are the T10
        // values of Shang1Pin3, here the single product inserted below.
        addProperty(QStringLiteral("商品名称"), QStringLiteral("T10"), QStringLiteral("2"), QStringLiteral("DataVOV.mdb"),
                    QStringLiteral("Shang1Pin3"), QStringLiteral("T10"));
        addProperty(QStringLiteral("开单日期"), QStringLiteral("T49"), QStringLiteral("3"));
        addProperty(QStringLiteral("开单时间"), QStringLiteral("T212"), QStringLiteral("4"));
        // The repeated caption is deliberate. Values are kept by caption, so a commit on row 0 has
        // to show on row 4 too.
        addProperty(QStringLiteral("数量"), QStringLiteral("T99"), QStringLiteral("1"));
        addProperty(QStringLiteral("备注"), QStringLiteral("T96"), QStringLiteral("1"));
        data(QStringLiteral("Insert Into Shang1Pin3(T5,T10) Values('G01','螺丝钉')"));
        fill();
        install(QStringLiteral("购进制单"));
    }

    // Registers the fake for one task kind and fails when the registry turns the kind down. What
    // the check sees is read from the grid during the call, which shows that the new value is
    // already written and the row not yet moved.
    void install(const QString& kind) {
        biz::FieldCheckRegistry& checks = testsupport::session().documents().fieldChecks();
        ASSERT_TRUE(checks.add(biz::taskKindId(kind), [this](biz::DocumentSession&, CheckVerdict preset, const QString& oldValue) {
            ++check.calls;
            check.presetSeen = preset == CheckVerdict::Refused ? -1 : 0;
            check.oldSeen = oldValue;
            const int row = grid()->Row();
            check.captionSeen = grid()->TextMatrix(row, 0);
            check.valueSeen = grid()->TextMatrix(row, 1);
            // Looked up at the time of the call, so a test can swap the answer after SetUp without
            // registering again.
            return check.answer(preset, oldValue);
        }));
    }

    FakeCheck check;
};

}  // namespace

// Follows one commit through: the trimmed text is written under the caption, the check sees it,
// the editor closes and the current row goes from 0 to 1.
TEST_F(CommitTest, AnAcceptedTextEditIsWrittenTrimmedUnderItsCaptionAndTheNextRowBecomesCurrent) {
    setValue(0, QStringLiteral("15"));
    setValue(4, QStringLiteral("15"));
    clickValue(0);
    ASSERT_EQ(bar->editCycle().probe().edit->kind, 1);
    // The tag reads Open while an edit is pending and is empty after the commit; this tells a
    // pending edit from a finished one.
    EXPECT_EQ(bar->editCycle().gridTag(), QStringLiteral("Open"));
    bar->editCycle().probe().textEditor->setText(QStringLiteral(" 12 "));

    bar->editCycle().FanHui();
    EXPECT_EQ(check.calls, 1);
    // A typed text goes to the check with the verdict preset to refused, so it stands only if the
    // check accepts it explicitly.
    EXPECT_EQ(check.presetSeen, -1);
    EXPECT_EQ(check.oldSeen, QStringLiteral("15"));
    EXPECT_EQ(check.captionSeen, QStringLiteral("数量"));
    EXPECT_EQ(check.valueSeen, QStringLiteral("12"));
    EXPECT_EQ(value(0), QStringLiteral("12"));
    EXPECT_EQ(value(4), QStringLiteral("12"));  // every row with the caption
    EXPECT_TRUE(bar->editCycle().probe().textEditor->isHidden());
    EXPECT_EQ(bar->editCycle().probe().edit->kind, 0);
    EXPECT_EQ(bar->editCycle().gridTag(), QString());
    EXPECT_EQ(grid()->Row(), 1);  // no editor opens on it
    EXPECT_TRUE(bar->editCycle().probe().list->isHidden());

    // Any further commit call of the same user action does nothing.
    bar->editCycle().FanHui();
    // The second call finds no pending edit: without that guard the check would run twice and the
    // row would move on to 2.
    EXPECT_EQ(check.calls, 1);
    EXPECT_EQ(grid()->Row(), 1);
}

// Undoing writes back the old value the check returned, not the one it was given: 15 comes back
// when left alone, an emptied one leaves the cell blank. A check that throws counts as a refusal
// with 15 kept, and the error does not leave the commit.
TEST_F(CommitTest, ARefusedValueIsUndoneWithWhatTheCheckLeftAsTheOldValue) {
    struct Case {
        const char* name;
        std::function<CheckResult(CheckVerdict, const QString&)> answer;
        const char* expected;
    } cases[] = {
        {"refused", [](CheckVerdict, const QString& old) { return answer(CheckVerdict::Refused, old); }, "15"},
        {"caption not handled", [](CheckVerdict preset, const QString& old) { return answer(preset, old); }, "15"},
        {"refused, old value emptied", [](CheckVerdict preset, const QString&) { return answer(preset, QString()); }, ""},
        {"check fails on its own",
         [](CheckVerdict, const QString&) -> CheckResult { throw runtime::RuntimeError(13, QStringLiteral("Type mismatch")); }, "15"},
        {"accepted", [](CheckVerdict, const QString& old) { return answer(CheckVerdict::Accepted, old); }, "8"},
    };
    for (const Case& c : cases) {
        // Each case leaves its own result in the cells, such as an empty text, so both rows are
        // put back to 15 before the next one.
        setValue(0, QStringLiteral("15"));
        setValue(4, QStringLiteral("15"));
        check.answer = c.answer;
        clickValue(0);
        bar->editCycle().probe().textEditor->setText(QStringLiteral("8"));
        bar->editCycle().FanHui();
        EXPECT_EQ(value(0), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(value(4), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_TRUE(bar->editCycle().probe().textEditor->isHidden()) << c.name;
        EXPECT_EQ(grid()->Row(), 1) << c.name;  // the row advances whatever the answer
    }
}

// Without a registered check the kind itself decides: one missing from the dispatch table keeps
// the refused preset, and 8 goes back to 15, while one that is listed accepts the 8.
TEST_F(CommitTest, KindsOutsideTheTableUndoTypedValuesAndKindsAwaitingTheirCheckAcceptThem) {
    struct Case {
        const char* kind;
        const char* expected;
    } cases[] = {
        {"柜台零售 ", "15"},  // blanks count: no kind matches, no check, the preset refuses
        {"科目明细", "15"},
        {"盘点", "8"},        // in the table, check still to come: accepted
    };
    for (const Case& c : cases) {
        // Only the kind changes; the task key is carried over so the bar stays on the same
        // document.
        testsupport::session().workspace().setCurrentTask({biz::taskKindId(QString::fromUtf8(c.kind)), testsupport::session().workspace().currentTaskKey()});
        setValue(0, QStringLiteral("15"));
        clickValue(0);
        bar->editCycle().probe().textEditor->setText(QStringLiteral("8"));
        bar->editCycle().FanHui();
        EXPECT_EQ(value(0), QString::fromUtf8(c.expected)) << c.kind;
    }
    // The fake is registered for 购进制单 alone, so any call here would mean a check was dispatched
    // for the wrong kind.
    EXPECT_EQ(check.calls, 0);
}

TEST_F(CommitTest, TheDispatchTableCallsTheCheckOfTheExactKindOnly) {
    const QList<biz::FieldCheckRoute>& routes = biz::fieldCheckRoutes();
    // Fatal, because first() below needs a list that is not empty.
    ASSERT_EQ(routes.size(), 27);
    EXPECT_EQ(routes.first().kind, QStringLiteral("柜台零售"));
    EXPECT_EQ(routes.first().procedure, QStringLiteral("JYSub_20"));
    EXPECT_EQ(biz::fieldCheckProcedure(biz::taskKind(biz::TaskKindId::ReceivablesEntry)), QStringLiteral("JYSub_27"));
    EXPECT_EQ(biz::fieldCheckProcedure(biz::taskKind(biz::TaskKindId::ProductIntake)), QStringLiteral("JYSub_25"));
    // The last name is a listed kind with a trailing blank: names are matched exactly, without
    // trimming, so it has no procedure.
    for (const char* none : {"部门维护", "科目明细", "报表维护", "", "购进制单 "})
        EXPECT_EQ(biz::fieldCheckProcedure(biz::taskKindNamed(QString::fromUtf8(none))), QString()) << none;
    biz::FieldCheckRegistry& checks = testsupport::session().documents().fieldChecks();
    // A kind without a route cannot take a check, and the registry reports that by returning
    // false.
    EXPECT_FALSE(checks.add(biz::TaskKindId::Departments, [](biz::DocumentSession&, CheckVerdict preset, const QString& old) { return answer(preset, old); }));

    QString seen;
    checks.add(biz::TaskKindId::Disassembly, [&](biz::DocumentSession&, CheckVerdict, const QString&) {
        seen = QStringLiteral("拆装");
        return answer(CheckVerdict::Accepted, QStringLiteral("changed"));
    });
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::Disassembly, testsupport::session().workspace().currentTaskKey()});
    // Called directly with no editor open, to see the bare result: both the verdict and the
    // altered old value come back from the check.
    CheckResult result = bar->editCycle().Jiao4Yan4(CheckVerdict::Refused, QStringLiteral("x"));
    EXPECT_EQ(seen, QStringLiteral("拆装"));
    EXPECT_EQ(result.verdict, CheckVerdict::Accepted);
    EXPECT_EQ(result.oldValue, QStringLiteral("changed"));

    testsupport::session().workspace().setCurrentTask({biz::taskKindId(QStringLiteral("拆装 ")), testsupport::session().workspace().currentTaskKey()});
    // With no matching kind the preset returns as the verdict, which is why a typed text is undone
    // in such tasks.
    result = bar->editCycle().Jiao4Yan4(CheckVerdict::Refused, result.oldValue);
    EXPECT_EQ(result.verdict, CheckVerdict::Refused);
}

TEST_F(CommitTest, ListEditsAreCheckedWhileTheListStillHoldsItsItems) {
    qint16 listAnswer = 99;
    // The check calls back into the bar in the middle of the commit. Jiao4Yan4_Sub1 judges the
    // value against the list's items, so clearing the list before the check would make it refuse
    // valid choices.
    check.answer = [&](CheckVerdict preset, const QString& old) {
        const CheckVerdict listed = bar->editCycle().Jiao4Yan4_Sub1(preset);
        listAnswer = listed == CheckVerdict::Refused ? -1 : 0;
        return answer(listed, old);
    };
    clickValue(1);
    ASSERT_EQ(bar->editCycle().probe().edit->kind, 2);
    EXPECT_EQ(bar->editCycle().probe().list->items(), QStringList{QStringLiteral("螺丝钉")});
    // Blanks around the text do not matter: it is trimmed before it is compared and stored, so it
    // matches the one item.
    bar->editCycle().probe().list->SetText(QStringLiteral(" 螺丝钉 "));
    bar->editCycle().FanHui();
    EXPECT_EQ(listAnswer, 0);
    EXPECT_EQ(value(1), QStringLiteral("螺丝钉"));

    clickValue(1);
    // Only a whole item counts. This text is just the beginning of 螺丝钉, so it is refused and the
    // earlier value returns.
    bar->editCycle().probe().list->SetText(QStringLiteral("螺丝"));
    bar->editCycle().FanHui();
    EXPECT_EQ(listAnswer, -1);
    EXPECT_EQ(value(1), QStringLiteral("螺丝钉"));
    EXPECT_TRUE(bar->editCycle().probe().list->isHidden());
}

// The check still runs for dates and times, but its refusal is ignored, unlike for text and list
// rows.
TEST_F(CommitTest, DatesAndTimesStandWhateverTheCheckAnswers) {
    check.answer = [](CheckVerdict, const QString& old) { return answer(CheckVerdict::Refused, old); };
    clickValue(2);
    ASSERT_EQ(bar->editCycle().probe().edit->kind, 3);
    EXPECT_EQ(bar->editCycle().probe().datePicker->date(), QDate(2004, 2, 29));  // an empty cell opens on today
    bar->editCycle().probe().datePicker->setDate(QDate(2003, 12, 5));
    bar->editCycle().FanHui();
    // Here the verdict is preset to accepted, where a text edit starts as refused.
    EXPECT_EQ(check.presetSeen, 0);
    EXPECT_EQ(value(2), QStringLiteral("2003-12-5"));
    EXPECT_TRUE(bar->editCycle().probe().datePicker->isHidden());
    EXPECT_EQ(grid()->Row(), 3);

    clickValue(3);
    ASSERT_EQ(bar->editCycle().probe().edit->kind, 4);
    EXPECT_EQ(bar->editCycle().probe().timePicker->time(), QTime(9, 30, 15));
    bar->editCycle().probe().timePicker->setTime(QTime(14, 5, 0));
    bar->editCycle().FanHui();
    EXPECT_EQ(value(3), QStringLiteral("14:05:00"));
    // One call for the date and one for the time: the values stood although both were refused, not
    // because the check was skipped.
    EXPECT_EQ(check.calls, 2);

    // The committed texts open the pickers on the same values again.
    clickValue(2);
    // Reads back 2003-12-5, written without a leading zero in the day, so the stored form must
    // stay one the picker can parse.
    EXPECT_EQ(bar->editCycle().probe().datePicker->date(), QDate(2003, 12, 5));
    bar->editCycle().FanHui();
    clickValue(3);
    EXPECT_EQ(bar->editCycle().probe().timePicker->time(), QTime(14, 5, 0));
}

TEST_F(CommitTest, ACommitWithoutAnOpenEditorChangesNothing) {
    goTo(0);
    // A marker value: finding it unchanged shows that the commit returned before touching the
    // edit's state.
    bar->editCycle().probe().edit->dropDownOpened = 1;
    bar->editCycle().FanHui();
    EXPECT_EQ(bar->editCycle().probe().edit->dropDownOpened, 1);
    EXPECT_EQ(grid()->Row(), 0);
    EXPECT_EQ(check.calls, 0);

    // An abandoned edit (editor hidden without a commit): the next call only clears the tag.
    setValue(0, QStringLiteral("15"));
    clickValue(0);
    bar->editCycle().probe().textEditor->setText(QStringLiteral("99"));
    // Hiding the editor by hand leaves the edit marked as pending with nothing visible to commit.
    // The typed 99 must then be dropped, with no check and no move to another row.
    bar->editCycle().probe().textEditor->hide();
    bar->editCycle().FanHui();
    EXPECT_EQ(bar->editCycle().gridTag(), QString());
    EXPECT_EQ(value(0), QStringLiteral("15"));
    EXPECT_EQ(check.calls, 0);
    EXPECT_EQ(grid()->Row(), 0);
}

TEST_F(CommitTest, OnTheLastRowTheFocusGoesToTheFirstEnabledCommandButton) {
    // Keyboard focus needs a shown window, so the bar is displayed before any focus is tested.
    showBar();
    struct Case {
        bool addEnabled, submitEnabled;
        int focused;  // 0 "加入", 1 "提交", -1 the focus stays in the bar's grid
    } cases[] = {{true, true, 0}, {false, true, 1}, {false, false, -1}};
    for (const Case& c : cases) {
        testsupport::session().workspace().propertyBar().setButtonEnabled(0, c.addEnabled);
        testsupport::session().workspace().propertyBar().setButtonEnabled(1, c.submitEnabled);
        // Row 5 is the last one, so after the commit there is no next row and the current row
        // stays at 5.
        clickValue(5);
        bar->editCycle().probe().textEditor->setText(QStringLiteral("末行"));
        bar->editCycle().FanHui();
        QApplication::processEvents();
        EXPECT_EQ(grid()->Row(), 5);
        EXPECT_EQ(value(5), QStringLiteral("末行"));
        if (c.focused >= 0) EXPECT_TRUE(bar->probe().buttons[c.focused]->hasFocus()) << c.focused;
        else EXPECT_FALSE(bar->probe().buttons[0]->hasFocus() || bar->probe().buttons[1]->hasFocus());
        // Takes the focus off the button again, so that a later case cannot pass or fail on focus
        // left by the one before.
        grid()->setFocus();
    }
}
