#pragma once
// The header of a quotation plan as its properties dialog shows and stores it: date, name, maker
// and remark (T49, T90, T37, T92 of its Biao4Jia4Dan1 row). The texts are stored trimmed with one
// blank after them, so an empty box stores " " and "A" is stored as "A ".

#include "dao/dao.h"

#include <QString>

namespace biz {

class TaskBarList;

namespace masters {

struct QuotationPlanHeader {
    bool found = false;
    double date = 0;  // a date serial
    QString name;
    QString maker;
    QString remark;
};

// The plan of that number; found false when it has no row.
QuotationPlanHeader loadQuotationPlan(dao::Database& db, const QString& key);

// The text as stored: trimmed, one blank after it.
QString storedPlanText(const QString& typed);

// Stores the header into the plan `key` and gives the list item of that key the name as typed.
// A name that another plan bears (its stored trailing blank does not count) is refused with
// "已存在同名报价单！" and nothing is written: false.
bool saveQuotationPlan(dao::Database& db, TaskBarList& list, const QString& key, const QuotationPlanHeader& header);

}  // namespace masters
}  // namespace biz
