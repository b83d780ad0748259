/*
 * Keeps one `Value` as JSON in a file named after the service. `load` and `save` throw, while the
 * other two wrap them and turn an `IoError` into a log line.
 */
#include "platform/services/ServiceState.h"

#include "platform/codec/Json.h"
#include "platform/core/Log.h"

namespace driftkin {

Value ServiceState::load() const {
    if (!Files::exists(path())) return {};
    try {
        return json::parse(Files::readText(path()));
    } catch (const DecodeError& error) {
        // Rethrown as `IoError` so that one catch, as in `loadOrNull`, covers both a failed read
        // and a damaged file.
        throw IoError(fmt::format("Cannot read {}: {}", path(), error.what()));
    }
}

void ServiceState::save(const Value& state) const {
    Files::writeText(path(), json::stringify(state));
}

Value ServiceState::loadOrNull() const {
    try {
        return load();
    } catch (const IoError& error) {
        Log::line(error.what());
        return {};
    }
}

void ServiceState::saveIfPossible(const Value& state) const {
    try {
        save(state);
    } catch (const IoError& error) {
        Log::line(error.what());
    }
}

std::string ServiceState::path() const {
    return Files::inStorage(fmt::format("services/{}.json", m_Name));
}

}  // namespace driftkin
