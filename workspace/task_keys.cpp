#include "workspace/task_model.h"

#include "dao/dao.h"
#include "data/busy_retry.h"
#include "data/user_rights.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/task_kinds.h"
#include "workspace/workspace_session.h"

#include <QSet>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

namespace biz {

namespace {

// Attempts of NewTask that may fail with an error other than busy and record lock, whichever
// errors they are, before the last one goes to the caller.
const int kRepeatedErrorLimit = 3;

// The number a key's last eight characters begin with, as the runtime reads a number out of
// text (rounded half to even); nullopt when it does not fit 32 bits.
std::optional<qint64> keyNumber(const runtime::Variant& value) {
    const double v = runtime::Val(runtime::Right(value.displayText(), 8));
    if (!std::isfinite(v)) return std::nullopt;
    const double r = std::nearbyint(v);  // the default rounding mode: halves to even
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint64(r);
}

// An error of the work done along with the reservation: it is the caller's, not the reservation's.
struct AlongFailed {
    std::exception_ptr error;
};

void reserveKey(WorkspaceSession& ws, const TaskKind& kind, const std::function<void()>& alongWithTheKey) {
    dao::DatabasePtr db = ws.data().businessDatabase();
    // A reservation cut short (the process killed, the disk failing) leaves no row, and none of
    // what the caller builds under the key.
    std::optional<dao::Transaction> transaction;
    if (alongWithTheKey) transaction.emplace(*db);
    {
        // Deny writes before the search and keep them denied until the reserved row is saved:
        // between the two, no other station may take the number.
        auto header = db->OpenRecordset(kind.headerTable, dao::dbOpenDynaset, dao::dbDenyWrite);
        const qint64 number = SmallestFreeNumber(*db, kind.headerTable, kind.numberField);
        ws.setCurrentTask({kind.id, numberedKey(kind.prefix, number)});
        header->AddNew();
        header->SetValue(kind.numberField, ws.currentTask().key);
        header->Update();
        header->Close();
    }
    if (!alongWithTheKey) return;
    try {
        alongWithTheKey();
    } catch (...) {
        throw AlongFailed{std::current_exception()};
    }
    transaction->commit();
}

}  // namespace

bool UserMayWorkIn(DataSession& data, const TaskKind& kind) {
    if (kind.is(TaskKindId::None)) return true;
    return CheckUserRight(data, kind.right());
}

bool EnterTaskKind(WorkspaceSession& ws, const CurrentTask& entered, const CurrentTask& refusedTo) {
    ws.setCurrentTask(entered);
    if (UserMayWorkIn(ws.data(), taskKind(entered.kind))) return true;
    ws.setCurrentTask(refusedTo);
    return false;
}

bool EnterTaskKind(WorkspaceSession& ws, TaskKindId kind) {
    const QString key = ws.currentTask().key;
    return EnterTaskKind(ws, {kind, key}, {TaskKindId::None, key});
}

qint64 SmallestFreeNumber(dao::Database& db, const QString& source, const QString& field) {
    auto numberIn = [](const runtime::Variant& value) -> std::optional<qint64> {
        try {
            if (!value.isNull()) return keyNumber(value);
        } catch (const runtime::RuntimeError&) {
            // A number that does not read as one keeps the previous row's number, as the
            // search always did.
        }
        return std::nullopt;
    };
    auto numberOf = [&](dao::Field f) -> std::optional<qint64> {
        try {
            return numberIn(f.Value());
        } catch (const runtime::RuntimeError&) {
            return std::nullopt;  // as above
        }
    };
    QSet<qint64> used;
    const QString table = source.trimmed();
    const bool isTable = !table.contains(QLatin1Char(' ')) && !table.startsWith(QLatin1Char('[')) &&
                         db.TableDefs().Exists(table) && db.TableDefs().Item(table).HasField(field);
    if (isTable) {
        // A row whose field gives no number counts with the number of the row before it, which is
        // among the numbers already; only rows before the first one that gives a number count
        // with 1. So the first row in stored order tells whether 1 is taken that way, and the
        // other rows count in any order.
        const QString column = dao::SqlName(field), from = dao::SqlName(table);
        auto first = db.OpenRecordset(QStringLiteral("Select Top 1 %1 From %2").arg(column, from), dao::dbOpenSnapshot,
                                      dao::dbReadOnly);
        if (!first->Eof() && !numberOf(first->Fields(0))) used.insert(1);
        first->Close();
        if (db.EnsureTrailingNumbers(table, field)) {
            // Keys ending in eight digits give those digits' number, and the database keeps which
            // are free; only the few other keys are read here.
            for (const runtime::Variant& key : db.KeysWithoutTrailingNumber(table, field))
                if (const auto number = numberIn(key)) used.insert(*number);
            qint64 candidate = db.FreeTrailingNumber(table, field, 1);
            while (used.contains(candidate)) candidate = db.FreeTrailingNumber(table, field, candidate + 1);
            return candidate;
        }
        auto rs = db.OpenRecordset(QStringLiteral("Select %1 From %2 Order By %1").arg(column, from), dao::dbOpenSnapshot,
                                   dao::dbReadOnly);
        for (; !rs->Eof(); rs->MoveNext())
            if (const auto number = numberOf(rs->Fields(0))) used.insert(*number);
        rs->Close();
    } else {
        // A query, or a column the table lacks (3265 from the first row, as always).
        auto rs = db.OpenRecordset(source, dao::dbOpenSnapshot, dao::dbReadOnly);
        qint64 previous = 1;
        for (; !rs->Eof(); rs->MoveNext()) {
            previous = numberOf(rs->Fields(field)).value_or(previous);
            used.insert(previous);
        }
        rs->Close();
    }
    qint64 candidate = 1;
    while (used.contains(candidate)) ++candidate;
    return candidate;
}

void NewTask(WorkspaceSession& ws) { NewTask(ws, {}); }

void NewTask(WorkspaceSession& ws, const std::function<void()>& alongWithTheKey) {
    const TaskKind& kind = ws.currentKind();
    if (kind.keyForm != TaskKeyForm::Numbered && kind.keyForm != TaskKeyForm::Fixed) {
        platform::EndProgram(0);
    }
    if (kind.keyForm == TaskKeyForm::Fixed) {
        ws.setCurrentTask({kind.id, kind.fixedKey});
        return;
    }

    int failures = 0;
    try {
        retryWhileBusy([&] { reserveKey(ws, kind, alongWithTheKey); }, [&](const StepError& error) -> bool {
            platform::MsgBox(taggedErrorText(QStringLiteral("GoSub_84  "), error), platform::vbOKOnly);
            // Counted over the whole call: errors that take turns, or that come between busy
            // spells, hold the user no longer than one error that keeps coming back.
            if (++failures < kRepeatedErrorLimit) return true;
            // No number was reserved: the caller must not go on under the key formed on the way.
            ws.setCurrentTask({kind.id, QString()});
            throw;
        });
    } catch (const AlongFailed& along) {
        ws.setCurrentTask({kind.id, QString()});
        std::rethrow_exception(along.error);
    }
}

}  // namespace biz
