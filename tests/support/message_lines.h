#pragma once
// A message that tells an error with the engine's description below the procedure's tag and
// number: its first line, for tests about what leads to the message rather than its wording.

#include <QString>
#include <QStringList>

namespace testsupport {

inline QString firstLine(const QString& text) { return text.section(QStringLiteral("\r\n"), 0, 0); }

inline QStringList firstLines(const QStringList& texts) {
    QStringList lines;
    for (const QString& t : texts) lines << firstLine(t);
    return lines;
}

}  // namespace testsupport
