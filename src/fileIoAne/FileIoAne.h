#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The client's native extension: the packed asset stash, the expansion file, Wi-Fi and the device's log.
/// Only the first wrapper of a process reaches the native side; any other answers neutral values.
class FileIoAne : public EventDispatcher {
public:
    static constexpr char kExtensionId[] = "com.vivevurizarav.fileIoAne";

    enum DeviceType : int { kDeviceTypeNone = 0, kDeviceTypeIos = 1, kDeviceTypeAndroid = 2, kDeviceTypeDesktop = 3 };

    void start() override;
    bool isAvailable() const { return m_IsAvailable; }

    /// Opens the stash in the application directory; false when there is none.
    bool init(const std::string& stashFileName);
    /// Copies a range of the stash into `dest`, which grows as needed. False when the stash does not hold the range.
    bool readBytes(Bytes& dest, std::size_t destOffset, std::uint64_t position, std::size_t length);

    /// Writes a line to the device's log.
    void sd(const std::string& text);
    std::string getGlExtensionString();
    /// Dispatches an `ExpansionAvailableEvent`, with or without the native side.
    void initExpansion(int versionCode);

    // ---- Android only ----

    bool isObbMounted();
    void startObb();
    bool isWifiEnabled();
    void showWifiSetting();

    // ---- iOS only ----

    /// A new random identifier, since a desktop has none of its own.
    std::string getUid();
    std::string getLocale();
    void suppressLowMemoryWarnings();

private:
    bool runsOn(DeviceType deviceType) const { return m_IsAvailable && m_DeviceType == deviceType; }

    bool m_IsAvailable = false;
    DeviceType m_DeviceType = kDeviceTypeNone;
    std::string m_StashPath;
};

}  // namespace driftkin
