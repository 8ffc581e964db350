#pragma once
// Caption tables: checks, or parts of checks, whose rows only say what is done with a caption.
// Each row names captions (field codes or literal captions) and one treatment; the table becomes
// chain rules in its order, so a caption named twice is decided by its first row. The query
// conditions and the decoration-project entries are such tables whole; the settlement, the
// receivables register and the service records read their plain rows from tables too.

#include "documents/field_check_protocol.h"

#include <QList>

namespace biz {

enum class RowTreatment {
    Preset,       // nothing: the verdict stays as the caller preset it (dates, computed rows)
    Accept,       // accepted as typed
    Listed,       // the list test; refused: "错误！" + caption + "名称非法，请重新录入。"
    ListedEntry,  // the list test; refused: "错误！" + caption + "非法，请重新录入。"
    ListedQuiet,  // the list test; refused without a message
    Lenient,      // the list test, then accepted whatever it said
    WholeNumber,  // Val floored (-2.5 gives -3), written back, accepted
    Month,        // WholeNumber, then 1 to 12, or a beep and the range message
    NotZero,      // Val of 0 refused with "错误！" + caption + "不能为零，请重新录入。"; else rewritten
                  // as its number and accepted
    FirstFifty,   // cut to its first 50 characters, accepted
};

struct CaptionTableRow {
    QList<CaptionKey> keys;
    RowTreatment treatment;
};
using CaptionTable = QList<CaptionTableRow>;

// Rows of field codes and of literal captions.
CaptionTableRow byCodes(std::initializer_list<const char*> fieldCodes, RowTreatment treatment);
CaptionTableRow byCaptions(std::initializer_list<const char*> captions, RowTreatment treatment);

// The table as chain rules, in its order.
CheckChain tableRules(const CaptionTable& table);
// The step of one treatment.
CheckStep treatmentStep(RowTreatment treatment);

// The list test with its refusal "错误！" + caption + `suffix` (no beep). True when accepted.
bool listedOrRefused(FieldCheckCall& call, const QString& suffix);
// Val of the edited row not 0, else refused as NotZero says; accepted rows are rewritten as their
// number. True when accepted.
bool checkNotZero(FieldCheckCall& call);

// 查询: the conditions of a query task. Accepted as typed they are values, which the query quotes
// when it builds its statement.
CheckChain queryConditionChain();
// 装饰工程单: the entries of a decoration-project contract.
CheckChain decorationProjectChain();

}  // namespace biz
