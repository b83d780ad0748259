/*
 * Tests reading, writing and syncing files, the limits on paths, and the asynchronous file stream,
 * all on the system's real file system. To see what a write syncs, the program defines fsync and
 * fdatasync itself; both note the path behind the descriptor and pass the call on. Notes are taken
 * only while a test has pointed s_Synced at a list of its own.
 */
#include "platform/io/Files.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <mutex>

#include "platform/core/RunLoop.h"
#include "platform/io/FileStream.h"

// The syncs of this program, by what they synced, while a test listens. Each call goes on to the system's own.
namespace {

// Guards the pointer and the list behind it, since a sync may come from another thread than the
// test's.
std::mutex s_SyncLock;
std::vector<std::string>* s_Synced = nullptr;

void noteSync(const char* kind, int descriptor) {
    const std::lock_guard lock(s_SyncLock);
    if (!s_Synced) return;
    std::error_code ignored;
    // Linux shows an open descriptor as a link to its file. With the error code a failed lookup
    // gives an empty path instead of an exception inside a call that C code may have made.
    const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), ignored);
    s_Synced->push_back(fmt::format("{} {}", kind, target.string()));
}

template <class Function>
Function* systemCall(const char* name) {
    // RTLD_NEXT looks past this program's own definition. Calling the function by its plain name
    // would lead back here without end.
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int descriptor) {
    noteSync("fsync", descriptor);
    return systemCall<int(int)>("fsync")(descriptor);
}

extern "C" int fdatasync(int descriptor) {
    noteSync("fdatasync", descriptor);
    return systemCall<int(int)>("fdatasync")(descriptor);
}

namespace driftkin {
namespace {

TEST(Files, WritesCreateFoldersAndRangesStayInTheFile) {
    const std::string path = Files::inStorage("a/b/c.txt");
    Files::writeText(path, "a longer first text");
    // Shorter than the first text, so any rest of the old content would show.
    Files::writeText(path, "01234");
    EXPECT_EQ(Files::readText(path), "01234");
    EXPECT_EQ(Files::readRange(path, 3, 2), (Bytes{'3', '4'}));
    EXPECT_THROW(Files::readRange(path, 3, 3), IoError);
    // The sum of offset and length wraps round to 0 here, so a check that simply adds the two
    // would let it pass.
    EXPECT_THROW(Files::readRange(path, 1, UINT64_MAX), IoError);
    EXPECT_THROW(Files::read(Files::inStorage("a")), IoError);

    Files::removeDirectory(Files::inStorage("a"));
    EXPECT_FALSE(Files::exists(path));
    EXPECT_THAT([&] { Files::remove(path); }, testing::ThrowsMessage<IoError>(testing::HasSubstr("c.txt")));
}

TEST(Files, AFailedWriteLeavesTheOldContentAndNoLitter) {
    const std::string path = Files::inStorage("save");
    Files::writeText(path, "old");
    // Writing beyond the size limit raises this signal, which ends the process by default.
    // Ignored, it lets the write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Lowers only the soft limit, to 100 bytes. The hard limit stays as it was, so the usual value
    // can be set again afterwards.
    const rlimit fullDisk{100, usual.rlim_max};
    setrlimit(RLIMIT_FSIZE, &fullDisk);
    EXPECT_THROW(Files::write(path, Bytes(1000)), IoError);
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_EQ(Files::readText(path), "old");
    // The one entry is "save" itself, so whatever the failed write had begun must be gone.
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(Files::storageDirectory())), 1);
}

// A power cut after the write must not take the file: its data reaches the disk before the rename, and the folder
// that holds its new name after it.
TEST(Files, AWrittenFileIsSyncedAndThenItsFolder) {
    const std::string path = Files::inStorage("kept/file");
    std::vector<std::string> synced;
    {
        const std::lock_guard lock(s_SyncLock);
        s_Synced = &synced;
    }
    Files::writeText(path, "earned");
    {
        const std::lock_guard lock(s_SyncLock);
        s_Synced = nullptr;
    }
    // The noted paths come from the system with links resolved, so the expected one has to be
    // resolved as well.
    const std::string folder = std::filesystem::canonical(Files::inStorage("kept")).string();
    EXPECT_THAT(synced,
                testing::ElementsAre(testing::StartsWith("fdatasync " + folder + "/.draft-"), "fsync " + folder));
}

TEST(Files, PathsCannotLeaveTheirFolder) {
    Files::setApplicationDirectory("/app");
    EXPECT_EQ(Files::inApplication("a/..b/c.."), "/app/a/..b/c..");
    // The last path holds four characters with a null in the middle; its length is given because
    // it would otherwise end at "..".
    for (const std::string& path : {std::string(".."), {"../x"}, {"a/../../x"}, {"/etc/passwd"}, {"..\0a", 4}}) {
        EXPECT_THROW(Files::inApplication(path), IoError) << path;
        EXPECT_THROW(Files::inStorage(path), IoError) << path;
    }
}

TEST(FileStream, ReportsBetweenFramesUnlessClosed) {
    Files::writeText(Files::inStorage("file"), "x");
    std::vector<std::string> heard;
    const auto open = [&](const std::string& name) {
        const auto stream = make<FileStream>();
        stream->addEventListener(FileStream::kEventComplete,
                                 [&, raw = stream.get()] { heard.push_back(Value(raw->data()).asText()); });
        stream->addEventListener(IoErrorEvent::kIoError, [&] { heard.emplace_back("error"); });
        stream->openAsync(Files::inStorage(name));
        return stream;
    };
    open("file");
    open("file")->close();
    open("missing");
    // No reference to the streams was kept, so the results below also show that a pending open
    // survives a collection.
    Object::collect();
    EXPECT_TRUE(heard.empty());
    RunLoop::turn();
    EXPECT_THAT(heard, testing::ElementsAre("x", "error"));
}

}  // namespace
}  // namespace driftkin
