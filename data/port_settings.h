#pragma once
// The device behind each port name of the settings (COM1 to COM16, LPT1 to LPT3): the key
// Ports/<name> of the program settings file, or the name's default device. Receipt printers and
// card readers both reach their ports through it.

#include "platform/ports.h"

#include <optional>

namespace biz {

struct AppState;

// nullopt for a name that is none of the nineteen.
std::optional<platform::PortDevice> portDevice(const AppState& state, const QString& name);

}  // namespace biz
