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
    cboDSNList = new QComboBox;
    txtUID = new QLineEdit;
    txtPWD = new QLineEdit;
    // A password is not shown on the screen.
    txtPWD->setEchoMode(QLineEdit::Password);
    txtDatabase = new QLineEdit;
    cboDrivers = new QComboBox;
    txtServer = new QLineEdit;
    txtServer->setEnabled(false);
    form->addRow(QStringLiteral("&DSN:"), cboDSNList);
    form->addRow(QStringLiteral("&UID:"), txtUID);
    form->addRow(QStringLiteral("密码(&P):"), txtPWD);
    form->addRow(QStringLiteral("数据库(&B):"), txtDatabase);
    form->addRow(QStringLiteral("驱动程序(&V):"), cboDrivers);
    form->addRow(QStringLiteral("服务器(&S):"), txtServer);
    cmdOK = new QPushButton(QStringLiteral("确定(&O)"));
    cmdCancel = new QPushButton(QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(cboDSNList, &QComboBox::activated, this, [this] { cboDSNList_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &OdbcLogonDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    GetDSNsAndDrivers();
}

void OdbcLogonDialog::GetDSNsAndDrivers() {
    const DsnLists lists = dsnsAndDrivers(odbc_);
    cboDSNList->clear();
    cboDrivers->clear();
    cboDSNList->addItems(lists.dataSources);
    cboDrivers->addItems(lists.drivers);
    cboDSNList->setCurrentIndex(0);
    cboDSNList_Click();
}

void OdbcLogonDialog::cboDSNList_Click() {
    const bool none = serverAndDriverEnabled(cboDSNList->currentText());
    txtServer->setEnabled(none);
    cboDrivers->setEnabled(none);
}

void OdbcLogonDialog::cmdOK_Click() {
    OdbcLogOn l;
    l.dsnIndex = cboDSNList->currentIndex();
    l.dsn = cboDSNList->currentText();
    l.uid = txtUID->text();
    l.pwd = txtPWD->text();
    l.database = txtDatabase->text();
    l.driver = cboDrivers->currentText();
    l.server = txtServer->text();
    connection_ = composeConnection(l);
    platform::MsgBox(QStringLiteral("用下面的语句打开一个 DAO 数据库对象：\r\n"
                                    "Set gDatabase = OpenDatabase(vbNullString, 0, 0, sDAOConnect)\r\n"
                                    "\r\n"
                                    "或用下面的语句打开一个 RDO 连接：\r\n"
                                    "Set gRDOConnection = rdoEnvironments(0).OpenConnection(sDSN, rdDriverNoPrompt, 0, sConnect)"));
}

}  // namespace biz::tools
