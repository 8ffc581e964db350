// The program's own locale and Qt's translations: Qt's standard buttons and dialogs speak
// Chinese, and widgets format in the Chinese locale, whatever the workstation's locale is.

#include "platform/localisation.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(ChineseLocale, QtStandardButtonsAndTheWidgetLocaleAreChinese) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // a workstation in English
    ASSERT_TRUE(platform::useChineseLocale()) << "Qt's Chinese translations are missing from "
                                              << platform::qtTranslationsFolder().toStdString();
    EXPECT_TRUE(platform::useChineseLocale());  // a second call changes nothing

    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    EXPECT_EQ(QLocale().territory(), QLocale::China);

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("打开"));

    // A widget made now takes the Chinese locale: the calendar names its months in Chinese.
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().language(), QLocale::Chinese);
    EXPECT_EQ(calendar.locale().monthName(1), QStringLiteral("一月"));

    // Qt's own file dialog: its captions come from the translations too.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
}
