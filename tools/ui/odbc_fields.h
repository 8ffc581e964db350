#pragma once
// The connection values of an ODBC log-on, as the log-on dialog and the options window both ask
// for them: a data source, or a driver and server, with user, password and database. Server and
// driver are open only while no data source is chosen.

#include "tools/odbc.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace biz::tools {

class OdbcFields : public QWidget {
    Q_OBJECT
public:
    explicit OdbcFields(QWidget* parent = nullptr);

    // Lists the driver manager's data sources and drivers and chooses the first data source.
    void fill(OdbcDriverManager& odbc);
    // The data source shown was chosen: server and driver follow it.
    void dsnChosen();
    // The values as they stand.
    OdbcLogOn logOn() const;

    struct Probe {
        QComboBox* dsnList;
        QLineEdit* uid;
        QLineEdit* password;
        QLineEdit* database;
        QComboBox* drivers;
        QLineEdit* server;
    };
    Probe probe() const { return {dsnList_, uid_, password_, database_, drivers_, server_}; }

private:
    QComboBox* dsnList_ = nullptr;
    QLineEdit* uid_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* database_ = nullptr;
    QComboBox* drivers_ = nullptr;
    QLineEdit* server_ = nullptr;
};

}  // namespace biz::tools
