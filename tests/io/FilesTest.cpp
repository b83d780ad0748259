#include "platform/io/Files.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/core/RunLoop.h"
#include "platform/io/FileStream.h"

namespace driftkin {
namespace {

TEST(Files, WritesCreateFoldersAndRangesStayInTheFile) {
    const std::string path = Files::inStorage("a/b/c.txt");
    Files::writeText(path, "a longer first text");
    Files::writeText(path, "01234");
    EXPECT_EQ(Files::readText(path), "01234");
    EXPECT_EQ(Files::readRange(path, 3, 2), (Bytes{'3', '4'}));
    EXPECT_THROW(Files::readRange(path, 3, 3), IoError);
    EXPECT_THROW(Files::readRange(path, 1, UINT64_MAX), IoError);
    EXPECT_THROW(Files::read(Files::inStorage("a")), IoError);

    Files::removeDirectory(Files::inStorage("a"));
    EXPECT_FALSE(Files::exists(path));
    EXPECT_THAT([&] { Files::remove(path); }, testing::ThrowsMessage<IoError>(testing::HasSubstr("c.txt")));
}

TEST(Files, AFailedWriteLeavesTheOldContentAndNoLitter) {
    const std::string path = Files::inStorage("save");
    Files::writeText(path, "old");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit fullDisk{100, usual.rlim_max};
    setrlimit(RLIMIT_FSIZE, &fullDisk);
    EXPECT_THROW(Files::write(path, Bytes(1000)), IoError);
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_EQ(Files::readText(path), "old");
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(Files::storageDirectory())), 1);
}

TEST(Files, PathsCannotLeaveTheirFolder) {
    Files::setApplicationDirectory("/app");
    EXPECT_EQ(Files::inApplication("a/..b/c.."), "/app/a/..b/c..");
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
    Object::collect();
    EXPECT_TRUE(heard.empty());
    RunLoop::turn();
    EXPECT_THAT(heard, testing::ElementsAre("x", "error"));
}

}  // namespace
}  // namespace driftkin
