#pragma once
// The log-on dialog "ODBC 登录": a data source, or a driver and server, with user, password and
// database, composed into connection texts (tools/odbc.h). No menu opens it; a caller shows it
// and reads connection() after OK.

#include "tools/odbc.h"

#include <QDialog>

class QPushButton;

namespace biz::tools {

class OdbcFields;

class OdbcLogonDialog : public QDialog {
    Q_OBJECT
public:
    explicit OdbcLogonDialog(OdbcDriverManager& odbc, QWidget* owner = nullptr);

    void cmdOK_Click();
    // The texts of the last OK.
    const OdbcConnection& connection() const { return connection_; }

private:
    OdbcDriverManager& odbc_;
    OdbcConnection connection_;
    OdbcFields* fields_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace biz::tools
