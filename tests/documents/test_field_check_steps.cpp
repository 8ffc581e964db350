// The steps the field checks share, each over a table of cases: accepted or refused, the message
// and the beep, and what it changes besides (list sources, refilled rows). Values with an
// apostrophe are found like any other.

#include "documents/field_check_steps.h"
#include "tests/documents/field_check_fixture.h"
#include "tests/support/fresh_session.h"

using namespace biz;

namespace {

class StepTest : public FieldCheckTest {
protected:
    // A fatal failure in the base SetUp returns only from that function, so it is tested here
    // before a task is started on a broken session. The line inserted into the task's own table,
    // named after the document number, carries barcode 7788, which the barcode cases need as a
    // code already used within the task.
    void SetUp() override {
        FieldCheckTest::SetUp();
        if (HasFatalFailure()) return;
        startTask(QStringLiteral("购进制单"), QStringLiteral("JHD00000042"));
        data(QStringLiteral("Insert Into JHD00000042(T5,T10,T16) Values('G001','螺丝钉','7788')"));
    }

    QString source(const char* caption) {
        // The marker comes back unchanged if the lookup writes nothing, so a caption without a
        // source cannot pass for one of the expected table names.
        QString s = QStringLiteral("<none>");
        readListSource(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QString::fromUtf8(caption), s);
        return s;
    }

    // Runs one step on the row of `caption` holding `value`, outside any kind's chain.
    qint16 runStep(const char* caption, const QString& value, const CheckStep& step, const QStringList& items = {},
                   qint16 preset = -1) {
        const QString c = QString::fromUtf8(caption);
        const int row = rowOf(c);
        EXPECT_GE(row, 0) << caption;
        // EXPECT_GE records the failure but does not leave the function, and ASSERT cannot be used
        // where a value is returned. Without this exit goTo would get a negative row.
        if (row < 0) return preset;
        goTo(row);
        // Put as it stands, blanks and all: the step sees the row as the caller left it.
        put(c, value);
        editor.editor = value;
        editor.items = items;
        // The rule's key is the caption of the current row, so the step is sure to be the one that
        // runs. With the default preset of -1, a step that decides nothing comes back as refused;
        // a 0 therefore shows that the step itself accepted.
        const CheckResult check = runFieldCheck(biz::taskKind(biz::TaskKindId::None), CheckChain{{CaptionKey::literal(c), step}}, testsupport::session().documents(), editor,
                                                preset == -1 ? CheckVerdict::Refused : CheckVerdict::Accepted, QString());
        // An error inside the step is held in the result. Passing it on makes the test fail
        // instead of letting a half-finished verdict be compared.
        check.passOnError();
        return check.refused() ? -1 : 0;
    }
};

QStringList list(std::initializer_list<const char*> items) {
    QStringList l;
    for (const char* i : items) l << QString::fromUtf8(i);
    return l;
}

}  // namespace

TEST_F(StepTest, ListRows) {
    // The table below refers to these steps by reference, so they are named locals that live as
    // long as it does.
    const CheckStep staff = checkStaffRow, department = checkDepartmentRow, invoice = checkTaxInvoiceRow,
                    trader = checkTraderRow;
    // The place check takes a rule as a second argument, and a CheckStep passes only the call; the
    // lambda lets the default rule apply.
    const CheckStep place = [](FieldCheckCall& c) { checkStoragePlaceRow(c); };
    struct Case {
        const char* caption;
        const CheckStep& step;
        QStringList items;
        const char* value;
        qint16 reject;
        const char* message;
        int beeps;
    };
    // The value must equal a whole list item: 宏达 is refused although 宏达公司 is offered. The trader
    // message is the caption followed by fixed text, hence the doubled 名称 in the last case.
    const Case cases[] = {
        {"职员名称", staff, list({"张三"}), "张三", 0, "", 0},
        {"职员名称", staff, list({"张三"}), "李四", -1, "错误！职员名称非法，请重新录入。", 0},
        {"部门名称", department, list({"采购部", "老张's 部"}), "老张's 部", 0, "", 0},
        {"部门名称", department, list({"采购部"}), "销售部", -1, "错误！部门名称非法，请重新录入。", 0},
        {"货位", place, list({"一号库", "老李's 库"}), "老李's 库", 0, "", 0},
        {"货位", place, list({"一号库"}), "二号库", -1, "错误！货位名称非法，请重新录入。", 0},
        {"税票", invoice, list({"增值税", "非增值税"}), "非增值税", 0, "", 0},
        {"税票", invoice, list({"增值税", "非增值税"}), "普通发票", -1, "错误！无此税票，请重新录入。", 1},
        {"交易商编号", trader, list({"K01"}), "K01", 0, "", 0},
        {"交易商编号", trader, list({"K01"}), "K09", -1, "错误！交易商编号名称非法，请重新录入。", 1},
        {"交易商名称", trader, list({"宏达公司"}), "宏达", -1, "错误！交易商名称名称非法，请重新录入。", 1},
    };
    for (const Case& c : cases) {
        // An accepted value writes no message, so one left by the case before would make the empty
        // expectation fail.
        testsupport::session().workspace().propertyBar().setMessage(QString());
        const int beeps = ui().beeps();
        const qint16 reject = runStep(c.caption, QString::fromUtf8(c.value), c.step, c.items);
        EXPECT_EQ(reject, c.reject) << c.caption << " " << c.value;
        EXPECT_EQ(message(), QString::fromUtf8(c.message)) << c.caption << " " << c.value;
        EXPECT_EQ(ui().beeps() - beeps, c.beeps) << c.caption << " " << c.value;
    }
}

TEST_F(StepTest, DepartmentNarrowsTheStaffListAndPlaceLeavesTheGoodsLists) {
    runStep("部门名称", QStringLiteral("老张's 部"), checkDepartmentRow, list({"采购部", "老张's 部"}));
    EXPECT_EQ(source("职员名称"), QStringLiteral("Bu4Men2_4"));
    // The order matters: the staff list is still narrowed from the accepted department, so this
    // refusal shows that the source is put back to the full staff table.
    runStep("部门名称", QStringLiteral("销售部"), checkDepartmentRow, list({"采购部"}));
    EXPECT_EQ(source("职员名称"), QStringLiteral("Zhi2Yuan2"));

    const QString goodsSource = source("商品编号");
    runStep("货位", QStringLiteral("一号库"), [](FieldCheckCall& c) { checkStoragePlaceRow(c); }, list({"一号库"}));
    EXPECT_EQ(source("商品编号"), goodsSource);
}

TEST_F(StepTest, TraderRefillsOnlyAfterAnAcceptedListTest) {
    // Both rows get known texts first, so that a refill after the refusal would show as a change.
    fillBar({{"交易商名称", "原来的"}, {"备注", "原备注"}});
    // K02 is a trader, but the list does not offer it: nothing of its record comes in.
    EXPECT_EQ(runStep("交易商编号", QStringLiteral("K02"), checkTraderRow, list({"K01"})), -1);
    EXPECT_EQ(at("交易商名称"), QStringLiteral("原来的"));
    EXPECT_EQ(at("备注"), QStringLiteral("原备注"));

    // The same step also works from the name: the code and the remark are filled from the trader's
    // record, found despite the apostrophe.
    EXPECT_EQ(runStep("交易商名称", QStringLiteral("O'Neil 贸易"), checkTraderRow, list({"宏达公司", "O'Neil 贸易"})), 0);
    EXPECT_EQ(at("交易商编号"), QStringLiteral("K02"));
    EXPECT_EQ(at("备注"), QStringLiteral("新客户"));
}

TEST_F(StepTest, ValueRowsOfTheLine) {
    const CheckStep rate = [](FieldCheckCall& c) { checkTaxRateRow(c); };
    const CheckStep positive = [](FieldCheckCall& c) { checkPositiveRow(c); };
    const CheckStep barcode = checkNewBarcode, number = acceptAsNumber, optional = acceptOptionalRow;
    struct Case {
        const char* caption;
        const CheckStep& step;
        const char* value;
        qint16 reject;
        const char* message;
        int beeps;
        const char* shown;  // the row afterwards (the caller has not written anything back)
    };
    // The positive and number steps read the leading number and, on acceptance, write it back in
    // plain form: 12abc becomes 12 and 0012.50 becomes 12.5. Text without a number, such as abc,
    // counts as 0 and so fails the positive test. A refused value stays as typed. The number step
    // has no lower limit, so -5件 is accepted as -5. The barcode step never rewrites the row, which
    // is why " 0 " keeps its blanks.
    const Case cases[] = {
        {"税率", rate, "-0.01", -1, "错误！税率不能为负值，请重新录入。", 0, "-0.01"},
        {"税率", rate, "0", 0, "", 0, "0"},
        {"税率", rate, ".17", 0, "", 0, ".17"},  // the kinds rewrite it as they need
        {"进价", positive, "0", -1, "错误！进价不能为负值或零，请重新录入。", 0, "0"},
        {"进价", positive, "abc", -1, "错误！进价不能为负值或零，请重新录入。", 0, "abc"},
        {"进价", positive, "12abc", 0, "", 0, "12"},
        {"含税售价", positive, "-3", -1, "错误！含税售价不能为负值或零，请重新录入。", 0, "-3"},
        {"购进数量", positive, "0012.50", 0, "", 0, "12.5"},
        // A number is read as typed, grouping and all; one beyond a Double's range is refused.
        {"购进数量", positive, "1,000", 0, "", 0, "1000"},
        {"购进数量", positive, "1e309", -1, "错误！购进数量不能为负值或零，请重新录入。", 0, "1e309"},
        {"购进数量", number, "2,500.5", 0, "", 0, "2500.5"},
        {"条形码", barcode, "6901", -1, "错误！此条码已被使用。", 1, "6901"},  // a goods item's
        {"条形码", barcode, "7788", -1, "错误！此条码已被使用。", 1, "7788"},  // a line of this task's
        {"条形码", barcode, " 0 ", 0, "", 0, " 0 "},
        {"条形码", barcode, "", 0, "", 0, ""},
        {"条形码", barcode, "8888", 0, "", 0, "8888"},
        {"购进数量", number, "-5件", 0, "", 0, "-5"},
        {"产地", optional, "随便写", 0, "", 0, "随便写"},
    };
    for (const Case& c : cases) {
        testsupport::session().workspace().propertyBar().setMessage(QString());
        const int beeps = ui().beeps();
        EXPECT_EQ(runStep(c.caption, QString::fromUtf8(c.value), c.step), c.reject) << c.caption << " " << c.value;
        EXPECT_EQ(message(), QString::fromUtf8(c.message)) << c.caption << " " << c.value;
        EXPECT_EQ(ui().beeps() - beeps, c.beeps) << c.caption << " " << c.value;
        EXPECT_EQ(at(c.caption), QString::fromUtf8(c.shown)) << c.caption << " " << c.value;
    }
}

TEST_F(StepTest, DiscountRow) {
    struct Case {
        const char* value;
        qint16 reject;
        const char* shown;
    };
    // The accepted range excludes 0 and includes 100. An empty value counts as 0 and is refused;
    // 50abc is read as 50, accepted and rewritten.
    const Case cases[] = {{"0", -1, "0"}, {"100", 0, "100"}, {"100.5", -1, "100.5"}, {"50abc", 0, "50"}, {"", -1, ""}};
    // The discount row is added by the test itself. setRows takes the complete list, so the
    // present rows are copied first and the new one is put at the end.
    QList<PropertyRow> lines;
    for (int r = 0; r < rows().rowCount(); ++r) lines << rows().rowAt(r);
    lines << PropertyRow{QStringLiteral("折扣"), QString(), {}};
    rows().setRows(lines);
    for (const Case& c : cases) {
        testsupport::session().workspace().propertyBar().setMessage(QString());
        const qint16 reject = runStep("折扣", QString::fromUtf8(c.value), [](FieldCheckCall& call) { checkDiscountRow(call); });
        EXPECT_EQ(reject, c.reject) << c.value;
        EXPECT_EQ(message(), c.reject ? QStringLiteral("错误！扣率不能大于100或小于或等于0，请重新录入。") : QString()) << c.value;
        EXPECT_EQ(at("折扣"), QString::fromUtf8(c.shown)) << c.value;
    }
}

TEST_F(StepTest, SaleUnitRowOfTheSalesKinds) {
    const CheckStep step = [](FieldCheckCall& c) { checkSaleUnitRow(c); };
    const QStringList units = list({"个", "盒"});
    // The unit step needs both rows: the code finds the goods item's units, and the retail price
    // of 15 goes into the new price.
    fillBar({{"商品编号", "G001"}, {"零售价", "15"}});

    EXPECT_EQ(runStep("计量单位", QStringLiteral("箱"), step, units), -1);
    EXPECT_EQ(message(), QStringLiteral("没有这个计量单位。"));
    EXPECT_EQ(ui().beeps(), 1);

    // 盒 holds 10 of the smallest unit and adds 2 to the retail price: 10 x (2 + 15).
    testsupport::session().workspace().propertyBar().setMessage(QString());
    EXPECT_EQ(runStep("计量单位", QStringLiteral("盒"), step, units), 0);
    EXPECT_EQ(at("零售价"), QStringLiteral("170"));
    EXPECT_EQ(message(), QString());

    // A unit the list offers that the goods item does not have.
    fillBar({{"商品编号", "G002"}});
    // 个 passes the list test this time and fails only at the goods item, which the different
    // message shows. The beep total rises from 1 to 2, so the accepted unit in between was silent.
    EXPECT_EQ(runStep("计量单位", QStringLiteral("个"), step, units), -1);
    EXPECT_EQ(message(), QStringLiteral("这个商品不包含此计量单位。"));
    EXPECT_EQ(ui().beeps(), 2);
}

TEST_F(StepTest, PlaceSwitchingTheGoodsListsAndListedGoods) {
    // Under this rule an accepted place points both goods lists at that place's table, and a
    // refused one points them back at the goods master.
    const CheckStep place = [](FieldCheckCall& c) { checkStoragePlaceRow(c, StoragePlaceRule{false, true}); };
    EXPECT_EQ(runStep("货位", QStringLiteral("老李's 库"), place, list({"一号库", "老李's 库"})), 0);
    EXPECT_EQ(source("商品编号"), QStringLiteral("Huo4Wei4_2"));
    EXPECT_EQ(source("商品名称"), QStringLiteral("Huo4Wei4_2"));
    EXPECT_EQ(runStep("货位", QStringLiteral("三号库"), place, list({"一号库"})), -1);
    EXPECT_EQ(message(), QString());  // the kinds that switch the lists show no message
    EXPECT_EQ(source("商品编号"), QStringLiteral("Shang1Pin3"));

    // Listed goods: refused with the caption in the message (and a beep where asked), accepted
    // with the refill; the companion's narrowed list comes back afterwards.
    setListSource(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("商品名称"), QStringLiteral("Huo4Wei4_1"));
    const CheckStep goods = [](FieldCheckCall& c) { checkListedGoods(c, ListedGoodsRule{true, false}); };
    EXPECT_EQ(runStep("商品编号", QStringLiteral("G009"), goods, list({"G001", "G002"})), -1);
    EXPECT_EQ(message(), QStringLiteral("错误！商品编号非法，请重新录入。"));
    // This is the total for the whole test, so it also shows that the refused place above did not
    // beep.
    EXPECT_EQ(ui().beeps(), 1);
    EXPECT_EQ(at("商品名称"), QString());
    EXPECT_EQ(runStep("商品编号", QStringLiteral("G002"), goods, list({"G001", "G002"})), 0);
    EXPECT_EQ(at("商品名称"), QStringLiteral("老王's 螺母"));
    EXPECT_EQ(at("含税进价"), QStringLiteral("2.26"));
    EXPECT_EQ(source("商品名称"), QStringLiteral("Huo4Wei4_1"));
    // The scratch data keeps the name of the table the refill read: the goods master, even though
    // the name list is narrowed to a place.
    EXPECT_EQ(testsupport::session().documents().checkScratch().RefillRecordsetName, QStringLiteral("Shang1Pin3"));
}
