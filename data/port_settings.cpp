/*
 * Looks the name up among the platform's default ports first, so a settings key can redirect a
 * known port but never add one.
 */
#include "data/port_settings.h"

#include "data/program_settings.h"

namespace biz {

std::optional<platform::PortDevice> portDevice(const AppState& state, const QString& name) {
    std::optional<platform::PortDevice> device = platform::defaultPortDevice(name);
    if (device) device->path = programSetting(state, QStringLiteral("Ports/") + device->name, device->path);
    return device;
}

}  // namespace biz
