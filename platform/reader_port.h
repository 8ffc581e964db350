#pragma once
// The serial port of the barcode and card reader, as the reader's logic drives it: a port
// number (COM<n>), closed and opened, read whole. Errors are raised as runtime::RuntimeError
// with the numbers of the serial-port control the reader's settings handling knows:
//   68    device unavailable (the port's device is missing or is no serial line)
//   8002  invalid port number (not 1 to 16)
//   8005  port already open (by this port or another program)
//   8012  the device is not open
//   8010, 8015, 8020  hardware not available, line settings refused, read failed
// Bytes arrive as GBK and are decoded into text; a character split over two reads is kept until
// its second byte arrives.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QSerialPort;
class QStringDecoder;

namespace platform {

class ReaderPort {
public:
    virtual ~ReaderPort() = default;
    virtual void setPortNumber(int number) = 0;
    virtual int portNumber() const = 0;
    virtual void open() = 0;
    // Closing a closed port does nothing.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Everything that waits, decoded; "" when the port is closed.
    virtual QString readAll() = 0;
};

// The serial line of a port: its device and its parity and stop bits.
struct SerialLine {
    QString device;            // "/dev/ttyS2"
    QString parity = QStringLiteral("none");  // none, even, odd, mark, space
    int stopBits = 1;          // 1 or 2
};

// The reader port over QSerialPort at 9600 baud, 8 data bits. `lineOf` gives the line of a port
// number (COM<n>).
class SerialReaderPort : public ReaderPort {
public:
    explicit SerialReaderPort(std::function<SerialLine(int number)> lineOf);
    ~SerialReaderPort() override;

    void setPortNumber(int number) override;
    int portNumber() const override { return number_; }
    void open() override;
    void close() override;
    bool isOpen() const override;
    QString readAll() override;

private:
    std::function<SerialLine(int)> lineOf_;
    std::unique_ptr<QSerialPort> port_;
    std::unique_ptr<QStringDecoder> decoder_;
    int number_ = 1;
};

// The error number of a QSerialPort error, as listed above.
int readerPortErrorNumber(int serialPortError);

}  // namespace platform
