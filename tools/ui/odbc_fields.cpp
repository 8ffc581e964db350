/*
 * Collects the values of an ODBC log-on in one form that other windows embed. The owner calls
 * fill() to load the data sources and drivers, and logOn() to read the values. The choice of data
 * source decides through dsnChosen() whether driver and server can be edited.
 */
#include "tools/ui/odbc_fields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace biz::tools {

OdbcFields::OdbcFields(QWidget* parent) : QWidget(parent) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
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
    // `activated` is raised by the user's choice only; a selection made by code has to call
    // dsnChosen() itself, as fill() does.
    connect(dsnList_, &QComboBox::activated, this, [this] { dsnChosen(); });
}

// Both lists are emptied first, so a second call does not double the entries. If there are no data
// sources, the index stays at -1 and dsnChosen() works with an empty name.
void OdbcFields::fill(OdbcDriverManager& odbc) {
    const DsnLists lists = dsnsAndDrivers(odbc);
    dsnList_->clear();
    drivers_->clear();
    dsnList_->addItems(lists.dataSources);
    drivers_->addItems(lists.drivers);
    dsnList_->setCurrentIndex(0);
    dsnChosen();
}

void OdbcFields::dsnChosen() {
    const bool none = serverAndDriverEnabled(dsnList_->currentText());
    server_->setEnabled(none);
    drivers_->setEnabled(none);
}

// Reads the fields whether enabled or not, so driver and server are included even when a data
// source is chosen; dsnIndex is there to tell the cases apart.
OdbcLogOn OdbcFields::logOn() const {
    OdbcLogOn l;
    l.dsnIndex = dsnList_->currentIndex();
    l.dsn = dsnList_->currentText();
    l.uid = uid_->text();
    l.pwd = password_->text();
    l.database = database_->text();
    l.driver = drivers_->currentText();
    l.server = server_->text();
    return l;
}

}  // namespace biz::tools
