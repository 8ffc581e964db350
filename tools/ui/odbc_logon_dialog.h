#pragma once
// The log-on dialog "ODBC 登录": a data source, or a driver and server, with user, password and
// database, composed into connection texts (tools/odbc.h). No menu opens it; a caller shows it
// and reads connection() after OK.

#include "tools/odbc.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace biz::tools {

class OdbcLogonDialog : public QDialog {
    Q_OBJECT
public:
    explicit OdbcLogonDialog(OdbcDriverManager& odbc, QWidget* owner = nullptr);

    void GetDSNsAndDrivers();
    void cboDSNList_Click();
    void cmdOK_Click();
    // The texts of the last OK.
    const OdbcConnection& connection() const { return connection_; }

private:
    OdbcDriverManager& odbc_;
    OdbcConnection connection_;
    QComboBox* dsnList_ = nullptr;
    QLineEdit* uid_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* database_ = nullptr;
    QComboBox* drivers_ = nullptr;
    QLineEdit* server_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace biz::tools
