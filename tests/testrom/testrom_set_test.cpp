// Checks the built test set against its description: the loose files and the zip hold exactly
// the described files, and the files assemble into the regions the test program relies on.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "set_table.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Directory holding the builder's outputs: the loose files under vtrl/, vtrl.zip, vtrl_set.txt and
// vtrl_sizes.txt.
const std::string kDir = VTRL_TESTROM_DIR;
const char* const kLists[] = {"program", "graphics", "sound", "samples"};

// One file of a description list: its name and the CRC32 read from hex.
struct Entry {
    std::string name;
    uint32_t crc = 0;
};

// Reads the whole file as bytes. A path that cannot be opened gives an empty vector, which the
// tests then see as a wrong size or CRC.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// zlib's CRC32 from a zero start, the same computation the builder uses to write the crc values,
// so the two compare directly.
uint32_t Crc(const Bytes& data) { return static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size()))); }

// The description's lines as texts, by list name.
std::map<std::string, std::string> DescriptionLines() {
    std::map<std::string, std::string> lines;
    std::ifstream in(kDir + "/vtrl_set.txt");
    // Each line is a list name, then the rest of the line. The spaces after the name are cut off,
    // so the stored text is exactly the name:crc words that the set table test compares.
    std::string key, rest;
    while (in >> key && std::getline(in, rest)) lines[key] = rest.substr(rest.find_first_not_of(' '));
    return lines;
}

// Splits each word at its first colon and reads the part after it as hex, so "a.bin:0000beef"
// becomes name "a.bin" with CRC 0xBEEF; stoul throws when no hex digits follow.
std::vector<Entry> ParseList(const std::string& text) {
    std::vector<Entry> entries;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        size_t colon = word.find(':');
        entries.push_back({word.substr(0, colon), static_cast<uint32_t>(std::stoul(word.substr(colon + 1), nullptr, 16))});
    }
    return entries;
}

// Parsed lists keyed by list name. A list the file lacks is absent here, and indexing it later
// yields an empty vector.
std::map<std::string, std::vector<Entry>> Description() {
    std::map<std::string, std::vector<Entry>> lists;
    for (auto& [key, text] : DescriptionLines()) lists[key] = ParseList(text);
    return lists;
}

// File sizes by name, read as name and number pairs until a pair fails to parse.
std::map<std::string, size_t> Sizes() {
    std::map<std::string, size_t> sizes;
    std::ifstream in(kDir + "/vtrl_sizes.txt");
    std::string name;
    size_t size = 0;
    while (in >> name >> size) sizes[name] = size;
    return sizes;
}

// Little-endian value of `bytes` bytes at `at`, built from the highest byte down: bytes 50 4B 05
// 06 give 0x06054B50. Callers must keep at + bytes within b.
uint32_t Le(const Bytes& b, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | b[at + static_cast<size_t>(i)];
    return value;
}

// The zip's entries, each with its stored CRC32 and its inflated contents.
std::map<std::string, std::pair<uint32_t, Bytes>> ZipContents(const Bytes& zip) {
    std::map<std::string, std::pair<uint32_t, Bytes>> contents;
    // The end record is found only when it is the last 22 bytes, that is, when the archive has no
    // trailing comment. For a shorter input `end` wraps, but the size test runs before `end` is
    // used.
    size_t end = zip.size() - 22;
    if (zip.size() < 22 || Le(zip, end, 4) != 0x06054B50) return contents;
    // Offset 16 of the end record holds the start of the central directory, and offset 10 holds
    // the total number of entries.
    size_t at = Le(zip, end + 16, 4);
    // Walks the central headers and stops early if a header lacks its signature.
    for (uint32_t n = Le(zip, end + 10, 2); n > 0 && Le(zip, at, 4) == 0x02014B50; --n) {
        // Central header fields: method at 10, CRC at 16, packed size at 20, inflated size at 24,
        // name length at 28, local header offset at 42, and the name from 46.
        uint32_t method = Le(zip, at + 10, 2), crc = Le(zip, at + 16, 4);
        uint32_t packed = Le(zip, at + 20, 4), size = Le(zip, at + 24, 4), local = Le(zip, at + 42, 4);
        uint32_t name_length = Le(zip, at + 28, 2);
        std::string name(zip.begin() + static_cast<ptrdiff_t>(at + 46),
                         zip.begin() + static_cast<ptrdiff_t>(at + 46 + name_length));
        Bytes data(size);
        // File data follows the local header's 30 fixed bytes plus that header's own name and
        // extra lengths, which are read there rather than taken from the central header.
        size_t start = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);
        z_stream stream{};
        // A window of -15 makes zlib inflate raw deflate data with no header, as zip stores it.
        inflateInit2(&stream, -15);
        stream.next_in = const_cast<Bytef*>(&zip[start]);
        stream.avail_in = packed;
        stream.next_out = data.data();
        stream.avail_out = size;
        // An entry keeps its bytes only if it is deflated (method 8) and inflates completely to
        // exactly its stated size. Any other entry maps to empty data, so the size and CRC checks
        // fail for it. inflate is not called at all unless method is 8.
        bool whole = method == 8 && inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == size;
        inflateEnd(&stream);
        // A repeated name keeps the later entry.
        contents[name] = {crc, whole ? data : Bytes()};
        // The next central header follows 46 fixed bytes plus the name, the extra field (length at
        // 30) and the comment (length at 32).
        at += 46 + name_length + Le(zip, at + 30, 2) + Le(zip, at + 32, 2);
    }
    return contents;
}

// A loose file from the vtrl directory, by its set name.
Bytes LooseFile(const std::string& name) { return ReadFile(kDir + "/vtrl/" + name); }

// Regions assembled from the loose files the way the board's loader does it.
Bytes Concatenated(const std::vector<Entry>& files, bool exchange_pairs) {
    Bytes region;
    for (const Entry& file : files) {
        Bytes data = LooseFile(file.name);
        // Files are appended in description order. With exchange_pairs each byte pair is swapped
        // back, undoing SplitSwapped; an odd last byte stays put.
        for (size_t i = 0; exchange_pairs && i + 1 < data.size(); i += 2) std::swap(data[i], data[i + 1]);
        region.insert(region.end(), data.begin(), data.end());
    }
    return region;
}

// Reverses the bank shuffle in place, turning interleaved units a0 b0 a1 b1 ... into a0 a1 ... b0
// b1 .... For n = 8, unshuffling each half gives a0 a1 b0 b1 | a2 a3 b2 b3, and swapping the
// middle quarters then gives a0 a1 a2 a3 b0 b1 b2 b3. n must be a power of two, at least 2.
void Unshuffle(uint64_t* units, size_t n) {
    if (n == 2) return;
    Unshuffle(units, n / 2);
    Unshuffle(units + n / 2, n / 2);
    for (size_t i = 0; i < n / 4; ++i) std::swap(units[n / 4 + i], units[n / 2 + i]);
}

// Rebuilds the video's region from groups of four files, inverting SplitGraphics.
Bytes GraphicsRegion(const std::vector<Entry>& files) {
    Bytes region;
    for (size_t group = 0; group + 4 <= files.size(); group += 4) {
        Bytes parts[4];
        for (size_t f = 0; f < 4; ++f) parts[f] = LooseFile(files[group + f].name);
        // Each group takes four times the first file's length; the shape test checks that the four
        // files of a group are equally long.
        size_t base = region.size(), length = parts[0].size();
        region.resize(base + 4 * length);
        // Takes two bytes from each file in turn. For k = 0, bytes 0-1 come from file 0, 2-3 from
        // file 1, 4-5 from file 2 and 6-7 from file 3; k = 2 continues at byte 8.
        for (size_t k = 0; k + 1 < length; k += 2) {
            for (size_t f = 0; f < 4; ++f) std::memcpy(&region[base + 4 * k + 2 * f], &parts[f][k], 2);
        }
    }
    // Every whole 2 MiB bank is then unshuffled as 0x40000 units of 8 bytes, and a partial bank at
    // the end stays as it is. Copying through uint64_t only moves bytes, so byte order does not
    // matter.
    for (size_t bank = 0; bank + 0x200000 <= region.size(); bank += 0x200000) {
        std::vector<uint64_t> units(0x40000);
        std::memcpy(units.data(), &region[bank], 0x200000);
        Unshuffle(units.data(), units.size());
        std::memcpy(&region[bank], units.data(), 0x200000);
    }
    return region;
}

// Big-endian long, as the 68000 reads the program once the byte pairs are exchanged back.
uint32_t Be32(const Bytes& b, size_t at) { return uint32_t{b[at]} << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]; }

// Expects twenty files in lists of 8, 8, 2 and 2, with distinct names and CRCs. Each group of four
// graphics files must be equal in size, which GraphicsRegion needs to interleave them.
TEST(TestRomSet, DescriptionHasTheShapeOfTheSet) {
    auto lists = Description();
    auto sizes = Sizes();
    const std::pair<const char*, size_t> counts[] = {{"program", 8}, {"graphics", 8}, {"sound", 2}, {"samples", 2}};
    std::set<std::string> names;
    std::set<uint32_t> crcs;
    for (auto [list, count] : counts) {
        // A list missing from the description is created empty here and fails this count.
        ASSERT_EQ(lists[list].size(), count) << list;
        for (const Entry& file : lists[list]) {
            names.insert(file.name);
            crcs.insert(file.crc);
        }
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_EQ(crcs.size(), 20u) << "each file must be found by its own CRC32 in a zip";
    for (size_t group = 0; group < 8; group += 4) {
        for (size_t f = 1; f < 4; ++f) {
            EXPECT_EQ(sizes[lists["graphics"][group + f].name], sizes[lists["graphics"][group].name]);
        }
    }
}

// Every described file must exist loose with its listed size and CRC; a file missing from the
// sizes list stops the test.
TEST(TestRomSet, LooseFilesHaveTheDescribedSizesAndCrcs) {
    auto sizes = Sizes();
    for (auto& [list, files] : Description()) {
        for (const Entry& file : files) {
            Bytes data = LooseFile(file.name);
            ASSERT_TRUE(sizes.count(file.name)) << file.name;
            EXPECT_EQ(data.size(), sizes[file.name]) << file.name;
            EXPECT_EQ(Crc(data), file.crc) << file.name;
        }
    }
}

// Each described file must be in the zip with the described CRC, both as stored and as recomputed
// from the inflated data, and with the size from vtrl_sizes.txt. The final count rules out extra
// entries.
TEST(TestRomSet, ZipHoldsExactlyTheDescribedFiles) {
    auto zip = ZipContents(ReadFile(kDir + "/vtrl.zip"));
    auto sizes = Sizes();
    size_t described = 0;
    for (auto& [list, files] : Description()) {
        for (const Entry& file : files) {
            ++described;
            ASSERT_TRUE(zip.count(file.name)) << file.name;
            auto& [stored_crc, data] = zip[file.name];
            EXPECT_EQ(stored_crc, file.crc) << file.name;
            EXPECT_EQ(data.size(), sizes[file.name]) << file.name;
            EXPECT_EQ(Crc(data), file.crc) << file.name;
        }
    }
    EXPECT_EQ(zip.size(), described);
}

// When the build's set table comes from this test set, its four list strings must equal the
// description's lines character for character, taken after the list name and its spaces.
TEST(TestRomSet, SetTableIsGeneratedFromTheDescription) {
    if (!VTRL_SET_TABLE_IS_TESTROM) GTEST_SKIP() << "the build uses another set table";
    auto lines = DescriptionLines();
    EXPECT_EQ(lines["program"], korvex::kSetProgramFiles);
    EXPECT_EQ(lines["graphics"], korvex::kSetGraphicsFiles);
    EXPECT_EQ(lines["sound"], korvex::kSetSoundFiles);
    EXPECT_EQ(lines["samples"], korvex::kSetSampleFiles);
    EXPECT_STREQ(korvex::kSetName, "vtrl");
    EXPECT_STREQ(korvex::kSetParentName, "vtrl");
}

// Eight byte-swapped program files make 512 KiB, read as 68000 vectors: long 0 is the initial
// stack, long 1 the entry, and long 24 + n the autovector of interrupt level n.
TEST(TestRomSet, ProgramRegionStartsWithTheVectors) {
    Bytes program = Concatenated(Description()["program"], true);
    ASSERT_EQ(program.size(), 0x80000u);
    EXPECT_EQ(Be32(program, 0), 0x01000000u);  // stack at the top of work RAM
    uint32_t entry = Be32(program, 4), fallback = Be32(program, 4 * 25);
    // The entry must lie past the first 0x100 bytes, which hold the first 64 vectors, and inside
    // the program.
    EXPECT_GE(entry, 0x100u);
    EXPECT_LT(entry, program.size());
    // Level 1's handler serves as the fallback; levels 2, 4 and 6 must each point somewhere else.
    for (int level : {2, 4, 6}) {
        uint32_t handler = Be32(program, 4 * (24 + level));
        EXPECT_LT(handler, program.size()) << level;
        EXPECT_NE(handler, fallback) << "level " << level << " has its own handler";
    }
}

// Rows of tiles as the video reads them: four bytes of bit planes per 8 pixels.
TEST(TestRomSet, GraphicsRegionHoldsTheTilesWhereTheVideoLooks) {
    // A blank row is 0xFF in every plane byte, which is pen 15. {0, 0xFF, 0, 0} sets only plane 1,
    // so it is pen 2 across 8 pixels. Layer 1 rows are 8 bytes because both column halves sit side
    // by side; layer 2 rows step by 8 bytes and layer 3 rows by 16.
    Bytes region = GraphicsRegion(Description()["graphics"]);
    ASSERT_EQ(region.size(), 0xA00000u);
    const struct {
        const char* what;
        size_t offset;
        Bytes bytes;
    } rows[] = {
        {"sprite 0 (blank), row 0", 0, Bytes(8, 0xFF)},
        {"layer 1 code 0x00 (blank), row 0", 0x800000, Bytes(8, 0xFF)},
        {"layer 1 code 0x20 (space on black), row 0", 0x800000 + 64 * 0x20, Bytes(8, 0)},
        {"layer 2 code 0x100 (stripes), row 0", 0x800000 + 128 * 0x100, {0, 0xFF, 0, 0, 0, 0xFF, 0, 0}},
        {"layer 2 code 0x100 (stripes), row 4", 0x800000 + 128 * 0x100 + 32, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0}},
        {"layer 3 code 0x50 (checks), row 0", 0x800000 + 512 * 0x50,
         {0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0}},
        {"layer 3 code 0x50 (checks), row 8", 0x800000 + 512 * 0x50 + 16 * 8,
         {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0}},
    };
    for (const auto& row : rows) {
        Bytes found(region.begin() + static_cast<ptrdiff_t>(row.offset),
                    region.begin() + static_cast<ptrdiff_t>(row.offset + row.bytes.size()));
        EXPECT_EQ(found, row.bytes) << row.what;
    }
    // The digit sprites 1-16 and the text glyph '0' are drawn, not blank.
    EXPECT_NE(Bytes(region.begin() + 128 * 2, region.begin() + 128 * 3), Bytes(128, 0xFF));
    // Glyph '0' is layer 1 code 0x30, whose 64 bytes hold both column halves.
    EXPECT_NE(Bytes(region.begin() + 0x800000 + 64 * '0', region.begin() + 0x800000 + 64 * '1'), Bytes(64, 0xFF));
}

TEST(TestRomSet, SampleRegionHoldsTheTones) {
    Bytes samples = Concatenated(Description()["samples"], true);
    ASSERT_EQ(samples.size(), 0x20000u);
    const std::pair<size_t, int8_t> points[] = {
        {0, 0}, {16, 100}, {48, -100}, {64 + 16, 100},  // page 0: sine, period 64
        {0x10000, 64}, {0x10000 + 32, -64},              // page 1: square
        {0x9000, 0},                                     // past the tones: silence
    };
    // Bytes are compared as int8_t because the tones are stored as signed samples, so 100 comes a
    // quarter period in and -100 three quarters in.
    for (auto [at, value] : points) EXPECT_EQ(static_cast<int8_t>(samples[at]), value) << at;
}

// The bank markers, and the version text that makes the board build the sound driver for it.
TEST(TestRomSet, SoundProgramCarriesBankMarkersAndTheDriversVersionText) {
    // The two sound files are joined without swapping into 256 KiB. After the first 32 KiB, each
    // 16 KiB bank starts with its own number, and 14 banks fill the rest up to 0x40000.
    Bytes sound = Concatenated(Description()["sound"], false);
    ASSERT_EQ(sound.size(), 0x40000u);
    for (size_t bank = 0; bank < 14; ++bank) EXPECT_EQ(sound[0x8000 + bank * 0x4000], bank) << bank;
    // The 29 bytes from offset 22 must hold the driver's version text exactly.
    EXPECT_EQ(std::string(sound.begin() + 22, sound.begin() + 51), "2.01b /KELT      1996  /APRIL");
}

}  // namespace
