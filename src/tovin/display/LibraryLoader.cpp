/*
 * Collects the settings for loading and starts each load as a task on an executor. The setters
 * return the loader for chaining, and both kinds of source end in submit, which wraps them in a
 * Loader that does the work.
 */
#include "tovin/display/LibraryLoader.h"

#include "tovin/display/CreatorFactory.h"
#include "tovin/display/Loader.h"

namespace driftkin::tovin {

Ref<Future> LibraryLoader::loadBytes(Bytes bytes, const Ref<Executor>& executor, double scaleFactor) {
    return make<LibraryLoader>()->setExecutor(executor).setScaleFactor(scaleFactor).loadBytes(std::move(bytes));
}

Ref<Future> LibraryLoader::loadURL(const std::string& url, const Ref<Executor>& executor, double scaleFactor) {
    // The temporary settings object outlives this statement because the Loader made in submit
    // holds a reference to it.
    return make<LibraryLoader>()->setExecutor(executor).setScaleFactor(scaleFactor).loadURL(url);
}

LibraryLoader& LibraryLoader::setExecutor(const Ref<Executor>& executor) {
    m_Executor = executor;
    return *this;
}

LibraryLoader& LibraryLoader::setScaleFactor(double factor) {
    m_ScaleFactor = factor;
    return *this;
}

LibraryLoader& LibraryLoader::setGenerateMipMaps(bool generate) {
    m_GenerateMipMaps = generate;
    return *this;
}

LibraryLoader& LibraryLoader::setCreatorFactory(const Ref<CreatorFactory>& factory) {
    m_CreatorFactory = factory;
    return *this;
}

CreatorFactory& LibraryLoader::creatorFactory() {
    // Made on first use and then kept, so later loads with these settings share the same factory.
    if (!m_CreatorFactory) m_CreatorFactory = make<CreatorFactoryImpl>();
    return *m_CreatorFactory;
}

Ref<Future> LibraryLoader::loadBytes(Bytes bytes) {
    return submit(std::move(bytes));
}

Ref<Future> LibraryLoader::loadURL(const std::string& url) {
    return submit(url);
}

Ref<Future> LibraryLoader::submit(Loader::Source source) {
    // The Loader copies the scale factor now, but reads the mipmap setting and the factory during
    // the load, so changing those two can still affect a load under way.
    const auto loader = make<Loader>(std::move(source), *this);
    return (m_Executor ? m_Executor : make<Executor>(1))->submit([loader](FutureTask& task) { loader->load(task); });
}

}  // namespace driftkin::tovin
