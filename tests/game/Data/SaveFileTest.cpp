// The save file's bytes: what the writer emits is checked with a small reader
// written here from the format reference (not the engine's codec), and the codec's
// reader is checked against hand-built graphs and hostile bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/Data/SaveFile.h"

using namespace dusk;
using namespace dusk::game;
using nlohmann::ordered_json;

namespace {

// A minimal MS-NRBF reader covering the records a save holds. Every object becomes a
// JSON node: classes {"$class", "$library", "$types": [...], members...}, arrays
// {"$items": [...]}, strings as text, date-times {"$ticks", "$kind"}.
class MiniReader {
public:
    // Keeps a reference, not a copy, so the byte vector must outlive the reader.
    explicit MiniReader(const std::vector<std::uint8_t>& bytes) : _b(bytes) {}

    // Reads the header, then top-level records until MessageEnd, storing each object under its id.
    // References are followed only after the whole stream is read, because one may point to an
    // object that comes later. A root id that matches no object makes at() throw.
    ordered_json ReadRoot() {
        if (U8() != 0) throw std::runtime_error("no header");
        const std::int32_t root = I32();
        I32();
        if (I32() != 1 || I32() != 0) throw std::runtime_error("version");
        for (;;) {
            const std::uint8_t record = U8();
            if (record == 11) break;
            if (record == 12) {
                const std::int32_t id = I32();
                _libraries[id] = String();
                continue;
            }
            std::int32_t id = 0;
            ordered_json node = ReadRecord(record, id);
            _objects[id] = std::move(node);
        }
        if (_pos != _b.size()) throw std::runtime_error("bytes after MessageEnd");
        return Resolve(_objects.at(root), 0);
    }

    std::map<std::int32_t, std::string> libraries() const { return _libraries; }

private:
    // A class layout, kept so that later objects of the same class can reuse it. names, types and
    // infos run in parallel, one entry per member.
    struct Meta {
        std::string name;
        std::string library;
        std::vector<std::string> names;
        std::vector<std::uint8_t> types;
        std::vector<ordered_json> infos;
    };

    // Each read checks the remaining length first, so a short stream throws instead of reading
    // past the end.
    std::uint8_t U8() {
        if (_pos >= _b.size()) throw std::runtime_error("truncated");
        return _b[_pos++];
    }
    // Copies the bytes with memcpy because values in the stream are not aligned. The format is
    // little-endian and nothing is swapped, so the host must be little-endian too.
    template <class T>
    T Fixed() {
        if (_pos + sizeof(T) > _b.size()) throw std::runtime_error("truncated");
        T v;
        std::memcpy(&v, _b.data() + _pos, sizeof(T));
        _pos += sizeof(T);
        return v;
    }
    std::int32_t I32() { return Fixed<std::int32_t>(); }
    // The length prefix holds seven bits per byte, lowest first, and a set high bit means another
    // byte follows. For example, 0xAC 0x02 gives 44 + (2 << 7) = 300. The length counts bytes, not
    // characters, and takes at most five prefix bytes.
    std::string String() {
        std::uint32_t length = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t b = U8();
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (_pos + length > _b.size()) throw std::runtime_error("truncated string");
        std::string s(reinterpret_cast<const char*>(_b.data() + _pos), length);
        _pos += length;
        return s;
    }

    // Reads one bare value of the given primitive code. A code outside these four throws, so a
    // member written with another primitive type fails the test instead of being misread.
    ordered_json Primitive(std::uint8_t code) {
        switch (code) {
            case 1:
                return U8() != 0;
            case 8:
                return I32();
            case 11:
                return Fixed<float>();
            case 13: {
                // One 64-bit word packs both parts: the low 62 bits are the ticks and the top two
                // the kind. Top bits 10 therefore give kind 2, the local clock.
                const auto raw = Fixed<std::uint64_t>();
                return {{"$ticks", static_cast<std::int64_t>(raw & 0x3FFFFFFFFFFFFFFFull)},
                        {"$kind", static_cast<int>(raw >> 62)}};
            }
            default:
                throw std::runtime_error("primitive " + std::to_string(code));
        }
    }

    // Reads an object's id, its layout and then its member values. Record 1 names an earlier
    // object whose layout it shares, and records 4 and 5 carry their own. The parts have a fixed
    // order: all names, all types, the extra info for the types, then the library id for record 5
    // alone.
    ordered_json ReadClass(std::uint8_t record, std::int32_t& id) {
        id = I32();
        Meta meta;
        if (record == 1) {
            // The number read here is the id of the object that brought the layout, and at()
            // throws if that object has not been seen yet.
            meta = _metas.at(I32());
        } else {
            meta.name = String();
            const std::int32_t count = I32();
            for (int i = 0; i < count; ++i) meta.names.push_back(String());
            for (int i = 0; i < count; ++i) meta.types.push_back(U8());
            // Only some types have extra info in the stream: a primitive code for 0 and 7, a class
            // name for 3, a class name and library id for 4. The rest get a null so that infos
            // stays in step with types.
            for (std::uint8_t t : meta.types) {
                if (t == 0 || t == 7) {
                    meta.infos.push_back(U8());
                } else if (t == 3) {
                    meta.infos.push_back(String());
                } else if (t == 4) {
                    // The name comes before the library id in the stream, so it is read into a
                    // local first.
                    std::string name = String();
                    meta.infos.push_back({{"class", name}, {"library", _libraries.at(I32())}});
                } else {
                    meta.infos.push_back(nullptr);
                }
            }
            if (record == 5) meta.library = _libraries.at(I32());
            // Stored before the member values are read, since a value written in place may already
            // refer back to this layout.
            _metas[id] = meta;
        }
        ordered_json node = {{"$class", meta.name}, {"$library", meta.library}};
        ordered_json types = ordered_json::array();
        // Values follow one another in layout order without names, so one value read at the wrong
        // size would shift all that come after it.
        for (size_t i = 0; i < meta.names.size(); ++i) {
            // Each entry is a [type, info] pair in member order, which lets the tests compare it
            // by position with their own table.
            types.push_back({meta.types[i], meta.infos[i]});
            node[meta.names[i]] = Value(meta.types[i], meta.infos[i]);
        }
        node["$types"] = types;
        return node;
    }

    // Reads the body of a record whose type byte has already been taken, and hands back its object
    // id through id. An unlisted record type throws, since its length would be unknown and reading
    // could not go on.
    ordered_json ReadRecord(std::uint8_t record, std::int32_t& id) {
        switch (record) {
            case 1:
            case 4:
            case 5:
                return ReadClass(record, id);
            case 6:
                id = I32();
                return String();
            case 15: {
                id = I32();
                const std::int32_t length = I32();
                // The element code is given once for the whole array, and the items follow as bare
                // values.
                const std::uint8_t code = U8();
                ordered_json items = ordered_json::array();
                for (int i = 0; i < length; ++i) items.push_back(Primitive(code));
                return {{"$items", items}};
            }
            case 7: {
                id = I32();
                // Only one-dimensional arrays without lower bounds are accepted.
                if (U8() != 0 || I32() != 1) throw std::runtime_error("not a single array");
                const std::int32_t length = I32();
                if (U8() != 4) throw std::runtime_error("not a class array");
                // The element class name and library id are not used, but have to be consumed to
                // reach the items.
                String();
                I32();
                ordered_json items = ordered_json::array();
                // Counts items rather than records, because one null record can fill several
                // places. Two references and a run of two nulls are three records but complete an
                // array of length 4.
                while (static_cast<std::int32_t>(items.size()) < length) {
                    const std::uint8_t r = U8();
                    if (r == 9) {
                        items.push_back({{"$ref", I32()}});
                    } else if (r == 10) {
                        items.push_back(nullptr);
                    } else if (r == 13 || r == 14) {
                        // Both records stand for a run of nulls; 13 gives the count in one byte
                        // and 14 in four.
                        const int n = r == 13 ? U8() : I32();
                        for (int k = 0; k < n; ++k) items.push_back(nullptr);
                    } else {
                        throw std::runtime_error("array item " + std::to_string(r));
                    }
                }
                return {{"$items", items}};
            }
            default:
                throw std::runtime_error("record " + std::to_string(record));
        }
    }

    // Reads one member value. Primitives stand bare in the stream, with their code known from the
    // layout, while other values start with a record byte: a reference, a null or a whole record
    // in place.
    ordered_json Value(std::uint8_t type, const ordered_json& info) {
        if (type == 0) return Primitive(info.get<std::uint8_t>());
        const std::uint8_t record = U8();
        if (record == 9) return {{"$ref", I32()}};
        if (record == 10) return nullptr;
        std::int32_t id = 0;
        ordered_json node = ReadRecord(record, id);
        // A string written in place has an id too, and later members may refer to it, so it is
        // stored like a top-level object.
        if (record == 6) _objects[id] = node;
        // A class written in place keeps its id in the node, where the enum check can look at its
        // sign.
        if (record == 5 || record == 1) node["$inlineId"] = id;
        return node;
    }

    // Copies the tree with each reference replaced by its target, so an object referred to twice
    // appears twice. Each reference and each nesting level adds to depth, so a cycle ends in an
    // exception instead of endless recursion.
    ordered_json Resolve(const ordered_json& node, int depth) {
        if (depth > 32) throw std::runtime_error("too deep");
        if (node.is_object() && node.contains("$ref"))
            return Resolve(_objects.at(node["$ref"].get<std::int32_t>()), depth + 1);
        // Strings, numbers, booleans and nulls contain no references and end the recursion.
        if (!node.is_structured()) return node;
        ordered_json out = node.is_array() ? ordered_json::array() : ordered_json::object();
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (node.is_array()) {
                out.push_back(Resolve(*it, depth + 1));
            } else if (it.key() == "$types") {
                // Taken over as it is, since the type table holds only codes and names and would
                // use up depth for nothing.
                out[it.key()] = it.value();
            } else {
                out[it.key()] = Resolve(it.value(), depth + 1);
            }
        }
        return out;
    }

    const std::vector<std::uint8_t>& _b;
    // Offset of the next unread byte. U8, Fixed and String are what move it, and the position
    // after MessageEnd must equal the stream's size.
    size_t _pos = 0;
    // Library names by id. A library record has to come before the first class that names it, as
    // the lookups use at().
    std::map<std::int32_t, std::string> _libraries;
    // Layouts by the id of the object that brought them, used by record 1.
    std::map<std::int32_t, Meta> _metas;
    // Nodes by object id, still with unresolved $ref entries until ReadRoot calls Resolve.
    std::map<std::int32_t, ordered_json> _objects;
};

const std::string kLibrary(SaveFile::kLibraryName);
const std::string kIntList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
// Lists of game classes name the game's library for their element, where kIntList names mscorlib.
std::string ClassList(const std::string& name) {
    return "System.Collections.Generic.List`1[[" + name + ", " + kLibrary + "]]";
}

// Sets all 52 members of the record. Flags that start as true for a new player, such as
// allowMusic, are false here, so a decoder that left the initial values in place would be noticed.
SaveData FullyPopulated() {
    SaveData d;
    d.userId = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    d.cameraX = 1.5f;
    d.cameraY = -2.25f;
    d.cameraZ = -10.0f;
    d.cameraZoom = 7.75f;
    d.initV2 = false;
    d.rateClicked = true;
    d.rateLikeGame = 2;
    d.rateShowedAtWave = 14;
    d.bones = 12345.5f;
    d.bolts = 321.0f;
    d.badges = 7.0f;
    d.exp = 99.5f;
    d.expLevel = 3;
    d.wave = 21;
    d.highestWave = 25;
    d.segmentSpawned = 4;
    d.segmentUnlocked = 5;
    d.userInited = true;
    d.appStarts = 42;
    d.timeTotal = 3600.25f;
    d.performance = 60;
    d.allowMusic = false;
    d.allowSound = false;
    d.showRange = false;
    d.currentLanguage = "de-DE";
    d.claimedFreeBoost = true;
    d.rateShowedAt = 6;
    d.ratePositive = true;
    d.workerReward = *DateTime::FromCivil(2024, 5, 17, 21, 30, 0);
    // The last digits are 123 ticks, or 12.3 microseconds, which would be lost if times were
    // stored in whole seconds or milliseconds.
    d.libraryReward = DateTime{638'515'782'000'000'123, DateTimeKind::Utc};
    d.speedBoost = 2;
    d.timerSpeed = 300;
    d.waveRewardedAdWatched = 19;
    d.minTowerLevel = 3;
    d.boughtPowerUp = true;
    d.closedAfterPowerUpBought = true;
    d.goldGathering = 0.5f;
    d.gemsGathering = 0.25f;
    d.hasUsedPressAndBuild = true;
    d.dailyRewardsClaimed = {0, 1, 2};
    d.finishedTutorial = {1, 2, 3, 5, 8};
    d.buildingSpotsSaveData = {{4, -3}, {-7, 2}};
    d.lastDailyRewardClaimed = *DateTime::FromCivil(2023, 12, 31, 23, 59, 59);
    d.upgradeSaveData = {{"tower_hp", 4, 1}, {"workers", 2, 0}};
    d.powerUpSaveData = {{"nuke", 3, 0, true}, {"freeze", 1, -1, false}};
    // The second quest has no id at all, which has to reach the file as a null.
    d.questSaveData = {{"kill_zombies", 2, true}, {std::nullopt, 0, false}};
    d.questCounterSaveData = {{"build_towers", 12.0f}, {"", 0.5f}};
    // The three entries use three different states and types, so the enum numbers are checked
    // beyond a single value.
    d.buildingSaveData = {{0, 0, 0, BuildingState::Active, BuildingType::Tower, 0, 3},
                          {5, 2, -1, BuildingState::Building, BuildingType::Hut, 2, 1},
                          {9, -1, 4, BuildingState::Destroyed, BuildingType::Wall, 0, 1}};
    d.farmerSaveData = {{0, 1.25f, -0.5f}, {-1, 3.0f, 2.0f}};
    d.shownMergeLevel = {2, 4};
    d.lastSaveTime = "05/17/2024 21:30:00";
    return d;
}

// Member names of the save record and their wire type: BinaryType, primitive code or
// class name. This is the file's contract with other readers of it.
struct MemberCase {
    const char* name;
    int binaryType;
    // Holds JSON because its form depends on the type: a number for primitives, a class name for
    // lists and null for strings. It compares directly with the info MiniReader collects.
    ordered_json info;
};
// The order counts, since the test compares by position. A new member must go in at its place in
// the record, and the expected count of 52 must change with it.
const std::vector<MemberCase>& SaveDataMembers() {
    static const std::vector<MemberCase> members = {
        {"userId", 1, nullptr},
        {"cameraX", 0, 11},
        {"cameraY", 0, 11},
        {"cameraZ", 0, 11},
        {"cameraZoom", 0, 11},
        {"initV2", 0, 1},
        {"rateClicked", 0, 1},
        {"rateLikeGame", 0, 8},
        {"rateShowedAtWave", 0, 8},
        {"bones", 0, 11},
        {"bolts", 0, 11},
        {"badges", 0, 11},
        {"exp", 0, 11},
        {"expLevel", 0, 8},
        {"wave", 0, 8},
        {"highestWave", 0, 8},
        {"segmentSpawned", 0, 8},
        {"segmentUnlocked", 0, 8},
        {"userInited", 0, 1},
        {"appStarts", 0, 8},
        {"timeTotal", 0, 11},
        {"performance", 0, 8},
        {"allowMusic", 0, 1},
        {"allowSound", 0, 1},
        {"showRange", 0, 1},
        {"currentLanguage", 1, nullptr},
        {"claimedFreeBoost", 0, 1},
        {"rateShowedAt", 0, 8},
        {"ratePositive", 0, 1},
        {"workerReward", 0, 13},
        {"libraryReward", 0, 13},
        {"speedBoost", 0, 8},
        {"timerSpeed", 0, 8},
        {"waveRewardedAdWatched", 0, 8},
        {"minTowerLevel", 0, 8},
        {"boughtPowerUp", 0, 1},
        {"closedAfterPowerUpBought", 0, 1},
        {"goldGathering", 0, 11},
        {"gemsGathering", 0, 11},
        {"hasUsedPressAndBuild", 0, 1},
        {"dailyRewardsClaimed", 3, kIntList},
        {"finishedTutorial", 3, kIntList},
        {"buildingSpotsSaveData", 3, ClassList("BuildingSpotSaveData")},
        {"lastDailyRewardClaimed", 0, 13},
        {"upgradeSaveData", 3, ClassList("UpgradeSaveData")},
        {"powerUpSaveData", 3, ClassList("PowerUpSaveData")},
        {"questSaveData", 3, ClassList("QuestSaveData")},
        {"questCounterSaveData", 3, ClassList("QuestCounterSaveData")},
        {"buildingSaveData", 3, ClassList("BuildingSaveData")},
        {"farmerSaveData", 3, ClassList("FarmerSaveData")},
        {"shownMergeLevel", 3, kIntList},
        {"lastSaveTime", 1, nullptr},
    };
    return members;
}

// Returns the live part of a written list. _items is as long as the capacity, so with _size 5 and
// eight places the last three are spare and are left out. A _size above the array length is
// reported as a failure.
ordered_json Elements(const ordered_json& list) {
    ordered_json items = list["_items"]["$items"];
    const int size = list["_size"].get<int>();
    EXPECT_LE(size, static_cast<int>(items.size()));
    ordered_json out = ordered_json::array();
    for (int i = 0; i < size; ++i) out.push_back(items[i]);
    return out;
}

// Builds the same node that MiniReader makes for a date-time, so ticks and kind are compared
// together.
ordered_json Ticks(const DateTime& t) {
    return {{"$ticks", t.ticks}, {"$kind", static_cast<int>(t.kind)}};
}

}  // namespace

// Decodes the written bytes with MiniReader rather than the codec, so a mistake made alike in the
// codec's writer and reader would still show. It checks the layout first, then a choice of values
// from each kind of member.
TEST(SaveFile, WrittenStreamDecodesMemberForMemberWithAnIndependentReader) {
    const SaveData d = FullyPopulated();
    const std::vector<std::uint8_t> bytes = SaveFile::Encode(d);
    ASSERT_FALSE(bytes.empty());
    MiniReader reader(bytes);
    const ordered_json root = reader.ReadRoot();

    EXPECT_EQ(root["$class"], "SaveData");
    EXPECT_EQ(root["$library"], kLibrary);
    const auto& members = SaveDataMembers();
    // A fatal check, because the loop below indexes both tables with the same counter.
    ASSERT_EQ(root["$types"].size(), members.size());
    size_t index = 0;
    for (auto it = root.begin(); it != root.end(); ++it) {
        // Skips the keys MiniReader adds itself, so index counts only real members.
        if (it.key()[0] == '$') continue;
        ASSERT_LT(index, members.size());
        EXPECT_EQ(it.key(), members[index].name) << "member " << index;
        EXPECT_EQ(root["$types"][index][0], members[index].binaryType) << it.key();
        EXPECT_EQ(root["$types"][index][1], members[index].info) << it.key();
        ++index;
    }
    EXPECT_EQ(index, 52u);

    EXPECT_EQ(root["userId"], *d.userId);
    EXPECT_EQ(root["cameraY"], -2.25f);
    EXPECT_EQ(root["initV2"], false);
    EXPECT_EQ(root["rateLikeGame"], 2);
    EXPECT_EQ(root["bones"], 12345.5f);
    EXPECT_EQ(root["currentLanguage"], "de-DE");
    EXPECT_EQ(root["workerReward"], Ticks(d.workerReward));
    EXPECT_EQ(root["workerReward"]["$kind"], 2);  // local clock
    EXPECT_EQ(root["libraryReward"], Ticks(d.libraryReward));
    EXPECT_EQ(root["lastDailyRewardClaimed"], Ticks(d.lastDailyRewardClaimed));
    EXPECT_EQ(root["lastSaveTime"], *d.lastSaveTime);

    EXPECT_EQ(root["dailyRewardsClaimed"]["$class"], kIntList);
    // A list is _items (its array, as long as the capacity), _size and _version.
    EXPECT_EQ(root["finishedTutorial"]["$types"], ordered_json({{7, 8}, {0, 8}, {0, 8}}));
    // The array inside a list of game classes is typed by class name and library, whereas the int
    // list above uses the primitive array type with code 8.
    EXPECT_EQ(root["farmerSaveData"]["$types"][0],
              ordered_json({4, {{"class", "FarmerSaveData[]"}, {"library", kLibrary}}}));
    EXPECT_EQ(Elements(root["finishedTutorial"]), ordered_json({1, 2, 3, 5, 8}));
    EXPECT_EQ(Elements(root["shownMergeLevel"]), ordered_json({2, 4}));

    const ordered_json buildings = Elements(root["buildingSaveData"]);
    ASSERT_EQ(buildings.size(), 3u);
    EXPECT_EQ(root["buildingSaveData"]["$library"], "");  // List`1 is a System class
    // Entry 1 of the building list in FullyPopulated: slot 5 at (2, -1), a Hut with 2 workers.
    const ordered_json& hut = buildings[1];
    EXPECT_EQ(hut["$class"], "BuildingSaveData");
    EXPECT_EQ(hut["$library"], kLibrary);
    EXPECT_EQ(hut["buildingSlot"], 5);
    EXPECT_EQ(hut["y"], -1);
    EXPECT_EQ(hut["workers"], 2);
    // Enums are objects of their own class written in place, with a negative id.
    EXPECT_EQ(hut["buildingType"]["$class"], "BuildingType");
    EXPECT_EQ(hut["buildingType"]["value__"], 2);
    EXPECT_LT(hut["buildingType"]["$inlineId"].get<int>(), 0);
    EXPECT_EQ(hut["$types"][3],
              ordered_json({4, {{"class", "BuildingState"}, {"library", kLibrary}}}));
    // The third building is Destroyed, which the file stores as 2.
    EXPECT_EQ(buildings[2]["buildingState"]["value__"], 2);

    const ordered_json powerUps = Elements(root["powerUpSaveData"]);
    EXPECT_EQ(powerUps[1]["id"], "freeze");
    EXPECT_EQ(powerUps[1]["index"], -1);
    EXPECT_EQ(powerUps[0]["equiped"], true);
    const ordered_json quests = Elements(root["questSaveData"]);
    EXPECT_TRUE(quests[1]["id"].is_null());
    const ordered_json counters = Elements(root["questCounterSaveData"]);
    EXPECT_EQ(counters[1]["id"], "");
    EXPECT_EQ(counters[0]["current"], 12.0f);
    const ordered_json farmers = Elements(root["farmerSaveData"]);
    EXPECT_EQ(farmers[1]["hut"], -1);
    EXPECT_EQ(farmers[0]["position_x"], 1.25f);
    EXPECT_EQ(Elements(root["buildingSpotsSaveData"])[0]["y"], -3);
    EXPECT_EQ(Elements(root["upgradeSaveData"])[0]["building"], 1);
}

// Runs the codec's own writer and reader against each other over the whole record, where the test
// above samples values.
TEST(SaveFile, FullyPopulatedRecordRoundTrips) {
    const SaveData d = FullyPopulated();
    const SaveFileReadResult back = SaveFile::Decode(SaveFile::Encode(d));
    ASSERT_TRUE(back.Ok()) << back.error;
    EXPECT_EQ(*back.data, d);
    // DateTime equality ignores the kind, as clock readings do; the file keeps it.
    EXPECT_EQ(back.data->workerReward.kind, DateTimeKind::Local);
    EXPECT_EQ(back.data->libraryReward.kind, DateTimeKind::Utc);
    EXPECT_EQ(back.data->libraryReward.ticks, d.libraryReward.ticks);

    // A new player's record covers what the full one does not: empty lists and an unset language.
    const SaveData fresh;
    EXPECT_EQ(*SaveFile::Decode(SaveFile::Encode(fresh)).data, fresh);
}

// The stream holds four members under a foreign library name, so acceptance does not depend on the
// library. Number types may differ from the record's own: a double is read into bones and an int
// into bolts.
TEST(SaveFile, MissingMembersReadAsZeroAndUnknownOnesAreSkipped) {
    NrbfGraph graph;
    NrbfClass& root = graph.NewClass("SaveData", "Some.Other.Library, Version=2.0.0.0");
    root.AddInt32("wave", 9);
    root.AddString("futureMember", std::string("ignored"));
    root.AddDouble("bones", 2.5);  // another writer's wider type still reads
    root.AddInt32("bolts", 7);
    graph.SetRoot(root);
    const NrbfWriteResult written = NrbfWriter::Write(graph);
    ASSERT_TRUE(written.Ok());

    const SaveFileReadResult read = SaveFile::Decode(written.bytes);
    ASSERT_TRUE(read.Ok()) << read.error;
    // The expectation starts from the zero record, not from SaveData(). Had bolts been missing it
    // would read as 0, not as the 20 a new player gets.
    SaveData expected = SaveData::Zeroed();
    expected.wave = 9;
    expected.bones = 2.5f;
    expected.bolts = 7.0f;
    EXPECT_EQ(*read.data, expected);
    EXPECT_FALSE(read.data->initV2);
    EXPECT_EQ(read.data->minTowerLevel, 0);
    EXPECT_EQ(read.data->performance, 0);
    EXPECT_TRUE(read.data->shownMergeLevel.empty());
    EXPECT_FALSE(read.data->userId);
}

// A value that does not fit its member reads as zero, just like a missing one, and the rest of the
// record is still accepted.
TEST(SaveFile, ANumberOfAnotherTypeReadsOnlyWhenItFits) {
    NrbfGraph graph;
    NrbfClass& root = graph.NewClass("SaveData", kLibrary);
    root.AddSingle("wave", 3.75f);  // fits: taken towards zero, as a cast does
    // NaN has no integer value, and casting it to an int would be undefined behaviour in C++.
    root.AddSingle("highestWave", std::numeric_limits<float>::quiet_NaN());
    root.AddDouble("expLevel", 1e30);
    // -3,000,000,000 lies below the smallest 32-bit integer, -2,147,483,648.
    root.AddSingle("appStarts", -3e9f);
    root.AddDouble("rateLikeGame", 123456789.0);  // a double that is a whole int fits
    root.AddDouble("bones", 1e300);               // beyond float's range
    root.AddDouble("bolts", -12.5);
    graph.SetRoot(root);

    const SaveFileReadResult read = SaveFile::Decode(NrbfWriter::Write(graph).bytes);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.data->wave, 3);
    EXPECT_EQ(read.data->highestWave, 0);
    EXPECT_EQ(read.data->expLevel, 0);
    EXPECT_EQ(read.data->appStarts, 0);
    EXPECT_EQ(read.data->rateLikeGame, 123456789);
    EXPECT_EQ(read.data->bones, 0.0f);
    EXPECT_EQ(read.data->bolts, -12.5f);
}

// Integers are held within plus or minus 1,000,000,000 on reading. Four values here lie outside:
// wave, highestWave, the first shownMergeLevel entry and the building's level. They share a single
// warning that gives the count.
TEST(SaveFile, ExtremeNumbersAreClampedWithOneLogLine) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    SaveData extreme;
    extreme.wave = kMin;
    extreme.highestWave = kMax;
    extreme.expLevel = 999'999'999;  // large but sane: kept
    extreme.shownMergeLevel = {kMax, 4};
    extreme.buildingSaveData.push_back({});
    extreme.buildingSaveData[0].level = kMax;
    std::vector<std::string> warnings;
    // The sink captures the local vector by reference, so it is removed right after decoding,
    // before a failing ASSERT could leave the test with it still installed.
    Log::SetConsoleSink([&warnings](LogLevel level, std::string_view, std::string_view text) {
        if (level >= LogLevel::Warning) warnings.emplace_back(text);
    });
    const SaveFileReadResult read = SaveFile::Decode(SaveFile::Encode(extreme));
    Log::SetConsoleSink({});

    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.data->wave, -1'000'000'000);
    EXPECT_EQ(read.data->highestWave, 1'000'000'000);
    EXPECT_EQ(read.data->expLevel, 999'999'999);
    EXPECT_EQ(read.data->shownMergeLevel, (std::vector<std::int32_t>{1'000'000'000, 4}));
    ASSERT_EQ(read.data->buildingSaveData.size(), 1u);
    EXPECT_EQ(read.data->buildingSaveData[0].level, 1'000'000'000);
    // What the game then computes from them stays in range.
    EXPECT_GT(read.data->buildingSaveData[0].level + 1, 0);
    // With the smallest 32-bit integer this subtraction would overflow, as would adding 1 to the
    // largest one above. At -1,000,000,000 there is ample room.
    EXPECT_LT(read.data->wave - 1000, 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("4 out-of-range"), std::string::npos) << warnings[0];
}

// List elements follow the same rules as the root: members are matched by name in whatever order
// they stand, and missing ones read as zero.
TEST(SaveFile, NestedRecordsReadByNameWithZeroForMissingMembers) {
    NrbfGraph graph;
    NrbfClass& root = graph.NewClass("SaveData", kLibrary);
    // root is filled in after more classes have been created, so the graph must keep references it
    // has handed out valid.
    NrbfClass& powerUp = graph.NewClass("PowerUpSaveData", kLibrary);
    powerUp.AddInt32("level", 4).AddString("id", std::string("nuke"));  // other order
    NrbfClass& building = graph.NewClass("BuildingSaveData", kLibrary);
    building.AddObject("buildingType", graph.NewEnum("BuildingType", kLibrary, 3));
    root.AddObject("powerUpSaveData",
                   graph.NewList(NrbfMemberType::Class("PowerUpSaveData", kLibrary),
                                 {NrbfValue(powerUp), NrbfValue()}));
    root.AddObject("buildingSaveData",
                   graph.NewList(NrbfMemberType::Class("BuildingSaveData", kLibrary),
                                 {NrbfValue(building)}, NrbfListOptions{16, 3}));
    // A null where a list is expected reads as an empty list, not as an error.
    root.AddNull("shownMergeLevel",
                 NrbfMemberType::ListOf(NrbfMemberType::Primitive(NrbfPrimitiveType::Int32)));
    graph.SetRoot(root);

    const SaveFileReadResult read = SaveFile::Decode(NrbfWriter::Write(graph).bytes);
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_EQ(read.data->powerUpSaveData.size(), 1u);  // the null element is dropped
    // The missing index reads as 0, not as the -1 that unequipped power-ups carry elsewhere.
    EXPECT_EQ(read.data->powerUpSaveData[0], (PowerUpSaveData{"nuke", 4, 0, false}));
    ASSERT_EQ(read.data->buildingSaveData.size(), 1u);
    EXPECT_EQ(read.data->buildingSaveData[0].buildingType, BuildingType::Wall);
    // buildingState was not written, and its zero value is Building.
    EXPECT_EQ(read.data->buildingSaveData[0].buildingState, BuildingState::Building);
    EXPECT_TRUE(read.data->shownMergeLevel.empty());
}

// Covers a root of another class, a list as root, a bare string as root and an empty stream. The
// first three are well-formed graphs, so they must be refused for what they contain.
TEST(SaveFile, StreamsThatAreNotASaveRecordAreRejected) {
    std::vector<std::vector<std::uint8_t>> streams;
    {
        NrbfGraph graph;
        graph.SetRoot(graph.NewClass("Camp", kLibrary).AddInt32("day", 7));
        streams.push_back(NrbfWriter::Write(graph).bytes);
    }
    {
        NrbfGraph graph;
        graph.SetRoot(graph.NewList(NrbfMemberType::Primitive(NrbfPrimitiveType::Int32), {1, 2}));
        streams.push_back(NrbfWriter::Write(graph).bytes);
    }
    {
        NrbfGraph graph;
        // The text matches the class name the decoder looks for, but a string is not an object of
        // that class.
        graph.SetRoot(NrbfValue(std::string("SaveData")));
        streams.push_back(NrbfWriter::Write(graph).bytes);
    }
    streams.push_back({});
    for (const auto& bytes : streams) {
        const SaveFileReadResult read = SaveFile::Decode(bytes);
        EXPECT_FALSE(read.Ok());
        EXPECT_FALSE(read.error.empty());
    }
}

// Decode must report damage through its result rather than by crashing. Truncation and random
// streams have to fail, while overwritten bytes may still leave a readable save.
TEST(SaveFile, TruncatedFlippedAndRandomBytesNeverCrash) {
    const std::vector<std::uint8_t> good = SaveFile::Encode(FullyPopulated());
    // Tries each proper prefix, from no bytes to all but the last. Even the longest lacks the end
    // of the stream and must be refused.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + cut);
        EXPECT_FALSE(SaveFile::Decode(truncated).Ok()) << "cut at " << cut;
    }
    // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
    RandomGenerator random(1234);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes = good;
        // Next leaves out its upper bound, as its use as an index below requires, so this gives
        // one to four overwritten bytes.
        const int flips = 1 + random.Next(0, 4);
        for (int f = 0; f < flips; ++f)
            bytes[random.Next(0, static_cast<int>(bytes.size()))] =
                static_cast<std::uint8_t>(random.Next());
        const SaveFileReadResult read = SaveFile::Decode(bytes);
        // A changed byte may land in a plain number and leave a valid record, so success is
        // allowed; a failure must carry an error text.
        EXPECT_TRUE(read.Ok() || !read.error.empty());
    }
    for (int round = 0; round < 500; ++round) {
        // Lengths run from 0 to 599 bytes, so the empty stream can occur and is guarded against
        // before bytes[0] is set.
        std::vector<std::uint8_t> bytes(static_cast<size_t>(random.Next(0, 600)));
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random.Next());
        if (!bytes.empty() && round % 2 == 0) bytes[0] = 0;  // past the first check
        EXPECT_FALSE(SaveFile::Decode(bytes).Ok());
    }
}
