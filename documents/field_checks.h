#pragma once
// The field checks of the task kinds, registered for the property bar's dispatcher.

#include "documents/field_check_bar.h"
#include "documents/field_check_dispatch.h"

#include <functional>

namespace biz {

// Registers every field check built so far. A check works on the bar's state of the session it is
// handed and on the editors `editor` gives when it runs; while it gives none, a check leaves the
// verdict as the caller preset it. The main window's load registers them in its session; tests may in theirs.
void addFieldChecks(FieldCheckRegistry& checks, std::function<FieldCheckEditor*()> editor);

}  // namespace biz
