#pragma once
// The platform services of a World, in one place: the device, the web client,
// local notifications, the install source, the store page and this run's
// launch settings. Game code reaches them through Platform::Current(); tests
// add one made of scripted parts (ForTests).
#include <memory>
#include <optional>
#include <string>

#include "engine/core/WorldService.h"
#include "engine/platform/Device.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/InstallSource.h"
#include "engine/platform/LaunchSettings.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/StorePage.h"

namespace dusk {

class World;

class Platform : public WorldService {
public:
    /// The parts a Platform is made of; every pointer must be set.
    struct Parts {
        std::unique_ptr<Device> device;
        std::unique_ptr<HttpClient> http;
        std::unique_ptr<LocalNotifications> notifications;
        std::unique_ptr<InstallSource> installSource;
        std::unique_ptr<StorePage> storePage;
        LaunchSettings settings;
    };

    explicit Platform(Parts parts);
    ~Platform() override;

    /// The desktop's services: the network client, notifications written to the data
    /// folder, the install source `source` (none when nullopt), xdg-open for the store.
    static Parts Desktop(DeviceInfo device, LaunchSettings settings,
                         std::optional<std::string> source);
    /// Scripted services over the data folder `dataFolder`: ScriptedHttpClient,
    /// RecordingNotifications, a failing install source, RecordingStorePage.
    static Parts ForTests(std::string dataFolder);

    /// The Platform of the current World; asserts that there is one.
    static Platform& Current();
    /// The Platform of `world`, or nullptr.
    static Platform* Find(const World& world);

    Device& GetDevice() { return *_parts.device; }
    HttpClient& Http() { return *_parts.http; }
    LocalNotifications& Notifications() { return *_parts.notifications; }
    InstallSource& GetInstallSource() { return *_parts.installSource; }
    StorePage& Store() { return *_parts.storePage; }
    const LaunchSettings& Settings() const { return _parts.settings; }

private:
    Parts _parts;
};

}  // namespace dusk
