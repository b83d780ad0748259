/*
 * Makes one job for each sound described in a folder; running the job synthesises the score and
 * encodes it.
 */
#include "pack/sound/SoundJobs.h"

#include "pack/common/Templates.h"
#include "pack/sound/Synthesiser.h"
#include "platform/codec/Json.h"

namespace driftkin::pack {
namespace {

/// Raise it when the same description comes to sound different.
constexpr int kRevision = 1;

AssetJob soundJob(const Node& source, const Templates& templates) {
    const Node description = templates.expand(source);
    const std::string path = fmt::format("sound/{}.ogg", source.key);
    // Spelling out the expanded description means that an edit to a template changes this text for
    // the sounds that use it. The score is read here rather than in the job, so a bad description
    // fails while jobs are being added.
    return {source.where, fmt::format("{} {} {}", path, kRevision, json::stringify(description.toValue())),
            [path, score = Score::read(description)] {
                return std::vector<Asset>{{path, encodeOgg(synthesise(score)), {}}};
            }};
}

}  // namespace

void addSoundJobs(const std::filesystem::path& folder, std::vector<AssetJob>& jobs, Problems& problems) {
    Templates templates;
    std::vector<Node> sounds;
    for (const auto& file : filesBelow(folder, ".yaml")) {
        problems.attempt([&] {
            const Node source = Node::load(file);
            source.allowOnly({"templates", "sounds"});
            if (const Node* defined = source.find("templates")) templates.define(*defined);
            if (const Node* listed = source.find("sounds")) std::ranges::copy(listed->entries(), back_inserter(sounds));
        });
    }
    // Waits until every file has been read, so a sound may use a template from a file that comes
    // later.
    for (const Node& sound : sounds) problems.attempt([&] { jobs.push_back(soundJob(sound, templates)); });
}

}  // namespace driftkin::pack
