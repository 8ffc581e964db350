// The application object's delivery of events: an exception out of an event handler takes the
// unhandled-error path instead of reaching Qt's event loop.

#include "app/ui/application.h"
#include "dao/dao.h"
#include "platform/platform.h"
#include "runtime/variant.h"
#include "tests/support/program_fixture.h"

#include <stdexcept>

namespace {

class ApplicationTest : public ProgramFolderTest {};

TEST_F(ApplicationTest, ADeliveryGivesTheHandlersAnswer) {
    EXPECT_TRUE(biz::deliverEndingOnError([] { return true; }));
    // A false answer is an ordinary result and no error: it comes back unchanged and without a
    // message.
    EXPECT_FALSE(biz::deliverEndingOnError([] { return false; }));
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(ApplicationTest, AnErrorOutOfAHandlerEndsTheProgramWithItsMessage) {
    struct Case {
        std::function<bool()> handler;
        QString message;
    };
    // The number in the message comes from the exception, 3078 or 13 here. A plain std::exception
    // carries none, so 0 is shown with the text of what().
    const Case cases[] = {
        {[]() -> bool { throw dao::DaoError(3078, QStringLiteral("找不到输入表或查询 'BBS'。")); },
         QStringLiteral("运行时错误 '3078':\r\n\r\n找不到输入表或查询 'BBS'。")},
        {[]() -> bool { throw runtime::RuntimeError(13, QStringLiteral("类型不匹配")); },
         QStringLiteral("运行时错误 '13':\r\n\r\n类型不匹配")},
        {[]() -> bool { throw std::runtime_error("broken"); }, QStringLiteral("运行时错误 '0':\r\n\r\nbroken")},
    };
    for (const Case& c : cases) {
        ui().clear();
        try {
            biz::deliverEndingOnError(c.handler);
            // Reached only if the delivery returns normally. The failure is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << "the program went on: " << c.message.toStdString();
        } catch (const platform::ProgramEnded& ended) {
            // The exit code is 1 whatever the error number was.
            EXPECT_EQ(ended.code(), 1);
        }
        EXPECT_EQ(ui().messageTexts(), QStringList{c.message});
    }
}

TEST_F(ApplicationTest, AnEndedProgramPassesUnchanged) {
    try {
        // ProgramEnded must not be taken for an error: if it were, the code 7 would turn into 1
        // and a message would appear.
        biz::deliverEndingOnError([]() -> bool { throw platform::ProgramEnded(7); });
        ADD_FAILURE() << "the end was swallowed";
    } catch (const platform::ProgramEnded& ended) {
        EXPECT_EQ(ended.code(), 7);
    }
    EXPECT_TRUE(ui().messages().isEmpty());
}

}  // namespace
