/*
 * Folds texts into keys that match despite letter case or trailing blanks, and reads the number
 * out of two exception types by dynamic cast.
 */
#include "documents/doc_db.h"

#include "runtime/variant.h"

namespace biz::docdb {

QString textKey(const QString& text) {
    QString key = text.toCaseFolded();
    while (key.endsWith(QLatin1Char(' '))) key.chop(1);
    return key;
}

int errorNumber(const std::exception& e) {
    if (const auto* d = dynamic_cast<const dao::DaoError*>(&e)) return d->number();
    if (const auto* r = dynamic_cast<const runtime::RuntimeError*>(&e)) return r->number();
    return 0;
}

}  // namespace biz::docdb
