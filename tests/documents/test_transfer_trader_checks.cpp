// The checks of the stock transfer (货位维护) and of the trader master (交易商维护), on a layout of
// their property rows: the target place, the goods lists it and the goods switch, the quantity;
// unique trader names and codes, the caption compared as the bar holds it, the task-bar text.

#include "documents/transfer_trader_checks.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/field_check_fixture.h"
#include "workspace/task_list.h"

using namespace biz;

namespace {

class TransferTest : public FieldCheckTest {
protected:
    void SetUp() override {
        FieldCheckTest::SetUp();
        if (HasFatalFailure()) return;
        data(QStringLiteral("Create Table Huo4Wei4_1 (T5 Char(50), T10 Char(50), T55 Double, T15 Double, T60 Double, T61 Double)"));
        data(QStringLiteral("Insert Into Huo4Wei4_1 (T5,T10,T55) Values('G001','螺丝钉',12)"));
        const QStringList fields = QString::fromLatin1("T22,T296,T5,T10,T99,T96").split(QLatin1Char(','));
        startLayout(kindName(TaskKindId::StoragePlaces), taskKind(TaskKindId::StoragePlaces).fixedKey, fields, fields);
        ui().clear();
        // The source place chosen in the task bar.
        put(FieldCaption(testsupport::session().data(), QStringLiteral("T22")), QStringLiteral("一号库"));
    }
    QString source(const char* caption) {
        QString s;
        readListSource(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QString::fromUtf8(caption), s);
        return s;
    }
    // The target row's list offers every place.
    checktest::Outcome target(const QString& place) {
        const int row = rowOf(FieldCaption(testsupport::session().data(), QStringLiteral("T296")));
        goTo(row);
        const QString old = rows().valueAt(row);
        editor.items = QStringList{QStringLiteral("一号库"), QStringLiteral("老李's 库")};
        editor.editor = place;
        rows().setValueAt(row, place);
        const checktest::Outcome out = checked(-1, old);
        if (out.reject == -1) rows().setValueAt(row, out.oldValue);
        return out;
    }
};

class TraderTest : public FieldCheckTest {
protected:
    void SetUp() override {
        FieldCheckTest::SetUp();
        if (HasFatalFailure()) return;
        const QStringList fields = QString::fromLatin1("T31,T24,T310,T25,T96").split(QLatin1Char(','));
        startLayout(kindName(TaskKindId::Traders), taskKind(TaskKindId::Traders).fixedKey, fields, fields);
        testsupport::session().workspace().taskBarList().setItems({{QStringLiteral("ID1"), QStringLiteral("旧名"), {}}});
        ui().clear();
    }
    void TearDown() override {
        testsupport::session().workspace().taskBarList().reset();
        FieldCheckTest::TearDown();
    }
    // The label of the trader the task bar selects.
    static QString listText() { return testsupport::session().workspace().taskBarList().selectedText(); }
};

}  // namespace

TEST_F(TransferTest, TheTargetPlaceAndTheGoodsListsItSwitches) {
    const QString t296 = FieldCaption(testsupport::session().data(), QStringLiteral("T296"));
    // Outside the list.
    EXPECT_EQ(target(QStringLiteral("三号库")).reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！") + t296 + QStringLiteral("名称非法，请重新录入。"));
    EXPECT_EQ(ui().beeps(), 0);
    // The source place itself: a beep, and the target comes back empty.
    EXPECT_EQ(target(QStringLiteral("一号库")).reject, -1);
    EXPECT_EQ(message(), QStringLiteral("请选择其他货位。"));
    EXPECT_EQ(ui().beeps(), 1);
    EXPECT_EQ(get(t296), QString());
    EXPECT_EQ(source("商品编号"), QStringLiteral("Shang1Pin3"));

    // Another place: both goods rows offer the source place's goods.
    EXPECT_EQ(target(QStringLiteral("老李's 库")).reject, 0);
    EXPECT_EQ(source("商品编号"), QStringLiteral("Huo4Wei4_1"));
    EXPECT_EQ(source("商品名称"), QStringLiteral("Huo4Wei4_1"));
    EXPECT_EQ(listOf(QStringLiteral("商品编号")), QStringList{QStringLiteral("G001")});

    // A goods code outside the list, then one in it: the bar refilled, the code row offers all
    // goods again, the name row still the source place's.
    EXPECT_EQ(commitCode("T5", QStringLiteral("G002"), Editor::List).reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！") + FieldCaption(testsupport::session().data(), QStringLiteral("T5")) + QStringLiteral("非法，请重新录入。"));
    EXPECT_EQ(commitCode("T5", QStringLiteral("G001"), Editor::List).reject, 0);
    EXPECT_EQ(atCode("T10"), QStringLiteral("螺丝钉"));
    EXPECT_EQ(source("商品编号"), QStringLiteral("Shang1Pin3"));
    EXPECT_EQ(source("商品名称"), QStringLiteral("Huo4Wei4_1"));
    EXPECT_EQ(commitCode("T10", QStringLiteral("螺丝钉"), Editor::List).reject, 0);
    EXPECT_EQ(source("商品名称"), QStringLiteral("Shang1Pin3"));

    // Any quantity stands, rewritten as its number; the 货位 row takes its chosen place back.
    for (const auto& [typed, shown] : {std::pair{"3箱", "3"}, {"-2", "-2"}, {"0", "0"}}) {
        EXPECT_EQ(commitCode("T99", QString::fromUtf8(typed)).reject, 0);
        EXPECT_EQ(atCode("T99"), QString::fromUtf8(shown));
    }
    EXPECT_EQ(commitCode("T22", QStringLiteral("老李's 库")).reject, -1);
    EXPECT_EQ(atCode("T22"), QStringLiteral("一号库"));
}

TEST_F(TraderTest, NamesAndCodesStayUnique) {
    struct Case {
        const char* code;  // the edited row's field code
        const char* typed;
        qint16 reject;
        const char* message;  // "" when the message line stays empty
        const char* listText;
    };
    const Case cases[] = {
        {"T31", "宏达公司", -1, "该交易商已存在。", "旧名"},
        // The apostrophe is quoted: the trader that has the name is found.
        {"T31", "O'Neil 贸易", -1, "该交易商已存在。", "旧名"},
        {"T31", "新星商行", 0, "", "新星商行"},
        {"T31", "D'Arcy 商行", 0, "", "D'Arcy 商行"},
        {"T24", "K02", -1, "交易商编号已存在,此编号的交易商名称为: O'Neil 贸易", "旧名"},
        {"T24", "K09", 0, "", "旧名"},
        {"T310", "", 0, "", "旧名"},
        {"T96", "任何备注", 0, "", "旧名"},
    };
    for (const Case& c : cases) {
        testsupport::session().workspace().taskBarList().setSelectedText(QStringLiteral("旧名"));
        testsupport::session().workspace().propertyBar().setMessage(QString());
        ui().clear();
        const checktest::Outcome out = commitCode(c.code, QString::fromUtf8(c.typed));
        EXPECT_EQ(out.reject, c.reject) << c.typed;
        EXPECT_EQ(message(), QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(ui().beeps(), c.reject == -1 ? 1 : 0) << c.typed;
        EXPECT_EQ(listText(), QString::fromUtf8(c.listText)) << c.typed;
        EXPECT_TRUE(checkErrors().isEmpty()) << c.typed;
    }
}

TEST_F(TraderTest, TheCaptionIsComparedAsTheBarHoldsIt) {
    // A name row whose caption carries a blank is no name row: any value stands, untested.
    const int row = rowOf(FieldCaption(testsupport::session().data(), QStringLiteral("T31")));
    rows().setText(row, 0, FieldCaption(testsupport::session().data(), QStringLiteral("T31")) + QStringLiteral(" "));
    goTo(row);
    rows().setValueAt(row, QStringLiteral("宏达公司"));
    EXPECT_EQ(checked(-1, QString()).reject, 0);
    EXPECT_EQ(listText(), QStringLiteral("旧名"));
}
