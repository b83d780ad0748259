// A whole save tree, every field of every record class changed, goes to the local server over HTTP and comes back,
// also from a server that was killed right after it answered.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "game/Globals.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/saves/SaveUpgrades.h"
#include "support/game/ContentFolder.h"
#include "support/game/OnlineTest.h"
#include "wire/Crc.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

/// One line of the schema that the records are generated from.
struct SchemaField {
    std::string type;
    bool isArray = false;
    // Zero both for a single value and for an array that grows, written with empty brackets;
    // isArray tells the two apart. A positive length means a fixed array.
    int length = 0;
    std::string label;
};

using Schema = std::map<std::string, std::vector<SchemaField>>;

/// Read from the schema itself, so that a field added there is covered here too.
Schema readSchema() {
    static const std::regex record(R"(record (\w+).*)");
    // An optional "amount" is skipped before the type. "amount int medals" gives the type "int"
    // and the label "medals", and "int[6] party" gives "int", the length 6 and "party".
    static const std::regex field(R"((?:amount +)?(\w+)(\[(\d*)\])? +(\w+).*)");
    Schema schema;
    std::vector<SchemaField>* fields = nullptr;
    std::ifstream file(DRIFTKIN_SOURCE_DIR "/src/generated/io2/records.schema");
    // A file that cannot be opened yields an empty schema and no error here; the count asserted at
    // the start of the test catches that.
    for (std::string line; std::getline(file, line);) {
        line = line.substr(0, line.find('#'));
        // On a blank line or one that held only a comment, find_first_not_of returns npos, so the
        // whole line is erased and neither pattern matches.
        line.erase(0, line.find_first_not_of(' '));
        std::smatch match;
        // Tried before the field pattern, because "record Foo" would also pass as a field of type
        // "record" labelled "Foo".
        if (std::regex_match(line, match, record)) {
            // The pointer stays valid while more records are read, since a std::map does not move
            // its elements. A record without fields still gets its entry and counts towards the
            // schema's size.
            fields = &schema[match[1]];
        } else if (fields && !line.starts_with("retired") && std::regex_match(line, match, field)) {
            fields->push_back({match[1], match[2].matched, match[3].length() > 0 ? std::stoi(match[3]) : 0, match[4]});
        }
    }
    return schema;
}

// A type outside this list is taken for the name of a record class, which fill() then looks up in
// the schema.
bool isValueType(const std::string& type) {
    return type == "int" || type == "uint" || type == "long" || type == "double" || type == "bool" || type == "text";
}

using AddElement = Ref<VEZObject> (*)(VEZArray&);

// Constructing the element with the array as its parent is what puts it into the array, so no push
// follows. One instance per class gives adderOf() plain function pointers of the same type.
template <class T>
Ref<VEZObject> addElement(VEZArray& array) {
    return make<T>(VEZObject::kSaveObjectNameAutoGenerate, array);
}

template <class... T>
std::map<std::uint32_t, AddElement> addersOf() {
    return {{T::s_ClassNameHash, &addElement<T>}...};
}

/// Made on first use, since the class-name hashes are set while the program starts.
AddElement adderOf(const std::string& className) {
    static const auto adders =
        addersOf<PetSaveData, BuildingSaveData, AppointmentSaveData, ItemSaveData, TileSaveData, EncounterSaveData,
                 EvoItemSaveData, EggSaveData, CrystalSaveData, CampaignPlanetProgressSaveData, SkillPointSaveData,
                 StoreItemSaveData, ReplayData, PromotionSaveData, TournamentSaveData, MPTournamentSaveData,
                 PurchaseOrderSaveData, ItemRecipeSaveData, TalismanSaveData, TalismanCrystalSaveData,
                 SpecialEventSaveData, RewardGiftSaveData>();
    // The schema gives only the class name; its CRC is the key, matching s_ClassNameHash. A class
    // newly used as the element of an array must join the list above, or the throw below names it.
    const auto found = adders.find(Crc::crc(className));
    if (found == adders.end()) throw std::runtime_error("no way to add an element of class " + className);
    return found->second;
}

// Throws instead of returning null, so callers dereference the result directly and a record that
// did not load is reported by its path.
Ref<VEZObject> recordAt(const std::string& path) {
    const Ref<VEZObject> record = SaveDataManager::getObjectByHash(VEZObject::hashOfPath(path));
    if (!record) throw std::runtime_error("no record at " + path);
    return record;
}

/// Compares a loaded value with the one that was saved. An array slot may come back as the number's text.
bool sameValue(const Value& saved, const Value& loaded) {
    // Lists are compared slot by slot through this function, not with ==, so that the leniency for
    // numbers below reaches the slots too: a saved 5 matches a loaded "5".
    if (saved.isList()) {
        if (!loaded.isList() || loaded.size() != saved.size()) return false;
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (!sameValue(saved[i], loaded[i])) return false;
        }
        return true;
    }
    if (saved.isNumber()) return (loaded.isNumber() || loaded.isText()) && loaded.asNumber() == saved.asNumber();
    return saved == loaded;
}

/// Gives every field of a tree a value of its own, and remembers what was given.
class TreeFiller {
public:
    explicit TreeFiller(const Schema& schema) : m_Schema(schema) {}

    // Nested records and growing arrays have paths of their own and are filled as they are met.
    // Single values and fixed arrays belong to this record, so they are gathered in fields and
    // applied together at the end. A class name absent from the schema makes at() throw.
    void fill(VEZObject& record, const std::string& className) {
        const std::string& path = record.getFieldSpecification();
        ValueMap fields;
        for (const SchemaField& field : m_Schema.at(className)) {
            const std::string below = path + "/" + field.label;
            if (!isValueType(field.type)) {
                if (!field.isArray) {
                    fill(*recordAt(below), field.type);
                    continue;
                }
                VEZArray elements(*refCast<VEZArrayObject>(recordAt(below)));
                for (int i = 0; i < kElementsPerArray; ++i) {
                    const Ref<VEZObject> element = adderOf(field.type)(elements);
                    // The name is generated when the element is made, so its path has to be noted
                    // here for the check of the order after loading.
                    m_Elements[below].push_back(element->getFieldSpecification());
                    fill(*element, field.type);
                }
            } else if (field.isArray && field.length == 0) {
                // A growing array of values is uploaded as an entry of its own, so its values go
                // to m_Lists and not into this record's fields.
                VEZArray values(*refCast<VEZArrayObject>(recordAt(below)));
                for (int i = 0; i < kElementsPerArray; ++i) values.pushValue(sample(field.type, false));
                m_Lists[below] = values.getArrayValues();
            } else if (field.isArray) {
                ValueList slots;
                for (int i = 0; i < field.length; ++i) slots.push_back(sample(field.type, false));
                fields.set(field.label, slots);
            } else {
                // The written data carries only changed fields, so the field is marked first;
                // otherwise its current value would be missing from it. sample() needs that value
                // to turn a bool into its opposite.
                record.markFieldDirtyByName(field.label);
                fields.set(field.label, sample(field.type, record.writeToObject()["data"][field.label].asBool()));
            }
        }
        // The version goes into a copy, as it is part of the stored data but no field of the
        // schema: the labels in fields are marked below and compared after the reload.
        ValueMap stored = fields;
        if (std::string_view(record.getClassVersion()) != VEZObject::kDefaultVersion) {
            stored.set(VEZObject::kFieldLabelVersion, record.getClassVersion());
        }
        record.applyObjectBase(SaveDataManager::kVersion, stored);
        // With each gathered field marked, the next upload carries the whole record.
        for (const auto& [label, value] : fields) record.markFieldDirtyByName(label);
        m_Fields[path] = fields;
        m_Classes.insert(className);
    }

    /// The scalars and fixed arrays, by the path of their record.
    std::map<std::string, ValueMap> m_Fields;
    /// The growing arrays of values, by their path.
    std::map<std::string, ValueList> m_Lists;
    /// The paths of the elements of each array of records, in order.
    std::map<std::string, std::vector<std::string>> m_Elements;
    // Compared with the schema's size at the end, which reveals a record class that the tree of
    // PlayerSaveData does not reach.
    std::set<std::string> m_Classes;

private:
    // Two is the least that can show elements coming back in the wrong order.
    static constexpr int kElementsPerArray = 2;

    /// Large numbers, negative ones and fractions, none of them a default.
    Value sample(const std::string& type, bool current) {
        // The running count makes each sample except the bools different, so values swapped
        // between two fields are noticed.
        const int n = ++m_Count;
        // The third sample would be -3 and the fourth 1000000004, which still fits a signed 32-bit
        // integer.
        if (type == "int") return n % 2 ? -n : 1'000'000'000 + n;
        // Above the signed 32-bit limit of 2147483647 but below the unsigned one of 4294967295, so
        // a conversion through a signed int would show.
        if (type == "uint") return 4'000'000'000.0 + n;
        // Beyond 32 bits altogether.
        if (type == "long") return 5'000'000'000.0 + n;
        // The fraction 0.375 is three eighths, exact in binary, so the reloaded number can be
        // compared with ==.
        if (type == "double") return n % 2 ? 923'997'461.0 + n : n + 0.375;
        if (type == "bool") return !current;
        // The quotation marks lie outside ASCII, so the text's encoding is put to the test on the
        // way there and back.
        return fmt::format("«{}» {}", type, n);
    }

    // Only a reference: the schema must outlive the filler.
    const Schema& m_Schema;
    int m_Count = 0;
};

/// The server runs in a child process, so that it can be killed outright, as a crash or a power cut would end it.
class RoundTrip : public test::OnlineTest {
protected:
    void SetUp() override {
        // Comes first, because the port in the address below is known only once the child has
        // reported it.
        serveInChild();
        useServer(fmt::format("http://127.0.0.1:{}/", m_Options.port));
        logIn();
        SaveDataManager::init();
        registerSaveUpgrades();
    }

    // Also ends the child of a test that stopped early; after a test that killed it itself, this
    // does nothing.
    void TearDown() override { killChild(); }

    void serveInChild() {
        int channel[2] = {-1, -1};
        ASSERT_EQ(::pipe(channel), 0);
        // Output still buffered at the fork would be copied into the child and could be printed
        // twice.
        std::fflush(nullptr);
        m_Child = ::fork();
        ASSERT_GE(m_Child, 0);
        if (m_Child == 0) {
            ::close(channel[0]);
            // No exception may leave this block, or the child would go on as a second run of the
            // tests. For the same reason it ends with _exit.
            try {
                const server::GameServer server(m_Options);
                const int port = server.port();
                if (::write(channel[1], &port, sizeof port) != sizeof port) ::_exit(1);
                // pause() returns after a handled signal, hence the loop. The server's destructor
                // is not reached, so SIGKILL finds it running with no orderly shutdown.
                for (;;) ::pause();
            } catch (const std::exception& error) {
                fmt::print(stderr, "The server does not start: {}\n", error.what());
            }
            ::_exit(1);
        }
        ::close(channel[1]);
        // Blocks until the server listens. If the child exits first, the pipe has no writer left,
        // since the parent closed its own end above, and read returns 0 instead of waiting
        // forever. The port stays in m_Options, so the restarted server gets the same one and the
        // client's address still holds.
        ASSERT_EQ(::read(channel[0], &m_Options.port, sizeof m_Options.port), ssize_t{sizeof m_Options.port});
        ::close(channel[0]);
    }

    void killChild() {
        // Zero or -1 passed to kill() would signal a whole group of processes, not one child.
        if (m_Child <= 0) return;
        ::kill(m_Child, SIGKILL);
        ::waitpid(m_Child, nullptr, 0);
        // The wait above has made sure that the process is gone, so its port and files are free
        // for the next server.
        m_Child = -1;
    }

    // Declared before m_Options, whose initializer reads its path.
    test::TempFolder m_Data;
    server::ServerOptions m_Options{.dataDir = m_Data.path(), .appDir = test::packedContentFolder()};
    pid_t m_Child = -1;
};

TEST_F(RoundTrip, EveryFieldOfEveryRecordComesBackFromAServerThatWasKilled) {
    const Schema schema = readSchema();
    // Guards against a schema read only in part, which would let the test pass on fewer records.
    // It changes when a record class is added or removed.
    ASSERT_EQ(schema.size(), 33U);
    const std::string root = std::to_string(Globals::playerID);

    Ref<PlayerSaveData> save = make<PlayerSaveData>(root);
    TreeFiller filler(schema);
    filler.fill(*save, "PlayerSaveData");
    SaveDataManager::exec();
    // The answers must be in before the kill, as only what the server has answered is expected to
    // survive.
    settle();

    // Frees the root's path; making a second tree there would otherwise throw DuplicateSaveObject.
    save->unregister();
    killChild();
    const server::GameServer restarted(m_Options);
    save = make<PlayerSaveData>(root);
    bool loaded = false;
    SaveDataManager::loadMainPlayerData(Globals::playerID, [&] { loaded = true; });
    settle();
    // Without this, a load that never finished would show up only as a long list of wrong values.
    ASSERT_TRUE(loaded);

    for (const auto& [arrayPath, paths] : filler.m_Elements) {
        std::vector<std::string> found;
        for (const Value& element : recordAt(arrayPath)->writeToObjectInternal().list()) {
            found.push_back(element.object<VEZObject>()->getFieldSpecification());
        }
        EXPECT_EQ(found, paths);
    }
    for (const auto& [arrayPath, values] : filler.m_Lists) {
        EXPECT_TRUE(sameValue(values, recordAt(arrayPath)->writeToObjectInternal())) << arrayPath;
    }

    // Fields are known here only by label, so they are read back by marking them all changed and
    // taking the data that an upload would carry.
    std::map<std::string, Value> written;
    for (const auto& [path, fields] : filler.m_Fields) {
        for (const auto& [label, value] : fields) recordAt(path)->markFieldDirtyByName(label);
    }
    for (const Value& entry : SaveDataManager::writeChanges()) {
        written[entry["saveObjectFieldSpecification"].asText()] = entry["data"];
    }
    for (const auto& [path, fields] : filler.m_Fields) {
        for (const auto& [label, value] : fields) {
            EXPECT_TRUE(sameValue(value, written[path][label]))
                << path << " " << label << ": " << value.asText() << " came back as " << written[path][label].asText();
        }
    }
    EXPECT_EQ(filler.m_Classes.size(), schema.size());
}

class StoredOldVersions : public test::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        SaveDataManager::init();
        registerSaveUpgrades();
    }

    /// Stores a record as an older game left it.
    void storeOld(const std::string& path, const ValueMap& data, const Value& classNameHash) {
        onServer([&](server::Context& context) {
            // Written straight into the server's store, past the client. The version given here is
            // the save format's; a record's own class version, if it has one, lies inside its
            // data.
            context.saves.store(Globals::playerID, {.path = path,
                                                    .pathHash = VEZObject::hashOfPath(path),
                                                    .classNameHash = classNameHash,
                                                    .data = data,
                                                    .version = SaveDataManager::kVersion});
        });
    }

    // Takes the path relative to the player's root, "" being the root itself, whereas storeOld()
    // takes the full path.
    Value storedAt(const std::string& path) {
        Value stored;
        // The result is captured by reference and returned on the next line, so this relies on
        // onServer() having run the function before it returns.
        onServer([&](server::Context& context) { stored = context.saves.record(Globals::playerID, path); });
        return stored;
    }
};

TEST_F(StoredOldVersions, AreUpgradedWhenLoadedAndStoredAgainInTheirNewForm) {
    const std::string root = std::to_string(Globals::playerID);
    storeOld(root, {{"version", "1"}, {"breedingCount", 2}, {"givenGiftTimeStamp", listOf(5)}, {"level", 6}},
             PlayerSaveData::s_ClassNameHash);
    storeOld(root + "/playerStatsSaveData", {{"totalCrystalsUsed", listOf(4, 4)}, {"totalFuses", 3}},
             PlayerStatsSaveData::s_ClassNameHash);
    // An element of an array names its parent by hash, here that of planetProgress; "a" takes the
    // place of a generated name.
    storeOld(root + "/planetProgress/a",
             {{"vezObjectParent", VEZObject::hashOfPath(root + "/planetProgress")},
              {"planetId", 2},
              {"battleStarRankings", listOf(3, 1, 7)}},
             CampaignPlanetProgressSaveData::s_ClassNameHash);

    const Ref<PlayerSaveData> save = make<PlayerSaveData>(root);
    SaveDataManager::loadMainPlayerData(Globals::playerID, {});
    settle();
    EXPECT_EQ(save->getLevel(), 6);
    EXPECT_EQ(save->m_PlayerStatsSaveData->getTotalFuses(), 3);
    // The two stored fours are not carried over: the upgraded array has six slots, all zero.
    EXPECT_THAT(save->m_PlayerStatsSaveData->m_TotalCrystalsUsed.values(), ElementsAre(0, 0, 0, 0, 0, 0));
    ASSERT_EQ(save->m_PlanetProgress.length(), 1);
    // Of the stored 3, 1 and 7 only the 3 changes, to 5; the seven slots that the old list lacked
    // hold -1.
    EXPECT_THAT(save->m_PlanetProgress[0]->m_BattleStarRankings.values(),
                ElementsAre(5, 1, 7, -1, -1, -1, -1, -1, -1, -1));

    // The test sets nothing between the load and this upload, so the new forms found below are
    // stored because the upgrade itself left the records changed.
    SaveDataManager::exec();
    settle();
    const Value stored = storedAt("");
    EXPECT_EQ(stored["version"], Value("3"));
    EXPECT_EQ(stored["level"], Value(6));
    const Value stats = storedAt("playerStatsSaveData");
    EXPECT_EQ(stats["version"], Value("2"));
    EXPECT_EQ(stats["totalCrystalsUsed"], Value(listOf(0, 0, 0, 0, 0, 0)));
    EXPECT_EQ(stats["totalFuses"], Value(3));
    const Value progress = storedAt("planetProgress/a");
    EXPECT_EQ(progress["version"], Value("2"));
    EXPECT_EQ(progress["battleStarRankings"], Value(listOf(5, 1, 7, -1, -1, -1, -1, -1, -1, -1)));
}

}  // namespace
}  // namespace driftkin
