#include <CLI/CLI.hpp>

#include "pack/packer/Packer.h"

namespace {

using namespace driftkin;

struct Options {
    std::string content = "content";
    std::string output;
    std::string cache = "build/pack-cache";
    bool keepGoing = false;
};

int packAll(const Options& options) {
    pack::Packer packer(options.content, options.cache);
    const std::vector<std::string> problems = packer.build();
    for (const std::string& problem : problems) fmt::print(stderr, "{}\n", problem);
    if (!problems.empty() && !options.keepGoing) return EXIT_FAILURE;

    packer.write(options.output);
    fmt::print("Packed {} assets; {} texts of other languages were filled from English.\n",
               packer.assets().all().size(), packer.filledTexts());
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app("Turns the text sources of the content into the files that the game loads.");
    app.require_subcommand(1)->fallthrough();
    app.add_option("--content", options.content, "The folder of sources")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    app.add_option("--cache", options.cache, "Where drawn art is kept between runs")
        ->envname("DRIFTKIN_PACK_CACHE")
        ->capture_default_str();

    CLI::App& build = *app.add_subcommand("build", "Pack everything");
    build.add_option("-o,--output", options.output, "The folder to replace")->required();
    build.add_flag("--keep-going", options.keepGoing, "Write what is sound even though some sources are not")
        ->envname("DRIFTKIN_PACK_KEEP_GOING");
    CLI11_PARSE(app, argc, argv);

    try {
        return packAll(options);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
