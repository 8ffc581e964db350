#include "workspace/task_kinds.h"

namespace biz {

namespace {

TaskKind numbered(const char* name, const char* prefix, const char* table, const char* field,
                  LineNumbering lines = LineNumbering::None) {
    TaskKind k;
    k.name = QString::fromUtf8(name);
    k.keyForm = TaskKeyForm::Numbered;
    k.prefix = QString::fromUtf8(prefix);
    k.headerTable = QString::fromUtf8(table);
    k.numberField = QString::fromUtf8(field);
    k.lineNumbering = lines;
    return k;
}

TaskKind fixed(const char* name, const char* key) {
    TaskKind k;
    k.name = QString::fromUtf8(name);
    k.keyForm = TaskKeyForm::Fixed;
    k.fixedKey = QString::fromUtf8(key);
    k.masterData = true;
    return k;
}

QList<TaskKind> makeKinds() {
    const auto seq = LineNumbering::Sequence;
    const auto src = LineNumbering::SourceAndSequence;
    QList<TaskKind> kinds = {
        numbered("柜台零售", "LSD", "Gui4Tai2Ling2Shou4Dan1Ju4", "T47"),
        numbered("商品初装", "SPCZ", "SPCZDJ", "T158", seq),
        numbered("购进制单", "JHD", "Go4Jin4Dan1Ju4", "T102", seq),
        numbered("购进退出", "JHT", "Go4Jin4Tui4Chu1", "T103", src),
        numbered("批发制单", "PFD", "Pi1Fa2Dan1Ju4", "T111", seq),
        numbered("批发退回", "PFT", "Pi1Fa1Tui4Hui2", "T112", src),
        numbered("购进退补价", "GJTBJD", "Gou4Jin4Tui4Bu3Jia4Dan1", "T113", src),
        numbered("批发退补价", "PFTBJD", "Pi1Fa14Tui4Bu3Jia4Dan1", "T116", src),
        numbered("结算", "JSD", "Jie2Suan4", "T117"),
        numbered("商品资料维护", "SPZ", "Shang1Pin3Zhi1Liao4Wei2Hu4", "T142"),
        numbered("损益单", "SYD", "Sun3Yi4Dan1", "T162"),
        numbered("盘点", "PDD", "Pian2Dian3Dan2", "T164"),
        numbered("拆装", "JGD", "Jia1Gong1", "T180"),
        numbered("查询", "CXD", "Cha2Xun2", "T186"),
        numbered("考勤单", "KQD", "KQD", "T213"),
        numbered("投诉单", "TSD", "TouShuDan", "T238"),
        numbered("咨询单", "ZXD", "ZhiXunDan", "T241"),
        numbered("监理纪录", "JLD", "JianLiJiLuDan", "T249"),
        numbered("产品进仓", "JCD", "Chan3Pin3Jin4Chang1", "T297", seq),
        numbered("销售订单", "XDD", "XiaoShouDingDan", "T301"),
        numbered("应收应付登记", "YSF", "YSYFDJ", "T526"),
        fixed("货位维护", "Huo4Wie4Wei2Hu4Temp"),
        fixed("交易商维护", "Ke4Shang1Wei2Hu4"),
        fixed("报价方案", "Shang1Pin3Bao4Jia4Dan1"),
        fixed("帐簿维护", "Zhang2Bu4Zhi1Liao4Wei2Hu4"),
        fixed("装饰工程单", "ZSGC_All"),
    };
    TaskKind department;
    department.name = QStringLiteral("部门维护");
    department.keyForm = TaskKeyForm::Empty;
    department.masterData = true;
    kinds << department;
    TaskKind accounts;
    accounts.name = QStringLiteral("科目明细");
    accounts.keyForm = TaskKeyForm::Kept;
    kinds << accounts;
    return kinds;
}

}  // namespace

const QList<TaskKind>& taskKinds() {
    static const QList<TaskKind> kinds = makeKinds();
    return kinds;
}

const TaskKind* findTaskKind(const QString& name) {
    for (const TaskKind& k : taskKinds()) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

bool isMasterDataKind(const QString& name) {
    const TaskKind* k = findTaskKind(name);
    return k && k->masterData;
}

bool isNumberedKind(const QString& name) {
    const TaskKind* k = findTaskKind(name);
    return k && k->keyForm == TaskKeyForm::Numbered;
}

QString numberedKey(const QString& prefix, qint64 number) {
    return prefix + (QStringLiteral("00000000") + QString::number(number)).right(8);
}

}  // namespace biz
