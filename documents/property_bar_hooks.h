#pragma once
// Seams between the property bar and the subsystems it hands over to: the document commands,
// the posting, the line grid, the routines on property values, the trees and dialogs. Each
// subsystem fills its hook when it exists (at the main window's load, or in a test); an empty
// hook means the part is not there yet, and the bar goes on without it.

#include <functional>

namespace biz {

struct PropertyBarHooks {
    // ---- the document commands and the posting
    // AddOrSubmitDocument(index): index 0 adds the bar as a line (or runs the kind's action), 1
    // submits the document.
    std::function<void(int index)> addOrSubmitDocument;
    // EditDocumentLine(index): in edit mode writes the bar back into the selected line.
    std::function<void(int index)> editDocumentLine;
    // CloseCurrentTask: posts or closes the task (second button reading "确定" or "退出").
    std::function<void()> closeCurrentTask;

    // ---- the routines on property values
    // LoadLineIntoProperties: the line selected in the line grid into the bar's rows.
    std::function<void()> loadLineIntoProperties;
    // FillDocumentDefaults: the default values of a new line or document.
    std::function<void()> fillDocumentDefaults;
    // SetPropertyBarNewMode: back to 新建 unless the line grid is busy or 新建 is selected.
    std::function<void()> setPropertyBarNewMode;
};

PropertyBarHooks& propertyBarHooks();
// Empties every hook (tests).
void resetPropertyBarHooks();

}  // namespace biz
