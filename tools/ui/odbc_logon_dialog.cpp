#include "tools/ui/odbc_logon_dialog.h"

#include "platform/platform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace biz::tools {

OdbcLogonDialog::OdbcLogonDialog(OdbcDriverManager& odbc, QWidget* owner) : QDialog(owner), odbc_(odbc) {
    setWindowTitle(QStringLiteral("ODBC 登录"));
    setObjectName(QStringLiteral("frmODBCLogon"));
    auto* frame = new QGroupBox(QStringLiteral("连接值"));
    auto* form = new QFormLayout(frame);
    dsnList_ = new QComboBox;
    uid_ = new QLineEdit;
    password_ = new QLineEdit;
    // A password is not shown on the screen.
    password_->setEchoMode(QLineEdit::Password);
    database_ = new QLineEdit;
    drivers_ = new QComboBox;
    server_ = new QLineEdit;
    server_->setEnabled(false);
    form->addRow(QStringLiteral("&DSN:"), dsnList_);
    form->addRow(QStringLiteral("&UID:"), uid_);
    form->addRow(QStringLiteral("密码(&P):"), password_);
    form->addRow(QStringLiteral("数据库(&B):"), database_);
    form->addRow(QStringLiteral("驱动程序(&V):"), drivers_);
    form->addRow(QStringLiteral("服务器(&S):"), server_);
    ok_ = new QPushButton(QStringLiteral("确定(&O)"));
    cancel_ = new QPushButton(QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(dsnList_, &QComboBox::activated, this, [this] { cboDSNList_Click(); });
    connect(ok_, &QPushButton::clicked, this, &OdbcLogonDialog::cmdOK_Click);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    GetDSNsAndDrivers();
}

void OdbcLogonDialog::GetDSNsAndDrivers() {
    const DsnLists lists = dsnsAndDrivers(odbc_);
    dsnList_->clear();
    drivers_->clear();
    dsnList_->addItems(lists.dataSources);
    drivers_->addItems(lists.drivers);
    dsnList_->setCurrentIndex(0);
    cboDSNList_Click();
}

void OdbcLogonDialog::cboDSNList_Click() {
    const bool none = serverAndDriverEnabled(dsnList_->currentText());
    server_->setEnabled(none);
    drivers_->setEnabled(none);
}

void OdbcLogonDialog::cmdOK_Click() {
    OdbcLogOn l;
    l.dsnIndex = dsnList_->currentIndex();
    l.dsn = dsnList_->currentText();
    l.uid = uid_->text();
    l.pwd = password_->text();
    l.database = database_->text();
    l.driver = drivers_->currentText();
    l.server = server_->text();
    connection_ = composeConnection(l);
    platform::MsgBox(QStringLiteral("用下面的语句打开一个 DAO 数据库对象：\r\n"
                                    "Set gDatabase = OpenDatabase(vbNullString, 0, 0, sDAOConnect)\r\n"
                                    "\r\n"
                                    "或用下面的语句打开一个 RDO 连接：\r\n"
                                    "Set gRDOConnection = rdoEnvironments(0).OpenConnection(sDSN, rdDriverNoPrompt, 0, sConnect)"));
}

}  // namespace biz::tools
