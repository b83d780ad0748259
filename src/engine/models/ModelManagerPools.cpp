/*
 * Keeps idle models for reuse, grouped by pool name and then by URL and movie name. Requests take
 * the most recently released model, or make a new one when none is idle. Destroying a pool cleans
 * up the models still idle in it.
 */
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"

namespace driftkin {
namespace {

using Pool = std::map<std::string, std::vector<Ref<Model>>>;

std::map<std::string, Pool> s_SimplePools;

// Creates the pool and the list when they are missing, so even asking for a size leaves an empty
// entry.
std::vector<Ref<Model>>& idleModels(const std::string& pool, const std::string& url, const std::string& movieName) {
    return s_SimplePools[pool][url + ":" + movieName];
}

}  // namespace

void ModelManager::addModelToSimplePool(const std::string& pool, const std::string& url, const std::string& movieName,
                                        const ModelParams& params) {
    releaseModelToSimplePool(pool, *getModel(url, movieName, params));
}

Ref<Model> ModelManager::acquireModelFromSimplePool(const std::string& pool, const std::string& url,
                                                    const std::string& movieName, const ModelParams& params) {
    std::vector<Ref<Model>>& idle = idleModels(pool, url, movieName);
    // The parameters count only for a new model; a reused one is returned as it was released.
    if (idle.empty()) return getModel(url, movieName, params);
    const Ref<Model> model = idle.back();
    idle.pop_back();
    return model;
}

void ModelManager::releaseModelToSimplePool(const std::string& pool, Model& model) {
    idleModels(pool, model.m_UrlStr, model.movieName).emplace_back(model);
}

int ModelManager::getPoolSize(const std::string& pool, const std::string& url, const std::string& movieName) {
    return static_cast<int>(idleModels(pool, url, movieName).size());
}

void ModelManager::destroyPool(const std::string& pool) {
    // Detached first, so a cleanup that releases into the same pool cannot change the lists being
    // walked.
    const auto destroyed = s_SimplePools.extract(pool);
    if (!destroyed) return;
    for (const auto& [key, idle] : destroyed.mapped()) {
        std::for_each(idle.rbegin(), idle.rend(), [](const Ref<Model>& model) { model->cleanup(); });
    }
}

}  // namespace driftkin
