#include "documents/field_check_dispatch.h"

#include <QHash>

namespace biz {

namespace {

QHash<QString, FieldCheck>& installed() {
    static QHash<QString, FieldCheck> checks;
    return checks;
}

}  // namespace

const QList<FieldCheckRoute>& fieldCheckRoutes() {
    static const QList<FieldCheckRoute> routes = {
        {QStringLiteral("柜台零售"), QStringLiteral("JYSub_20")},
        {QStringLiteral("商品初装"), QStringLiteral("JYSub_7")},
        {QStringLiteral("交易商维护"), QStringLiteral("JYSub_21")},
        {QStringLiteral("购进制单"), QStringLiteral("JYSub_8")},
        {QStringLiteral("购进退出"), QStringLiteral("JYSub_14")},
        {QStringLiteral("批发制单"), QStringLiteral("JYSub_22")},
        {QStringLiteral("批发退回"), QStringLiteral("JYSub_23")},
        {QStringLiteral("购进退补价"), QStringLiteral("JYSub_6")},
        {QStringLiteral("批发退补价"), QStringLiteral("JYSub_1")},
        {QStringLiteral("报价方案"), QStringLiteral("JYSub_3")},
        {QStringLiteral("报价单修改"), QStringLiteral("JYSub_4")},
        {QStringLiteral("盘点"), QStringLiteral("JYSub_10")},
        {QStringLiteral("结算"), QStringLiteral("JYSub_24")},
        {QStringLiteral("商品资料维护"), QStringLiteral("JYSub_2")},
        {QStringLiteral("帐簿维护"), QStringLiteral("JYSub_5")},
        {QStringLiteral("损益单"), QStringLiteral("JYSub_9")},
        {QStringLiteral("拆装"), QStringLiteral("JYSub_11")},
        {QStringLiteral("查询"), QStringLiteral("JYSub_12")},
        {QStringLiteral("装饰工程单"), QStringLiteral("JYSub_13")},
        {QStringLiteral("考勤单"), QStringLiteral("JYSub_15")},
        {QStringLiteral("投诉单"), QStringLiteral("JYSub_16")},
        {QStringLiteral("咨询单"), QStringLiteral("JYSub_17")},
        {QStringLiteral("监理纪录"), QStringLiteral("JYSub_18")},
        {QStringLiteral("货位维护"), QStringLiteral("JYSub_19")},
        {QStringLiteral("产品进仓"), QStringLiteral("JYSub_25")},
        {QStringLiteral("销售订单"), QStringLiteral("JYSub_26")},
        {QStringLiteral("应收应付登记"), QStringLiteral("JYSub_27")},
    };
    return routes;
}

QString fieldCheckProcedure(const QString& kind) {
    for (const FieldCheckRoute& route : fieldCheckRoutes())
        if (route.kind == kind) return route.procedure;
    return QString();
}

bool registerFieldCheck(const QString& kind, FieldCheck check) {
    if (fieldCheckProcedure(kind).isEmpty()) return false;
    if (check) installed().insert(kind, std::move(check));
    else installed().remove(kind);
    return true;
}

void resetFieldChecks() { installed().clear(); }

bool DispatchFieldCheck(const QString& kind, qint16& reject, QString& oldValue) {
    if (fieldCheckProcedure(kind).isEmpty()) return false;
    const auto it = installed().constFind(kind);
    if (it == installed().cend()) {
        reject = 0;
        return true;
    }
    // A copy: a check may replace its own registration while it runs.
    const FieldCheck check = *it;
    check(reject, oldValue);
    return true;
}

}  // namespace biz
