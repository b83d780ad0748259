#include <fstream>

#include "engine/saves/VEZArray.h"
#include "engine/saves/VEZArrayObject.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/network/PlatformManager.h"
#include "managers/saves/SaveDataManager.h"
#include "platform/codec/Json.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "support/game/OnlineTest.h"
#include "wire/Crc.h"

namespace driftkin::test {
namespace {

/// The members of one record class, as the schema of the save records declares them.
struct RecordClass {
    /// Scalars by type and label.
    std::vector<std::pair<std::string, std::string>> scalars;
    /// Fixed arrays: element type, label and length.
    std::vector<std::tuple<std::string, std::string, int>> fixedArrays;
    std::vector<std::string> growingArrays;
    /// Nested records and record arrays: class and label.
    std::vector<std::pair<std::string, std::string>> nested;
    std::vector<std::pair<std::string, std::string>> recordArrays;
};

/// Every record class by its name, read from the schema that the classes are generated from.
std::map<std::string, RecordClass> readSchema() {
    const std::set<std::string> scalarTypes{"int", "uint", "long", "double", "bool", "text"};
    std::ifstream file(DRIFTKIN_SOURCE_DIR "/src/generated/io2/records.schema");
    std::map<std::string, RecordClass> classes;
    RecordClass* current = nullptr;
    for (std::string line; std::getline(file, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string type;
        std::string label;
        words >> type;
        // A number that changes by amounts carries the mark before its type.
        if (type == "amount") words >> type;
        words >> label;
        if (type.empty() || type == "retired") continue;
        if (type == "record") {
            current = &classes[label];
            continue;
        }
        const std::size_t bracket = type.find('[');
        const std::string base = type.substr(0, bracket);
        const bool isScalar = scalarTypes.contains(base);
        if (bracket == std::string::npos) {
            if (isScalar) {
                current->scalars.emplace_back(base, label);
            } else {
                current->nested.emplace_back(base, label);
            }
        } else if (type[bracket + 1] == ']') {
            if (isScalar) {
                current->growingArrays.push_back(label);
            } else {
                current->recordArrays.emplace_back(base, label);
            }
        } else {
            current->fixedArrays.emplace_back(base, label, std::stoi(type.substr(bracket + 1)));
        }
    }
    return classes;
}

Ref<VEZObject> recordAt(const std::string& path) {
    return SaveDataManager::getObjectByHash(VEZObject::hashOfPath(path));
}

/// Fills every field of every record of a tree, adds elements to every record array and queues it all for upload.
/// Values differ from field to field and from one `round` to the next, and stay within what each type can hold.
class TreeFiller {
public:
    static constexpr int kElementsPerArray = 2;
    static constexpr int kMaxDepth = 3;

    TreeFiller(const std::map<std::string, RecordClass>& schema, int round) : m_Schema(schema), m_Round(round) {}

    void fill(VEZObject& record, const std::string& className, int depth = 0) {
        const RecordClass& members = m_Schema.at(className);
        ValueMap fields{{VEZObject::kFieldLabelVersion, record.getClassVersion()}};
        for (const auto& [type, label] : members.scalars) fields.set(label, next(type));
        for (const auto& [type, label, length] : members.fixedArrays) {
            ValueList values;
            for (int i = 0; i < length; ++i) values.push_back(next(type));
            fields.set(label, values);
        }
        record.applyObjectBase(SaveDataManager::kVersion, fields);
        for (const auto& [label, value] : fields) record.markFieldDirtyByName(label);

        const std::string& path = record.getFieldSpecification();
        for (const std::string& label : members.growingArrays) {
            const Ref<VEZObject> array = recordAt(path + "/" + label);
            array->applyObjectBase(SaveDataManager::kVersion, listOf(next("text"), next("int")));
            SaveDataManager::saveDirty(*array);
        }
        for (const auto& [nestedClass, label] : members.nested) fill(*recordAt(path + "/" + label), nestedClass, depth);
        for (const auto& [elementClass, label] : members.recordArrays) {
            VEZArray array = refCast<VEZArrayObject>(recordAt(path + "/" + label))->getProxyInterface();
            // The first round adds two elements to each array, down to a depth that every kind of record reaches.
            for (int i = 0; i < kElementsPerArray && m_Round == 1 && depth < kMaxDepth; ++i) {
                const auto create = SaveDataManager::getClassDefinition(Crc::crc(elementClass));
                array.pushValue(create(path + "/" + label + "/" + Utils::createUid()));
            }
            for (const Value& element : array.getArrayValues())
                fill(*element.object<VEZObject>(), elementClass, depth + 1);
        }
    }

private:
    Value next(const std::string& type) {
        ++m_Count;
        if (type == "bool") return (m_Count + m_Round) % 2 == 0;
        if (type == "text") return fmt::format("name {}-{} 'é\"", m_Round, m_Count);
        if (type == "double") return m_Count * 1000.25 + m_Round;
        // A bit word above one billion travels as text and must come back whole.
        if (type == "uint" || type == "long")
            return std::fmod(923997461.0 + m_Count * 1'000'000'007.0 + m_Round, 0x1p32);
        return m_Count * 7 + m_Round;
    }

    const std::map<std::string, RecordClass>& m_Schema;
    int m_Round;
    int m_Count = 0;
};

/// Everything that a tree holds, by path: each record's fields, each growing array's values and each record array's
/// element paths.
std::map<std::string, Value> snapshot(const std::map<std::string, RecordClass>& schema, VEZObject& record,
                                      const std::string& className) {
    const RecordClass& members = schema.at(className);
    const std::string& path = record.getFieldSpecification();
    std::map<std::string, Value> found;
    for (const auto& [type, label] : members.scalars) record.markFieldDirtyByName(label);
    for (const auto& [type, label, length] : members.fixedArrays) record.markFieldDirtyByName(label);
    ValueMap fields = record.writeToObjectInternal().map();
    fields.erase(VEZObject::kFieldLabelVEZObjectParent);
    fields.erase(VEZObject::kFieldLabelVersion);
    found[path] = fields;
    for (const std::string& label : members.growingArrays) {
        found[path + "/" + label] = recordAt(path + "/" + label)->writeToObjectInternal();
    }
    for (const auto& [nestedClass, label] : members.nested) {
        found.merge(snapshot(schema, *recordAt(path + "/" + label), nestedClass));
    }
    for (const auto& [elementClass, label] : members.recordArrays) {
        std::vector<std::string> paths;
        const VEZArray array = refCast<VEZArrayObject>(recordAt(path + "/" + label))->getProxyInterface();
        for (const Value& element : array.getArrayValues()) {
            const Ref<VEZObject> child = element.object<VEZObject>();
            paths.push_back(child->getFieldSpecification());
            found.merge(snapshot(schema, *child, elementClass));
        }
        std::ranges::sort(paths);
        found[path + "/" + label] = ValueList(paths.begin(), paths.end());
    }
    return found;
}

/// The paths whose contents differ, with both, as JSON.
std::vector<std::string> differences(const std::map<std::string, Value>& actual,
                                     const std::map<std::string, Value>& expected) {
    std::set<std::string> paths;
    for (const auto& [path, value] : actual) paths.insert(path);
    for (const auto& [path, value] : expected) paths.insert(path);
    std::vector<std::string> lines;
    for (const std::string& path : paths) {
        const Value a = actual.contains(path) ? actual.at(path) : Value();
        const Value e = expected.contains(path) ? expected.at(path) : Value();
        if (a == e) continue;
        ValueMap missing;
        ValueMap changed;
        if (a.isMap() && e.isMap()) {
            for (const auto& [label, value] : e.map()) {
                if (a[label] != value) changed.set(label, listOf(a[label], value));
            }
            for (const auto& [label, value] : a.map()) {
                if (!e.map().find(label)) missing.set(label, value);
            }
            lines.push_back(fmt::format("{}: {} extra {}", path, json::stringify(changed), json::stringify(missing)));
        } else {
            lines.push_back(fmt::format("{}: {} instead of {}", path, json::stringify(a), json::stringify(e)));
        }
    }
    return lines;
}

/// A game on the standalone server program, which the test can kill.
class SaveRoundTrip : public testing::Test {
protected:
    void SetUp() override {
        program = std::make_unique<ServerProcess>(serverFolder.path());
        OnlineTest::useServer(program->url());
        OnlineTest::logIn();
        SaveDataManager::init();
        tree = make<PlayerSaveData>(std::to_string(Globals::playerID));
    }

    /// Uploads what is queued and waits for the server's answer.
    static void upload() {
        SaveDataManager::exec();
        OnlineTest::settle();
    }

    /// Drops the tree and builds it again from what the server sends.
    void reload() {
        tree->unregister();
        tree = make<PlayerSaveData>(std::to_string(Globals::playerID));
        bool loaded = false;
        SaveDataManager::loadMainPlayerData(Globals::playerID, [&] { loaded = true; });
        OnlineTest::runUntil([&] { return loaded; });
    }

    TempFolder serverFolder;
    std::unique_ptr<ServerProcess> program;
    Ref<PlayerSaveData> tree;
    const std::map<std::string, RecordClass> schema = readSchema();
};

TEST_F(SaveRoundTrip, AFullTreeChangedAndUploadedComesBackEqualAlsoAfterTheServerIsKilled) {
    ASSERT_EQ(schema.size(), 33U) << "every record class is filled";
    TreeFiller(schema, 1).fill(*tree, "PlayerSaveData");
    upload();

    // The second round changes every field, and takes the second element out of every record array of the root.
    TreeFiller(schema, 2).fill(*tree, "PlayerSaveData");
    for (const auto& [elementClass, label] : schema.at("PlayerSaveData").recordArrays) {
        VEZArray array =
            refCast<VEZArrayObject>(recordAt(tree->getFieldSpecification() + "/" + label))->getProxyInterface();
        const Ref<VEZObject> second = array.getArrayValues()[1].object<VEZObject>();
        array.spliceValues(1, 1, {});
        second->destroy();
    }
    upload();
    const std::map<std::string, Value> uploaded = snapshot(schema, *tree, "PlayerSaveData");
    SaveDataManager::writeChanges();
    SaveDataManager::onIo2SaveComplete({});
    EXPECT_GT(uploaded.size(), 60U);

    reload();
    EXPECT_THAT(differences(snapshot(schema, *tree, "PlayerSaveData"), uploaded), testing::IsEmpty());

    EXPECT_EQ(program->stop(SIGKILL), 128 + SIGKILL);
    program = std::make_unique<ServerProcess>(serverFolder.path());
    OnlineTest::useServer(program->url());
    reload();
    EXPECT_THAT(differences(snapshot(schema, *tree, "PlayerSaveData"), uploaded), testing::IsEmpty());
}

}  // namespace
}  // namespace driftkin::test
