#include "printing/print_switch.h"

#include "documents/closing.h"
#include "runtime/functions.h"
#include "workspace/task_model.h"

namespace biz {

void SetupDocumentOptions(DocumentOptionsView& view) {
    if (runtime::Trim(CurrentTaskKind()).isEmpty()) return;
    const TaskKind* kind = findTaskKind(CurrentTaskKind());
    const bool print = kind && kind->printOptions;
    view.offerPanels(kind && kind->readerPanel, print, kind && kind->importPanel);
    // The posting reads the same row, so what the buttons show is what the next posting does.
    if (print) view.showPrintSwitch(printSwitchOf(*kind));
}

}  // namespace biz
