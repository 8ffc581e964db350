/*
 * Asks for the values of an ODBC log-on and composes connection texts from them. The fields are an
 * embedded OdbcFields, filled once while the dialog is built; OK passes their values to
 * composeConnection() and keeps the result for connection().
 */
#include "tools/ui/odbc_logon_dialog.h"

#include "platform/platform.h"
#include "tools/ui/odbc_fields.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace biz::tools {

OdbcLogonDialog::OdbcLogonDialog(OdbcDriverManager& odbc, QWidget* owner) : QDialog(owner), odbc_(odbc) {
    setWindowTitle(QStringLiteral("ODBC 登录"));
    setObjectName(QStringLiteral("frmODBCLogon"));
    auto* frame = new QGroupBox(QStringLiteral("连接值"));
    fields_ = new OdbcFields;
    (new QVBoxLayout(frame))->addWidget(fields_);
    ok_ = new QPushButton(QStringLiteral("确定(&O)"));
    cancel_ = new QPushButton(QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &OdbcLogonDialog::cmdOK_Click);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The driver manager is asked only here, so a data source added while the dialog is open does
    // not appear in it.
    fields_->fill(odbc_);
}

// Stores the new texts before the message appears, replacing those of an earlier OK. The dialog
// stays open afterwards, so OK can be pressed again with other values; the caller reads
// connection() rather than the dialog's result.
void OdbcLogonDialog::cmdOK_Click() {
    connection_ = composeConnection(fields_->logOn());
    platform::MsgBox(QStringLiteral("用下面的语句打开一个 DAO 数据库对象：\r\n"
                                    "Set gDatabase = OpenDatabase(vbNullString, 0, 0, sDAOConnect)\r\n"
                                    "\r\n"
                                    "或用下面的语句打开一个 RDO 连接：\r\n"
                                    "Set gRDOConnection = rdoEnvironments(0).OpenConnection(sDSN, rdDriverNoPrompt, 0, sConnect)"));
}

}  // namespace biz::tools
