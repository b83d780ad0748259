/*
 * Runs asset jobs on several threads, reuses results kept on disk, and gathers everything in one
 * map by path. The threads only fill a slot for each job; the map is changed afterwards, on the
 * calling thread.
 */
#include "pack/common/AssetSet.h"

#include <atomic>
#include <future>
#include <thread>

#include "platform/codec/Amf3.h"
#include "platform/codec/Md5.h"
#include "platform/io/Files.h"

namespace driftkin::pack {
namespace {

// A file that is absent or cannot be decoded counts as a miss, which leads to a rebuild. The three
// fields must stay in the order in which buildOrReuse writes them.
std::optional<std::vector<Asset>> readCached(const std::string& file) {
    if (!Files::exists(file)) return std::nullopt;
    try {
        std::vector<Asset> assets;
        for (const Value& entry : amf3::decode(Files::read(file)).list()) {
            assets.push_back({entry[0].asText(), entry[1].bytes(), entry[2].as<std::vector<std::string>>()});
        }
        return assets;
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

std::vector<Asset> buildOrReuse(const AssetJob& job, const std::filesystem::path& cacheFolder) {
    // The name is a hash of the inputs, so changed inputs lead to another file and never to an old
    // result.
    const std::string file = cacheFolder / md5Hex(std::string_view(job.inputs));
    if (auto cached = readCached(file)) return std::move(*cached);

    // If this throws, nothing is written, and the next run tries the job again.
    std::vector<Asset> assets = job.build();
    ValueList entries;
    for (const Asset& asset : assets) entries.emplace_back(listOf(asset.path, asset.bytes, toValue(asset.contents)));
    Files::write(file, amf3::encode(entries));
    return assets;
}

}  // namespace

void AssetSet::add(Asset asset, const Location& source) {
    // A copy, because the asset is moved away below while the path still serves as key and in the
    // message.
    const std::string path = asset.path;
    if (path.find("http") != std::string::npos)
        throw SourceError(source, fmt::format("the path '{}' holds \"http\"", path));
    if (!m_Assets.emplace(path, std::move(asset)).second)
        throw SourceError(source, fmt::format("'{}' is made twice", path));
}

void AssetSet::build(const std::vector<AssetJob>& jobs, const std::filesystem::path& cacheFolder, Problems& problems) {
    std::vector<std::vector<Asset>> results(jobs.size());
    std::atomic<std::size_t> nextJob = 0;
    const auto work = [&] {
        // The atomic counter gives each index to one thread, so no two write to the same slot.
        for (std::size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
            problems.attempt([&] { results[i] = buildOrReuse(jobs[i], cacheFolder); });
        }
    };
    // hardware_concurrency may return 0, hence at least one worker.
    std::vector<std::future<void>> workers(std::max(1u, std::thread::hardware_concurrency()));
    for (auto& worker : workers) worker = std::async(std::launch::async, work);
    for (auto& worker : workers) worker.get();

    // Adding in job order makes the outcome independent of timing: of two jobs with the same path,
    // the later one is reported. A failed job has an empty slot and adds nothing.
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        for (Asset& asset : results[i]) problems.attempt([&] { add(std::move(asset), jobs[i].source); });
    }
}

const Asset* AssetSet::find(const std::string& path) const {
    const auto found = m_Assets.find(path);
    return found == m_Assets.end() ? nullptr : &found->second;
}

}  // namespace driftkin::pack
