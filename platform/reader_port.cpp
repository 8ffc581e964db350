/*
 * Reads text from a serial line. A number is chosen while the port is closed, open() turns it into
 * a device and its settings through lineOf_, and readAll() is then polled for what has arrived.
 * Errors in choosing and opening are thrown as RuntimeError, whereas reading a closed or silent
 * port just gives an empty string. The port and its decoder are created and dropped together.
 */
#include "platform/reader_port.h"

#include "runtime/variant.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QStringDecoder>

namespace platform {

namespace {

[[noreturn]] void fail(int number, const QString& description) {
    throw runtime::RuntimeError(number, description);
}

// Case and surrounding blanks do not matter; an empty or unknown word means no parity.
QSerialPort::Parity parityOf(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QStringLiteral("even")) return QSerialPort::EvenParity;
    if (t == QStringLiteral("odd")) return QSerialPort::OddParity;
    if (t == QStringLiteral("mark")) return QSerialPort::MarkParity;
    if (t == QStringLiteral("space")) return QSerialPort::SpaceParity;
    return QSerialPort::NoParity;
}

}  // namespace

// Several causes share a number: a missing device gives 68, the same as open() throws when its own
// check of the path fails.
int readerPortErrorNumber(int serialPortError) {
    switch (static_cast<QSerialPort::SerialPortError>(serialPortError)) {
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::UnsupportedOperationError:
        return 68;
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
        return 8005;
    case QSerialPort::NotOpenError:
        return 8012;
    case QSerialPort::ResourceError:
        return 8010;
    case QSerialPort::ReadError:
        return 8020;
    default:
        return 8015;
    }
}

SerialReaderPort::SerialReaderPort(std::function<SerialLine(int)> lineOf) : lineOf_(std::move(lineOf)) {}

SerialReaderPort::~SerialReaderPort() = default;

// The range is checked first, so 17 gives 8002 even while the port is open.
void SerialReaderPort::setPortNumber(int number) {
    if (number < 1 || number > 16) fail(8002, QStringLiteral("Invalid port number"));
    if (isOpen()) fail(8000, QStringLiteral("Operation not valid while the port is open"));
    number_ = number;
}

void SerialReaderPort::open() {
    if (isOpen()) fail(8005, QStringLiteral("Port already open"));
    const SerialLine line = lineOf_ ? lineOf_(number_) : SerialLine{};
    // Only character devices are serial lines: a mapping that names an ordinary file or a folder
    // is a device that is not there.
    const QFileInfo info(line.device);
    if (line.device.isEmpty() || !info.exists() || info.isDir() || info.isFile())
        fail(68, QStringLiteral("Device unavailable"));

    // Held locally until each setting is accepted: a throw on the way frees it and leaves port_
    // empty, so isOpen() stays false and open() can be tried again.
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(line.device);
    if (!port->open(QIODevice::ReadOnly)) fail(readerPortErrorNumber(port->error()), port->errorString());
    const bool set = port->setBaudRate(9600) && port->setDataBits(QSerialPort::Data8) &&
                     port->setParity(parityOf(line.parity)) &&
                     port->setStopBits(line.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                     port->setFlowControl(QSerialPort::NoFlowControl);
    if (!set) {
        // Read before close(), which resets the error text.
        const QString why = port->errorString();
        port->close();
        fail(8015, why);
    }
    port_ = std::move(port);
    // A new decoder for each opening, so half a character left from an earlier one cannot spoil
    // the first text.
    decoder_ = std::make_unique<QStringDecoder>("GBK");
}

// May be called on a closed port, where it changes nothing.
void SerialReaderPort::close() {
    if (port_) port_->close();
    port_.reset();
    decoder_.reset();
}

bool SerialReaderPort::isOpen() const { return port_ && port_->isOpen(); }

QString SerialReaderPort::readAll() {
    if (!isOpen()) return QString();
    // The poll runs from a timer without returning to the event loop in between, so the port is
    // asked for what the device holds now.
    port_->waitForReadyRead(0);
    const QByteArray bytes = port_->readAll();
    if (bytes.isEmpty()) return QString();
    // Without a usable GBK decoder each byte becomes one character, so plain ASCII still reads
    // correctly.
    if (!decoder_ || !decoder_->isValid()) return QString::fromLatin1(bytes);
    // The decoder keeps its state between calls: if one poll ends with byte C4 and the next begins
    // with E3, the second returns "你" whole.
    return (*decoder_)(bytes);
}

}  // namespace platform
