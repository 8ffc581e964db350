#include "printing/printing_session.h"

#include <QtGlobal>

namespace biz {

PrintingSession& currentPrintingSession() {
    auto* session = dynamic_cast<PrintingSession*>(&currentSession());
    if (!session) qFatal("the program's session has no PrintingSession part");
    return *session;
}

}  // namespace biz
