#pragma once
// What a command says when the routine it stands for is not in this build yet.

#include <QString>

namespace biz {

// "“<function>”在本版本中尚未提供。" in a message box (OK, information).
void sayNotAvailable(const QString& function);

}  // namespace biz
