// The reader against genuine BinaryFormatter streams: each vector decodes to what its
// manifest entry says, the writer gives back the same bytes, and every truncation fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "NrbfTestSupport.h"

namespace dusk {
namespace {

using nlohmann::json;
using nrbftest::ReadVector;
using nrbftest::VectorPath;

// Runs the reader and writer over recorded streams, with a JSON manifest saying what each should
// decode to. The four parameterised tests run once for each name in this list: one compares the
// decoded graph with the manifest, one rewrites the stream, one cuts it short at each length and
// one appends extra bytes. ValueMatcher walks the expected JSON and the decoded values side by
// side and gathers mismatches, which the test reports at the end. The last test keeps this list
// and the manifest in step, so a new vector needs an entry in both.
const char* const kVectorFiles[] = {
    "corefx_list_int_5_7_9.bin",
    "corefx_list_int_capacity_27.bin",
    "rust_list_string.bin",
    "corefx_list_point.bin",
    "corefx_datetime_array_kinds.bin",
    "corefx_tree_of_enum.bin",
    "corefx_shared_references.bin",
    "corefx_null_member.bin",
    "corefx_object_array_300_nulls.bin",
    "tvarney_primitives.bin",
    "mono_worked_example.bin",
};

// Parsed once, on first use, and shared by the tests. With exceptions off, a missing or malformed
// file yields a discarded value for which contains() is false, so callers test for "files" before
// indexing.
const json& Manifest() {
    static const json manifest = [] {
        std::ifstream in(VectorPath("manifest.json"));
        return json::parse(in, nullptr, /*allow_exceptions=*/false);
    }();
    return manifest;
}

// The pointer refers into the static manifest and stays valid for the whole run. Null means that
// the manifest did not load or has no entry for the file.
const json* ManifestEntry(const std::string& file) {
    if (!Manifest().contains("files")) return nullptr;
    for (const json& entry : Manifest()["files"]) {
        if (entry.value("file", "") == file) return &entry;
    }
    return nullptr;
}

// Compares a decoded value with the manifest's notation: JSON scalars for primitives and
// strings, arrays for arrays, {"$class", "$id", members...} for instances, {"$ref": id} for a
// shared instance, {"ticks", "kind"} for DateTime, {"$Decimal"} and {"$TimeSpan"}.
class ValueMatcher {
public:
    // Picks the comparison from the JSON type and calls itself for array items and members,
    // extending path as it goes, as in root.tents[1].x. Floats have to be tested before
    // is_number(), which is true for them as well.
    void Match(const json& expected, const NrbfValue& actual, const std::string& path) {
        if (expected.is_null()) {
            Expect(actual.IsNull(), path, "null");
        } else if (expected.is_boolean()) {
            Expect(actual.Kind() == NrbfValueKind::Boolean &&
                       actual.AsBoolean() == expected.get<bool>(),
                   path, expected.dump());
        } else if (expected.is_number_float()) {
            const double want = expected.get<double>();
            // A Single is compared after narrowing the JSON number: 745.01 read as a double
            // differs from 745.01f widened to double, so comparing as doubles would reject a
            // correct value.
            const bool ok =
                actual.Kind() == NrbfValueKind::Single
                    ? actual.AsSingle() == static_cast<float>(want)
                    : actual.Kind() == NrbfValueKind::Double && actual.AsDouble() == want;
            Expect(ok, path, expected.dump());
        } else if (expected.is_number()) {
            MatchInteger(expected, actual, path);
        } else if (expected.is_string()) {
            const std::string* text = actual.AsString();
            Expect(text && *text == expected.get<std::string>(), path, expected.dump());
        } else if (expected.is_array()) {
            const NrbfArray* array = actual.AsArray();
            // Returning on a size mismatch keeps the loop from indexing past the end of the
            // decoded array.
            if (!Expect(array && array->Size() == expected.size(), path,
                        "an array of " + std::to_string(expected.size()))) {
                return;
            }
            for (std::size_t i = 0; i < expected.size(); ++i) {
                Match(expected[i], (*array)[i], path + "[" + std::to_string(i) + "]");
            }
        } else {
            MatchObject(expected, actual, path);
        }
    }

    // Mismatches are collected instead of ending the walk, so one run shows each differing path.
    std::vector<std::string> problems;

private:
    // Hands ok back so that callers can stop where going on would use a missing array or instance.
    bool Expect(bool ok, const std::string& path, const std::string& what) {
        if (!ok) problems.push_back(path + ": expected " + what);
        return ok;
    }

    // The decoded kind selects the accessor, and a kind that is not an integer leaves ok false.
    // Except for UInt64, the kinds listed fit in an int64, so the comparison there loses nothing.
    void MatchInteger(const json& expected, const NrbfValue& actual, const std::string& path) {
        bool ok = false;
        switch (actual.Kind()) {
            case NrbfValueKind::UInt64:
                // Values above the int64 maximum would turn negative if read as int64:
                // 18446744073709551615 would become -1. The unsigned check also rejects a negative
                // expectation before it is converted.
                ok = expected.is_number_unsigned() &&
                     actual.AsUInt64() == expected.get<std::uint64_t>();
                break;
            case NrbfValueKind::Byte:
                ok = actual.AsByte() == expected.get<std::int64_t>();
                break;
            case NrbfValueKind::SByte:
                ok = actual.AsSByte() == expected.get<std::int64_t>();
                break;
            case NrbfValueKind::Int16:
                ok = actual.AsInt16() == expected.get<std::int64_t>();
                break;
            case NrbfValueKind::UInt16:
                ok = actual.AsUInt16() == expected.get<std::int64_t>();
                break;
            case NrbfValueKind::Int32:
                ok = actual.AsInt32() == expected.get<std::int64_t>();
                break;
            case NrbfValueKind::UInt32:
                ok = actual.AsUInt32() == expected.get<std::int64_t>();
                break;
            case NrbfValueKind::Int64:
                ok = actual.AsInt64() == expected.get<std::int64_t>();
                break;
            default:
                break;
        }
        Expect(ok, path, expected.dump());
    }

    // The marker keys are tried first, because {"$Decimal"}, {"$TimeSpan"} and {"$ref"} are JSON
    // objects too but do not describe members. A DateTime has no marker and is recognised by the
    // decoded kind instead.
    void MatchObject(const json& expected, const NrbfValue& actual, const std::string& path) {
        if (expected.contains("$Decimal")) {
            const std::string* text = actual.AsDecimalText();
            Expect(text && *text == expected["$Decimal"].get<std::string>(), path, expected.dump());
            return;
        }
        if (expected.contains("$TimeSpan")) {
            Expect(actual.Kind() == NrbfValueKind::TimeSpan &&
                       actual.AsTimeSpan().ticks == expected["$TimeSpan"].get<std::int64_t>(),
                   path, expected.dump());
            return;
        }
        if (expected.contains("$ref")) {
            // Only instances already visited can be found. nlohmann::json iterates object keys in
            // sorted order, so a manifest must put the full description under the key that sorts
            // first and the $ref under a later one.
            const auto target = _byId.find(expected["$ref"].get<int>());
            Expect(target != _byId.end() && actual.AsClass() == target->second, path,
                   "the instance with id " + expected["$ref"].dump());
            return;
        }
        if (actual.Kind() == NrbfValueKind::DateTime) {
            static const std::map<std::string, NrbfDateTimeKind> kinds = {
                {"Unspecified", NrbfDateTimeKind::Unspecified},
                {"Utc", NrbfDateTimeKind::Utc},
                {"Local", NrbfDateTimeKind::Local}};
            const NrbfDateTime time = actual.AsDateTime();
            // A missing "ticks" falls back to -1, so a decoded time of zero ticks cannot match by
            // accident. A missing "kind" counts as Unspecified, and an unknown kind name makes
            // at() throw.
            Expect(time.ticks == expected.value("ticks", std::int64_t{-1}) &&
                       kinds.at(expected.value("kind", "Unspecified")) == time.kind,
                   path, expected.dump());
            return;
        }
        const NrbfClass* instance = actual.AsClass();
        if (!Expect(instance != nullptr, path, "a class instance")) return;
        // Registered before the members are walked, so a $ref further down can point back to this
        // instance and cycles end there.
        _byId[instance->ObjectId()] = instance;
        // Driven by the manifest's keys: a decoded member that the manifest does not mention is
        // not compared.
        for (const auto& [key, value] : expected.items()) {
            if (key == "$class") {
                Expect(instance->Name() == value.get<std::string>(), path, "class " + value.dump());
            } else if (key == "$id") {
                Expect(instance->ObjectId() == value.get<int>(), path, "id " + value.dump());
            } else if (const NrbfValue* member = instance->Find(key)) {
                Match(value, *member, path + "." + key);
            } else {
                problems.push_back(path + ": no member " + key);
            }
        }
    }

    // Borrowed pointers into the decoded graph, so the matcher must not be used after the read
    // result is gone.
    std::map<int, const NrbfClass*> _byId;
};

// The manifest's notation for a member type.
std::string DescribeType(const NrbfMemberType& type,
                         const std::map<std::int32_t, std::string>& libraries) {
    // A class type knows its library by name while the manifest uses the stream's library id, so
    // the id is looked up by name. If no library matches, the plain description is returned.
    if (type.BinaryType() != NrbfBinaryType::Class) return type.Describe();
    for (const auto& [id, name] : libraries) {
        if (name == type.LibraryName()) {
            return "Class " + type.ClassName() + " (library " + std::to_string(id) + ")";
        }
    }
    return type.Describe();
}

std::string RootRecordName(const NrbfValue& root) {
    if (const NrbfClass* instance = root.AsClass())
        return std::string(NrbfRecordTypeName(instance->Record()));
    if (const NrbfArray* array = root.AsArray())
        return std::string(NrbfRecordTypeName(array->Record()));
    // A root that is neither class nor array, such as a string, gets a name that matches no
    // record.
    return "?";
}

class NrbfVectorTest : public testing::TestWithParam<const char*> {};

TEST_P(NrbfVectorTest, DecodesToTheManifestContent) {
    const json* entry = ManifestEntry(GetParam());
    ASSERT_NE(entry, nullptr) << "not in manifest.json";
    const std::vector<std::uint8_t> bytes = ReadVector(GetParam());
    // Also catches a vector that could not be opened, since ReadVector returns an empty vector for
    // it.
    ASSERT_EQ(bytes.size(), (*entry)["bytes"].get<std::size_t>());

    const NrbfReadResult result = NrbfReader::Read(bytes);
    ASSERT_TRUE(result.Ok()) << result.error.ToString();
    EXPECT_EQ(result.bytesRead, bytes.size());

    const json& expected = (*entry)["expected"];
    EXPECT_EQ(RootRecordName(result.Root()), expected["root_record"].get<std::string>());
    const NrbfClass* root = result.RootClass();
    // Streams whose root is an array have a null root_class, and RootClass() must then be null
    // too.
    if (expected["root_class"].is_null()) {
        EXPECT_EQ(root, nullptr);
    } else {
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Name(), expected["root_class"].get<std::string>());
        EXPECT_EQ(root->LibraryName(), expected["library"].is_null()
                                           ? std::string()
                                           : expected["library"].get<std::string>());
    }
    if (expected.contains("libraries")) {
        for (const auto& [id, name] : expected["libraries"].items()) {
            // JSON object keys are strings, so the library id is converted back to a number for
            // the lookup.
            const auto found = result.graph.Libraries().find(std::stoi(id));
            ASSERT_NE(found, result.graph.Libraries().end()) << "library " << id;
            EXPECT_EQ(found->second, name.get<std::string>());
        }
    }
    if (expected.contains("types")) {
        ASSERT_NE(root, nullptr);
        for (const auto& [member, type] : expected["types"].items()) {
            // Types are reached by index, so the name is searched first. An index equal to
            // MemberCount() means it was not found, and the assertion below stops before it is
            // used.
            std::size_t index = 0;
            while (index < root->MemberCount() && root->MemberName(index) != member) ++index;
            ASSERT_LT(index, root->MemberCount()) << "no member " << member;
            EXPECT_EQ(DescribeType(root->MemberType(index), result.graph.Libraries()),
                      type.get<std::string>())
                << member;
        }
    }
    ValueMatcher matcher;
    // Class roots are described under "values" and other roots under "root".
    if (expected.contains("values")) {
        ASSERT_NE(root, nullptr);
        matcher.Match(expected["values"], result.Root(), "root");
    } else {
        matcher.Match(expected["root"], result.Root(), "root");
    }
    for (const std::string& problem : matcher.problems) ADD_FAILURE() << problem;
}

TEST_P(NrbfVectorTest, WriterReproducesTheStreamByteForByte) {
    const std::vector<std::uint8_t> bytes = ReadVector(GetParam());
    const NrbfReadResult read = NrbfReader::Read(bytes);
    ASSERT_TRUE(read.Ok()) << read.error.ToString();
    const NrbfWriteResult written = NrbfWriter::Write(read.graph);
    ASSERT_TRUE(written.Ok()) << written.error.ToString();
    EXPECT_EQ(written.bytes, bytes);
}

TEST_P(NrbfVectorTest, EveryTruncationFailsCleanly) {
    const std::vector<std::uint8_t> bytes = ReadVector(GetParam());
    // With no bytes the loop below would not run once and the test would pass without checking
    // anything.
    ASSERT_FALSE(bytes.empty());
    // Lengths run from 0 to one byte short of the full stream, so even a message lacking just its
    // last byte has to be refused.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const NrbfReadResult result =
            NrbfReader::Read(std::span<const std::uint8_t>(bytes.data(), length));
        ASSERT_FALSE(result.Ok()) << "a prefix of " << length << " bytes was accepted";
        EXPECT_TRUE(result.error.code == NrbfErrorCode::Truncated ||
                    result.error.code == NrbfErrorCode::BadLength)
            << length << ": " << result.error.ToString();
        // The reported position may equal the cut but never lie beyond it, and a failed read must
        // not expose a partial root.
        EXPECT_LE(result.error.offset, length);
        EXPECT_TRUE(result.Root().IsNull());
    }
}

TEST_P(NrbfVectorTest, IgnoresBytesAfterMessageEnd) {
    std::vector<std::uint8_t> bytes = ReadVector(GetParam());
    const std::size_t length = bytes.size();
    // The reader has to stop at the end record and report the original length, leaving the four
    // added bytes uncounted.
    bytes.insert(bytes.end(), {0xff, 0x00, 0x09, 0x01});
    const NrbfReadResult result = NrbfReader::Read(bytes);
    ASSERT_TRUE(result.Ok()) << result.error.ToString();
    EXPECT_EQ(result.bytesRead, length);
}

INSTANTIATE_TEST_SUITE_P(ReferenceVectors, NrbfVectorTest, testing::ValuesIn(kVectorFiles),
                         [](const testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names, so the part before the first dot is used. Two
                             // files that differ only after that dot would clash.
                             name = name.substr(0, name.find('.'));
                             for (char& c : name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // char values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(NrbfVectors, EveryManifestFileIsTested) {
    ASSERT_TRUE(Manifest().contains("files")) << "manifest.json missing or unreadable";
    std::set<std::string> tested(std::begin(kVectorFiles), std::end(kVectorFiles));
    for (const json& entry : Manifest()["files"]) {
        EXPECT_TRUE(tested.contains(entry["file"].get<std::string>())) << entry["file"];
    }
    // The loop shows that each manifest file is in the list; equal counts then rule out a listed
    // file that the manifest lacks.
    EXPECT_EQ(Manifest()["files"].size(), tested.size());
}

}  // namespace
}  // namespace dusk
