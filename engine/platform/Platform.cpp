/*
 * Assembles the services a Platform owns, in one set for the desktop and one for tests, and finds
 * the Platform of a World. Desktop and ForTests only build Parts; passing them to the constructor
 * hands over ownership. Current and Find share one lookup, and differ in that Current asserts
 * where Find returns null.
 */
#include "engine/platform/Platform.h"

#include <cassert>

#include "engine/core/World.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/platform/DesktopStorePage.h"
#include "engine/platform/FixedInstallSource.h"
#include "engine/platform/HttplibClient.h"
#include "engine/platform/RecordingNotifications.h"
#include "engine/platform/RecordingStorePage.h"
#include "engine/platform/ScriptedHttpClient.h"

namespace dusk {

Platform::Platform(Parts parts) : _parts(std::move(parts)) {
    // The accessors dereference these pointers without a check, so a part left out is caught here,
    // in builds with asserts enabled.
    assert(_parts.device && _parts.http && _parts.notifications && _parts.installSource &&
           _parts.storePage);
}

Platform::~Platform() = default;

Platform::Parts Platform::Desktop(DeviceInfo device, LaunchSettings settings,
                                  std::optional<std::string> source) {
    Parts parts;
    // Made first because the notifications are constructed from it. Moving Parts later moves only
    // the pointer, so the Device keeps its address.
    parts.device = std::make_unique<Device>(std::move(device));
    parts.http = std::make_unique<HttplibClient>();
    parts.notifications = std::make_unique<DesktopNotifications>(*parts.device);
    parts.installSource = std::make_unique<FixedInstallSource>(std::move(source));
    // Read before settings is moved into parts below. Among the services chosen here, headless
    // changes only the store page.
    if (settings.headless)
        parts.storePage = std::make_unique<RecordingStorePage>();
    else
        parts.storePage = std::make_unique<DesktopStorePage>();
    parts.settings = std::move(settings);
    return parts;
}

Platform::Parts Platform::ForTests(std::string dataFolder) {
    Parts parts;
    DeviceInfo info;
    info.dataFolder = std::move(dataFolder);
    info.appVersion = "1.0.0";
    info.storeId = "test.dusktown";
    info.language = SystemLanguage::English;
    parts.device = std::make_unique<Device>(std::move(info));
    parts.http = std::make_unique<ScriptedHttpClient>();
    parts.notifications = std::make_unique<RecordingNotifications>();
    parts.installSource = std::make_unique<FixedInstallSource>(std::nullopt);
    parts.storePage = std::make_unique<RecordingStorePage>();
    // Code that reads the settings sees a headless run in tests too.
    parts.settings.headless = true;
    return parts;
}

Platform& Platform::Current() {
    Platform* p = Find(World::Current());
    assert(p && "the World has no Platform service");
    return *p;
}

Platform* Platform::Find(const World& world) {
    return world.GetService<Platform>();
}

}  // namespace dusk
