#pragma once
// The scratch values of the field checks (documents/field_check_protocol.h), held by the
// documents' part of the session.

#include "runtime/variant.h"

#include <QString>

namespace biz {

// The scratch values the checks share. They live as long as the program and keep their last
// values between checks; a check reads only what it wrote during the same call, unless its rule
// says otherwise (the find operation leaves a value as it was when the bar lacks the caption).
struct CheckScratch {
    QString CheckValue1, CheckValue2, CheckValue3;
    double CheckAmount1 = 0, CheckAmount2 = 0, CheckAmount3 = 0;
    // The tax rate, then the converted price.
    double CheckPrice = 0;
    // The answer of the last confirmation box.
    runtime::Variant CheckVariant;
    // A list source kept while a refill runs.
    QString CheckLayoutValue;
    qint32 CheckCol = 0, CheckRow = 0;
    QString RefillCaption, RefillDatabaseName, RefillRecordsetName;
    qint16 CheckNumber = 0;
};

}  // namespace biz
