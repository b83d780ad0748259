#include "platform/codec/Zip.h"

#include <zip.h>

#include "platform/core/Core.h"

namespace driftkin {
namespace {

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using EntryFile = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

constexpr std::size_t kChunkSize = 32 << 10;
/// The first of January 1980, the earliest date that the format has.
constexpr std::uint16_t kFixedDate = 1 << 5 | 1;
/// An archive without entries is just this record, which the library does not write.
constexpr std::array<std::uint8_t, 22> kEmptyArchive = {'P', 'K', 5, 6};

[[noreturn]] void refuse(std::string_view reason) {
    throw DecodeError(fmt::format("zip: {}", reason));
}

Source sourceOver(std::span<const std::uint8_t> bytes) {
    Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), zip_source_free);
    if (!source) throw std::bad_alloc();
    return source;
}

Archive openArchive(const Source& source, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    Archive archive(zip_open_from_source(source.get(), flags, &error), zip_discard);
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (!archive) refuse(reason);
    // The archive has taken over the caller's hold on the source.
    zip_source_keep(source.get());
    return archive;
}

/// The declared size is checked afterwards, not trusted for the allocation.
ZipEntry readEntry(zip_t* archive, zip_uint64_t index, std::size_t maxSize) {
    zip_stat_t declared;
    if (zip_stat_index(archive, index, 0, &declared) != 0) refuse(zip_strerror(archive));
    const EntryFile file(zip_fopen_index(archive, index, 0), zip_fclose);
    if (!file) refuse(zip_strerror(archive));

    ZipEntry entry{.name = declared.name};
    std::array<std::uint8_t, kChunkSize> chunk;
    while (const zip_int64_t count = zip_fread(file.get(), chunk.data(), chunk.size())) {
        if (count < 0) refuse(fmt::format("{}: {}", entry.name, zip_file_strerror(file.get())));
        entry.bytes.insert(entry.bytes.end(), chunk.data(), chunk.data() + count);
        if (entry.bytes.size() > maxSize) refuse("the contents are too large");
    }
    if (entry.bytes.size() != declared.size) refuse(entry.name + " has not the size that it declares");
    return entry;
}

void addEntry(zip_t* archive, const ZipEntry& entry) {
    Source data = sourceOver(entry.bytes);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data.get(), ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::invalid_argument(fmt::format("zip: {}: {}", entry.name, zip_strerror(archive)));
    zip_source_keep(data.get());
    zip_file_set_dostime(archive, index, 0, kFixedDate, 0);
}

Bytes contentsOf(const Source& source) {
    zip_stat_t stat;
    if (zip_source_stat(source.get(), &stat) == 0 && zip_source_open(source.get()) == 0) {
        Bytes bytes(stat.size);
        const zip_int64_t count = zip_source_read(source.get(), bytes.data(), bytes.size());
        zip_source_close(source.get());
        if (count == std::ssize(bytes)) return bytes;
    }
    throw std::runtime_error("zip: the finished archive cannot be read back");
}

}  // namespace

std::vector<ZipEntry> readZip(std::span<const std::uint8_t> bytes, std::size_t maxTotalSize) {
    if (bytes.size() < kEmptyArchive.size()) refuse("the archive is truncated");
    const Source source = sourceOver(bytes);
    const Archive archive = openArchive(source, ZIP_RDONLY);

    std::vector<ZipEntry> entries;
    while (std::ssize(entries) < zip_get_num_entries(archive.get(), 0)) {
        entries.push_back(readEntry(archive.get(), entries.size(), maxTotalSize));
        maxTotalSize -= entries.back().bytes.size();
    }
    return entries;
}

Bytes writeZip(std::span<const ZipEntry> entries) {
    if (entries.empty()) return {kEmptyArchive.begin(), kEmptyArchive.end()};
    const Source target = sourceOver({});
    Archive archive = openArchive(target, ZIP_TRUNCATE);
    for (const ZipEntry& entry : entries) addEntry(archive.get(), entry);
    if (zip_close(archive.get()) != 0) throw std::runtime_error(fmt::format("zip: {}", zip_strerror(archive.get())));
    std::ignore = archive.release();  // Closing has freed it.
    return contentsOf(target);
}

}  // namespace driftkin
