#include "documents/transfer_trader_checks.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/doc_db.h"
#include "documents/document_session.h"
#include "documents/field_check_steps.h"
#include "platform/platform.h"
#include "schema/field_codes.h"
#include "workspace/task_list.h"

namespace biz {

namespace {

QString captionOf(const FieldCheckCall& c, const char* code) { return FieldCaption(c.data(), QString::fromLatin1(code)); }

const QString kGoodsTable = QStringLiteral("Shang1Pin3");

// A goods row: listed goods only, the bar refilled from the goods item, and the row itself then
// offers all goods again while its companion keeps what it offers.
CheckStep transferGoods(const char* ownRow) {
    return [own = QString::fromUtf8(ownRow)](FieldCheckCall& c) {
        checkListedGoods(c, ListedGoodsRule{false, true});
        if (!c.refused()) setListSource(*c.data().tempDatabase(), c.docs.workspace().currentTaskKey(), own, kGoodsTable);
    };
}

void transferTarget(FieldCheckCall& c) {
    c.listTest();
    if (c.refused()) {
        c.refuse(QStringLiteral("错误！") + c.caption + QStringLiteral("名称非法，请重新录入。"));
        return;
    }
    const QString source = c.rows().value(captionOf(c, field::storagePlace));
    if (source == c.rows().value(captionOf(c, field::targetStoragePlace))) {
        c.refuse(QStringLiteral("请选择其他货位。"), true);
        return;
    }
    auto place = c.data().businessDatabase()->OpenRecordset(QStringLiteral("Select * From Huo4Wei4 Where T22 = ?"), dao::dbOpenSnapshot, 0,
                                                 {source});
    const QString stock = QStringLiteral("Huo4Wei4_") + place->Value(QStringLiteral("Index")).displayText();
    setListSource(*c.data().tempDatabase(), c.docs.workspace().currentTaskKey(), QStringLiteral("商品编号"), stock);
    setListSource(*c.data().tempDatabase(), c.docs.workspace().currentTaskKey(), QStringLiteral("商品名称"), stock);
}

// A trader name or code that another trader (or the edited one itself) holds is refused. The
// value is bound, so a name with an apostrophe is tested like any other.
CheckStep uniqueTrader(bool byName) {
    return [byName](FieldCheckCall& c) {
        const QString value = c.rows().value(captionOf(c, byName ? field::traderName : field::traderCode));
        auto holder = c.data().businessDatabase()->OpenRecordset(byName ? QStringLiteral("Select * From  Ke4Shang1 Where T31 = ?")
                                                             : QStringLiteral("Select *  From  Ke4Shang1    Where T24 = ?"),
                                                      dao::dbOpenSnapshot, 0, {value});
        if (holder->Eof()) {
            if (byName) c.docs.workspace().taskBarList().setSelectedText(value);
            return;
        }
        if (byName) c.refuse(QStringLiteral("该交易商已存在。"), true);
        else
            c.refuse(QStringLiteral("交易商编号已存在,此编号的交易商名称为: ") + holder->Value(field::traderName).displayText(),
                     true);
    };
}

}  // namespace

CheckChain stockTransferChain() {
    CheckChain chain;
    // The 货位 row has no rule: the place chosen in the task bar comes back.
    chain << whenCaption(codeKey(field::remark), acceptOptionalRow) << whenCaption(codeKey(field::goodsCode), transferGoods("商品编号"))
          << whenCaption(codeKey(field::goodsName), transferGoods("商品名称"))
          // Any quantity stands here; the move refuses what it cannot move.
          << whenCaption(codeKey(field::quantity), acceptAsNumber) << whenCaption(codeKey(field::targetStoragePlace), transferTarget);
    return chain;
}

CheckChain traderChain() {
    CheckChain chain;
    chain << whenCaption(lit("交易商名称"), uniqueTrader(true)) << whenCaption(lit("交易商编号"), uniqueTrader(false));
    return chain;
}

}  // namespace biz
