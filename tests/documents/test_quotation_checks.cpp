// The checks of the quotation schemes on a layout of their property rows (no starter sets them
// up yet): the price conversions through the rate, the goods rows and the barcode that refills
// and still comes back, the scheme name in use with the lines added on OK, and the header edit
// that renames in the task bar and writes the selected scheme's record.

#include "dao/testing/statement_faults.h"
#include "data/databases.h"
#include "documents/quotation_checks.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/field_check_fixture.h"
#include "workspace/line_grid_state.h"
#include "workspace/task_list.h"

using namespace biz;

namespace {

const QString kSchemeFields = QStringLiteral("T5,T10,T16,T17,T99,T54,T15,T19,T59,T58,T61,T60,T96,T49,T90,T92,T37");
// The header rows the edit writes into the scheme's record.
const QString kEditFields = QStringLiteral("T90,T37,T92");

class QuotationCheckTest : public FieldCheckTest {
protected:
    void SetUp() override {
        FieldCheckTest::SetUp();
        if (HasFatalFailure()) return;
        data(QStringLiteral("Insert Into Biao4Jia4Dan1(T143,T90,T37) Values('BJD00000001','春季方案','张三')"));
        data(QStringLiteral("Insert Into Biao4Jia4Dan1(T143,T90,T37) Values('BJD00000002','老王''s 方案','张三')"));
        data(QStringLiteral("Insert Into Biao4Jia4Dan1_All(T143,T5,T10,T17,T99,T61,T96) Values('BJD00000002','G001','螺丝钉','个',5,12,'甲')"));
        data(QStringLiteral("Insert Into Biao4Jia4Dan1_All(T143,T5,T10,T17,T99,T61,T96) Values('BJD00000002','G002','老王''s 螺母','只',7,3,'乙')"));
        data(QStringLiteral("Insert Into Biao4Jia4Dan1_All(T143,T5,T10,T17,T99,T61) Values('BJD00000001','G001','螺丝钉','个',1,11)"));
        listScheme(QStringLiteral("BJD00000001"));
    }
    void TearDown() override {
        testsupport::session().workspace().taskBarList().reset();
        FieldCheckTest::TearDown();
    }
    // The task bar lists one scheme, selected; none for an empty key.
    static void listScheme(const QString& key) {
        testsupport::session().workspace().taskBarList().setItems(key.isEmpty() ? QList<TaskListItem>() : QList<TaskListItem>{{key, QStringLiteral("春季方案"), {}}});
    }
    static QString listText() { return testsupport::session().workspace().taskBarList().selectedText(); }
    void startScheme() {
        const QStringList fields = kSchemeFields.split(QLatin1Char(','));
        startLayout(kindName(TaskKindId::QuotationPlans), taskKind(TaskKindId::QuotationPlans).fixedKey, fields, fields);
        ui().clear();
    }
    void startEdit() {
        const QStringList fields = kEditFields.split(QLatin1Char(','));
        startLayout(kindName(TaskKindId::QuotationEdit), QStringLiteral("BJD00000001"), fields, fields);
        ui().clear();
    }
    QList<QStringList> linesOf(const char* scheme) {
        return queryRows(dataDb(), QStringLiteral("Select T5, T99, T61, T96 From Biao4Jia4Dan1_All Where T143 = '%1' Order By T5, T99")
                                       .arg(QString::fromLatin1(scheme)));
    }
    QString schemeCaption() { return FieldCaption(testsupport::session().data(), QStringLiteral("T90")); }

};

}  // namespace

TEST_F(QuotationCheckTest, PricesFollowEachOtherThroughTheRate) {
    struct Case {
        const char* row;
        const char* typed;
        qint16 reject;
        std::initializer_list<std::pair<const char*, const char*>> shown;
        const char* message;
    };
    const Case cases[] = {
        {"进价", "100", 0, {{"进价", "100"}, {"含税进价", "117"}}, ""},
        {"含税进价", "117", 0, {{"含税进价", "117"}, {"进价", "100"}}, ""},
        {"售价", "010.0", 0, {{"售价", "10"}, {"含税售价", "11.7"}}, ""},
        {"含税售价", "11.7", 0, {{"含税售价", "11.7"}, {"售价", "10"}}, ""},
        // A rate of 0 makes the prices with tax those without.
        {"税率", "0", 0, {{"税率", "0"}, {"含税进价", "8"}, {"含税售价", "9"}}, ""},
        {"税率", "-0.1", -1, {{"税率", "0.17"}, {"含税进价", "1"}}, "错误！税率不能为负值，请重新录入。"},
        {"进价", "0", -1, {{"进价", "8"}, {"含税进价", "1"}}, "错误！进价不能为负值或零，请重新录入。"},
        {"含税售价", "-3", -1, {{"含税售价", "2"}}, "错误！含税售价不能为负值或零，请重新录入。"},
        {"零售价", "0", -1, {{"零售价", "4"}}, "错误！零售价不能为负值或零，请重新录入。"},
        {"数量", "0", -1, {{"数量", "3"}}, "错误！数量不能为负值或零，请重新录入。"},
        {"数量", "2.50", 0, {{"数量", "2.5"}}, ""},
        // The cost price is not typed here: it comes back, without a message.
        {"成本价", "5", -1, {{"成本价", "6"}}, ""},
        {"备注", "随便", 0, {{"备注", "随便"}}, ""},
        {"报价说明", "", 0, {{"报价说明", ""}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.typed);
        startScheme();
        fillBar({{"税率", "0.17"}, {"进价", "8"}, {"含税进价", "1"}, {"售价", "9"}, {"含税售价", "2"}, {"零售价", "4"},
                 {"数量", "3"}, {"成本价", "6"}, {"报价说明", "旧"}});
        testsupport::session().workspace().propertyBar().setMessage(QString());
        const auto out = commit(c.row, QString::fromUtf8(c.typed));
        EXPECT_EQ(out.reject, c.reject);
        for (const auto& [caption, value] : c.shown) EXPECT_EQ(at(caption), QString::fromUtf8(value)) << caption;
        EXPECT_EQ(message(), QString::fromUtf8(c.message));
        EXPECT_EQ(ui().beeps(), 0);
    }
}

TEST_F(QuotationCheckTest, GoodsRowsAndTheBarcodeThatComesBack) {
    startScheme();
    const QStringList goods{QStringLiteral("G001"), QStringLiteral("G002")};
    // A listed code refills the line; the name row keeps its own list.
    EXPECT_EQ(commitOffering(QStringLiteral("商品编号"), QStringLiteral("G002"), goods).reject, 0);
    EXPECT_EQ(at("商品名称"), QStringLiteral("老王's 螺母"));
    EXPECT_EQ(at("进价"), QStringLiteral("2"));
    EXPECT_EQ(atCode("T16"), QStringLiteral("6902"));
    EXPECT_EQ(commitOffering(QStringLiteral("商品编号"), QStringLiteral("G009"), goods).reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！商品编号非法，请重新录入。"));
    EXPECT_EQ(at("商品编号"), QStringLiteral("G002"));
    EXPECT_EQ(commitOffering(QStringLiteral("商品名称"), QStringLiteral("螺丝钉"), {QStringLiteral("螺丝钉")}).reject, 0);
    EXPECT_EQ(at("商品编号"), QStringLiteral("G001"));

    const QString barcode = FieldCaption(testsupport::session().data(), QStringLiteral("T16"));
    testsupport::session().workspace().propertyBar().setMessage(QString());
    // A barcode the list does not offer: the goods item carrying it fills the line, the row
    // comes back, and nothing is said.
    auto out = commitOffering(barcode, QStringLiteral("6902"), {QStringLiteral("6901")});
    EXPECT_EQ(out.reject, -1);
    EXPECT_EQ(at("商品编号"), QStringLiteral("G002"));
    EXPECT_EQ(at("含税进价"), QStringLiteral("2.26"));
    EXPECT_EQ(get(barcode), QStringLiteral("6901"));
    EXPECT_EQ(message(), QString());
    // A barcode no goods item carries changes nothing but its own row, which comes back.
    out = commitOffering(barcode, QStringLiteral("7777"), {QStringLiteral("6901")});
    EXPECT_EQ(out.reject, -1);
    EXPECT_EQ(at("商品编号"), QStringLiteral("G002"));
    EXPECT_EQ(get(barcode), QStringLiteral("6901"));
    // The reader's code is accepted as the list test leaves it (an empty list keeps the preset).
    EXPECT_EQ(commitCode("T16", QStringLiteral("6901"), Editor::Reader).reject, 0);
    EXPECT_EQ(at("商品编号"), QStringLiteral("G001"));
    // Only the filler an added line leaves is named.
    out = commitOffering(barcode, QStringLiteral("\r"), {QStringLiteral("6901")});
    EXPECT_EQ(out.reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！条形码非法，请重新录入。"));
    EXPECT_EQ(ui().beeps(), 0);
}

TEST_F(QuotationCheckTest, SchemeNameInUseIsRefusedAndOnOkItsLinesJoinTheSelectedScheme) {
    struct Case {
        const char* name;
        int answer;          // 0: no box expected
        const char* selected;
        int linesAdded;
    };
    const Case cases[] = {
        {"夏季方案", 0, "BJD00000001", 0},       // free: accepted
        {"", 0, "BJD00000001", 0},               // empty: accepted
        {"老王's 方案", platform::vbCancel, "BJD00000001", 0},
        {"老王's 方案", platform::vbOK, "BJD00000001", 2},
        {"老王's 方案", platform::vbOK, "", 0},  // no scheme selected
        {"春季方案", platform::vbOK, "BJD00000001", 0},  // its own name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.answer) + " " + c.selected);
        data(QStringLiteral("Delete From Biao4Jia4Dan1_All Where T143 = 'BJD00000001' And T99 <> 1"));
        startScheme();
        listScheme(QString::fromLatin1(c.selected));
        put(schemeCaption(), QStringLiteral("旧名"));
        if (c.answer) ui().answer(c.answer);
        const auto out = commit("方案名称", QString::fromUtf8(c.name));
        if (!c.answer) {
            EXPECT_EQ(out.reject, 0);
            EXPECT_TRUE(ui().messages().isEmpty());
            EXPECT_EQ(get(schemeCaption()), QString::fromUtf8(c.name));
            continue;
        }
        EXPECT_EQ(out.reject, -1);
        EXPECT_EQ(get(schemeCaption()), QStringLiteral("旧名"));
        ASSERT_EQ(ui().messages().size(), 1);
        EXPECT_EQ(ui().lastMessage().text, QStringLiteral("这个方案名称已经被使用，您是要添入这个已经存在的报价单的内容吗？"));
        EXPECT_EQ(ui().lastMessage().title, QStringLiteral("确认"));
        EXPECT_EQ(ui().lastMessage().buttons, platform::vbOKCancel | platform::vbExclamation);
        const QList<QStringList> expected =
            c.linesAdded ? QList<QStringList>{{"G001", "1", "11", "<Null>"}, {"G001", "5", "12", "甲"}, {"G002", "7", "3", "乙"}}
                         : QList<QStringList>{{"G001", "1", "11", "<Null>"}};
        EXPECT_EQ(linesOf("BJD00000001"), expected);
        // The source scheme keeps its lines.
        EXPECT_EQ(linesOf("BJD00000002").size(), 2);
    }
    EXPECT_EQ(ui().beeps(), 0);
}

TEST_F(QuotationCheckTest, HeaderEditRenamesInTheTaskBarAndWritesTheSelectedRecord) {
    const auto record = [this] {
        return queryRows(dataDb(), QStringLiteral("Select T90, T37, T92 From Biao4Jia4Dan1 Where T143 = 'BJD00000001'")).value(0);
    };
    startEdit();
    fillBar({{"职员名称", "张三"}, {"报价说明", "含运费"}});
    put(schemeCaption(), QStringLiteral("春季方案"));

    // A name in use: refused with its message, nothing written, the task bar as it was.
    auto out = commit("方案名称", QStringLiteral("老王's 方案"));
    EXPECT_EQ(out.reject, -1);
    EXPECT_EQ(message(), QStringLiteral("这个方案名称已经被使用，请改用其他名称。"));
    EXPECT_EQ(listText(), QStringLiteral("春季方案"));
    EXPECT_EQ(record(), (QStringList{QStringLiteral("春季方案"), QStringLiteral("张三"), QStringLiteral("<Null>")}));

    // A free name (with an apostrophe): the task bar shows it and the record holds it.
    out = commit("方案名称", QStringLiteral("O'Neil 方案"));
    EXPECT_EQ(out.reject, 0);
    EXPECT_EQ(listText(), QStringLiteral("O'Neil 方案"));
    EXPECT_EQ(record(), (QStringList{QStringLiteral("O'Neil 方案"), QStringLiteral("张三"), QStringLiteral("含运费")}));

    // A staff member who is no list item is not written; one who is, is.
    out = commitOffering(QStringLiteral("职员名称"), QStringLiteral("李四"), {QStringLiteral("张三"), QStringLiteral("王五")});
    EXPECT_EQ(out.reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！职员名称非法，请重新录入。"));
    EXPECT_EQ(record().value(1), QStringLiteral("张三"));
    out = commitOffering(QStringLiteral("职员名称"), QStringLiteral("王五"), {QStringLiteral("张三"), QStringLiteral("王五")});
    EXPECT_EQ(out.reject, 0);
    EXPECT_EQ(record().value(1), QStringLiteral("王五"));

    // An empty name is accepted and stored as the blank an empty row is stored as.
    EXPECT_EQ(commit("方案名称", QString()).reject, 0);
    EXPECT_EQ(record().value(0), QStringLiteral(" "));
    EXPECT_EQ(ui().beeps(), 0);
}

TEST_F(QuotationCheckTest, ACopyCutShortAddsNoLine) {
    // Reading the scheme, its lines and opening the target go through; the second line's write
    // fails, and the first one goes with it.
    dao::testing::failNextStatements(testsupport::session().dao(), {0, 0, 0, 0, 3022});
    try {
        addQuotationLines(testsupport::session().data(), testsupport::session().workspace().lineGridState(), QStringLiteral("老王's 方案"), QStringLiteral("BJD00000001"));
        ADD_FAILURE() << "the copy went through";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), 3022);
    }
    EXPECT_EQ(linesOf("BJD00000001"), (QList<QStringList>{{"G001", "1", "11", "<Null>"}}));
    // Without the failure both lines come, and the line grid showing the scheme shows them.
    testsupport::session().workspace().lineGridState().reopen(testsupport::session().data().businessConnectionString(),
                           QStringLiteral("Select * From Biao4Jia4Dan1_All Where T143 = 'BJD00000001'"));
    EXPECT_EQ(testsupport::session().workspace().lineGridState().recordCount(), 1);
    addQuotationLines(testsupport::session().data(), testsupport::session().workspace().lineGridState(), QStringLiteral("老王's 方案"), QStringLiteral("BJD00000001"));
    EXPECT_EQ(linesOf("BJD00000001").size(), 3);
    EXPECT_EQ(testsupport::session().workspace().lineGridState().recordCount(), 3);
}
