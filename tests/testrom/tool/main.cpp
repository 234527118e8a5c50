// Builds the test ROM set from the assembled 68000 and Z80 programs:
//   vtrl_testrom_build PROGRAM.bin SOUND.bin OUTPUT_DIR
// writes OUTPUT_DIR/vtrl/ (loose files), OUTPUT_DIR/vtrl.zip, OUTPUT_DIR/vtrl_set.txt (the
// loader's four lists of name:crc32) and OUTPUT_DIR/vtrl_sizes.txt (name and size per line).
//   vtrl_testrom_build driver-tables FILE
// writes the sound driver's tables as z80asm macros, for the Z80 program to include.
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver_tables.h"
#include "test_set.h"
#include "zip_writer.h"

namespace {

using testrom::SetFile;

// Reads the whole file into data. Only a failure to open is reported, with the path put in error.
bool ReadFile(const std::string& path, std::vector<uint8_t>& data, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Truncates the file and writes it. Checking the stream state after the write catches both a
// failed open and a short write.
bool WriteFile(const std::filesystem::path& path, const void* data, size_t size, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// Builds one description line's words: name:crc with the CRC as eight lowercase hex digits,
// space-separated. This is the form the set test parses and compares with the set table.
std::string ListText(const std::vector<SetFile>& files) {
    std::string text;
    for (const SetFile& file : files) {
        char crc[16];
        std::snprintf(crc, sizeof crc, "%08lx",
                      static_cast<unsigned long>(crc32(0, file.data.data(), static_cast<uInt>(file.data.size()))));
        text += (text.empty() ? "" : " ") + file.name + ":" + crc;
    }
    return text;
}

// Writes every file loose under vtrl/, then the zip, vtrl_set.txt and vtrl_sizes.txt. The && chain
// stops at the first failure and leaves its message in error.
bool WriteOutputs(const testrom::TestSet& set, const std::filesystem::path& out, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(out / "vtrl", ec);
    if (ec) {
        error = "cannot make " + (out / "vtrl").string();
        return false;
    }
    // Pointers into set's lists in program, graphics, sound, samples order; they stay valid as
    // long as set does and are handed to WriteZip in that order.
    std::vector<const SetFile*> all;
    std::string sizes;
    for (const std::vector<SetFile>* list : {&set.program, &set.graphics, &set.sound, &set.samples}) {
        for (const SetFile& file : *list) {
            if (!WriteFile(out / "vtrl" / file.name, file.data.data(), file.data.size(), error)) return false;
            all.push_back(&file);
            sizes += file.name + " " + std::to_string(file.data.size()) + "\n";
        }
    }
    // One line per list: the list name, a space, then its name:crc words.
    std::string description = "program " + ListText(set.program) + "\ngraphics " + ListText(set.graphics) +
                              "\nsound " + ListText(set.sound) + "\nsamples " + ListText(set.samples) + "\n";
    return testrom::WriteZip((out / "vtrl.zip").string(), all, error) &&
           WriteFile(out / "vtrl_set.txt", description.data(), description.size(), error) &&
           WriteFile(out / "vtrl_sizes.txt", sizes.data(), sizes.size(), error);
}

}  // namespace

int main(int argc, char** argv) {
    // driver-tables mode needs no built programs, so it is checked before the argument count; it
    // exits 1 when the file cannot be written.
    if (argc == 3 && std::string(argv[1]) == "driver-tables") {
        std::string error, text = testrom::DriverTablesSource();
        if (WriteFile(argv[2], text.data(), text.size(), error)) return 0;
        std::fprintf(stderr, "vtrl_testrom_build: %s\n", error.c_str());
        return 1;
    }
    // A wrong argument count exits 2, distinct from 1 for a failed build.
    if (argc != 4) {
        std::fprintf(stderr, "usage: vtrl_testrom_build PROGRAM.bin SOUND.bin OUTPUT_DIR\n"
                             "       vtrl_testrom_build driver-tables FILE\n");
        return 2;
    }
    std::string error;
    std::vector<uint8_t> program, sound;
    testrom::TestSet set;
    // Reads both programs, builds the set and writes the outputs. The first step that fails stops
    // the chain, and its error is printed.
    if (!ReadFile(argv[1], program, error) || !ReadFile(argv[2], sound, error) ||
        !testrom::BuildTestSet(program, sound, set, error) || !WriteOutputs(set, argv[3], error)) {
        std::fprintf(stderr, "vtrl_testrom_build: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
