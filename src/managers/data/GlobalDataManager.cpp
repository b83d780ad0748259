/*
 * Fetches the global data file, decodes it from AMF3 and keeps the result as one keyed table that
 * the accessors read and write. `init` starts the load, which ends in `onLoaded`, where the
 * decoded map goes to `setGlobalData`, or in `fail`, whose alert starts the next load when it is
 * answered. The path can be changed until `init` has run. `inited` turns true once a table has
 * been set.
 */
#include "managers/data/GlobalDataManager.h"

#include "game/Debug.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "platform/codec/Amf3.h"
#include "platform/services/NativeAlert.h"

namespace driftkin {

namespace {

std::string s_Path = "xml/globaldataandroid.sno";
ValueMap s_Data;
bool s_Started = false;
bool s_Loaded = false;
bool s_Alerting = false;

void load();

/// Nothing works without the file, so the player is told and it is fetched again.
void fail(const std::string& reason) {
    // A further failure while the alert is up is dropped, so one answer starts one new load.
    if (std::exchange(s_Alerting, true)) return;
    Debug::error(fmt::format("Could not load the global data file {}: {}", s_Path, reason));
    const AlertOptions alert{.title = LocalizationManager::msg("lost_connection_title"),
                             .message = LocalizationManager::msg("downloadServerFail")};
    NativeAlert::show(alert, [](int) {
        // Cleared before `load`, since a path refused at once calls `fail` again and must be able
        // to show its alert.
        s_Alerting = false;
        load();
    });
}

void failAsDamaged(const std::string& reason) {
    // A cached copy would come back just as damaged.
    AssetManager::deleteHttpCachedVersion(s_Path);
    fail(reason);
}

void onLoaded(const Bytes& bytes) {
    // AMF3 names its typed objects by alias, so the aliases have to be registered before decoding.
    RegisterClassAliases::registerClassAliases();
    Value data;
    try {
        data = amf3::decode(bytes);
    } catch (const std::runtime_error& error) {
        return failAsDamaged(error.what());
    }
    // Well-formed AMF3 may also be a number or an array, which the keyed accessors could not
    // serve.
    if (!data.isMap()) return failAsDamaged("it holds no keyed object");
    GlobalDataManager::setGlobalData(data.map());
}

void onLoadError(const LoadError& error) {
    // While the loader still retries by itself, the player is not disturbed.
    if (!error.willRetry) fail(error.text);
}

/// The login reply may name another data file. It has to be one of the game's own servers that the cache can hold.
bool isAcceptableDataFile(const std::string& path) {
    return AssetManager::isFilePath(path) && AssetManager::getDownloadUrl(path) &&
           AssetManager::getHttpCachedVersion(path);
}

void load() {
    Debug::log("loading globalData: " + s_Path);
    const int key = SnoAssetManager::load(s_Path, {.m_OnComplete = onLoaded, .m_OnError = onLoadError});
    if (key == AssetManager::kInvalidCancelKey) fail("the loader refused the path");
}

}  // namespace

void GlobalDataManager::setGlobalDataFile(const std::string& path) {
    if (s_Started) return;
    if (!isAcceptableDataFile(path)) return Debug::error("Ignored a data file outside the game's servers: " + path);
    s_Path = path;
}

void GlobalDataManager::init() {
    s_Started = true;
    load();
}

bool GlobalDataManager::inited() {
    return s_Loaded;
}

// Replaces the whole table, entries made earlier with `setData` included.
void GlobalDataManager::setGlobalData(ValueMap data) {
    s_Data = std::move(data);
    s_Loaded = true;
}

void GlobalDataManager::cleanup() {
    s_Data = {};
}

Value GlobalDataManager::getData(const std::string& key) {
    return s_Data.get(key);
}

void GlobalDataManager::setData(const std::string& key, Value value) {
    s_Data.set(key, std::move(value));
}

std::vector<Ref<Object>> GlobalDataManager::getObjects(const std::string& key) {
    std::vector<Ref<Object>> objects;
    // The entries' types are not checked here; `getList` does that with its cast.
    for (const Value& entry : s_Data.get(key).list()) objects.push_back(entry.object());
    return objects;
}

void GlobalDataManager::setObjects(const std::string& key, const std::vector<Ref<Object>>& objects) {
    setData(key, ValueList(objects.begin(), objects.end()));
}

}  // namespace driftkin
