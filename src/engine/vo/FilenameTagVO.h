#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A reference to a piece of art or a sound, with how it is drawn; also the table of file versions.
struct FilenameTagVO : Object {
    enum GetFilenameFlag : int {
        GET_FILENAME_FLAG_INCLUDE_VERSION = 0,
        GET_FILENAME_FLAG_OMIT_VERSION = 1,
    };

    std::string _filename;
    std::string m_MovieName;
    std::string animName;
    std::string subPart;
    std::string type;
    int rot = 0;
    bool xflip = false;
    bool under = false;
    std::string sound;
    /// The first frame to show: a number or a label.
    Value frame = 0;
    /// Loaded only when its animation is first wanted.
    bool m_OnDemand = false;
    bool m_IsOpaque = false;
    bool m_IsLive = true;
    double m_WidthScale = 1;
    double m_HeightScale = 1;
    double m_OffsetX = 0;
    double m_OffsetY = 0;
    int version = 1;

    FilenameTagVO() = default;
    explicit FilenameTagVO(std::string path) : _filename(std::move(path)) {}

    bool isSet() const { return !_filename.empty(); }
    /// The path as stored; the asset loader inserts the version.
    std::string getFilename() const { return _filename; }
    /// The movie inside an animation library: `m_MovieName`, else `animName`.
    std::string getMovieName() const { return m_MovieName.empty() ? animName : m_MovieName; }
    void setMovieName(const std::string& movieName) { m_MovieName = movieName; }

    /// The path of a reference that may be null.
    static std::string pathOf(const Ref<FilenameTagVO>& file);
    /// The path at a position of a list; empty outside it.
    static std::string pathAt(const std::vector<Ref<FilenameTagVO>>& files, int index);

    static void registerClassAliases();
    static void init();
    static bool inited();

    /// "a/b.png" of version 1000000 is "a/b_1000000.png". Smaller versions are not part of the name.
    static std::string getVersionedFilename(const std::string& path, int flags = GET_FILENAME_FLAG_INCLUDE_VERSION);
    static double getFilenameVersion(const std::string& path);
    /// Never lowers a version.
    static void setFilenameVersion(const std::string& path, double fileVersion);

    static void describe(Members<FilenameTagVO>& m);
};

}  // namespace driftkin
