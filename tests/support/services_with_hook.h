#pragma once
// The scripted services with something done when a message is shown: the other program finishing
// its write while the busy message waits for OK.

#include "platform/scripted_services.h"

#include <functional>

namespace testsupport {

class ServicesWithHook : public platform::ScriptedServices {
public:
    std::function<void(const QString&)> onMessage;
    int msgBox(const QString& prompt, int buttons, const QString& title) override {
        if (onMessage) onMessage(prompt);
        return ScriptedServices::msgBox(prompt, buttons, title);
    }
};

}  // namespace testsupport
