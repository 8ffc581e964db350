// The per-user settings store, redirected into the test's own file.

#include "tests/support/program_fixture.h"

#include "platform/identity.h"
#include "platform/settings_store.h"

#include <QFileInfo>

using namespace platform;

namespace {

// The tests address a value by application, section and key, write it with SaveSetting and read it
// back with GetSetting, whose optional fourth argument is returned when the key is absent.
// GetSettingKeys and DeleteSetting work on the same addresses. The fixture adds nothing to its
// base, so settingsPath(), scratch() and session() are inherited.
class SettingsStoreTest : public ProgramFolderTest {};

TEST_F(SettingsStoreTest, SavedValuesComeBackAndMissingOnesGiveTheDefault) {
    const QString app = identity::title();
    EXPECT_EQ(GetSetting(app, "Settings", "MainLeft", "1000"), QStringLiteral("1000"));
    EXPECT_EQ(GetSetting(app, "Settings", "MainLeft"), QString());

    SaveSetting(app, "Settings", "MainLeft", "2400");
    SaveSetting(app, "Settings", "MainTop", "0");
    SaveSetting(app, QStringLiteral("条码阅读仪"), QStringLiteral("端口"), QStringLiteral("COM2"));
    // Outer spaces, a comma, a semicolon and an equals sign must survive, so the store may neither
    // trim a value nor split it at these characters.
    SaveSetting(app, "Settings", "Caption", QStringLiteral("  前后有空格, 逗号;分号=等号  "));

    EXPECT_EQ(GetSetting(app, "Settings", "MainLeft", "1000"), QStringLiteral("2400"));
    EXPECT_EQ(GetSetting(app, "Settings", "MainTop", "1000"), QStringLiteral("0"));
    EXPECT_EQ(GetSetting(app, QStringLiteral("条码阅读仪"), QStringLiteral("端口")), QStringLiteral("COM2"));
    EXPECT_EQ(GetSetting(app, "Settings", "Caption"), QStringLiteral("  前后有空格, 逗号;分号=等号  "));
    // An empty value is a value, not a missing key.
    SaveSetting(app, "Settings", "Empty", QString());
    EXPECT_EQ(GetSetting(app, "Settings", "Empty", "dflt"), QString());

    // Written through to the file at once.
    EXPECT_TRUE(QFileInfo(settingsPath()).size() > 0);
    // The keys are expected in alphabetical order, not in the order saved, and without the key of
    // the other section.
    EXPECT_EQ(GetSettingKeys(app, "Settings"),
              (QStringList{"Caption", "Empty", "MainLeft", "MainTop"}));
}

TEST_F(SettingsStoreTest, ApplicationsAndSectionsAreSeparate) {
    SaveSetting("A", "Options", "Show Tips at Startup", "0");
    EXPECT_EQ(GetSetting("B", "Options", "Show Tips at Startup", "1"), QStringLiteral("1"));
    EXPECT_EQ(GetSetting("A", "Other", "Show Tips at Startup", "1"), QStringLiteral("1"));
    EXPECT_EQ(GetSetting("A", "Options", "Show Tips at Startup", "1"), QStringLiteral("0"));
}

TEST_F(SettingsStoreTest, DeleteRemovesAKeyOrASection) {
    SaveSetting("A", "S", "k1", "1");
    SaveSetting("A", "S", "k2", "2");
    // The same key name in section T shows below that deletion from S goes by section, not by key
    // name alone.
    SaveSetting("A", "T", "k1", "3");

    DeleteSetting("A", "S", "k1");
    EXPECT_EQ(GetSetting("A", "S", "k1", "gone"), QStringLiteral("gone"));
    EXPECT_EQ(GetSetting("A", "S", "k2"), QStringLiteral("2"));

    // Without a key the whole section goes, here the remaining k2.
    DeleteSetting("A", "S");
    EXPECT_EQ(GetSetting("A", "S", "k2", "gone"), QStringLiteral("gone"));
    EXPECT_EQ(GetSetting("A", "T", "k1"), QStringLiteral("3"));

    // Deleting what is not there is no error.
    DeleteSetting("A", "S", "k1");
    DeleteSetting("Nobody", "Nothing");
}

TEST_F(SettingsStoreTest, AnotherFileIsAnotherStore) {
    SaveSetting("A", "S", "k", "here");
    const QString other = scratch() + "other.ini";
    session().platform().setSettingsFile(other);
    EXPECT_EQ(GetSetting("A", "S", "k", "none"), QStringLiteral("none"));
    // Going back finds the old value, so changing files neither moves nor erases what the first
    // one holds.
    session().platform().setSettingsFile(settingsPath());
    EXPECT_EQ(GetSetting("A", "S", "k", "none"), QStringLiteral("here"));
}

}  // namespace
