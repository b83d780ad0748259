#include "platform/io/ZipLoader.h"

#include "platform/core/RunLoop.h"
#include "platform/io/HttpLoader.h"

namespace driftkin {

void ZipLoader::load(const std::string& url) {
    close();
    m_SelfWhileFetching = this;
    m_Fetch = make<HttpLoader>();
    m_Fetch->addEventListener(ProgressEvent::kProgress, this, &ZipLoader::onProgress);
    m_Fetch->addEventListener(HttpLoader::kEventComplete, this, &ZipLoader::onFetched);
    m_Fetch->addEventListener(IoErrorEvent::kIoError, this, &ZipLoader::onFetchFailed);
    m_Fetch->load({.url = url});
}

void ZipLoader::loadBytes(Bytes archive) {
    close();
    RunLoop::post([self = Ref<ZipLoader>(this), archive = std::move(archive), ticket = m_Ticket] {
        if (ticket == self->m_Ticket) self->dispatchEvent(ProgressEvent(std::ssize(archive), std::ssize(archive)));
        self->announce(archive, ticket);
    });
}

void ZipLoader::close() {
    ++m_Ticket;
    if (m_Fetch) m_Fetch->close();
    m_Fetch.reset();
    m_SelfWhileFetching.reset();
}

void ZipLoader::onProgress(ProgressEvent& event) {
    dispatchEvent(ProgressEvent(event.bytesLoaded, event.bytesTotal));
}

void ZipLoader::onFetched() {
    const Bytes archive = m_Fetch->takeData();
    close();
    announce(archive, m_Ticket);
}

void ZipLoader::onFetchFailed(IoErrorEvent& event) {
    close();
    dispatchEvent(IoErrorEvent(event.text));
}

void ZipLoader::announce(const Bytes& archive, int ticket) {
    if (ticket != m_Ticket) return;
    std::vector<ZipEntry> entries;
    try {
        entries = readZip(archive);
    } catch (const DecodeError& error) {
        dispatchEvent(IoErrorEvent(error.what()));
        return;
    }
    for (ZipEntry& entry : entries) {
        m_Entry = std::move(entry);
        dispatchEventWith(kEventEntry);
        if (ticket != m_Ticket) return;
    }
    dispatchEventWith(kEventComplete);
}

}  // namespace driftkin
