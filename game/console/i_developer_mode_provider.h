// What the options screen's hidden button needs of the developer console.
#pragma once

#include "platform/base/event.h"

namespace GameCore::GameConsole {

class IDeveloperModeProvider {
public:
    virtual ~IDeveloperModeProvider() = default;

    // Whether the access code is listened for.
    virtual bool ConsoleEnabled() const = 0;
    virtual int SecretCodePlaceCount() const = 0;
    // Ten clicks within ten seconds switch the developer mode on.
    virtual void OnSecretButtonClick() = 0;
    virtual void OnSecretCodeClick(unsigned number) = 0;

    Engine::Event<bool> SecretKeyEnabled;
};

}
