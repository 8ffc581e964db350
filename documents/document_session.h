#pragma once
// The documents' part of the program session: the number pad of a drop and the checks'
// scratch values.

#include "documents/field_check_protocol.h"
#include "documents/number_pad.h"
#include "workspace/workspace_session.h"

namespace biz {

class DocumentSession : public WorkspaceSession {
public:
    NumberPad& numberPad() { return numberPad_; }
    CheckScratch& checkScratch() { return checkScratch_; }

private:
    NumberPad numberPad_;
    CheckScratch checkScratch_;
};

// The newest document session alive, for the code that does not yet receive it by reference.
DocumentSession& currentDocumentSession();

}  // namespace biz
