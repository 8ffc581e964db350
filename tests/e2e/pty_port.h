#pragma once
// A pseudo-terminal standing in for a device on a serial line: the program opens its slave side
// as the port it was mapped to; the scenario writes into and reads from its master side.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QtTest/QTest>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

class PtyPort {
public:
    PtyPort() {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        // Raw: the bytes pass as they are, no echo and no line ending rewritten.
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        device_ = QString::fromLocal8Bit(name);
    }
    ~PtyPort() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    bool open() const { return !device_.isEmpty(); }
    QString device() const { return device_; }
    bool write(const QByteArray& bytes) { return ::write(master_, bytes.constData(), bytes.size()) == bytes.size(); }
    // What arrived, read until nothing more comes for a moment (the program keeps running).
    QByteArray readAll(int quietMs = 300) {
        QByteArray out;
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < quietMs) {
            char buffer[4096];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                out.append(buffer, n);
                quiet.restart();
            } else {
                QTest::qWait(20);
            }
        }
        return out;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString device_;
};
