/*
 * Tests LoadRomSet, which fills a RomSet's program, graphics, sound and sample regions from the
 * file lists of a RomSetDescription, read out of a zip or a folder. Word writes a "name:crc" list
 * word. Pattern makes data that depends on position. ExpectedGraphics works out the graphics
 * interleave and bank split on its own, as a check. Every load goes through LoadRomSetTest::Load,
 * which clears set_ first. The tests then check the region bytes or the exact error text,
 * including which failure decides the message and the order in which zips and folders are
 * searched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "board/romset/load_rom_set.h"
#include "common/temp_folder.h"
#include "romset/support/zip_writer.h"

using korvex::LoadRomSet;
using korvex::RomSet;
using korvex::RomSetDescription;
using namespace ziptest;
using testfiles::TempFolder;

namespace {

// Formats value as lowercase hex, zero-padded to at least `digits` places; Hex(0x10, 1) gives "10"
// and Hex(0xAB, 8) gives "000000ab". 24 characters hold any 64-bit value.
std::string Hex(uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

// A list word naming the file with the CRC32 of `data`.
std::string Word(const std::string& name, const std::vector<uint8_t>& data) { return name + ":" + Hex(Crc32(data), 8); }

// A file whose bytes depend on its number and on the offset, so misplaced bytes show.
std::vector<uint8_t> Pattern(size_t size, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    // i * 7 alone repeats every 256 bytes. The (i >> 9) * 13 term shifts the values at each
    // 512-byte step, and seed * 61 sets files apart, so bytes placed at the wrong offset or taken
    // from the wrong file are unlikely to match.
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + seed * 61 + (i >> 9) * 13);
    return bytes;
}

// The graphics region as the board reads it: group files interleaved two bytes at a
// time, then each whole 2 MiB bank split into its even and odd 64-bit units.
std::vector<uint8_t> ExpectedGraphics(uint64_t lead, const std::vector<std::vector<uint8_t>>& groups_files) {
    // The region begins with `lead` zero bytes before the first group.
    std::vector<uint8_t> region(lead, 0);
    // Only whole groups of four files add bytes; a trailing group of one to three files adds
    // nothing.
    for (size_t g = 0; g + 4 <= groups_files.size(); g += 4) {
        // Every file of a group is taken to be as long as the group's first file.
        size_t length = groups_files[g].size();
        size_t start = region.size();
        region.resize(start + 4 * length);
        for (size_t f = 0; f < 4; ++f) {
            // Each 8-byte unit takes two bytes from each file, file f at offset 2 * f. An odd last
            // byte is dropped: for length 3 only j = 0 runs, filling 8 of the 12 bytes and leaving
            // the last 4 zero.
            for (size_t j = 0; 2 * j + 1 < length; ++j) {
                region[start + 8 * j + 2 * f] = groups_files[g + f][2 * j];
                region[start + 8 * j + 2 * f + 1] = groups_files[g + f][2 * j + 1];
            }
        }
    }
    // Bytes not inside a whole 2 MiB bank, such as a remainder after the last bank, keep their
    // interleaved place.
    std::vector<uint8_t> placed = region;
    // Banks are counted from the region's start, lead included. A lead of 0x10 followed by 2 MiB
    // of group data therefore leaves its last 0x10 bytes past the only bank, unsplit.
    for (size_t bank = 0; bank + 0x200000 <= region.size(); bank += 0x200000) {
        for (size_t m = 0; m < 0x40000; ++m) {
            // A bank holds 0x40000 units of 8 bytes. Even units pack into the first half and odd
            // units into the half starting at 0x100000: unit 0 stays at 0, unit 1 goes to
            // 0x100000, and unit 2 goes to 8.
            size_t to = m % 2 == 0 ? 8 * (m / 2) : 0x100000 + 8 * ((m - 1) / 2);
            std::memcpy(&placed[bank + to], &region[bank + 8 * m], 8);
        }
    }
    return placed;
}

class LoadRomSetTest : public ::testing::Test {
protected:
    // Clearing set_ first means each check sees only what this call filled in.
    bool Load(const std::string& path, const RomSetDescription& description) {
        set_ = RomSet{};
        return LoadRomSet(path, description, set_, error_);
    }

    TempFolder dir_;
    RomSet set_;
    std::string error_;
};

// Runs a block with the working folder set to `folder`.
class WorkingFolder {
public:
    // getcwd(nullptr, 0) allocates the previous working folder's path. The destructor changes back
    // to it and frees it, and both chdir results are checked.
    explicit WorkingFolder(const std::string& folder) : previous_(getcwd(nullptr, 0)) { EXPECT_EQ(chdir(folder.c_str()), 0); }
    ~WorkingFolder() {
        EXPECT_EQ(chdir(previous_), 0);
        std::free(previous_);
    }

private:
    char* previous_;
};

}  // namespace

TEST_F(LoadRomSetTest, AssemblesEveryRegionInItsByteOrder) {
    // Program files are read as 16-bit words with their bytes exchanged, so "abcde" yields "ba"
    // "dc" and its 'e' is dropped.
    const auto p1 = Bytes("\x12\x34\x56\x78"), p2 = Bytes("abcde");  // odd length loses its last byte
    const auto s1 = Bytes("\x12\x34\x56\x78"), s2 = Bytes("xyz");
    const auto q1 = Bytes("\x01\x02\x03"), q2 = Bytes("\xA0\xB0");
    const std::vector<std::vector<uint8_t>> g = {Bytes("A0A1A2A3"), Bytes("B0B1B2B3"), Bytes("C0C1C2C3"),
                                                 Bytes("D0D1D2D3"), Bytes("E0E1"), Bytes("F0F1"),
                                                 Bytes("G0G1"), Bytes("H0H1")};
    ZipLayout zip;
    // These members are deflated (method 8). The graphics below are stored under gfx/, while the
    // list names them without the folder.
    for (auto [name, data] : {std::pair{"p1", p1}, {"p2", p2}, {"s1", s1}, {"s2", s2}, {"q1", q1}, {"q2", q2}})
        zip.members.push_back({.name = name, .data = data, .method = 8});
    // "@3" puts three zero bytes ahead of the graphics.
    std::string graphics = "@3";
    for (size_t i = 0; i < g.size(); ++i) {
        std::string name = "g" + std::to_string(i);
        zip.members.push_back({.name = "gfx/" + name, .data = g[i]});
        graphics += " " + Word(name, g[i]);
    }
    std::string path = dir_.Write("mine.zip", BuildZip(zip));
    RomSetDescription d(Word("p1", p1) + " " + Word("p2", p2), graphics, Word("s1", s1) + " " + Word("s2", s2),
                        Word("q1", q1) + " " + Word("q2", q2), "vtrl", "vtrl");

    // A successful load must leave error_ as it was.
    error_ = "earlier text";
    ASSERT_TRUE(Load(path, d)) << error_;
    EXPECT_EQ(error_, "earlier text");
    // Program and samples come out with each byte pair exchanged; sound stays in file order, and
    // its odd length is kept in full ("xyz").
    EXPECT_EQ(set_.program, Bytes("\x34\x12\x78\x56" "ba" "dc"));
    EXPECT_EQ(set_.program_image, set_.program);
    EXPECT_EQ(set_.sound_program, Bytes("\x12\x34\x56\x78" "xyz"));
    EXPECT_EQ(set_.samples, Bytes("\x02\x01\xB0\xA0"));
    // The lead, then each group of four interleaved two bytes per file. The region is far under 2
    // MiB, so no bank split applies.
    EXPECT_EQ(set_.graphics, Bytes(std::string(3, '\0') + "A0B0C0D0A1B1C1D1A2B2C2D2A3B3C3D3"
                                                          "E0F0G0H0E1F1G1H1"));
}

TEST_F(LoadRomSetTest, GraphicsGroupsAndBanks) {
    struct Case {
        const char* what;
        uint64_t lead;
        std::vector<size_t> sizes;  // one per graphics file
    };
    const Case cases[] = {
        {"one to three files leave only the lead", 5, {8, 8, 8}},
        {"an incomplete last group is never fetched", 0, {6, 6, 6, 6, 6, 6, 6}},
        {"odd length leaves the last four bytes zero", 0, {3, 3, 3, 3}},
        {"under 2 MiB stays as interleaved", 0, {0x7FFFE, 0x7FFFE, 0x7FFFE, 0x7FFFE}},
        {"one whole bank", 0, {0x80000, 0x80000, 0x80000, 0x80000}},
        {"a bank counts the lead; the remainder stays", 0x10, {0x80000, 0x80000, 0x80000, 0x80000}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::vector<std::vector<uint8_t>> files;
        // Hex(lead, 1) writes the lead as "@5", "@0" or "@10".
        std::string graphics = "@" + Hex(c.lead, 1);
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            files.push_back(Pattern(c.sizes[i], unsigned(i)));
            std::string name = "g" + std::to_string(i);
            // Files after the last whole group are listed but never written, so a successful load
            // shows they are never fetched.
            if (i < c.sizes.size() / 4 * 4) folder.Write(name, files.back());  // the rest are absent
            graphics += " " + Word(name, files.back());
        }
        ASSERT_TRUE(Load(folder.Path(), RomSetDescription("", graphics, "", "", "vtrl", "vtrl"))) << c.what << ": " << error_;
        // Comparing with == inside EXPECT_TRUE reports only the case name, not the contents of
        // regions several megabytes long.
        EXPECT_TRUE(set_.graphics == ExpectedGraphics(c.lead, files)) << c.what;
    }
}

// Files a and c in set/ are alike and b is shorter. Each case fails at a different point and
// expects the message of the first failure only.
TEST_F(LoadRomSetTest, FirstFailureDecidesTheMessage) {
    const auto a = Bytes("aaaa"), shorter = Bytes("bb");
    dir_.Write("set/a", a);
    dir_.Write("set/b", shorter);
    dir_.Write("set/c", a);
    dir_.Write("notzip.bin", Bytes("not an archive"));
    const std::string set = dir_.Path() + "/set";
    struct Case {
        const char* what;
        std::string path;
        RomSetDescription description;
        std::string error;
    };
    // The path is checked first, then the program comes before graphics and sound before samples.
    // The graphics case fails on b's size before the absent third and fourth files are looked for.
    const Case cases[] = {
        {"absent path", dir_.Path() + "/nothing", {}, "there is no " + dir_.Path() + "/nothing"},
        {"empty path", "", {}, "there is no "},
        {"not a zip", dir_.Path() + "/notzip.bin", {}, dir_.Path() + "/notzip.bin is not a zip file"},
        {"graphics sizes differ before the third file is fetched", set,
         RomSetDescription("", Word("a", a) + " " + Word("b", shorter) + " missing3 missing4", "", "", "vtrl", "vtrl"),
         "graphics files of different sizes"},
        {"program before graphics", set,
         RomSetDescription("lost", "g1 g2 g3 g4", "", "", "vtrl", "vtrl"), "missing file: " + set + "/lost"},
        {"sound before samples", set, RomSetDescription("a", "", "c:1", "lost", "vtrl", "vtrl"),
         "c is not the file this port is made from (CRC32 " + Hex(Crc32(a), 8) + ", expected 00000001)"},
        {"samples last", set, RomSetDescription("a", "", "c", "lost", "vtrl", "vtrl"), "missing file: " + set + "/lost"},
    };
    for (const Case& c : cases) {
        // Prefilled text shows that a failure replaces error_ rather than adding to it.
        error_ = "earlier text";
        EXPECT_FALSE(Load(c.path, c.description)) << c.what;
        EXPECT_EQ(error_, c.error) << c.what;
    }
}

TEST_F(LoadRomSetTest, SearchesTheGivenZipThenTheSetsAndParentsZipsThenTheFolder) {
    const auto given = Bytes("from the given zip"), sibling = Bytes("from vtrl.zip"),
               parent = Bytes("from the parent's zip"), loose = Bytes("loose file");
    ZipLayout mine, vtrl, base;
    mine.members = {{.name = "shared", .data = given}};
    vtrl.members = {{.name = "shared", .data = sibling}, {.name = "own", .data = sibling}};
    base.members = {{.name = "shared", .data = parent}, {.name = "own", .data = parent},
                    {.name = "inherited", .data = parent}};
    dir_.Write("sets/mine.zip", BuildZip(mine));
    dir_.Write("sets/vtrl.zip", BuildZip(vtrl));
    dir_.Write("sets/base.zip", BuildZip(base));
    dir_.Write("sets/folder/vtrl.zip", BuildZip(vtrl));
    dir_.Write("sets/folder/base.zip", BuildZip(base));
    dir_.Write("sets/folder/shared", loose);
    dir_.Write("sets/folder/loose", loose);
    dir_.Write("sets/folder/own", Bytes("not what the zip holds"));
    // The set is named vtrl and its parent base, so vtrl.zip and base.zip beside the given source
    // are searched as well.
    const RomSetDescription names("shared own inherited", "", "", "", "vtrl", "base");
    // Files of the program region in their order, each with its byte pairs exchanged.
    auto swapped = [](std::initializer_list<std::vector<uint8_t>> files) {
        std::vector<uint8_t> out;
        for (const auto& f : files)
            for (size_t i = 0; i + 1 < f.size(); i += 2) out.insert(out.end(), {f[i + 1], f[i]});
        return out;
    };

    // Given mine.zip: shared comes from it, own from vtrl.zip beside it, and inherited from
    // base.zip.
    ASSERT_TRUE(Load(dir_.Path() + "/sets/mine.zip", names)) << error_;
    EXPECT_EQ(set_.program, swapped({given, sibling, parent}));

    {
        // A relative zip path, resolved against the working folder, still finds the sibling zips.
        WorkingFolder here(dir_.Path() + "/sets");
        ASSERT_TRUE(Load("mine.zip", names)) << error_;
        EXPECT_EQ(set_.program, swapped({given, sibling, parent}));
        // When vtrl.zip itself is given, shared comes from it, and the parent's zip still supplies
        // inherited.
        ASSERT_TRUE(Load("vtrl.zip", names)) << error_;  // the set's own zip, named directly
        EXPECT_EQ(set_.program, swapped({sibling, sibling, parent}));
    }

    const RomSetDescription with_loose("shared own inherited loose", "", "", "", "vtrl", "base");
    // Given a folder, the zips inside it are searched before its loose files. shared and own
    // therefore come from the zips even though loose copies exist, and only loose comes from the
    // folder.
    ASSERT_TRUE(Load(dir_.Path() + "/sets/folder", with_loose)) << error_;
    EXPECT_EQ(set_.program, swapped({sibling, sibling, parent, loose}));

    // Given a zip, a file that none of the three zips holds fails with a message pointing to the
    // parent's zip.
    EXPECT_FALSE(Load(dir_.Path() + "/sets/mine.zip", with_loose));
    EXPECT_EQ(error_, "the set has no loose (it may be in the parent set's zip, which should be beside this one)");
}

// What the board reaches of each region bounds its files: the 68000's 4 MiB of program space,
// 18-bit sprite codes of 128 bytes (a quarter of that for each file of a group of four), the
// sound driver's 24-bit addresses and 15-bit QSound pages of 64 KiB. A file as long as the
// bound is read and checked; one byte more is refused by its size alone.
TEST_F(LoadRomSetTest, EachRegionBoundsItsFilesByWhatTheBoardReaches) {
    struct Case {
        int list;  // program, graphics, sound, samples
        uint64_t size;
        bool refused;
    };
    // The samples list accepts 0x1000001 bytes, past the sound bound. It refuses a file only above
    // 0x80000000 bytes, which is 32768 pages of 64 KiB.
    const Case cases[] = {
        {0, 0x400000, false},  {0, 0x400001, true},  {1, 0x800000, false},  {1, 0x800001, true},
        {2, 0x1000000, false}, {2, 0x1000001, true}, {3, 0x1000001, false}, {3, 0x80000001, true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string name = "f" + std::to_string(c.list);
        // resize_file extends an empty file to c.size zero bytes.
        std::filesystem::resize_file(folder.Write(name, {}), c.size);  // zeros, taking no room
        std::string lists[4];
        // Expecting CRC 1 makes an in-bound file fail its check, so the message shows whether the
        // size or the CRC refused it.
        lists[c.list] = name + (c.list == 1 ? ":1 g2 g3 g4" : ":1");  // graphics come in groups of four
        EXPECT_FALSE(Load(folder.Path(), RomSetDescription(lists[0], lists[1], lists[2], lists[3], "vtrl", "vtrl")));
        // A refused file reports its size against a bound one byte less, e.g. "4194305 bytes,
        // expected at most 4194304".
        const std::string why = c.refused ? std::to_string(c.size) + " bytes, expected at most " + std::to_string(c.size - 1)
                                          : "CRC32 ";
        // rfind(..., 0) == 0 checks only that error_ starts with the text, leaving the CRC digits
        // and the rest unchecked.
        EXPECT_EQ(error_.rfind(name + " is not the file this port is made from (" + why, 0), 0u) << error_;
    }
}

// A FIFO is never opened to wait for a writer: as the given zip it is no zip, as a set's file it
// is missing, and where a sibling zip would be it is passed over. Should anything wait, the
// alarm ends this program.
TEST_F(LoadRomSetTest, FifosAreRefusedWithoutWaiting) {
    const auto a = Bytes("loose a");
    ZipLayout zip;
    zip.members = {{.name = "a", .data = a}};
    dir_.Write("zipped/mine.zip", BuildZip(zip));
    dir_.Write("folder/a", a);
    std::filesystem::create_directories(dir_.Path() + "/fifo-file");
    // A FIFO stands where the given zip, both sibling zips and a set's loose file would be.
    for (const char* fifo : {"fifo", "zipped/vtrl.zip", "folder/vtrl.zip", "fifo-file/a"})
        ASSERT_EQ(mkfifo((dir_.Path() + "/" + fifo).c_str(), 0600), 0) << fifo;
    const RomSetDescription names(Word("a", a), "", "", "", "vtrl", "vtrl");
    struct Case {
        const char* path;
        std::string error;  // empty: loaded
    };
    const std::string d = dir_.Path();
    const Case cases[] = {
        {"fifo", d + "/fifo is not a zip file"},
        {"fifo-file", "missing file: " + d + "/fifo-file/a"},
        {"folder", ""},
        {"zipped/mine.zip", ""},
    };
    for (const Case& c : cases) {
        error_ = "";
        // alarm(0) cancels the alarm once Load has returned.
        alarm(10);
        // Load must succeed exactly when no error text is expected.
        EXPECT_EQ(Load(d + "/" + c.path, names), c.error.empty()) << c.path;
        alarm(0);
        EXPECT_EQ(error_, c.error) << c.path;
    }
}
