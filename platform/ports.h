#pragma once
// The ports of the desktop's device names: "COM1" to "COM16" (serial lines) and "LPT1" to "LPT3"
// (printer ports). One mapping takes each name to a device of this machine; the program settings
// file may name another device for any of them. Only these nineteen names are ever opened, so a
// typed path can never reach (and truncate) an ordinary file.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

struct PortDevice {
    QString name;    // "COM3", as the desktop names it
    QString path;    // "/dev/ttyS2"
    bool serial = false;
};

// The nineteen names, COM1 to COM16 then LPT1 to LPT3.
QStringList portNames();
// The device a name stands for by default: COM<n> is /dev/ttyS<n-1>, LPT<n> is /dev/usb/lp<n-1>.
// The name is compared without regard to case, blanks around it ignored; nullopt for any other
// text.
std::optional<PortDevice> defaultPortDevice(const QString& name);

// Writes the bytes to the device: a serial line is opened at 9600 baud, 8 data bits, no parity,
// one stop bit; a printer port is opened for writing as a file (never created). False, with the
// reason in `error`, when the device cannot be opened or the bytes cannot all be written.
bool writeToPort(const PortDevice& device, const QByteArray& bytes, QString* error = nullptr);

}  // namespace platform
