/*
 * Offers two commands: one packs a content folder into an output folder, the other draws named
 * symbols and art into a PNG. The command line fills one Options value, from which the chosen
 * command works. Problems go to stderr and, unless a build is told to keep going, make the exit
 * code a failure. Exceptions from either command end in main with the same code.
 */
#include <CLI/CLI.hpp>

#include "pack/art/ArtSources.h"
#include "pack/data/Texts.h"
#include "pack/packer/Packer.h"
#include "pack/ui/ContactSheet.h"
#include "pack/ui/SymbolCompiler.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/io/Files.h"

namespace {

using namespace driftkin;

struct Options {
    std::string content = "content";
    std::string output;
    std::string cache = "build/pack-cache";
    bool keepGoing = false;
    std::vector<std::string> names;
    pack::ContactSheetOptions sheet;
};

int packAll(const Options& options) {
    pack::Packer packer(options.content, options.cache);
    const std::vector<std::string> problems = packer.build();
    for (const std::string& problem : problems) fmt::print(stderr, "{}\n", problem);
    // Returning here means packer.write is not reached, so one problem is enough to stop the
    // output. With keepGoing the run goes on and succeeds despite the problems printed.
    if (!problems.empty() && !options.keepGoing) return EXIT_FAILURE;

    packer.write(options.output);
    fmt::print("Packed {} assets; {} texts of other languages were filled from English.\n",
               packer.assets().all().size(), packer.filledTexts());
    return EXIT_SUCCESS;
}

/// Adds the art that the names ask for to the sheet, and leaves the names that must be symbols.
void takeArt(Options& options, pack::Problems& problems) {
    const pack::ArtSources art(options.content + "/art", problems);
    // The predicate also collects pictures; erase_if calls it once for each name, so none is added
    // twice.
    std::erase_if(options.names, [&](const std::string& name) {
        const std::vector<pack::CaptionedImage> pictures = art.preview(name, options.sheet.scale);
        std::ranges::copy(pictures, std::back_inserter(options.sheet.pictures));
        return !pictures.empty();
    });
}

/// Draws what is sound, and reports the rest.
int preview(Options options) {
    pack::Problems problems;
    // Must come before the symbols are compiled, as it removes the names that art has answered.
    takeArt(options, problems);
    pack::Texts texts;
    texts.load(options.content + "/text", problems);
    // Holds texts by reference, so texts must live until the sheet is drawn.
    options.sheet.translate = [&](const std::string& key) { return texts.english(key); };
    pack::CompiledSymbols symbols;
    if (!options.names.empty())
        symbols = pack::compileSymbols(options.content, problems, {.only = options.names, .showSamples = true});
    for (const std::string& problem : problems.messages()) fmt::print(stderr, "{}\n", problem);

    const auto library = make<display::SymbolLibrary>(symbols.file.encode());
    std::vector<std::string> names = options.names;
    // Names without a compiled symbol are dropped here, so the sheet can still be drawn with the
    // others.
    std::erase_if(names, [&](const std::string& name) { return !library->has(name); });
    Files::write(std::filesystem::absolute(options.output),
                 encodePng(pack::drawContactSheet(*library, names, options.sheet)));
    return problems.messages().empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app("Turns the text sources of the content into the files that the game loads.");
    // Subcommands copy the fallthrough setting when they are added, so it has to be set before
    // them. It lets "build --cache x" pass --cache up to the app.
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

    CLI::App& sheet = *app.add_subcommand("preview", "Draw symbols and art on a contact sheet");
    sheet.add_option("NAME", options.names, "Linkage names, or pieces of art as PATTERN[:MOVIE or STILL]")->required();
    sheet.add_option("-o,--output", options.output, "The PNG file to write")->required();
    sheet.add_option("--width", options.sheet.width, "Where rows wrap, in pixels")->check(CLI::PositiveNumber);
    sheet.add_option("--scale", options.sheet.scale, "How much to enlarge")->check(CLI::PositiveNumber);
    // On a bad command line or --help the macro returns from main with CLI11's exit code.
    CLI11_PARSE(app, argc, argv);

    try {
        // Exactly one subcommand is required, so if it is not preview it is build.
        return sheet.parsed() ? preview(options) : packAll(options);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
