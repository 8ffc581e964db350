/*
 * Free-function forms of two window calls, passed straight to the given view.
 */
#include "workspace/main_window_view.h"

namespace biz {

void ShowSnapshotCover(MainWindowView& window) { window.coverForRebuild(); }
void SetTaskBarLabelEditManual(MainWindowView& window) { window.setTaskBarLabelEditManual(); }

}  // namespace biz
