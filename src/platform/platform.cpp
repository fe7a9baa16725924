#include "platform/platform.h"

#include "platform/fake/fake_hotkey_service.h"

namespace glimso {

std::unique_ptr<Platform> Platform::create()
{
    auto platform = std::make_unique<Platform>();
    platform->name = QStringLiteral("fake");
    platform->hotKeys = std::make_unique<FakeHotKeyService>();
    return platform;
}

} // namespace glimso
