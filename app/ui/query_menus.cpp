#include "app/ui/query_menus.h"

#include "app/dispatch.h"

#include <QAction>
#include <QHash>
#include <QMenu>

namespace biz {

namespace {

struct Item {
    const char* path;
    const char* caption;
    const char* menuItem;
    const char* query;  // nullptr: the caption
};

struct Menu {
    const char* name;
    const char* caption;
    std::initializer_list<Item> items;
};

// Items that would open nothing are left out: a menu item never does nothing.
QList<QueryMenu> makeMenus() {
    const Menu menus[] = {
        {"LSCX", "零售查询",
         {
             {"", "零售交接班查询", "LSJJBCX", nullptr},
             {"", "零售单据明细查询", "LSDJMXCX", nullptr},
             {"本日销售查询", "本日商品销售汇总", "LSSPXSHZ1", nullptr},
             {"本日销售查询", "货位商品销售汇总", "LSHWSPXSHZ", nullptr},
             {"本日销售查询", "部门销售查询", "LSBMXSCX", nullptr},
             {"本日销售查询", "收款员收款查询", "LSSKYSKCX", nullptr},
             {"本日销售查询", "促销员销售查询", "LSCXYXSCX", nullptr},
             {"往日销售查询", "每日销售汇总", "LSMRXSHZ", nullptr},
             {"往日销售查询 > 往日销售汇总", "往日商品日销售汇总", "LSXSHZ", nullptr},
             {"往日销售查询 > 往日销售汇总", "往日商品销售汇总", "LSSPXSHZ", nullptr},
             {"往日销售查询 > 部门销售汇总", "部门商品销售汇总", "BMSPXSHZ", nullptr},
             {"往日销售查询 > 部门销售汇总", "部门商品日销售汇总", "BMSPRXSHZ", nullptr},
             {"往日销售查询 > 收款员收款汇总", "收款员收款汇总", "SKYCKHZ", nullptr},
             {"往日销售查询 > 收款员收款汇总", "收款员日收款汇总", "CKYCKRHZ", nullptr},
             {"往日销售查询 > 促销员销售汇总", "促销员销售汇总", "CXYXSHZ", nullptr},
             {"往日销售查询 > 促销员销售汇总", "促销员日销售汇总", "CXYRXSHZ", nullptr},
             {"", "交易明细流水", "LSJYMXLS", nullptr},
             {"", "销售收款流水", "LSXSSKLS", nullptr},
             {"零售销售分析", "商品零售分析", "LSSPLSFX", nullptr},
             {"零售销售分析", "综合比较分析", "LSZHBJFX", nullptr},
         }},
        {"ZSGCCX", "装饰工程查询",
         {
             {"", "装饰工程单查询", "ZSGCSZMXCX", nullptr},
         }},
        {"GJCX", "购进查询",
         {
             {"", "购进单据明细查询", "GJDJMXCX", nullptr},
             {"", "购进退出单据明细查询", "GJTCDJMXCX", nullptr},
             {"", "购进退补价单明细查询", "GJTBJDMXCX", nullptr},
             {"", "商品购进明细查询", "SPGJMXCX", nullptr},
         }},
        {"PFCX", "批发查询",
         {
             {"", "批发单据明细查询", "PFDJMXCX", nullptr},
             {"", "批发退回单据明细查询", "PFTHDJMXCX", nullptr},
             {"", "批发退补价单明细查询", "PFTBJDJMXCX", nullptr},
             {"", "商品批发明细查询", "SPPFMXCX", nullptr},
             {"", "商品销售分布", "LINE19", nullptr},
             {"客户购买分析", "购买商品分布", "GMSPFB", nullptr},
             {"客户购买分析", "购买能力比较", "GMCNBJ", nullptr},
             {"客户购买分析", "销售价格比较", "XSJGBJ", nullptr},
         }},
        {"KFCX", "库房查询",
         {
             {"库存商品", "库存余额表", "KCYRB", nullptr},
             {"库存商品", "商品库存分布查询", "SPKCFBCX", nullptr},
             {"", "商品库存预警", "KCYJ", nullptr},
             {"", "商品价目表", "SPJMB", nullptr},
             {"", "盘点历史查询", "PDLSCX", nullptr},
             {"", "报损报溢查询", "BSBYCX", nullptr},
             {"", "商品拆装查询", "KCSPCZCX", nullptr},
         }},
        {"YWZM", "业务帐目",
         {
             {"商品帐页", "商品总帐帐页", "SPZZZY", nullptr},
             {"往来帐页", "购进单位往来帐页", "GJDWWLZY", nullptr},
             {"往来帐页", "销售单位往来帐页", "XSDWWLZY", nullptr},
             {"往来单位汇总表", "本期购进单位往来汇总表", "BQGJDWWLHZB", nullptr},
             {"往来单位汇总表", "本期销售单位往来汇总表", "BQXSDWWLHZB", nullptr},
             {"往来单位汇总表", "往来单位中和余额表", "WLDWZHYEB", nullptr},
             {"应收应付分析", "购进单据平行帐", "GJDJPXZ", nullptr},
             {"应收应付分析", "销售单据平行帐", "XSDJPXZ", nullptr},
             {"应收应付分析", "应收款分析", "YSKFX", nullptr},
             {"应收应付分析", "购进结算预测", "GJJSYC", nullptr},
             {"订单", "销售订单查询", "XianShouDianDan", nullptr},
         }},
        {"ZBCX", "帐簿查询",
         {
             {"", "帐龄分析", "ZLFX", nullptr},
             {"", "帐簿汇总表", "ZBHZB", nullptr},
             {"", "科目明细汇总", "KMHZB", nullptr},
         }},
        {"JCZC", "决策支持",
         {
             {"", "进销存报表", "DRJXCBB", nullptr},
             {"", "成本利润表", "DRCBLRB", nullptr},
             {"", "无销售商品报表", "DRWXSSPBB", nullptr},
             {"", "经营总况分析", "JYZKFX", nullptr},
             {"", "库存结构分析", "KCJGFX", nullptr},
             {"", "销售状态分析", "XSZTFX", nullptr},
             {"", "同期比较", "TQBJ", nullptr},
         }},
        {"KQCX", "内务",
         {
             {"考勤查询", "人员出勤纪录", "RYCQJL", nullptr},
             {"考勤查询", "企业考勤汇总", "QYKQHZ", nullptr},
             {"考勤查询", "个人考勤统计", "GRKQTJ", nullptr},
             {"", "咨询情况查询", "zxqkcx", nullptr},
             {"", "投诉查询", "tousuchaxun", "投诉情况查询"},
         }},
        {"TQVXMZBB", "特殊业务报表",
         {
             {"", "纸张库存报价单", "ZZKCBJD", nullptr},
             {"", "往来单位中和余额表", "qz_wldazhyeb", nullptr},
         }},
    };

    QList<QueryMenu> result;
    for (const Menu& m : menus) {
        QueryMenu menu;
        menu.name = QString::fromUtf8(m.name);
        menu.caption = QString::fromUtf8(m.caption);
        for (const Item& i : m.items) {
            const QString caption = QString::fromUtf8(i.caption);
            menu.items << QueryMenuItem{QString::fromUtf8(i.path), caption, QString::fromUtf8(i.menuItem),
                                        i.query ? QString::fromUtf8(i.query) : caption};
        }
        result << menu;
    }
    return result;
}

}  // namespace

const QList<QueryMenu>& queryMenus() {
    static const QList<QueryMenu> menus = makeMenus();
    return menus;
}

const QueryMenu* findQueryMenu(const QString& name) {
    for (const QueryMenu& m : queryMenus())
        if (m.name == name) return &m;
    return nullptr;
}

std::unique_ptr<QMenu> buildQueryMenu(const QString& name, QWidget* parent) {
    const QueryMenu* def = findQueryMenu(name);
    if (!def) return nullptr;
    auto top = std::make_unique<QMenu>(def->caption, parent);
    top->setObjectName(def->name);
    // Submenus by their path, made at the first item that needs them, so they keep the order in
    // which the items name them.
    QHash<QString, QMenu*> submenus;
    const auto submenu = [&](const QString& path) {
        QMenu* menu = top.get();
        QString sofar;
        for (const QString& part : path.split(QStringLiteral(" > "), Qt::SkipEmptyParts)) {
            sofar += (sofar.isEmpty() ? QString() : QStringLiteral(" > ")) + part;
            auto it = submenus.constFind(sofar);
            if (it == submenus.constEnd()) it = submenus.insert(sofar, menu->addMenu(part));
            menu = it.value();
        }
        return menu;
    };
    for (const QueryMenuItem& item : def->items) {
        QAction* action = submenu(item.path)->addAction(item.caption);
        action->setObjectName(item.menuItem);
        QObject::connect(action, &QAction::triggered, action, [item] { openQueryMenuItem(item); });
    }
    return top;
}

void openQueryMenuItem(const QueryMenuItem& item) {
    dispatchRoutines().openQuery(item.menuItem, item.queryName, item.caption);
}

}  // namespace biz
