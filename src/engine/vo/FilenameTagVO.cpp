/*
 * Keeps one table of file versions for the whole program and builds versioned file names from it.
 * init() refills the table from the global data through setFilenameVersion, and
 * getVersionedFilename reads it through getFilenameVersion. Until init() has run, or for a path
 * not listed, the version is 0 and the path stays as it is. The rest gives null-tolerant access to
 * paths and lists the members of a reference by name.
 */
#include "engine/vo/FilenameTagVO.h"

#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

namespace {

/// Smaller version numbers are not part of a file's name.
constexpr double kFirstNamedVersion = 1000000;

std::unordered_map<std::string, double> s_FilenameVersionLookup;
bool s_Inited = false;

}  // namespace

std::string FilenameTagVO::pathOf(const Ref<FilenameTagVO>& file) {
    return file ? file->getFilename() : "";
}

std::string FilenameTagVO::pathAt(const std::vector<Ref<FilenameTagVO>>& files, int index) {
    // The index is checked on both sides first; an entry inside the list may still be null, which
    // pathOf turns into an empty path.
    return index >= 0 && index < std::ssize(files) ? pathOf(files[index]) : "";
}

void FilenameTagVO::registerClassAliases() {
    RegisterClassAliases::add<FilenameTagVO>("engine.vo.FilenameTagVO");
}

void FilenameTagVO::init() {
    // Clearing first lets a repeated init() lower a version or drop a path, which
    // setFilenameVersion alone would not do.
    s_FilenameVersionLookup.clear();
    const Value versions = GlobalDataManager::getData("FilenameTagVO.filenameVersionLookup");
    for (const auto& [path, fileVersion] : versions.map()) setFilenameVersion(path, fileVersion.asNumber());
    // Set last, so the flag is not raised if loading throws.
    s_Inited = true;
}

bool FilenameTagVO::inited() {
    return s_Inited;
}

std::string FilenameTagVO::getVersionedFilename(const std::string& path, int flags) {
    const double fileVersion = getFilenameVersion(path);
    if (fileVersion < kFirstNamedVersion || (flags & GET_FILENAME_FLAG_OMIT_VERSION) != 0) return path;
    // Splits at the first dot of the whole path, so "a/b.c.png" becomes "a/b_1000000.c.png".
    // Without a dot the version goes at the end.
    const std::size_t dot = std::min(path.find('.'), path.size());
    return path.substr(0, dot) + "_" + numberToText(fileVersion) + path.substr(dot);
}

double FilenameTagVO::getFilenameVersion(const std::string& path) {
    const auto found = s_FilenameVersionLookup.find(path);
    return found == s_FilenameVersionLookup.end() ? 0 : found->second;
}

void FilenameTagVO::setFilenameVersion(const std::string& path, double fileVersion) {
    // A missing path counts as version 0, so entries of 0 or below are not stored.
    if (fileVersion > getFilenameVersion(path)) s_FilenameVersionLookup[path] = fileVersion;
}

// getFilename is bound as a getter because it has no member of its own; it reads _filename.
void FilenameTagVO::describe(Members<FilenameTagVO>& m) {
    m.field("_filename", &FilenameTagVO::_filename)
        .field("m_MovieName", &FilenameTagVO::m_MovieName)
        .field("animName", &FilenameTagVO::animName)
        .field("subPart", &FilenameTagVO::subPart)
        .field("type", &FilenameTagVO::type)
        .field("rot", &FilenameTagVO::rot)
        .field("xflip", &FilenameTagVO::xflip)
        .field("under", &FilenameTagVO::under)
        .field("sound", &FilenameTagVO::sound)
        .field("frame", &FilenameTagVO::frame)
        .field("m_OnDemand", &FilenameTagVO::m_OnDemand)
        .field("m_IsOpaque", &FilenameTagVO::m_IsOpaque)
        .field("m_IsLive", &FilenameTagVO::m_IsLive)
        .field("m_WidthScale", &FilenameTagVO::m_WidthScale)
        .field("m_HeightScale", &FilenameTagVO::m_HeightScale)
        .field("m_OffsetX", &FilenameTagVO::m_OffsetX)
        .field("m_OffsetY", &FilenameTagVO::m_OffsetY)
        .field("version", &FilenameTagVO::version)
        .getter("getFilename", &FilenameTagVO::getFilename);
}

}  // namespace driftkin
