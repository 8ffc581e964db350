#include "runtime/clock.h"

namespace runtime {

namespace {
std::function<QDateTime()>& installed() {
    static std::function<QDateTime()> clock;
    return clock;
}
}  // namespace

void setClock(std::function<QDateTime()> clock) { installed() = std::move(clock); }
void resetClock() { installed() = nullptr; }

QDateTime currentDateTime() {
    const auto& clock = installed();
    return clock ? clock() : QDateTime::currentDateTime();
}

}  // namespace runtime
