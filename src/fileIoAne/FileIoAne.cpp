/*
 * Answers the client's extension calls on a desktop, where one object per process holds the native
 * context. `start` must come first: it settles the device type and claims the context, and most
 * other calls check that claim. `init` then fixes the stash path that each later `readBytes` reads
 * from.
 */
#include "fileIoAne/FileIoAne.h"

#include "fileIoAne/ExpansionAvailableEvent.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/desktop/Application.h"
#include "platform/io/Files.h"
#include "platform/scene/gpu/GlContext.h"

// The native side here is the desktop's. All content is installed in the application directory, so there is no
// expansion file to fetch or mount, and the system looks after the network and the memory.

namespace driftkin {

namespace {

bool s_ContextTaken = false;

// The name is searched for a substring, iOS first. Whatever matches neither, an empty name
// included, counts as a desktop.
FileIoAne::DeviceType deviceTypeOf(const std::string& manufacturer) {
    if (manufacturer.find("iOS") != std::string::npos) return FileIoAne::kDeviceTypeIos;
    if (manufacturer.find("Android") != std::string::npos) return FileIoAne::kDeviceTypeAndroid;
    return FileIoAne::kDeviceTypeDesktop;
}

}  // namespace

void FileIoAne::start() {
    m_DeviceType = deviceTypeOf(Application::current().capabilities().manufacturer);
    // The flag is never given back, so a second `start`, even on the same object, leaves that
    // object unavailable.
    m_IsAvailable = !std::exchange(s_ContextTaken, true);
    if (!m_IsAvailable) Log::line(std::string("Could not create the context of ") + kExtensionId);
}

bool FileIoAne::init(const std::string& stashFileName) {
    if (!m_IsAvailable || !Files::staysInside(stashFileName)) return false;
    m_StashPath = Files::inApplication(stashFileName);
    return Files::exists(m_StashPath);
}

bool FileIoAne::readBytes(Bytes& dest, std::size_t destOffset, std::uint64_t position, std::size_t length) {
    try {
        const Bytes range = Files::readRange(m_StashPath, position, length);
        // Resizing only after the read leaves `dest` untouched when the read throws. The buffer
        // never shrinks: 10 bytes with offset 8 and length 6 become 14, and with length 1 stay 10.
        dest.resize(std::max(dest.size(), destOffset + length));
        std::ranges::copy(range, dest.data() + destOffset);
        return true;
    } catch (const IoError&) {
        return false;
    }
}

void FileIoAne::sd(const std::string& text) {
    if (m_IsAvailable) Log::line(text);
}

std::string FileIoAne::getGlExtensionString() {
    return m_IsAvailable ? scene::GlContext::extensions() : "";
}

void FileIoAne::initExpansion(int /*versionCode*/) {
    dispatchEvent(ExpansionAvailableEvent());
}

bool FileIoAne::isObbMounted() {
    return runsOn(kDeviceTypeAndroid);
}

void FileIoAne::startObb() {}

bool FileIoAne::isWifiEnabled() {
    return runsOn(kDeviceTypeAndroid);
}

void FileIoAne::showWifiSetting() {}

std::string FileIoAne::getUid() {
    return Random::uniqueId();
}

std::string FileIoAne::getLocale() {
    return runsOn(kDeviceTypeIos) ? Application::current().capabilities().language : "";
}

void FileIoAne::suppressLowMemoryWarnings() {}

}  // namespace driftkin
