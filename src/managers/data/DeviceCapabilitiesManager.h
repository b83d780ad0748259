#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A known device.
struct DeviceTag : Object {
    int m_Id = 0;
    /// The name in the operating system's description, or a part of it.
    std::string m_DeviceName;
    int m_TotalMemoryMegabytes = 0;

    static void describe(Members<DeviceTag>& m);
};

/// Decides whether the device has too little memory for the full art.
class DeviceCapabilitiesManager {
public:
    static constexpr int kMaxMemoryMegabytesDefault = 1024;

    static void registerClassAliases();
    static void init();
    static bool inited();

    /// A phone or tablet that the table does not know counts as low on memory; a desktop never does.
    static bool isLowMemory();

    /// The record for an operating-system description, or null.
    static Ref<DeviceTag> findDevice(const std::string& osDescription);
};

}  // namespace driftkin
