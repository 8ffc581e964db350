#pragma once
// The property bar's option panels and print switch for the kind that became current: which of
// the reader, print and import panels the kind offers (its descriptor's flags), and the print
// option its own row 打印开关/<kind> stores, the row made with 2 (不打印单据) the first time. It runs
// whenever a task becomes current, from the function panel, the task bar or a resumed task, so
// the buttons always show the switch the posting of the current kind will read.

namespace biz {

class DataSession;
struct TaskKind;

// What the setup asks of the property bar; the bar's panels implement it.
class DocumentOptionsView {
public:
    virtual ~DocumentOptionsView() = default;
    // The panels offered (shown) for the kind; the others are hidden.
    virtual void offerPanels(bool reader, bool print, bool import) = 0;
    // Selects the print option of this mode (0 自动打印单据, 1 预览, 2 不打印单据, 3 使用微打).
    virtual void showPrintSwitch(int mode) = 0;
};

// For the kind that became current. No kind (the None kind): nothing changes. A kind without the print panel
// leaves the print options as they were and makes no row. The switch is read from the settings of `data`.
void SetupDocumentOptions(DataSession& data, const TaskKind& kind, DocumentOptionsView& view);

}  // namespace biz
