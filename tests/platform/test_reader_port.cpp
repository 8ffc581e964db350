// The reader's serial port on a pseudo-terminal pair: the slave stands in for the COM port's
// device, bytes written into the master arrive decoded, and the port's failures carry the
// numbers the reader's settings handling reports.

#include "platform/reader_port.h"
#include "runtime/variant.h"

#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Runs SerialReaderPort against a pseudo-terminal pair: raw bytes go into the master, and the port
// opened on the slave's path hands back decoded text. The port asks a callback for its device, so
// each test chooses the path by what its lambda returns. errorOf turns a raised RuntimeError into
// its number, and readSome polls, since bytes cross the pair with some delay.
class Pty {
public:
    Pty() {
        char name[256] = {};
        // If openpty fails, path stays empty and both descriptors stay -1, so the destructor
        // closes nothing.
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0) path = QString::fromLocal8Bit(name);
    }
    ~Pty() {
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }
    // ASSERT_EQ returns from the function it stands in, so this must return void; a short write
    // marks the test failed but does not stop the caller.
    void write(const QByteArray& bytes) const {
        ASSERT_EQ(::write(master, bytes.constData(), size_t(bytes.size())), bytes.size());
    }
    // The slave stays open for the object's lifetime, so the pair outlives a port closing its own
    // handle.
    int master = -1, slave = -1;
    QString path;
};

// 0 means the step raised nothing; exceptions of other types pass through.
int errorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const runtime::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// What arrived within about a second.
QString readSome(platform::ReaderPort& port, int wanted) {
    QString got;
    // At most 100 rounds of 10 ms. On timeout the short text is returned and the caller's
    // comparison fails. wanted counts decoded characters, not bytes.
    for (int i = 0; i < 100 && got.size() < wanted; ++i) {
        got += port.readAll();
        if (got.size() < wanted) usleep(10000);
    }
    return got;
}

TEST(ReaderPort, BytesFromTheDeviceArriveAsText) {
    Pty pty;
    ASSERT_FALSE(pty.path.isEmpty());
    int asked = 0;
    platform::SerialReaderPort port([&](int n) {
        asked = n;
        return platform::SerialLine{pty.path};
    });
    EXPECT_EQ(port.readAll(), QString());  // closed: nothing
    port.setPortNumber(3);
    port.open();
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(port.isOpen());

    // The line is set to 9600 8N1 on the device.
    termios t{};
    // Line settings belong to the terminal, so the test's own descriptor shows what the port set.
    ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
    EXPECT_EQ(cfgetispeed(&t), speed_t(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, tcflag_t(0));
    EXPECT_EQ(t.c_cflag & CSTOPB, tcflag_t(0));

    pty.write("#6901234567890#\r");
    EXPECT_EQ(readSome(port, 16), QStringLiteral("#6901234567890#\r"));

    // GBK, with a character split over two writes.
    const QByteArray gbk = QByteArray::fromHex("23d5c5c8fd23");  // "#张三#"
    // Sends 23 d5, which is "#" and the first half of 张 (d5 c5). The port must hold d5 back until
    // c5 arrives, or the character is lost.
    pty.write(gbk.left(2));
    const QString first = readSome(port, 1);
    pty.write(gbk.mid(2));
    EXPECT_EQ(first + readSome(port, 4 - int(first.size())), QString::fromUtf8("#张三#"));

    EXPECT_EQ(errorOf([&] { port.open(); }), 8005);
    port.close();
    port.close();
    EXPECT_FALSE(port.isOpen());
}

TEST(ReaderPort, FailuresCarryTheControlsNumbers) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString device;
    // device is captured by reference, so each assignment below changes what the next open gets.
    platform::SerialReaderPort port([&](int) { return platform::SerialLine{device}; });

    // 0 and 17 lie just outside the accepted range.
    EXPECT_EQ(errorOf([&] { port.setPortNumber(0); }), 8002);
    EXPECT_EQ(errorOf([&] { port.setPortNumber(17); }), 8002);
    port.setPortNumber(3);
    // In turn: a missing path, a regular file, a folder and an empty path.
    for (const QString& missing : {dir.filePath(QStringLiteral("ttyS2")), file, dir.path(), QString()}) {
        device = missing;
        EXPECT_EQ(errorOf([&] { port.open(); }), 68) << missing.toStdString();
        EXPECT_FALSE(port.isOpen());
    }

    const QList<std::pair<QSerialPort::SerialPortError, int>> table = {
        {QSerialPort::DeviceNotFoundError, 68}, {QSerialPort::UnsupportedOperationError, 68},
        {QSerialPort::PermissionError, 8005},   {QSerialPort::OpenError, 8005},
        {QSerialPort::NotOpenError, 8012},      {QSerialPort::ResourceError, 8010},
        {QSerialPort::ReadError, 8020},         {QSerialPort::UnknownError, 8015},
    };
    for (const auto& [error, number] : table) EXPECT_EQ(platform::readerPortErrorNumber(error), number) << error;
}

TEST(ReaderPort, ADeviceHeldByAnotherPortIsAlreadyOpen) {
    Pty pty;
    platform::SerialReaderPort first([&](int) { return platform::SerialLine{pty.path}; });
    platform::SerialReaderPort second([&](int) { return platform::SerialLine{pty.path}; });
    first.open();
    // Both lambdas return the same path, so the second open meets a device that is already taken;
    // closing the first port frees it.
    EXPECT_EQ(errorOf([&] { second.open(); }), 8005);
    first.close();
    second.open();
    EXPECT_TRUE(second.isOpen());
}

}  // namespace
