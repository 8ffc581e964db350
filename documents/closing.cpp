#include "documents/closing.h"

#include "data/databases.h"
#include "data/not_built.h"
#include "data/settings.h"
#include "documents/doc_values.h"
#include "documents/goods_lookup.h"
#include "documents/goods_stock.h"
#include "documents/posting_kit.h"
#include "documents/unit_factors.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/display.h"
#include "workspace/property_bar.h"
#include "workspace/starters.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "workspace/task_state.h"

#include <QMap>
#include <optional>

namespace biz {

using posting::PostingAborted;
using posting::retrying;
using runtime::Variant;

namespace {

ClosingView* g_view = nullptr;
DocumentPrinter* g_printer = nullptr;

const QString kVat = QStringLiteral("增值税");
const QString kNonVat = QStringLiteral("非增值税");

// The end of a close that met an error other than a busy one: whatever the posting wrote has been
// rolled back when this runs. The document stays as it was, current and listed with its lines.
[[noreturn]] void endAfterFailure(int number) {
    platform::MsgBox(posting::kFailureTag + QString::number(number), platform::vbOKOnly);
    platform::EndProgram();
}

// Runs a step under the close's handling of errors: busy errors retried, any other ends the
// program with the close's message.
void closingStep(const std::function<void()>& step) {
    try {
        retrying(step);
    } catch (const PostingAborted& e) {
        endAfterFailure(e.number());
    }
}

// A clean-up that another station may be doing at the same moment (it posted the same document,
// or saw it posted): a table already dropped (3078) or a row already deleted (3167) is the end the
// step wanted, not a failure.
constexpr int kTableMissing = 3078;
constexpr int kRecordDeleted = 3167;
void cleanupStep(const std::function<void()>& step) {
    try {
        retrying(step);
    } catch (const PostingAborted& e) {
        if (e.number() == kTableMissing || e.number() == kRecordDeleted) return;
        endAfterFailure(e.number());
    }
}

bool tableExists(dao::Database& db, const QString& table) {
    bool exists = false;
    closingStep([&] { exists = db.TableDefs().Exists(table); });
    return exists;
}

void dropLayoutTable(const QString& key) {
    if (key.isEmpty()) return;
    dao::DatabasePtr temp = requireDatabase(QStringLiteral("Temp.mdb"));
    if (!tableExists(*temp, key)) return;
    cleanupStep([&] { temp->TableDefs().Delete(key); });
    temp->RecordsetsRefresh();
}

// The task's row of WorkStatus (the first of the key and kind).
void removeListRow(const QString& key, const QString& kind) {
    cleanupStep([&] {
        auto rs = settingsDatabase()->OpenRecordset(QStringLiteral("Select * From WorkStatus Where KeyS = %1 and TagS = %2")
                                                        .arg(dao::SqlQuote(key), dao::SqlQuote(kind)));
        if (!rs->Eof()) rs->Delete();
    });
    settingsDatabase()->RecordsetsRefresh();
}

void updateExitCaption() {
    if (g_view) g_view->updateExitCaption();
}

// ---------------------------------------------------------------- close steps of other kinds

// Settlements posted under the task's number keep their number: the reserved row stays.
bool hasPostedSettlements(const QString& key) {
    bool posted = false;
    closingStep([&] {
        auto rs = businessDatabase()->OpenRecordset(
            QStringLiteral("Select NoS From Jie2Suan4_All Where T117 = ") + dao::SqlQuote(key), dao::dbOpenSnapshot);
        posted = !rs->Eof();
    });
    return posted;
}

void runCloseStep(CloseStep step, const QString& kind, const QString& key) {
    switch (step) {
    case CloseStep::DeleteTask:
        if (hasPostedSettlements(key)) {
            closingStep([] { posting::bindLineGridTo(QStringLiteral("temp2")); });
            dropLayoutTable(key);
        } else {
            closingStep([&] { DeleteTask(key, kind); });
        }
        break;
    case CloseStep::HidePanes:
        if (g_view) g_view->hidePanes();
        break;
    case CloseStep::SaveTrader:
        UpdateTraderFromProperties(g_view ? g_view->shownTraderIndex() : QString());
        break;
    case CloseStep::ReleaseLineGrid:
        closingStep([] { posting::bindLineGridTo(QStringLiteral("temp")); });
        break;
    case CloseStep::DropLayoutTable:
        dropLayoutTable(key);
        break;
    case CloseStep::SaveTaskState:
        closingStep([] { SaveRestoreTaskState(QStringLiteral("Print")); });
        break;
    case CloseStep::ClearTask:
        CurrentTaskKey().clear();
        CurrentTaskKind().clear();
        break;
    case CloseStep::ClearRecordKey:
        propertyBar().setText2(QString());
        break;
    case CloseStep::ListTasks:
        closingStep([] { SyncTaskList(QStringLiteral("Read")); });
        break;
    case CloseStep::ResetWorkspace:
        closingStep([] { ResetWorkspace(); });
        break;
    case CloseStep::HideDisplayResult:
        if (g_view) g_view->hideDisplayResult();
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

QString unitFactorText(const QString& message, const QString& code, const QString& unit) {
    return QStringLiteral("商品“%1”的计量单位“%2”：%3。单据没有过帐。").arg(code, unit, message);
}

class DocumentPosting {
public:
    DocumentPosting(const TaskKind& kind, const QString& key) : kind_(kind), p_(*kind.posting), key_(key), db_(*businessDatabase()) {}

    // Inside the transaction. Returns the outcome; throws PostingAborted.
    Outcome run() {
        if (!db_.TableDefs().Exists(key_)) return Outcome::AlreadyPosted;
        std::vector<Line> lines = readLines(db_, key_);
        // Every line's place and base quantity are known before anything is written.
        std::vector<QString> tables;
        std::vector<double> quantities;
        const posting::PlaceTables places(db_);
        for (const Line& line : lines) {
            const QString place = p_.trimPlace ? runtime::Trim(text(line, QStringLiteral("T22"))) : text(line, QStringLiteral("T22"));
            const std::optional<QString> table = places.find(place);
            if (!table) {
                refusal_ = unknownPlaceText(place, text(line, QStringLiteral("T5")), text(line, QStringLiteral("T10")));
                return Outcome::Refused;
            }
            tables.push_back(*table);
            const std::optional<double> quantity = baseQuantity(line);
            if (!quantity) return Outcome::Refused;
            quantities.push_back(*quantity);
        }

        posting::ensureHeaderRow(db_, kind_.headerTable, kind_.numberField, key_);
        WritePropertiesToRecord(QStringLiteral("%1 = %2").arg(kind_.numberField, dao::SqlQuote(key_)), kind_.headerTable);
        if (p_.readBackTaxKind) readTaxKind();
        retrying([&] {
            db_.Execute(QStringLiteral("Update %1 Set %2 = %3").arg(dao::SqlName(key_), kind_.numberField, dao::SqlQuote(key_)),
                        dao::dbFailOnError);
        });
        for (size_t i = 0; i < lines.size(); ++i) postLine(lines[i], tables[i], quantities[i]);
        posting::copyWorkTableToLines(db_, key_, p_.lineTable, p_.copyFilter);
        posting::dropWorkTable(db_, key_);
        return Outcome::Posted;
    }

    const QString& refusal() const { return refusal_; }

private:
    bool hasUnitRow(const QString& code, const QString& unit) {
        return posting::retryingValue<bool>([&] {
            auto rs = db_.OpenRecordset(QStringLiteral("Select * From Ji4Liang2Gui1Ge2 Where T17 = %1 And T5 = %2")
                                            .arg(dao::SqlQuote(unit), dao::SqlQuote(code)),
                                        dao::dbOpenSnapshot);
            return !rs->Eof();
        });
    }

    // The line's quantity in base units; nothing (with the refusal set) when its unit's factor is
    // a message: a wrong quantity is never posted.
    std::optional<double> baseQuantity(const Line& line) {
        const double quantity = number(line, p_.quantityField);
        if (p_.units == UnitConversion::None) return quantity;
        const QString code = text(line, QStringLiteral("T5"));
        const QString unit =
            p_.units == UnitConversion::WhenTrimmedUnitRow ? runtime::Trim(text(line, QStringLiteral("T17"))) : text(line, QStringLiteral("T17"));
        if (p_.units != UnitConversion::Always && !hasUnitRow(code, unit)) return quantity;
        const Variant factor = posting::retryingValue<Variant>([&] { return GetUnitFactor(code, unit); });
        if (factor.isString()) {
            refusal_ = unitFactorText(factor.displayText(), code, unit);
            return std::nullopt;
        }
        return factor.rawNumber() * quantity;
    }

    void readTaxKind() {
        retrying([&] {
            auto rs = db_.OpenRecordset(
                QStringLiteral("Select * From %1 Where %2 = %3").arg(kind_.headerTable, kind_.numberField, dao::SqlQuote(key_)),
                dao::dbOpenSnapshot);
            // The row was made sure of before the header was written.
            if (rs->Eof()) throw PostingAborted(3021);
            taxKind_ = rs->Value(QStringLiteral("T101")).displayText();
        });
    }

    std::optional<double> price(const Line& line) const {
        if (!p_.priceField.isEmpty()) return number(line, p_.priceField);
        if (taxKind_ == kNonVat) return number(line, QStringLiteral("T59"));
        if (taxKind_ == kVat) return number(line, QStringLiteral("T58"));
        return std::nullopt;
    }

    std::unique_ptr<dao::Recordset> openGoods(const QString& condition) {
        std::unique_ptr<dao::Recordset> rs;
        retrying([&] {
            rs = db_.OpenRecordset(QStringLiteral("Select *   From Shang1Pin3    Where ") + condition, dao::dbOpenDynaset,
                                   dao::dbDenyWrite);
        });
        return rs;
    }

    double stockOf(const QString& code) {
        return posting::retryingValue<double>([&] { return SumGoodsStock(code); });
    }

    // The goods row of the line with its new cost; the recordset stays on it for the rewrite.
    std::unique_ptr<dao::Recordset> goodsStep(const Line& line, double quantity) {
        const QString code = text(line, QStringLiteral("T5"));
        const QString name = text(line, QStringLiteral("T10"));
        const QString byCode = QStringLiteral("T5 = ") + dao::SqlQuote(code);
        const std::optional<double> p = price(line);

        std::unique_ptr<dao::Recordset> goods;
        bool averages = true;
        if (p_.cost == CostRule::StationCompletedAverage) {
            goods = openGoods(byCode + QStringLiteral(" And  T59 <> 0  And DeleteKey = ") + dao::SqlQuote(StationKey()));
            if (goods->Eof()) {
                averages = false;
                goods = openGoods(byCode);
            }
        } else {
            goods = openGoods(byCode);
        }

        if (goods->Eof()) {
            // A goods item the master does not know yet is created with the line's price as cost.
            retrying([&] {
                goods->AddNew();
                goods->SetValue(QStringLiteral("T5"), code);
                goods->SetValue(QStringLiteral("T10"), name);
                if (p) goods->SetValue(QStringLiteral("T54"), *p);
                goods->Update();
            });
            return openGoods(byCode);
        }

        std::optional<double> cost;
        if (averages) {
            const double stock = stockOf(code);
            const double old = goods->Value(QStringLiteral("T54")).isNull() ? 0.0 : goods->Value(QStringLiteral("T54")).toDouble();
            cost = posting::averageCost(old, stock, p, quantity, p_.cost == CostRule::AbsoluteAverage);
        } else {
            cost = p;
        }
        const bool rename = !(p_.cost == CostRule::StationCompletedAverage && averages);
        retrying([&] {
            goods->Edit();
            if (rename) {
                goods->SetValue(QStringLiteral("T5"), code);
                goods->SetValue(QStringLiteral("T10"), name);
            }
            if (cost) goods->SetValue(QStringLiteral("T54"), *cost);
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

    void postLine(const Line& line, const QString& placeTable, double quantity) {
        const QString code = text(line, QStringLiteral("T5"));
        std::unique_ptr<dao::Recordset> goods;
        if (p_.cost != CostRule::None) goods = goodsStep(line, quantity);
        posting::addPlaceStock(db_, placeTable, code, text(line, QStringLiteral("T10")), p_.sign * quantity, p_.addWhenZero);
        if (!p_.rewriteFields.isEmpty()) {
            if (!goods) goods = openGoods(QStringLiteral("T5 = ") + dao::SqlQuote(code));
            if (!goods->Eof()) rewriteGoods(*goods, line);
        }
        if (goods) goods->Close();
        if (p_.snapshot) retrying([&] { SnapshotGoods(code); });
    }

    const TaskKind& kind_;
    const PostingKind& p_;
    const QString key_;
    dao::Database& db_;
    QString taxKind_;
    QString refusal_;
};

// The posting in one transaction. Messages come after the rollback.
Outcome postInTransaction(const TaskKind& kind, const QString& key) {
    dao::Database& db = *businessDatabase();
    Outcome outcome = Outcome::Refused;
    QString refusal;
    try {
        std::optional<dao::Transaction> transaction;
        retrying([&] { transaction.emplace(db); });
        DocumentPosting posting(kind, key);
        outcome = posting.run();
        refusal = posting.refusal();
        if (outcome == Outcome::Posted) retrying([&] { transaction->commit(); });
    } catch (const PostingAborted& e) {
        // Rolled back: the document is shown with its lines again.
        try {
            if (db.TableDefs().Exists(key)) posting::bindLineGridTo(key);
        } catch (...) {
        }
        endAfterFailure(e.number());
    }
    if (outcome == Outcome::Refused) {
        platform::MsgBox(refusal, platform::vbOKOnly | platform::vbExclamation, kind.name);
    }
    return outcome;
}

void startNext(const TaskKind& kind) {
    closingStep([&] { RunTaskStarter(kind.id); });
}

// A close of a document that is posted already: nothing is written; the stale list row goes and
// no task is current.
void alreadyPosted(const TaskKind& kind, const QString& key) {
    platform::MsgBox(QStringLiteral("%1（%2）已经过帐，不能再次过帐。").arg(kind.name, key),
                     platform::vbOKOnly | platform::vbExclamation, kind.name);
    removeListRow(key, kind.name);
    dropLayoutTable(key);
    CurrentTaskKey().clear();
    CurrentTaskKind().clear();
    closingStep([] { SyncTaskList(QStringLiteral("Read")); });
    closingStep([] { ResetWorkspace(); });
}

Outcome closeDocument(const TaskKind& kind, const QString& key) {
    if (!kind.posting) {
        sayNotAvailable(kind.name);
        return Outcome::Refused;
    }
    if (kind.closing == ClosingFamily::Document && !CheckPropertiesComplete()) return Outcome::Refused;
    if (!tableExists(*businessDatabase(), key)) {
        alreadyPosted(kind, key);
        return Outcome::AlreadyPosted;
    }
    bool hasLines = true;
    try {
        retrying([&] { hasLines = CheckTaskHasLines(); });
    } catch (const PostingAborted& e) {
        // Another station posted the document between the look above and this read.
        if (e.number() != kTableMissing) endAfterFailure(e.number());
        alreadyPosted(kind, key);
        return Outcome::AlreadyPosted;
    }
    if (!hasLines) {
        startNext(kind);
        return Outcome::Discarded;
    }
    const Outcome outcome = postInTransaction(kind, key);
    switch (outcome) {
    case Outcome::Posted:
        removeListRow(key, kind.name);
        dropLayoutTable(key);
        startNext(kind);
        break;
    case Outcome::AlreadyPosted:
        alreadyPosted(kind, key);
        break;
    case Outcome::Refused:
    case Outcome::Discarded:
        break;
    }
    return outcome;
}

void printClosed(const TaskKind* closed, const QString& kind, const QString& key, bool posted) {
    if (!closed) return;
    const PrintAction action = printActionFor(*closed, closed->printOptions ? printSwitchOf(kind) : 2, CurrentTaskKind(), posted);
    if (action == PrintAction::None) return;
    if (!g_printer) {
        sayNotAvailable(QStringLiteral("打印单据"));
        return;
    }
    if (action == PrintAction::Receipt) g_printer->printReceipt(kind, key);
    else g_printer->printDocument(kind, key, action == PrintAction::Printer);
}

}  // namespace

void installClosingView(ClosingView* view) { g_view = view; }
void removeClosingView(ClosingView* view) {
    if (g_view == view) g_view = nullptr;
}
void installDocumentPrinter(DocumentPrinter* printer) { g_printer = printer; }
void removeDocumentPrinter(DocumentPrinter* printer) {
    if (g_printer == printer) g_printer = nullptr;
}

int printSwitchOf(const QString& kind) {
    if (kind.isEmpty()) return 2;
    std::optional<QString> value;
    try {
        value = ReadSetting(QStringLiteral("打印开关"), kind);
    } catch (const std::exception&) {
        // An unreadable switch prints nothing.
        return 2;
    }
    if (!value) return 2;
    bool ok = false;
    const int n = runtime::Trim(*value).toInt(&ok);
    return ok && n >= 0 && n <= 3 ? n : 2;
}

PrintAction printActionFor(const TaskKind& closed, int printSwitch, const QString& kindAfter, bool posted) {
    if (!posted || !closed.printOptions) return PrintAction::None;
    const TaskKind* after = findTaskKind(kindAfter);
    if (!after || after->is(TaskKindId::Query)) return PrintAction::None;
    switch (printSwitch) {
    case 0: return PrintAction::Printer;
    case 1: return PrintAction::Preview;
    case 3: return PrintAction::Receipt;
    default: return PrintAction::None;
    }
}

void CloseCurrentTask() {
    platform::SetPointer(platform::Pointer::ArrowBusy);
    const QString closedKind = CurrentTaskKind();
    const QString closedKey = CurrentTaskKey();
    const TaskKind* kind = findTaskKind(closedKind);
    const ClosingFamily family = kind ? kind->closing : ClosingFamily::None;

    bool posted = false;
    if (family == ClosingFamily::Document || family == ClosingFamily::ServiceRecord) {
        const Outcome outcome = closeDocument(*kind, closedKey);
        if (outcome == Outcome::Refused) {
            platform::SetPointer(platform::Pointer::Default);
            return;
        }
        posted = outcome == Outcome::Posted;
    } else if (family == ClosingFamily::Steps) {
        if (!kind->is(TaskKindId::Query)) removeListRow(closedKey, closedKind);
        for (CloseStep step : kind->closeSteps) runCloseStep(step, closedKind, closedKey);
    }

    printClosed(kind, closedKind, closedKey, posted);
    platform::SetPointer(platform::Pointer::Default);
    updateExitCaption();
}

}  // namespace biz
