#include "tools/currencies.h"
#include "data/busy_retry.h"

#include "data/databases.h"
#include "platform/platform.h"
#include "runtime/functions.h"

namespace biz::tools {

namespace {

using runtime::Variant;

const QString kSection = QStringLiteral("货币");
// The shared handling's tag: a database error other than a busy one ends the program with it.
const QString kErrorTag = kMenuErrorTag;
const QString kSelectAll = QStringLiteral("Select * From SysIniS Where Index = ?");
const QString kSelectOne = QStringLiteral("Select * From SysIniS Where Index = ? And Name = ?");

double numeric(const Variant& v) { return v.isNull() ? 0.0 : runtime::Val(v); }

void inform(const QString& text, const QString& title) {
    platform::MsgBox(text, platform::vbInformation | platform::vbOKOnly, title);
}

}  // namespace

std::optional<double> currencyRate(dao::Database& db, const QString& name) {
    auto rs = db.OpenRecordset(kSelectOne, dao::dbOpenSnapshot, 0, {kSection, name});
    if (rs->Eof()) return std::nullopt;
    return numeric(rs->Value(QStringLiteral("Shape")));
}

std::optional<QString> convertAmount(dao::Database& db, const QString& amount, const QString& from,
                                     const QString& to) {
    const std::optional<double> a = currencyRate(db, from);
    const std::optional<double> b = currencyRate(db, to);
    if (!a || !b || *b == 0) return std::nullopt;
    return runtime::CStr(runtime::Val(amount) * *a / *b);
}

QString amountText(const QString& typed) { return runtime::CStr(runtime::Val(typed)); }

CurrencyList::CurrencyList(dao::Database& db, QObject* parent) : QObject(parent), db_(db) {}

void CurrencyList::load() {
    runDatabaseStep(kErrorTag, [this] {
        dao::Transaction t(db_);
        auto rs = db_.OpenRecordset(kSelectAll, dao::dbOpenDynaset, dao::dbDenyWrite, {kSection});
        if (rs->Eof()) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("Index"), kSection);
            rs->SetValue(QStringLiteral("Name"), kBaseCurrencyName);
            rs->SetValue(QStringLiteral("Shape"), QStringLiteral("1"));
            rs->Update();
        }
        rs->Close();
        t.commit();
    });
    QList<Currency> rows;
    runDatabaseStep(kErrorTag, [&] {
        rows.clear();
        auto rs = db_.OpenRecordset(kSelectAll, dao::dbOpenSnapshot, 0, {kSection});
        for (; !rs->Eof(); rs->MoveNext()) {
            const Variant shape = rs->Value(QStringLiteral("Shape"));
            rows.append({rs->Value(QStringLiteral("Name")).toString(), shape.isNull() ? QString() : shape.toString()});
        }
    });
    currencies_ = rows;
    selected_ = currencies_.isEmpty() ? -1 : 0;
    Q_EMIT changed();
}

void CurrencyList::select(int row) {
    if (row < 0 || row >= currencies_.size() || row == selected_) return;
    selected_ = row;
    Q_EMIT changed();
}

QStringList CurrencyList::names() const {
    QStringList names;
    auto rs = db_.OpenRecordset(kSelectAll, dao::dbOpenSnapshot, 0, {kSection});
    for (; !rs->Eof(); rs->MoveNext()) names << rs->Value(QStringLiteral("Name")).toString();
    return names;
}

void CurrencyList::addCurrency() {
    const QString title = QStringLiteral("增加货币");
    const QString name = platform::InputBox(QStringLiteral("请输入货币名称"), title).trimmed();
    if (name.isEmpty()) return;
    // The column holds 50 characters; a longer name would be cut or refused by the engine.
    if (name.size() > kCurrencyNameLength) {
        inform(QStringLiteral("货币名称不能超过 %1 个字符。").arg(kCurrencyNameLength), title);
        return;
    }
    bool added = false;
    runDatabaseStep(kErrorTag, [&] {
        added = false;
        dao::Transaction t(db_);
        auto rs = db_.OpenRecordset(kSelectOne, dao::dbOpenDynaset, dao::dbDenyWrite, {kSection, name});
        if (rs->Eof()) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("Index"), kSection);
            rs->SetValue(QStringLiteral("Name"), name);
            rs->SetValue(QStringLiteral("Shape"), QStringLiteral("1"));
            rs->Update();
            added = true;
        }
        rs->Close();
        t.commit();
    });
    if (!added) {
        inform(QStringLiteral("货币名称重复。"), title);
        return;
    }
    currencies_.append({name, QStringLiteral("1")});
    selected_ = currencies_.size() - 1;
    Q_EMIT changed();
}

void CurrencyList::changeRate() {
    if (selected_ < 0) return;
    const QString title = QStringLiteral("修改汇率");
    const QString name = currencies_[selected_].name;
    if (name == kBaseCurrencyName) {
        inform(QStringLiteral("人民币不能修改。"), title);
        return;
    }
    // Asked before the row is touched, so that no lock is held while the prompt is up.
    QString current = currencies_[selected_].rate;
    if (auto rs = db_.OpenRecordset(kSelectOne, dao::dbOpenSnapshot, 0, {kSection, name}); !rs->Eof()) {
        const Variant shape = rs->Value(QStringLiteral("Shape"));
        current = shape.isNull() ? QString() : shape.toString();
    }
    const QString answer = platform::InputBox(QStringLiteral("请输入货币 ") + name + QStringLiteral(" 的汇率"), title, current);
    if (answer.isEmpty()) return;
    const double rate = runtime::Val(answer);
    if (!(rate > 0)) {
        inform(QStringLiteral("汇率不能小于等于零。"), title);
        return;
    }
    // Stored as the number's text, so that every reader takes the same rate ("6.8元" -> "6.8").
    const QString stored = runtime::CStr(rate);
    runDatabaseStep(kErrorTag, [&] {
        db_.Execute(QStringLiteral("Update SysIniS Set Shape = ? Where Index = ? And Name = ?"), 0,
                    {stored, kSection, name});
    });
    currencies_[selected_].rate = stored;
    Q_EMIT changed();
}

void CurrencyList::deleteCurrency() {
    if (selected_ < 0) return;
    const QString name = currencies_[selected_].name;
    if (name == kBaseCurrencyName) {
        inform(QStringLiteral("人民币不能删除。"), QStringLiteral("删除"));
        return;
    }
    runDatabaseStep(kErrorTag, [&] {
        db_.Execute(QStringLiteral("Delete From SysIniS Where Index = ? And Name = ?"), dao::dbDenyWrite, {kSection, name});
    });
    load();
}

bool CurrencyList::handOver(SettlementCurrencyTarget* target) {
    if (!target || selected_ < 0 || !target->takesCurrency()) return false;
    const Currency& c = currencies_[selected_];
    target->chooseCurrency(c.name, runtime::Val(c.rate));
    return true;
}

}  // namespace biz::tools
