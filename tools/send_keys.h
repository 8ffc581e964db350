#pragma once
// The send-keys tool's logic: the delay of an operation and the path of the pointer's glide. The
// tool drives the program's own windows only, through Qt events: it never injects input into
// the system.

#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

namespace biz::tools {

// The longest delay a timer can wait, in seconds.
inline constexpr int kLongestDelaySeconds = 65;

// The delay box's whole seconds: the number at its start, halves to the even neighbour; nothing
// when it lies outside 0 to 65 seconds (the window refuses it).
std::optional<int> operationDelay(const QString& text);

// The positions a glide from `from` to `target` passes through, one per pass: 2 pixels along
// each axis toward the target while either axis is 2 pixels or more away, then the target itself.
QList<QPoint> glidePath(QPoint from, QPoint target);

// The pending operation of the tool: at most one waits for its delay.
enum class SimOperation { None = 0, Type = 1, Glide = 2, CaptureScreen = 3, CaptureActive = 4 };

}  // namespace biz::tools
