#pragma once
// The printing's part of the program session: the pages of the spool file the preview shows.

#include "documents/document_session.h"
#include "printing/preview_pages.h"

namespace biz {

class PrintingSession : public DocumentSession {
public:
    PreviewPages& previewPages() { return previewPages_; }

private:
    PreviewPages previewPages_;
};

// The newest printing session alive, for the code that does not yet receive it by reference.
PrintingSession& currentPrintingSession();

}  // namespace biz
