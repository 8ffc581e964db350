#include "documents/field_checks.h"

namespace biz {

// The kinds' checks come with their chains.
void installFieldChecks(std::function<FieldCheckEditor*()>) {}

}  // namespace biz
