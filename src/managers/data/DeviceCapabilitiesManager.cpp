/*
 * Decides once, in `init`, whether the device counts as short of memory, and keeps the answer for
 * `isLowMemory`. The device's name is taken from the system description and looked up in a table
 * from the global data, which must therefore be loaded first. A device missing from the table
 * counts as low on memory unless it is a PC.
 */
#include "managers/data/DeviceCapabilitiesManager.h"

#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "platform/desktop/Application.h"

namespace driftkin {

namespace {

// Counted from 0, so this is the fourth word.
constexpr std::size_t kDeviceNameWord = 3;

// True until `init` has decided, so an early caller gets the cautious answer.
bool s_LowMemory = true;
bool s_Inited = false;

std::string deviceNameIn(const std::string& osDescription) {
    const std::vector<std::string> words = Utils::split(osDescription, ' ');
    // "A B C D" gives "D"; a description of three words or fewer gives its first word.
    return words.size() > kDeviceNameWord ? words[kDeviceNameWord] : words.front();
}

}  // namespace

void DeviceTag::describe(Members<DeviceTag>& m) {
    m.field("m_Id", &DeviceTag::m_Id)
        .field("m_DeviceName", &DeviceTag::m_DeviceName)
        .field("m_TotalMemoryMegabytes", &DeviceTag::m_TotalMemoryMegabytes);
}

void DeviceCapabilitiesManager::registerClassAliases() {
    RegisterClassAliases::add<DeviceTag>("managers.vo.DeviceTag");
}

void DeviceCapabilitiesManager::init() {
    const Capabilities& machine = Application::current().capabilities();
    const Ref<DeviceTag> device = findDevice(machine.os);
    if (device) {
        Debug::log("Found deviceType: " + device->m_DeviceName);
        Debug::log(fmt::format("Total memory available: {} mb", device->m_TotalMemoryMegabytes));
    } else {
        Debug::log(fmt::format("Could not identify os: {} man: {} device: {}", machine.os, machine.manufacturer,
                               deviceNameIn(machine.os)));
    }
    const bool enoughMemory = device && device->m_TotalMemoryMegabytes >= kMaxMemoryMegabytesDefault;
    // A PC is never treated as low on memory, whatever the table says. Elsewhere an entry with
    // exactly the limit is enough.
    s_LowMemory = !enoughMemory && Globals::s_DeviceType != Globals::kDeviceTypePc;
    s_Inited = true;
}

bool DeviceCapabilitiesManager::inited() {
    return s_Inited;
}

bool DeviceCapabilitiesManager::isLowMemory() {
    return s_LowMemory;
}

Ref<DeviceTag> DeviceCapabilitiesManager::findDevice(const std::string& osDescription) {
    const std::string name = deviceNameIn(osDescription);
    const auto devices = GlobalDataManager::getList<DeviceTag>("DeviceCapabilitiesManager.s_Devices");
    // The exact pass covers the whole table before partial matches are tried. Otherwise an earlier
    // entry "X1" would catch a device named "X10" that has its own entry.
    for (const Ref<DeviceTag>& device : devices) {
        if (device->m_DeviceName == name) return device;
    }
    for (const Ref<DeviceTag>& device : devices) {
        if (name.find(device->m_DeviceName) != std::string::npos) return device;
    }
    return nullptr;
}

}  // namespace driftkin
