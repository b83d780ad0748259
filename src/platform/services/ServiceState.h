#pragma once

#include "platform/core/Core.h"
#include "platform/core/RunLoop.h"
#include "platform/io/Files.h"

namespace driftkin {

/// What a service keeps between runs: one JSON file in the storage folder.
class ServiceState {
public:
    explicit constexpr ServiceState(const char* name) : m_Name(name) {}

    /// Null when nothing is stored. Throws `IoError` for an unreadable or damaged file.
    Value load() const;
    /// Throws `IoError`.
    void save(const Value& state) const;

    /// For what can be done without: these log a failure and go on.
    Value loadOrNull() const;
    void saveIfPossible(const Value& state) const;

private:
    std::string path() const;

    const char* m_Name;
};

/// Dispatches one of a service's signals in the next turn, and keeps the service alive until then.
template <class Service, class... Parameters, class... Args>
void signalLater(Service* service, Signal<Parameters...> Service::* signal, Args... args) {
    RunLoop::post([held = Ref<Service>(service), signal, args...] { (held.get()->*signal).dispatch(args...); });
}

}  // namespace driftkin
