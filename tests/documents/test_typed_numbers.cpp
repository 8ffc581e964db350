// Numbers typed into the numeric rows of the kinds' checks, as a user types them: grouping,
// decimals, signs and exponents read as written; a number out of range, or one the row does not
// take, refused with the row's own message, the row showing its old value again; the rows that
// follow a number (the paired price, the line amounts, the change at the till) worked out from
// the number as read, so that paired rows always agree.

#include "tests/documents/field_check_fixture.h"
#include "tests/support/fresh_session.h"

#include <string>
#include <utility>
#include <vector>

using namespace biz;

namespace {

using checktest::Editor;

QString u(const char* text) { return QString::fromUtf8(text); }

class TypedNumberTest : public checktest::FieldCheckTest {
protected:
    // A row named by its caption, or by its field code ("T120").
    QString captionOf(const char* row) {
        const QString r = u(row);
        return r.size() > 1 && r.at(0) == QLatin1Char('T') && r.at(1).isDigit() ? FieldCaption(testsupport::session().data(), r) : r;
    }
};

struct Case {
    const char* kind;
    const char* key;
    std::vector<std::pair<const char*, const char*>> bar;  // rows as they stand before the edit
    const char* row;
    const char* typed;
    qint16 reject;
    const char* message;
    std::vector<std::pair<const char*, const char*>> after;  // rows afterwards, the edited one first
};

}  // namespace

TEST_F(TypedNumberTest, EveryNumericRowReadsTheNumberAsTypedOrRefusesIt) {
    const char* purchase = "购进制单";
    const char* wholesale = "批发制单";
    const char* till = "柜台零售";
    const char* opening = "商品初装";
    const char* master = "商品资料维护";
    const char* order = "销售订单";
    const std::vector<std::pair<const char*, const char*>> purchaseLine = {{"税率", "0.17"}, {"购进数量", "3"}, {"进价", "2"}, {"含税进价", "2.34"}};
    const std::vector<std::pair<const char*, const char*>> saleLine = {{"税率", "0.17"}, {"销售数量", "0"}, {"售价", "2"}, {"含税售价", "2.34"}};
    const std::vector<std::pair<const char*, const char*>> tillLine = {{"商品编号", "G001"}, {"计量单位", "盒"}, {"销售数量", "1"}};
    const Case cases[] = {
        // The paired price follows the price as read, and the line amounts with it.
        {purchase, "JHD00000042", purchaseLine, "进价", "1,200", 0, "", {{"进价", "1200"}, {"含税进价", "1404"}, {"T71", "3600"}, {"T73", "4212"}}},
        {purchase, "JHD00000042", purchaseLine, "含税进价", "1,170", 0, "", {{"含税进价", "1170"}, {"进价", "1000"}, {"T71", "3000"}, {"T73", "3510"}}},
        {purchase, "JHD00000042", purchaseLine, "进价", "1.2e3", 0, "", {{"进价", "1200"}, {"含税进价", "1404"}}},
        {purchase, "JHD00000042", purchaseLine, "进价", "1e309", -1, "错误！进价不能为负值或零，请重新录入。", {{"进价", "2"}, {"含税进价", "2.34"}}},
        {purchase, "JHD00000042", purchaseLine, "进价", "-1,200", -1, "错误！进价不能为负值或零，请重新录入。", {{"进价", "2"}, {"含税进价", "2.34"}}},
        {purchase, "JHD00000042", purchaseLine, "购进数量", "1,000", 0, "", {{"购进数量", "1000"}, {"T71", "2000"}, {"T73", "2340"}}},
        // A refused quantity shows the row's old value again, the 0 a new line starts with too.
        {purchase, "JHD00000042", {{"购进数量", "0"}}, "购进数量", "abc", -1, "错误！购进数量不能为负值或零，请重新录入。", {{"购进数量", "0"}}},
        {purchase, "JHD00000042", {{"购进数量", "0"}}, "购进数量", "1e309", -1, "错误！购进数量不能为负值或零，请重新录入。", {{"购进数量", "0"}}},
        {purchase, "JHD00000042", purchaseLine, "税率", "1e309", -1, "错误！税率不能为负值，请重新录入。", {{"税率", "0.17"}}},
        {opening, "SPCZ00000042", {{"税率", "0.17"}, {"进价", "2"}}, "进价", "1,200", 0, "", {{"进价", "1200"}, {"含税进价", "1404"}}},
        {master, "SPZ00000042", {{"税率", "0.17"}, {"进价", "2"}}, "含税进价", "2,340", 0, "", {{"含税进价", "2340"}, {"进价", "2000"}}},
        {master, "SPZ00000042", {{"税率", "0.17"}, {"售价", "2"}}, "售价", "1,200", 0, "", {{"售价", "1200"}, {"含税售价", "1404"}}},
        {wholesale, "PFD00000042", saleLine, "售价", "1,200", 0, "", {{"售价", "1200"}, {"含税售价", "1404"}}},
        {wholesale, "PFD00000042", saleLine, "含税售价", "1,170", 0, "", {{"含税售价", "1170"}, {"售价", "1000"}}},
        {wholesale, "PFD00000042", saleLine, "税率", "0.1e1", 0, "", {{"税率", "1"}, {"含税售价", "4"}}},
        {wholesale, "PFD00000042", saleLine, "销售数量", "-1", -1, "错误！销售数量不能为负值或零，请重新录入。", {{"销售数量", "0"}}},
        {wholesale, "PFD00000042", saleLine, "T52", "1e309", -1, "错误！扣率不能大于100或小于或等于0，请重新录入。", {{"T52", ""}}},
        {wholesale, "PFD00000042", saleLine, "T52", "9.5e1", 0, "", {{"T52", "95"}}},
        // The till: the amount received as typed, grouping and all.
        {till, "LSD00000042", {{"应收金额", "500"}, {"实收金额", "40"}}, "实收金额", "1,000", 0, "找零： 500", {{"实收金额", "1000"}}},
        {till, "LSD00000042", {{"应收金额", "500"}, {"实收金额", "40"}}, "实收金额", "1e309", -1, "错误！实收金额不能为零，请重新录入。", {{"实收金额", "40"}}},
        {till, "LSD00000042", tillLine, "销售数量", "1e309", -1, "错误！销售数量不能为零，请重新录入。", {{"销售数量", "1"}}},
        {till, "LSD00000042", tillLine, "销售数量", "-1,000", 0, "", {{"销售数量", "-1000"}}},
        // The sales order's rows: delivered quantity, amount, quantity.
        {order, "XDD00000042", {{"T303", "5"}}, "T303", "1e309", -1, "", {{"T303", "5"}}},
        {order, "XDD00000042", {{"T303", "5"}}, "T303", "1,500", 0, "", {{"T303", "1500"}}},
        {order, "XDD00000042", {{"T53", "2"}, {"T19", "0"}, {"T99", "1"}, {"T73", "2"}}, "T99", "1,000", 0, "", {{"T99", "1000"}, {"T73", "2000"}}},
        {order, "XDD00000042", {{"T53", "2"}, {"T19", "0"}, {"T99", "1"}, {"T73", "2"}}, "T73", "4,000", 0, "", {{"T73", "4000"}, {"T99", "2000"}}},
        {order, "XDD00000042", {{"T53", "2"}, {"T19", "0"}, {"T99", "1"}, {"T73", "2"}}, "T73", "1e309", -1, "", {{"T73", "2"}, {"T99", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.row + " " + c.typed);
        startTask(u(c.kind), u(c.key));
        ui().clear();
        for (const auto& [row, value] : c.bar) put(captionOf(row), u(value));
        testsupport::session().workspace().propertyBar().setMessage(QString());
        const int row = rowOf(captionOf(c.row));
        ASSERT_GE(row, 0);
        EXPECT_EQ(commitRow(row, u(c.typed)).reject, c.reject);
        if (*c.message || c.reject == 0) {
            EXPECT_EQ(message(), u(c.message));
        }
        for (const auto& [after, value] : c.after) EXPECT_EQ(get(captionOf(after)), u(value)) << after;
        EXPECT_TRUE(checkErrors().isEmpty()) << checkErrors().join(QLatin1Char('|')).toStdString();
    }
}
