#include "workspace/main_window_view.h"

namespace biz {

void ShowSnapshotCover() { mainWindowView().coverForRebuild(); }
void SetTaskBarLabelEditManual() { mainWindowView().setTaskBarLabelEditManual(); }

}  // namespace biz
