#pragma once
// The program's identity texts, in one place: the window and message-box title, the product
// name, the version record and the texts the About box shows.

#include <QString>

namespace platform::identity {

// The program's title: the default title of message and input boxes, and the application name
// under which the per-user settings store keeps the main window's place.
inline QString title() { return QStringLiteral("商业管理系统"); }

// The product name, shown in the main window's caption and as the title of some boxes.
inline QString productName() { return QStringLiteral("TradeDesk 商业管理"); }

inline constexpr int versionMajor = 1;
inline constexpr int versionMinor = 0;
inline constexpr int versionRevision = 0;

// "1.0.0": major, minor and revision in decimal, joined by ".".
inline QString versionText() {
    return QStringLiteral("%1.%2.%3").arg(versionMajor).arg(versionMinor).arg(versionRevision);
}

// The comment of the version record.
inline QString comments() {
    return QStringLiteral("进销存、零售、结算、帐簿与查询报表的桌面管理程序");
}

// The legal notice of the version record.
inline QString legalNotice() {
    return QStringLiteral("版权所有 © TradeDesk 开发者。本程序按其许可条款提供。");
}

// The folder of the per-user settings store, one file per application name inside it.
inline QString settingsFolder() { return QStringLiteral("TradeDesk"); }

// The program file's name without its extension ("tradedesk"): the application name of the
// per-user settings that are kept under the program file rather than the title.
QString programFileName();

}  // namespace platform::identity
