#include "queries/query_catalogue.h"

namespace biz {

void describeRetailQueries(QueryEntry& e) {
    if (e.number == 2) {
        e.source = QStringLiteral("Gui4Tai2Ling2Shou4Dan1Ju4");
        e.guard = QStringLiteral(" and NoS < 0");
        e.summary = {{QStringLiteral("T14"), QStringLiteral("总应收金额合计")},
                     {QStringLiteral("T48"), QStringLiteral("总实收金额合计")}};
        e.moveLast = true;
    }
}

}  // namespace biz
