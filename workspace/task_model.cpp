#include "workspace/task_model.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/task_kinds.h"

#include <QSet>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

namespace biz {

namespace {

// Attempts of NewTask that may fail with the same error (other than busy and record lock)
// before the error goes to the caller.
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

void reserveKey(const TaskKind& kind) {
    dao::DatabasePtr db = requireDatabase(QStringLiteral(".\\DataVOV.mdb"));
    // Deny writes before the search and keep them denied until the reserved row is saved:
    // between the two, no other station may take the number.
    auto header = db->OpenRecordset(kind.headerTable, dao::dbOpenDynaset, dao::dbDenyWrite);
    const qint64 number = SmallestFreeNumber(kind.headerTable, kind.numberField);
    CurrentTaskKey() = numberedKey(kind.prefix, number);
    header->AddNew();
    header->SetValue(kind.numberField, CurrentTaskKey());
    header->Update();
    header->Close();
}

}  // namespace

qint64 SmallestFreeNumber(const QString& source, const QString& field) {
    auto rs = requireDatabase(QStringLiteral(".\\DataVOV.mdb"))->OpenRecordset(source, dao::dbOpenSnapshot, dao::dbReadOnly);
    QSet<qint64> used;
    qint64 previous = 1;
    while (!rs->Eof()) {
        std::optional<qint64> number;
        try {
            const runtime::Variant value = rs->Value(field);
            if (!value.isNull()) number = keyNumber(value);
        } catch (const runtime::RuntimeError&) {
            // A number that does not read as one keeps the previous row's number, as the
            // search always did; a column the table lacks (3265) goes to the caller.
        }
        previous = number.value_or(previous);
        used.insert(previous);
        rs->MoveNext();
    }
    rs->Close();
    qint64 candidate = 1;
    while (used.contains(candidate)) ++candidate;
    return candidate;
}

void NewTask() {
    const TaskKind* kind = findTaskKind(CurrentTaskKind());
    if (!kind || (kind->keyForm != TaskKeyForm::Numbered && kind->keyForm != TaskKeyForm::Fixed)) {
        platform::EndProgram(0);
    }
    if (kind->keyForm == TaskKeyForm::Fixed) {
        CurrentTaskKey() = kind->fixedKey;
        return;
    }

    int lastNumber = 0;
    int repeats = 0;
    for (;;) {
        int number = 0;
        std::exception_ptr failure;
        try {
            reserveKey(*kind);
            return;
        } catch (const dao::DaoError& e) {
            number = e.number();
            failure = std::current_exception();
        } catch (const runtime::RuntimeError& e) {
            number = e.number();
            failure = std::current_exception();
        }
        if (number == 3260) continue;
        if (isBusyError(number)) {
            showBusyMessage();
            lastNumber = 0;
            repeats = 0;
            continue;
        }
        platform::MsgBox(QStringLiteral("GoSub_84  ") + QString::number(number), platform::vbOKOnly);
        repeats = number == lastNumber ? repeats + 1 : 1;
        lastNumber = number;
        if (repeats >= kRepeatedErrorLimit) {
            // No number was reserved: the caller must not go on under the key formed on the way.
            CurrentTaskKey().clear();
            std::rethrow_exception(failure);
        }
    }
}

}  // namespace biz
