// The receipt of a posted voucher: its exact bytes in GBK, read back through a pseudo-terminal
// standing for the serial port; the messages of a missing layout or port; a port name that is none
// of the nineteen; a database error that prints nothing.

#include "tests/printing/print_document_fixture.h"

#include "printing/receipt.h"

#include <QFile>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// A pseudo-terminal: the program writes to the terminal side, the test reads the other.
struct PseudoTerminal {
    int master = -1;
    int slave = -1;
    QString path;
    PseudoTerminal() {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0) {
            path = QString::fromLocal8Bit(name);
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~PseudoTerminal() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    QByteArray readAll() {
        QByteArray bytes;
        char buffer[4096];
        for (int idle = 0; idle < 20;) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                bytes.append(buffer, n);
                idle = 0;
            } else {
                ++idle;
                usleep(10000);
            }
        }
        return bytes;
    }
};

}  // namespace

class ReceiptTest : public PrintDocumentTest {
protected:
    void SetUp() override {
        PrintDocumentTest::SetUp();
        ASSERT_FALSE(pty.path.isEmpty());
        QFile ini(path(QStringLiteral("TradeDesk.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[Ports]\nCOM1=%1\n").arg(pty.path).toUtf8());
        ini.close();
        postWholesale(QStringLiteral("PFD00000009"), 2);
        sys(QStringLiteral("Delete From SysInIs Where Index = '微打设置'"));
    }
    void layout(const QString& header, const QString& lines, const QString& footer) {
        sys(QStringLiteral("Insert Into SysInIs ([Index], Name, Shape, Shape1, Shape2) Values ('微打设置', '批发制单', ?, ?, ?)"), QList<runtime::Variant>({header, lines, footer}));
    }
    void port(const QString& name) { putSetting(QStringLiteral("微打设置"), QStringLiteral("打印端口"), name); }
    bool print() { return biz::PrintReceipt(testsupport::session().printing(), biz::taskKind(biz::TaskKindId::WholesaleDocument), QStringLiteral("PFD00000009")); }

    PseudoTerminal pty;
};

TEST_F(ReceiptTest, TheReceiptArrivesAtTheSerialPortInGbk) {
    // An empty middle item makes the third code the second column; a blank header text is dropped.
    layout(QStringLiteral("华联超市,  欢迎光临, "), QStringLiteral("T5,,T10"), QStringLiteral("T111"));
    port(QStringLiteral("COM1"));
    EXPECT_TRUE(print());
    EXPECT_EQ(ui().messages().size(), 0);
    // Captions 商品编号 and 商品名称 with the blank between make 13 cells; 东北大米 is 6: 5 blanks.
    EXPECT_EQ(pty.readAll().toHex(),
              QByteArray("2020200d0a2020200d0a2020200d0abbaac1aab3accad00d0a2020bbb6d3adb9e2c1d90d0ac9ccc6b7b1e0bac520c9ccc6"
                         "b7c3fbb3c6200d0a5350303030312020202020b6abb1b1b4f3c3d720200d0a5350303030322020202020b6abb1b1b4"
                         "f3c3d720200d0aa1aaa1aaa1aaa1aaa1aaa1aaa1aaa1aaa1aaa1aaa1aaa1aa0d0ac5fab7a2b5a5beddb1e0bac5a3ba"
                         "50464430303030303030390d0a2020200d0a2020200d0a2020200d0a2020200d0a2020200d0a2020200d0a"));
}

TEST_F(ReceiptTest, MissingSettingsAndBadPortsAreReportedAndPrintNothing) {
    port(QStringLiteral("COM1"));
    EXPECT_FALSE(print());
    EXPECT_EQ(ui().lastMessage().text, biz::kReceiptNoLayoutMessage);

    layout(QStringLiteral("店"), QStringLiteral("T5"), QString());
    sys(QStringLiteral("Delete From SysInIs Where Index = '微打设置' And Name = '打印端口'"));
    EXPECT_FALSE(print());
    EXPECT_EQ(ui().lastMessage().text, biz::kReceiptNoPortMessage);

    // A typed path is no port: the file is neither made nor truncated.
    const QString file = scratch() + QStringLiteral("receipt.txt");
    port(file);
    EXPECT_FALSE(print());
    EXPECT_EQ(ui().lastMessage().text, biz::receiptFailureMessage(75));
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("异常错误75，系统没有继续进行打印，请察看打印设置！ "));
    EXPECT_FALSE(QFile::exists(file));

    // A footer field the header table lacks fails before the port is opened: nothing arrives.
    sys(QStringLiteral("Update SysInIs Set Shape2 = 'T5' Where Index = '微打设置' And Name = '批发制单'"));
    port(QStringLiteral("COM1"));
    EXPECT_FALSE(print());
    EXPECT_TRUE(ui().lastMessage().text.startsWith(QStringLiteral("异常错误"))) << ui().lastMessage().text.toStdString();
    EXPECT_TRUE(pty.readAll().isEmpty());
}

TEST_F(ReceiptTest, AClosedVoucherGoesToTheReceiptPrinterThroughAPortNamedInAnyCase) {
    layout(QString(), QStringLiteral("T5"), QString());
    port(QStringLiteral("com1"));
    biz::spoolDocumentPrinter(testsupport::session().printing()).printReceipt(biz::taskKind(biz::TaskKindId::WholesaleDocument), QStringLiteral("PFD00000009"));
    const QByteArray bytes = pty.readAll();
    EXPECT_TRUE(bytes.contains("SP0001")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("SP0002"));
}
