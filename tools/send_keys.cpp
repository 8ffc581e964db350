/*
 * Rounds a typed delay to whole seconds and lays out the points of a pointer glide, keeping no
 * state between calls.
 */
#include "tools/send_keys.h"

#include "runtime/functions.h"

#include <cmath>
#include <cstdlib>

namespace biz::tools {

std::optional<int> operationDelay(const QString& text) {
    // Rounding comes before the range check: 2.5 gives 2, and 65.5 becomes 66 and is refused.
    const double seconds = std::nearbyint(runtime::Val(text));
    if (seconds < 0 || seconds > kLongestDelaySeconds) return std::nullopt;
    return int(seconds);
}

QList<QPoint> glidePath(QPoint from, QPoint target) {
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    QList<QPoint> path;
    QPoint at = from;
    for (;;) {
        const int dx = target.x() - at.x(), dy = target.y() - at.y();
        if (std::abs(dy) >= 2 || std::abs(dx) >= 2) {
            // An axis 1 pixel off overshoots and swings back while the other is still far: (0,0)
            // to (5,1) gives (2,2), (4,0), (5,1).
            at += QPoint(sign(dx) * 2, sign(dy) * 2);
            path << at;
        } else {
            path << target;
            return path;
        }
    }
}

}  // namespace biz::tools
