/*
 * Loads the bundled test set from its zip and from its folder. For each load it checks every
 * region's length against the files on disk, and that the sound region is the sound files joined
 * in order. It then checks that the assembled program and sound binaries begin their regions, and
 * that both loads agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "board/romset/game_set.h"
#include "board/romset/load_rom_set.h"

using korvex::GameSetDescription;
using korvex::LoadRomSet;
using korvex::RomFile;
using korvex::RomSet;

namespace {

// Folder given by the build, holding vtrl.zip, the vtrl folder and the assembled binaries.
const std::string kTestRom = VTRL_TESTROM_DIR;

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file yields an empty vector, which the ASSERT_FALSE checks below catch for the
    // binaries. The extra parentheses keep this from parsing as a function declaration.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Bytes the loose files add to a region whose files keep only whole byte pairs.
uint64_t PairBytes(const std::vector<RomFile>& files) {
    uint64_t total = 0;
    // An odd length drops its last byte: 7 bytes count as 6.
    for (const RomFile& file : files) total += std::filesystem::file_size(kTestRom + "/vtrl/" + file.name) / 2 * 2;
    return total;
}

// Graphics files are used in whole groups of four.
uint64_t GroupBytes(const std::vector<RomFile>& files) {
    uint64_t total = 0;
    // Only whole groups count: with 10 files, the first 8 are summed.
    for (size_t i = 0; i < files.size() / 4 * 4; ++i) total += std::filesystem::file_size(kTestRom + "/vtrl/" + files[i].name);
    return total;
}

}  // namespace

TEST(TestSet, LoadsFromItsZipAndFromItsFolderAlike) {
    const korvex::RomSetDescription description = GameSetDescription();
    EXPECT_EQ(description.set_name, "vtrl");
    EXPECT_EQ(description.parent_set_name, "vtrl");

    RomSet from_zip, from_folder;
    std::string error;
    // One error string serves both loads; each ASSERT prints it straight after its own load.
    ASSERT_TRUE(LoadRomSet(kTestRom + "/vtrl.zip", description, from_zip, error)) << error;
    ASSERT_TRUE(LoadRomSet(kTestRom + "/vtrl", description, from_folder, error)) << error;

    for (const RomSet* set : {&from_zip, &from_folder}) {
        EXPECT_EQ(set->program.size(), PairBytes(description.program_files));
        EXPECT_EQ(set->program_image, set->program);
        // The region is graphics_lead bytes plus the grouped files.
        EXPECT_EQ(set->graphics.size(), description.graphics_lead + GroupBytes(description.graphics_files));
        EXPECT_EQ(set->samples.size(), PairBytes(description.sample_files));
        std::vector<uint8_t> sound;
        for (const RomFile& file : description.sound_files) {
            std::vector<uint8_t> bytes = ReadFile(kTestRom + "/vtrl/" + file.name);
            sound.insert(sound.end(), bytes.begin(), bytes.end());
        }
        EXPECT_EQ(set->sound_program, sound);
    }
    // The assembled programs come back as the processors read them.
    const std::vector<uint8_t> program = ReadFile(kTestRom + "/program.bin");
    const std::vector<uint8_t> sound = ReadFile(kTestRom + "/sound.bin");
    ASSERT_FALSE(program.empty());
    ASSERT_LE(program.size(), from_zip.program.size());
    // std::equal over the shorter binary checks that it is a prefix of the region.
    EXPECT_TRUE(std::equal(program.begin(), program.end(), from_zip.program.begin()));
    ASSERT_FALSE(sound.empty());
    ASSERT_LE(sound.size(), from_zip.sound_program.size());
    EXPECT_TRUE(std::equal(sound.begin(), sound.end(), from_zip.sound_program.begin()));

    EXPECT_EQ(from_zip.program, from_folder.program);
    EXPECT_EQ(from_zip.graphics, from_folder.graphics);
    EXPECT_EQ(from_zip.sound_program, from_folder.sound_program);
    EXPECT_EQ(from_zip.samples, from_folder.samples);
}
