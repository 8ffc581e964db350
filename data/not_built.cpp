/*
 * Builds one fixed sentence around the caller's text, which is inserted as given, even when empty.
 */
#include "data/not_built.h"

#include "platform/platform.h"

namespace biz {

void sayNotAvailable(const QString& function) {
    platform::MsgBox(QStringLiteral("“") + function + QStringLiteral("”在本版本中尚未提供。"),
                     platform::vbOKOnly | platform::vbInformation);
}

}  // namespace biz
