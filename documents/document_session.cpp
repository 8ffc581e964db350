#include "documents/document_session.h"

#include <QtGlobal>

namespace biz {

DocumentSession& currentDocumentSession() {
    auto* session = dynamic_cast<DocumentSession*>(&currentSession());
    if (!session) qFatal("the program's session has no DocumentSession part");
    return *session;
}

}  // namespace biz
