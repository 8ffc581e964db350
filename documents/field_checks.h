#pragma once
// The field checks of the task kinds, installed into the property bar's dispatcher.

#include "documents/field_check_bar.h"

#include <functional>

namespace biz {

// Installs every field check built so far. A check works on the bar's state (propertyBar()) and
// on the editors `editor` gives when it runs; while it gives none, a check leaves the verdict as the
// caller preset it. The main window's load runs it beside the other routines it installs; tests
// may.
void installFieldChecks(std::function<FieldCheckEditor*()> editor);

}  // namespace biz
