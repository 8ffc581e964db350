// The port names of the settings and the devices they stand for: only the nineteen names map, by
// default to the serial lines and printer devices of this machine, each replaceable by a key of
// the program settings file.

#include "tests/support/program_fixture.h"

#include "data/port_settings.h"
#include "platform/ports.h"

#include <QFile>

TEST(Ports, OnlyTheNineteenNamesMapToDevices) {
    const struct {
        const char* name;
        const char* path;  // nullptr: no device
        bool serial;
    } cases[] = {
        {"COM1", "/dev/ttyS0", true},     {" com16 ", "/dev/ttyS15", true}, {"LPT1", "/dev/usb/lp0", false},
        {"lpt3", "/dev/usb/lp2", false},  {"COM17", nullptr, false},        {"LPT4", nullptr, false},
        {"/tmp/receipt.txt", nullptr, false}, {"", nullptr, false},
    };
    for (const auto& c : cases) {
        const auto device = platform::defaultPortDevice(QString::fromLatin1(c.name));
        ASSERT_EQ(device.has_value(), c.path != nullptr) << c.name;
        if (!device) continue;
        EXPECT_EQ(device->path, QString::fromLatin1(c.path));
        EXPECT_EQ(device->serial, c.serial);
    }
    EXPECT_EQ(platform::portNames().size(), 19);
}

class PortSettings : public ProgramFolderTest {};

TEST_F(PortSettings, TheSettingsFileNamesAnotherDevice) {
    QFile ini(path(QStringLiteral("TradeDesk.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Ports]\nCOM3=/dev/pts/77\n");
    ini.close();
    const biz::AppState& state = testsupport::session().data().state();
    EXPECT_EQ(biz::portDevice(state, QStringLiteral("COM3"))->path, QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(biz::portDevice(state, QStringLiteral("COM4"))->path, QStringLiteral("/dev/ttyS3"));
    EXPECT_FALSE(biz::portDevice(state, QStringLiteral("C:\\receipt.txt")));

    // A printer port that does not exist is not made.
    const QString missing = scratch() + QStringLiteral("lp9");
    QString error;
    EXPECT_FALSE(platform::writeToPort(platform::PortDevice{QStringLiteral("LPT1"), missing, false}, "x", &error));
    EXPECT_FALSE(QFile::exists(missing));
}
