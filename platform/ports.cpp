/*
 * Maps port names to devices and sends bytes to them, through QSerialPort for a serial line and as
 * a plain device file for a printer port. Failing steps of a write end in fail(), which stores the
 * reason if the caller wants it and returns false.
 */
#include "platform/ports.h"

#include <QFile>
#include <QSerialPort>

namespace platform {

namespace {

// Limits each single wait, not the whole job: a long output may take longer as long as bytes keep
// leaving.
constexpr int kWriteTimeoutMs = 5000;

bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

}  // namespace

QStringList portNames() {
    QStringList names;
    for (int n = 1; n <= 16; ++n) names << QStringLiteral("COM%1").arg(n);
    for (int n = 1; n <= 3; ++n) names << QStringLiteral("LPT%1").arg(n);
    return names;
}

std::optional<PortDevice> defaultPortDevice(const QString& name) {
    // " com3 " becomes "COM3" and gives /dev/ttyS2; the whole text is compared, so "COM03" and
    // "COM17" match nothing.
    const QString wanted = name.trimmed().toUpper();
    for (int n = 1; n <= 16; ++n)
        if (wanted == QStringLiteral("COM%1").arg(n)) return PortDevice{wanted, QStringLiteral("/dev/ttyS%1").arg(n - 1), true};
    for (int n = 1; n <= 3; ++n)
        if (wanted == QStringLiteral("LPT%1").arg(n)) return PortDevice{wanted, QStringLiteral("/dev/usb/lp%1").arg(n - 1), false};
    return std::nullopt;
}

// A false result does not mean that nothing was sent: part of the bytes may have left before the
// failure.
bool writeToPort(const PortDevice& device, const QByteArray& bytes, QString* error) {
    if (device.serial) {
        QSerialPort port;
        port.setPortName(device.path);
        if (!port.open(QIODevice::WriteOnly)) return fail(error, port.errorString());
        port.setBaudRate(QSerialPort::Baud9600);
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(QSerialPort::OneStop);
        port.setFlowControl(QSerialPort::NoFlowControl);
        if (port.write(bytes) != bytes.size()) return fail(error, port.errorString());
        // write() only queues the bytes, so they are drained here before the port is closed.
        while (port.bytesToWrite() > 0)
            if (!port.waitForBytesWritten(kWriteTimeoutMs)) return fail(error, port.errorString());
        port.close();
        return true;
    }
    // A printer port is a device: it must exist already, and writing it truncates nothing.
    if (!QFile::exists(device.path)) return fail(error, QStringLiteral("no such device"));
    QFile file(device.path);
    // Unbuffered, so that write() reports what the device took rather than what a buffer held.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return fail(error, file.errorString());
    if (file.write(bytes) != bytes.size()) return fail(error, file.errorString());
    file.close();
    return true;
}

}  // namespace platform
