#include "documents/closing.h"

#include "data/databases.h"
#include "data/not_built.h"
#include "data/settings.h"
#include "data/unhandled_error.h"
#include "documents/doc_db.h"
#include "documents/doc_values.h"
#include "documents/document_session.h"
#include "documents/goods_lookup.h"
#include "documents/goods_stock.h"
#include "documents/posting_kit.h"
#include "documents/unit_factors.h"
#include "documents/work_list_rows.h"
#include "data/field_dictionary.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/display.h"
#include "workspace/property_bar.h"
#include "workspace/starters.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "workspace/task_state.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace biz {

using posting::PostingAborted;
using posting::quantityOf;
using posting::retrying;
using runtime::Variant;

namespace {

const QString kVat = QStringLiteral("增值税");
const QString kNonVat = QStringLiteral("非增值税");

// A close that met an error other than a busy one, on its way out of the steps to
// CloseCurrentTask: whatever the posting wrote has been rolled back when it is thrown. The
// document stays as it was, current and listed with its lines.
struct CloseFailed {
    StepError error;
};
[[noreturn]] void failClose(const PostingAborted& e) { throw CloseFailed{e.error()}; }

// Runs a step under the close's handling of errors: busy errors retried, any other fails the
// close.
void closingStep(const std::function<void()>& step) {
    try {
        retrying(step);
    } catch (const PostingAborted& e) {
        failClose(e);
    }
}

// A clean-up that another station may be doing at the same moment (it posted the same document,
// or saw it posted): a table already dropped (3078) or a row already deleted (3167) is the end the
// step wanted, not a failure. So is `alsoDone`, the step's own word for it: the drop of a table
// that the other station dropped after this one looked says the table is no longer there (3265).
constexpr int kTableMissing = 3078;
constexpr int kRecordDeleted = 3167;
constexpr int kNoSuchItem = 3265;
void cleanupStep(const std::function<void()>& step, int alsoDone = 0) {
    try {
        retrying(step);
    } catch (const PostingAborted& e) {
        if (e.number() == kTableMissing || e.number() == kRecordDeleted || (alsoDone && e.number() == alsoDone)) return;
        failClose(e);
    }
}

bool tableExists(dao::Database& db, const QString& table) {
    bool exists = false;
    closingStep([&] { exists = db.TableDefs().Exists(table); });
    return exists;
}

void dropLayoutTable(const DataSession& data, const QString& key) {
    if (key.isEmpty()) return;
    dao::DatabasePtr temp = data.tempDatabase();
    if (!tableExists(*temp, key)) return;
    cleanupStep([&] { temp->TableDefs().Delete(key); }, kNoSuchItem);
    temp->RecordsetsRefresh();
}

// The task's row of WorkStatus (the first of the key and kind).
void removeListRow(const DataSession& data, const QString& key, const QString& kind) {
    cleanupStep([&] {
        auto rs = data.settingsDatabase()->OpenRecordset(QStringLiteral("Select * From WorkStatus Where KeyS = ? and TagS = ?"),
                                                    dao::dbOpenDynaset, 0, {key, kind});
        if (!rs->Eof()) rs->Delete();
    });
    data.settingsDatabase()->RecordsetsRefresh();
}

// ---------------------------------------------------------------- close steps of other kinds

// Settlements posted under the task's number keep their number: the reserved row stays.
bool hasPostedSettlements(const DataSession& data, const QString& key) {
    bool posted = false;
    closingStep([&] {
        auto rs = data.businessDatabase()->OpenRecordset(
            QStringLiteral("Select NoS From Jie2Suan4_All Where T117 = ?"), dao::dbOpenSnapshot, 0, {key});
        posted = !rs->Eof();
    });
    return posted;
}

void runCloseStep(DocumentSession& docs, CloseStep step, const TaskKind& kind, const QString& key) {
    switch (step) {
    case CloseStep::DeleteTask:
        if (hasPostedSettlements(docs.data(), key)) {
            closingStep([&docs] { posting::bindLineGridTo(docs.data(), docs.workspace().lineGridView(), QStringLiteral("temp2")); });
            dropLayoutTable(docs.data(), key);
        } else {
            closingStep([&] { DeleteTask(docs.workspace(), key, kind); });
        }
        break;
    case CloseStep::HidePanes:
        docs.closingView().hidePanes();
        break;
    case CloseStep::SaveTrader:
        UpdateTraderFromProperties(docs.data(), docs.workspace().propertyBar().values(), docs.closingView().shownTraderIndex());
        break;
    case CloseStep::ReleaseLineGrid:
        closingStep([&docs] { posting::bindLineGridTo(docs.data(), docs.workspace().lineGridView(), QStringLiteral("temp")); });
        break;
    case CloseStep::DropLayoutTable:
        dropLayoutTable(docs.data(), key);
        break;
    case CloseStep::SaveTaskState:
        closingStep([&] { SaveRestoreTaskState(docs.workspace(), TaskStateSync::Save); });
        break;
    case CloseStep::ClearTask:
        docs.workspace().clearCurrentTask();
        break;
    case CloseStep::ClearRecordKey:
        docs.workspace().propertyBar().setText2(QString());
        break;
    case CloseStep::ListTasks:
        closingStep([&] { SyncTaskList(docs.workspace(), TaskListSync::Read); });
        break;
    case CloseStep::ResetWorkspace:
        closingStep([&] { ResetWorkspace(docs.workspace()); });
        break;
    case CloseStep::HideDisplayResult:
        docs.closingView().hideDisplayResult();
        break;
    }
}

// ---------------------------------------------------------------- posting a document

enum class Outcome {
    Refused,        // nothing written, the document stays open (no tail)
    Discarded,      // no lines: the task deleted, the next one started
    Posted,         // posted and the next one started
    AlreadyPosted,  // posted before (here or at another station): nothing written
};

using Line = QMap<QString, Variant>;

std::vector<Line> readLines(dao::Database& db, const QString& key) {
    std::vector<Line> lines;
    retrying([&] {
        lines.clear();
        auto rs = db.OpenRecordset(dao::SqlName(key), dao::dbOpenSnapshot);
        const QStringList names = rs->FieldNames();
        for (; !rs->Eof(); rs->MoveNext()) {
            Line line;
            for (const QString& n : names) line.insert(n.toUpper(), rs->Value(n));
            lines.push_back(line);
        }
    });
    return lines;
}

Variant field(const Line& line, const QString& name) { return line.value(name.toUpper()); }
QString text(const Line& line, const QString& name) { return field(line, name).displayText(); }
double number(const Line& line, const QString& name) {
    const Variant v = field(line, name);
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

QString unknownPlaceText(const QString& place, const QString& code, const QString& name) {
    return QStringLiteral("货位“%1”不在货位表中，商品“%2 %3”不能入库。单据没有过帐。").arg(place, code, name);
}

QString numberText(double value) { return runtime::CStr(Variant(value)); }

// A return of more than a voucher line still holds, named by its place in the document, its goods
// and the voucher.
QString overReturnText(size_t position, const QString& code, const QString& name, const QString& sourceKind,
                       const QString& sourceNumber, const QString& message, double returnedBefore, double open, double returned) {
    return QStringLiteral("第%1行 商品“%2 %3”（%4“%5”）：%6已退 %7，还可退 %8，本单据退 %9。单据没有过帐。")
        .arg(QString::number(position), code, name, sourceKind, sourceNumber, message, numberText(returnedBefore),
             numberText(std::max(open, 0.0)), numberText(returned));
}

// More than is open, beyond the last bits of the doubles that the quantities were summed in.
bool exceeds(double returned, double open) { return returned - open > 1e-9 * std::max(1.0, std::fabs(open)); }

QString unitFactorText(const QString& message, const QString& code, const QString& unit) {
    return QStringLiteral("商品“%1”的计量单位“%2”：%3。单据没有过帐。").arg(code, unit, message);
}

QString directionText(const QString& caption, const QString& direction) {
    return QStringLiteral("“%1”只能是“组装”或“拆散”，不能是“%2”。单据没有过帐。").arg(caption, direction);
}

const QString kAssemble = QStringLiteral("组装");
const QString kTakeApart = QStringLiteral("拆散");

// The header values of a 拆装 as the property bar holds them; the component rows come first, so
// a caption's last row is the header's.
struct ProductHeader {
    QString direction;
    double count = 0;
    QString place, code, name;
};

ProductHeader readProductHeader(const DataSession& data, const PropertyValues& bar) {
    const auto last = [&](const char* code) { return bar.lastValue(FieldCaption(data, QString::fromLatin1(code))); };
    ProductHeader h;
    h.direction = last(field::assemblyDirection);
    h.count = runtime::Val(Variant(last(field::mainGoodsQuantity)));
    h.place = last(field::storagePlace);
    h.code = last(field::goodsCode);
    h.name = last(field::goodsName);
    return h;
}

// How a line changes the stock at its place.
struct StockMove {
    QString table;
    double quantity = 0;
    bool set = false;  // the place holds `quantity` from now on
};

class DocumentPosting {
public:
    DocumentPosting(WorkspaceSession& workspace, PlaceLookupCache& stock, const TaskKind& kind, const QString& key)
        : data_(workspace.data()), bar_(workspace.propertyBar().values()), grid_(workspace.lineGridView()), stock_(stock), kind_(kind),
          p_(*kind.posting), key_(key), db_(*data_.businessDatabase()) {}

    // Inside the transaction. Returns the outcome; throws PostingAborted.
    Outcome run() {
        if (!db_.TableDefs().Exists(key_)) return Outcome::AlreadyPosted;
        std::vector<Line> lines = readLines(db_, key_);
        // Returns posted meanwhile are counted under the transaction's write lock, so that no
        // other posting comes between the count and the writes.
        if (!withinReturnLimit(lines)) return Outcome::Refused;
        // Every place and quantity is known before anything is written.
        std::vector<StockMove> moves;
        if (!prepareStock(lines, moves)) return Outcome::Refused;

        if (p_.writesHeader) {
            posting::ensureHeaderRow(db_, kind_.headerTable, kind_.numberField, key_);
            WritePropertiesToRecord(data_, bar_, QStringLiteral("%1 = ?").arg(kind_.numberField), kind_.headerTable, {key_});
        }
        if (p_.readBackTaxKind) readTaxKind();
        QString stamp = QStringLiteral("Update %1 Set %2 = ?").arg(dao::SqlName(key_), kind_.numberField);
        if (!p_.stampFilter.isEmpty()) stamp += QStringLiteral(" Where ") + p_.stampFilter;
        retrying([&] { db_.Execute(stamp, dao::dbFailOnError, {key_}); });
        // Rows of earlier postings only: the new lines are not in the line table yet.
        if (!p_.earlierRows.keyField.isEmpty())
            for (const Line& line : lines) updateEarlierRows(line);
        for (size_t i = 0; i < lines.size(); ++i) postLine(lines[i], moves.empty() ? nullptr : &moves[i]);
        posting::copyWorkTableToLines(db_, key_, p_.lineTable, p_.copyFilter);
        if (p_.stock == StockStep::Components) postProduct();
        if (p_.workListRows) appendWorkListRows(lines);
        posting::dropWorkTable(data_, grid_, db_, key_);
        return Outcome::Posted;
    }

    const QString& refusal() const { return refusal_; }

private:
    // What each source line may still return: its quantity less the returns posted against it,
    // as the database holds them now (another task or station may have posted one since the lines
    // were filled in). False (with the refusal set, naming the line) when the document's lines
    // return more than that.
    bool withinReturnLimit(const std::vector<Line>& lines) {
        const ReturnLimit& limit = p_.returnLimit;
        if (limit.source == TaskKindId::None) return true;
        const TaskKind& source = taskKind(limit.source);
        const QString numberField = source.numberField;
        struct Returned {
            size_t first = 0;  // the document's first line of the source line
            QString number;
            Variant lineNumber;
            double quantity = 0;
        };
        std::vector<Returned> returned;
        QHash<QString, size_t> bySourceLine;
        for (size_t i = 0; i < lines.size(); ++i) {
            const QString voucher = runtime::Trim(text(lines[i], numberField));
            const Variant lineNumber = field(lines[i], QStringLiteral("No_S"));
            // A line typed by hand returns to no recorded line.
            if (voucher.isEmpty() || lineNumber.isNull() || lineNumber.isEmpty()) continue;
            const QString key = docdb::textKey(voucher) + QLatin1Char('\n') + lineNumber.displayText();
            const size_t at = bySourceLine.value(key, returned.size());
            if (at == returned.size()) {
                bySourceLine.insert(key, at);
                returned.push_back({i, voucher, lineNumber, 0});
            }
            returned[at].quantity += number(lines[i], p_.quantityField);
        }
        const QString sourceLines = source.posting ? source.posting->lineTable : source.headerTable + QStringLiteral("_All");
        const QString where = QStringLiteral(" Where %1 = ? And No_S = ?").arg(numberField);
        for (const Returned& r : returned) {
            if (r.quantity <= 0) continue;
            const QList<Variant> sourceLine = {Variant(r.number), r.lineNumber};
            std::optional<double> bought;
            double returnedBefore = 0;
            retrying([&] {
                auto rs = db_.OpenRecordset(QStringLiteral("Select %1 From %2").arg(limit.sourceQuantityField, dao::SqlName(sourceLines)) + where,
                                            dao::dbOpenSnapshot, 0, sourceLine);
                bought.reset();
                if (!rs->Eof()) bought = quantityOf(rs->Fields(0).Value());
                auto sum = db_.OpenRecordset(QStringLiteral("Select Sum(%1) From %2").arg(p_.quantityField, dao::SqlName(p_.lineTable)) + where,
                                             dao::dbOpenSnapshot, 0, sourceLine);
                returnedBefore = sum->Eof() ? 0.0 : quantityOf(sum->Fields(0).Value());
            });
            // A voucher line no longer recorded has nothing to measure the return by.
            if (!bought) continue;
            const double open = *bought - returnedBefore;
            if (exceeds(r.quantity, open)) {
                const Line& line = lines[r.first];
                refusal_ = overReturnText(r.first + 1, text(line, field::goodsCode), text(line, field::goodsName), source.name,
                                          r.number, limit.message, returnedBefore, open, r.quantity);
                return false;
            }
        }
        return true;
    }

    // The stock each line moves; false (with the refusal set) when a place is unknown, a factor is
    // a message or a 拆装 has no direction it knows.
    bool prepareStock(const std::vector<Line>& lines, std::vector<StockMove>& moves) {
        if (p_.stock == StockStep::None) return true;
        const posting::PlaceTables places(db_);
        if (p_.stock == StockStep::Components) {
            product_ = readProductHeader(data_, bar_);
            if (product_.direction != kAssemble && product_.direction != kTakeApart) {
                refusal_ = directionText(FieldCaption(data_, field::assemblyDirection), product_.direction);
                return false;
            }
            const std::optional<QString> table = places.find(product_.place);
            if (!table) {
                refusal_ = unknownPlaceText(product_.place, product_.code, product_.name);
                return false;
            }
            productTable_ = *table;
        }
        for (const Line& line : lines) {
            const QString place = p_.trimPlace ? runtime::Trim(text(line, field::storagePlace)) : text(line, field::storagePlace);
            const std::optional<QString> table = places.find(place);
            if (!table) {
                refusal_ = unknownPlaceText(place, text(line, field::goodsCode), text(line, field::goodsName));
                return false;
            }
            const std::optional<StockMove> move = stockMove(line, *table);
            if (!move) return false;
            moves.push_back(*move);
        }
        return true;
    }

    std::optional<StockMove> stockMove(const Line& line, const QString& table) {
        switch (p_.stock) {
        case StockStep::LossGain: {
            const double loss = number(line, field::lossQuantity);
            const double gain = number(line, field::gainQuantity);
            return StockMove{table, loss > 0 ? -loss : gain > 0 ? gain : 0.0};
        }
        case StockStep::Count:
            return StockMove{table, number(line, field::countedQuantity), true};
        case StockStep::Components: {
            const double q = number(line, field::quantity) * product_.count;
            return StockMove{table, product_.direction == kAssemble ? -q : q};
        }
        case StockStep::Quantity: {
            const std::optional<double> quantity = baseQuantity(line);
            if (!quantity) return std::nullopt;
            return StockMove{table, p_.sign * *quantity};
        }
        case StockStep::None:
            break;
        }
        return StockMove{table};
    }

    bool hasUnitRow(const QString& code, const QString& unit) {
        return posting::retryingValue<bool>([&] {
            auto rs = db_.OpenRecordset(QStringLiteral("Select * From Ji4Liang2Gui1Ge2 Where T17 = ? And T5 = ?"),
                                        dao::dbOpenSnapshot, 0, {Variant(unit), Variant(code)});
            return !rs->Eof();
        });
    }

    // The line's quantity in base units; nothing (with the refusal set) when its unit's factor is
    // a message: a wrong quantity is never posted.
    std::optional<double> baseQuantity(const Line& line) {
        const double quantity = number(line, p_.quantityField);
        if (p_.units == UnitConversion::None) return quantity;
        const QString code = text(line, field::goodsCode);
        const QString unit =
            p_.units == UnitConversion::WhenTrimmedUnitRow ? runtime::Trim(text(line, field::unit)) : text(line, field::unit);
        if (p_.units != UnitConversion::Always && !hasUnitRow(code, unit)) return quantity;
        const Variant factor = posting::retryingValue<Variant>([&] { return GetUnitFactor(db_, code, unit); });
        if (factor.isString()) {
            refusal_ = unitFactorText(factor.displayText(), code, unit);
            return std::nullopt;
        }
        return factor.rawNumber() * quantity;
    }

    void readTaxKind() {
        retrying([&] {
            auto rs = db_.OpenRecordset(
                QStringLiteral("Select * From %1 Where %2 = ?").arg(dao::SqlName(kind_.headerTable), kind_.numberField),
                dao::dbOpenSnapshot, 0, {key_});
            // The row was made sure of before the header was written.
            if (rs->Eof()) throw PostingAborted(3021);
            taxKind_ = rs->Value(field::taxInvoiceKind).displayText();
        });
    }

    std::optional<double> price(const Line& line) const {
        if (!p_.priceField.isEmpty()) return number(line, p_.priceField);
        if (taxKind_ == kNonVat) return number(line, field::purchasePrice);
        if (taxKind_ == kVat) return number(line, field::purchasePriceWithTax);
        return std::nullopt;
    }

    // The condition's values are bound ("?"): the lookups of every line share one statement.
    std::unique_ptr<dao::Recordset> openGoods(const QString& condition, const QList<Variant>& values) {
        std::unique_ptr<dao::Recordset> rs;
        retrying([&] {
            rs = db_.OpenRecordset(QStringLiteral("Select *   From Shang1Pin3    Where ") + condition, dao::dbOpenDynaset,
                                   dao::dbDenyWrite, values);
        });
        return rs;
    }

    double stockOf(const QString& code) {
        double stock = 0;
        posting::countingEmptyStockAsZero(db_, code, [&] { stock = SumGoodsStock(stock_, db_, code); });
        return stock;
    }

    void snapshot(const QString& code) {
        posting::countingEmptyStockAsZero(db_, code, [&] { SnapshotGoods(stock_, db_, key_, code); });
    }

    // The goods row of the line with its new cost; the recordset stays on it for the rewrite.
    std::unique_ptr<dao::Recordset> goodsStep(const Line& line, double quantity) {
        const QString code = text(line, field::goodsCode);
        const QString name = text(line, field::goodsName);
        const QString byCode = QStringLiteral("T5 = ?");
        const std::optional<double> p = price(line);

        std::unique_ptr<dao::Recordset> goods;
        bool averages = true;
        if (p_.cost == CostRule::StationCompletedAverage) {
            goods = openGoods(byCode + QStringLiteral(" And  T59 <> 0  And DeleteKey = ?"), {Variant(code), Variant(StationKey())});
            if (goods->Eof()) {
                averages = false;
                goods = openGoods(byCode, {Variant(code)});
            }
        } else {
            goods = openGoods(byCode, {Variant(code)});
        }

        if (goods->Eof()) {
            // A goods item the master does not know yet is created with the line's price as cost.
            retrying([&] {
                goods->AddNew();
                goods->SetValue(field::goodsCode, code);
                goods->SetValue(field::goodsName, name);
                if (p) goods->SetValue(field::costPrice, *p);
                goods->Update();
            });
            return openGoods(byCode, {Variant(code)});
        }

        std::optional<double> cost;
        if (averages) {
            const double stock = stockOf(code);
            const double old = goods->Value(field::costPrice).isNull() ? 0.0 : goods->Value(field::costPrice).toDouble();
            cost = posting::averageCost(old, stock, p, quantity, p_.cost == CostRule::AbsoluteAverage);
        } else {
            cost = p;
        }
        const bool rename = !(p_.cost == CostRule::StationCompletedAverage && averages);
        retrying([&] {
            goods->Edit();
            if (rename) {
                goods->SetValue(field::goodsCode, code);
                goods->SetValue(field::goodsName, name);
            }
            if (cost) goods->SetValue(field::costPrice, *cost);
            goods->Update();
        });
        return goods;
    }

    void rewriteGoods(dao::Recordset& goods, const Line& line) {
        const QStringList goodsFields = goods.FieldNames();
        const auto has = [&](const QString& f) { return goodsFields.contains(f, Qt::CaseInsensitive); };
        retrying([&] {
            goods.Edit();
            for (const QString& f : p_.rewriteFields)
                if (line.contains(f.toUpper()) && has(f)) goods.SetValue(f, field(line, f));
            goods.Update();
        });
    }

    // Every goods row of the line's code takes the line's values as they are typed; a number the
    // line leaves empty keeps the row's.
    void rewriteEveryGoodsRow(const Line& line) {
        std::unique_ptr<dao::Recordset> goods = openGoods(QStringLiteral("T5 = ?"), {Variant(text(line, field::goodsCode))});
        const QStringList goodsFields = goods->FieldNames();
        for (; !goods->Eof(); goods->MoveNext()) {
            retrying([&] {
                goods->Edit();
                for (const QString& f : p_.rewriteFields) {
                    if (!line.contains(f.toUpper()) || !goodsFields.contains(f, Qt::CaseInsensitive)) continue;
                    const Variant v = field(line, f);
                    const int type = goods->Fields(f).Type();
                    if (type == dao::dbText || type == dao::dbMemo) {
                        goods->SetValue(f, v.isNull() || v.isEmpty() ? Variant(QString()) : Variant(v.displayText()));
                    } else if (!v.isNull() && !v.isEmpty() && !(v.isString() && runtime::Trim(v.displayText()).isEmpty())) {
                        goods->SetValue(f, v);
                    }
                }
                goods->Update();
            });
        }
        goods->Close();
    }

    void postLine(const Line& line, const StockMove* move) {
        const QString code = text(line, field::goodsCode);
        std::unique_ptr<dao::Recordset> goods;
        if (p_.cost != CostRule::None) goods = goodsStep(line, move ? move->quantity : 0.0);
        if (move) {
            const QString name = text(line, field::goodsName);
            if (move->set) posting::setPlaceStock(db_, move->table, code, name, move->quantity);
            else posting::addPlaceStock(db_, move->table, code, name, move->quantity, p_.addWhenZero);
        }
        if (p_.rewriteEveryGoodsRow) {
            rewriteEveryGoodsRow(line);
        } else if (!p_.rewriteFields.isEmpty()) {
            if (!goods) goods = openGoods(QStringLiteral("T5 = ?"), {Variant(code)});
            if (!goods->Eof()) rewriteGoods(*goods, line);
        }
        if (goods) goods->Close();
        if (p_.snapshot) snapshot(code);
    }

    // The product of a 拆装 at the header's place, the other way than its components.
    void postProduct() {
        const double q = product_.direction == kTakeApart ? -product_.count : product_.count;
        posting::addPlaceStock(db_, productTable_, product_.code, product_.name, q, true);
        if (p_.snapshot) snapshot(product_.code);
    }

    void updateEarlierRows(const Line& line) {
        const EarlierRowsUpdate& u = p_.earlierRows;
        std::unique_ptr<dao::Recordset> rows;
        retrying([&] {
            rows = db_.OpenRecordset(QStringLiteral("Select * From %1 Where %2 = ?").arg(dao::SqlName(p_.lineTable), u.keyField),
                                     dao::dbOpenDynaset, dao::dbDenyWrite, {text(line, u.keyField)});
        });
        for (; !rows->Eof(); rows->MoveNext()) {
            retrying([&] {
                rows->Edit();
                for (const QString& f : u.fields) rows->SetValue(f, field(line, f));
                rows->Update();
            });
        }
        rows->Close();
    }

    // The receivables and payables entered: one work-list row per line, counted under the kind's
    // name, unsettled.
    void appendWorkListRows(const std::vector<Line>& lines) {
        WorkListWriter writer(data_, db_);
        for (const Line& line : lines) {
            WorkListRow row;
            row.number = kind_.name;
            row.date = field(line, field::recordDate);
            row.goodsCode = text(line, field::goodsCode);
            row.goodsName = text(line, field::goodsName);
            row.taxKind = text(line, field::taxInvoiceKind);
            row.department = text(line, field::department);
            row.staff = text(line, field::staffName);
            row.traderCode = text(line, field::traderCode);
            row.traderName = text(line, field::traderName);
            row.due = number(line, field::amount);
            row.settledFlag = QStringLiteral("否");
            row.kind = text(line, field::documentKind);
            retrying([&] { writer.append(row); });
        }
    }

    DataSession& data_;
    PropertyValues& bar_;
    LineGridView& grid_;
    PlaceLookupCache& stock_;
    const TaskKind& kind_;
    const PostingKind& p_;
    const QString key_;
    dao::Database& db_;
    QString taxKind_;
    QString refusal_;
    ProductHeader product_;
    QString productTable_;
};

// The posting in one transaction. Messages come after the rollback.
Outcome postInTransaction(WorkspaceSession& workspace, PlaceLookupCache& stock, const TaskKind& kind, const QString& key) {
    dao::Database& db = *workspace.data().businessDatabase();
    Outcome outcome = Outcome::Refused;
    QString refusal;
    try {
        std::optional<dao::Transaction> transaction;
        retrying([&] { transaction.emplace(db); });
        DocumentPosting posting(workspace, stock, kind, key);
        outcome = posting.run();
        refusal = posting.refusal();
        if (outcome == Outcome::Posted) retrying([&] { transaction->commit(); });
    } catch (const PostingAborted& e) {
        // Rolled back: the document is shown with its lines again.
        ignoringErrors([&] {
            if (db.TableDefs().Exists(key)) posting::bindLineGridTo(workspace.data(), workspace.lineGridView(), key);
        });
        failClose(e);
    }
    if (outcome == Outcome::Refused) {
        platform::MsgBox(refusal, platform::vbOKOnly | platform::vbExclamation, kind.name);
    }
    return outcome;
}

void startNext(WorkspaceSession& ws, const TaskKind& kind) {
    if (kind.posting && kind.posting->clearsTaskBeforeNext) {
        ws.clearCurrentTask();
    }
    closingStep([&] { RunTaskStarter(ws, kind.id); });
    // The starter refused the user's right (it was taken away while the user worked): the
    // document just closed was the last of its kind, and nothing of it stays current or shown.
    if (ws.currentKind().is(TaskKindId::None)) {
        ws.clearCurrentTask();
        closingStep([&] { SyncTaskList(ws, TaskListSync::Read); });
        closingStep([&] { ResetWorkspace(ws); });
    }
}

// The monthly attendance posting after a sheet was closed: a failure is said and undone, the
// sheet stays closed and the next one starts.
void postAttendance(dao::Database& db, AttendancePosting& posting) {
    try {
        std::optional<dao::Transaction> transaction;
        retrying([&] { transaction.emplace(db); });
        retrying([&] { posting.postAttendance(db); });
        retrying([&] { transaction->commit(); });
    } catch (const PostingAborted& e) {
        platform::MsgBox(attendanceFailureText(e.number()), platform::vbOKOnly | platform::vbExclamation);
    }
}

void afterClose(DocumentSession& docs, const TaskKind& kind) {
    if (kind.posting && kind.posting->postsAttendance) postAttendance(*docs.data().businessDatabase(), docs.attendancePosting());
    startNext(docs.workspace(), kind);
}

// A close of a document that is posted already: nothing is written; the stale list row goes and
// no task is current.
void alreadyPosted(WorkspaceSession& ws, const TaskKind& kind, const QString& key) {
    platform::MsgBox(QStringLiteral("%1（%2）已经过帐，不能再次过帐。").arg(kind.name, key),
                     platform::vbOKOnly | platform::vbExclamation, kind.name);
    dropLayoutTable(ws.data(), key);
    removeListRow(ws.data(), key, kind.name);
    ws.clearCurrentTask();
    closingStep([&] { SyncTaskList(ws, TaskListSync::Read); });
    closingStep([&] { ResetWorkspace(ws); });
}

Outcome closeDocument(DocumentSession& docs, const TaskKind& kind, const QString& key) {
    if (!kind.posting) {
        sayNotAvailable(kind.name);
        return Outcome::Refused;
    }
    if (kind.closing == ClosingFamily::Document && !CheckPropertiesComplete(docs.workspace())) return Outcome::Refused;
    if (!tableExists(*docs.data().businessDatabase(), key)) {
        alreadyPosted(docs.workspace(), kind, key);
        return Outcome::AlreadyPosted;
    }
    bool hasLines = true;
    try {
        retrying([&] { hasLines = CheckTaskHasLines(docs.workspace()); });
    } catch (const PostingAborted& e) {
        // Another station posted the document between the look above and this read.
        if (e.number() != kTableMissing) failClose(e);
        alreadyPosted(docs.workspace(), kind, key);
        return Outcome::AlreadyPosted;
    }
    if (!hasLines) {
        afterClose(docs, kind);
        return Outcome::Discarded;
    }
    const Outcome outcome = postInTransaction(docs.workspace(), docs.placeLookupCache(), kind, key);
    switch (outcome) {
    case Outcome::Posted:
        // The list row last: a program ended in between leaves the posted document listed, and
        // opening it then takes the rest away (TakeUpListedTask) without touching the posting.
        dropLayoutTable(docs.data(), key);
        removeListRow(docs.data(), key, kind.name);
        afterClose(docs, kind);
        break;
    case Outcome::AlreadyPosted:
        alreadyPosted(docs.workspace(), kind, key);
        break;
    case Outcome::Refused:
    case Outcome::Discarded:
        break;
    }
    return outcome;
}

void printClosed(DataSession& data, DocumentPrinter& printer, const TaskKind* closed, const QString& key, const TaskKind& after, bool posted) {
    if (!closed) return;
    const PrintAction action = printActionFor(*closed, closed->printOptions ? printSwitchOf(data, *closed) : 2, after, posted);
    if (action == PrintAction::None) return;
    if (action == PrintAction::Receipt) printer.printReceipt(*closed, key);
    else printer.printDocument(*closed, key, action == PrintAction::Printer);
}

}  // namespace

QString attendanceFailureText(int number) {
    return QStringLiteral("考勤过帐没有完成（错误 %1），打卡纪录没有改变，下次过帐时一并处理。").arg(number);
}

namespace {

// `readOrAdd` reads the switch's row, making it with the given default when there is none.
int printSwitchFrom(const TaskKind& kind, const std::function<QString(const QString& key, const QString& defaultValue)>& readOrAdd) {
    if (kind.is(TaskKindId::None)) return 2;
    QString value;
    // A kind posted before it was ever set up gets its row now, with nothing printed; an
    // unreadable switch prints nothing.
    if (!ignoringErrors([&] { value = readOrAdd(kind.name, QStringLiteral("2")); })) return 2;
    // A hand-edited row holding no mode prints nothing.
    const QString text = runtime::Trim(value);
    if (text.isEmpty() || !(text.at(0).isDigit() || text.at(0) == QLatin1Char('.'))) return 2;
    const double n = std::round(settingNumber(text));
    return n >= 0 && n <= 3 ? int(n) : 2;
}

}  // namespace

int printSwitchOf(DataSession& data, const TaskKind& kind) {
    return printSwitchFrom(kind, [&data](const QString& key, const QString& defaultValue) {
        return ReadSettingOrAdd(data, QStringLiteral("打印开关"), key, defaultValue);
    });
}

PrintAction printActionFor(const TaskKind& closed, int printSwitch, const TaskKind& after, bool posted) {
    if (!posted || !closed.printOptions) return PrintAction::None;
    if (after.is(TaskKindId::None) || after.is(TaskKindId::Query)) return PrintAction::None;
    switch (printSwitch) {
    case 0: return PrintAction::Printer;
    case 1: return PrintAction::Preview;
    case 3: return PrintAction::Receipt;
    default: return PrintAction::None;
    }
}

CloseOutcome CloseCurrentTask(DocumentSession& docs) {
    platform::SetPointer(platform::Pointer::ArrowBusy);
    const TaskKind& closed = docs.workspace().currentKind();
    const TaskKind* kind = closed.is(TaskKindId::None) ? nullptr : &closed;
    const QString closedKey = docs.workspace().currentTaskKey();
    const ClosingFamily family = closed.closing;

    bool posted = false;
    try {
        if (family == ClosingFamily::Document || family == ClosingFamily::ServiceRecord) {
            const Outcome outcome = closeDocument(docs, *kind, closedKey);
            if (outcome == Outcome::Refused) {
                platform::SetPointer(platform::Pointer::Default);
                return CloseOutcome::Refused;
            }
            posted = outcome == Outcome::Posted;
        } else if (family == ClosingFamily::Steps) {
            if (!closed.is(TaskKindId::Query)) removeListRow(docs.data(), closedKey, closed.name);
            for (CloseStep step : closed.closeSteps) runCloseStep(docs, step, closed, closedKey);
        }
    } catch (const CloseFailed& failure) {
        platform::MsgBox(taggedErrorText(posting::kFailureTag, failure.error), platform::vbOKOnly);
        return CloseOutcome::Failed;
    }

    printClosed(docs.data(), docs.documentPrinter(), kind, closedKey, docs.workspace().currentKind(), posted);
    platform::SetPointer(platform::Pointer::Default);
    return CloseOutcome::Closed;
}

}  // namespace biz
