#pragma once
// Key tests of the field checks: whether a typed goods code, goods name, barcode, source
// document number, quotation scheme name or complaint number is known. Each runs one query on
// the business database it is handed (two for the barcode) with the argument quoted as it is
// (only the quotation name is trimmed first); database errors go to the caller.
//
// The numbering rule behind every document number (SmallestFreeNumber) lives with the task keys
// in workspace/task_model.h and is reachable through this header too.

#include "workspace/task_model.h"

#include <QString>

namespace dao {
class Database;
}

namespace biz {

// True when the code is blank or no goods row (Shang1Pin3.T5) has it.
bool IsGoodsCodeMissing(dao::Database& business, const QString& code);
// True when the name is blank or no goods row (Shang1Pin3.T10) has it.
bool IsGoodsNameMissing(dao::Database& business, const QString& name);
// True when the number is blank or no purchase header (Go4Jin4Dan1Ju4.T102) has it.
bool IsPurchaseVoucherMissing(dao::Database& business, const QString& number);
// True when the number is blank or no wholesale header (Pi1Fa2Dan1Ju4.T111) has it.
bool IsWholesaleVoucherMissing(dao::Database& business, const QString& number);
// The same test under the name the checks of 批发退补价 use.
bool IsWholesaleVoucherAbsent(dao::Database& business, const QString& number);
// True when the trimmed name is blank or no quotation scheme (Biao4Jia4Dan1.T90) has it.
bool IsQuotationMissing(dao::Database& business, const QString& name);
// True when the barcode is free: blank, "0" after trimming, or held neither by a goods row
// (Shang1Pin3.T16) nor by a line of the current task's working table. The working table is only
// asked when the goods table does not hold the barcode; a missing working table is an error of
// the caller.
bool IsBarcodeMissing(dao::Database& business, const QString& taskKey, const QString& barcode);
// True when at least one complaint line (TouShuDan_All.T217) has the number; no blank test.
bool ComplaintExists(dao::Database& business, const QString& number);

}  // namespace biz
