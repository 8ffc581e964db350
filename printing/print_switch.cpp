#include "printing/print_switch.h"

#include "documents/closing.h"
#include "runtime/functions.h"
#include "workspace/task_kinds.h"

namespace biz {

void SetupDocumentOptions(DataSession& data, const TaskKind& kind, DocumentOptionsView& view) {
    if (kind.id == TaskKindId::None) return;
    view.offerPanels(kind.readerPanel, kind.printOptions, kind.importPanel);
    // The posting reads the same row, so what the buttons show is what the next posting does.
    if (kind.printOptions) view.showPrintSwitch(printSwitchOf(data, kind));
}

}  // namespace biz
