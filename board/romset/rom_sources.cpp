#include "board/romset/rom_sources.h"

#include <cstdio>

#include "board/romset/checked_read.h"
#include "board/romset/input_file.h"
#include "board/romset/zip_entry_data.h"

namespace korvex {
namespace {

std::string_view BaseName(std::string_view name) {
    size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// With a CRC32 an entry is found by it whatever its name; without one by the name after the last '/'.
bool Matches(const ZipEntry& entry, const RomFile& wanted) {
    if (wanted.crc32 != 0) return entry.crc32 == wanted.crc32;
    return BaseName(entry.name) == wanted.name;
}

// The message for a loose file that is not the wanted one, cut to 159 characters.
std::string NotTheFile(const std::string& name, const std::string& why) {
    return (name + " is not the file this port is made from (" + why + ")").substr(0, 159);
}

std::string WrongCrc(const std::string& name, uint32_t found, uint32_t expected) {
    char why[40];
    std::snprintf(why, sizeof why, "CRC32 %08x, expected %08x", unsigned(found), unsigned(expected));
    return NotTheFile(name, why);
}

std::string TooLong(const std::string& name, uint64_t length, uint64_t largest) {
    return NotTheFile(name, std::to_string(length) + " bytes, expected at most " + std::to_string(largest));
}

std::string NoMemory(const std::string& name) { return "there is not enough memory to load " + name; }

bool FetchLoose(const std::string& folder, const RomFile& wanted, uint64_t largest, std::vector<uint8_t>& out,
                std::string& error) {
    std::string path = folder + "/" + wanted.name;
    InputFile file;
    if (!file.Open(path)) {
        error = "missing file: " + path;
        return false;
    }
    // Its length alone tells a file too long for the board: nothing of it is read.
    if (file.Length() > largest) {
        error = TooLong(wanted.name, file.Length(), largest);
        return false;
    }
    uint32_t found = 0;
    switch (ReadChecked(file.Length(), wanted.crc32,
                        [&](CheckedBytes& into) { return ReadPieces(file, 0, file.Length(), into); }, out, found)) {
    case CheckedRead::kHeld: return true;
    case CheckedRead::kUnreadable: error = "missing file: " + path; break;
    case CheckedRead::kWrongCrc32: error = WrongCrc(wanted.name, found, wanted.crc32); break;
    case CheckedRead::kNoMemory: error = NoMemory(wanted.name); break;
    }
    return false;
}

// The zip's stored CRC32 only finds the entry; the data's own CRC32 is what counts.
bool FetchZipped(const ZipArchive& archive, const ZipEntry& entry, const RomFile& wanted, uint64_t largest,
                 std::vector<uint8_t>& out, std::string& error) {
    uint32_t found = 0;
    switch (ReadChecked(entry.uncompressed_size, wanted.crc32,
                        [&](CheckedBytes& into) { return UnpackZipEntry(archive.path, entry, largest, into); }, out,
                        found)) {
    case CheckedRead::kHeld: return true;
    case CheckedRead::kUnreadable:
    case CheckedRead::kWrongCrc32: error = "could not unpack " + entry.name + " from " + archive.path; break;
    case CheckedRead::kNoMemory: error = NoMemory(wanted.name); break;
    }
    return false;
}

}  // namespace

bool RomSources::FindSetFile(const RomFile& wanted, uint64_t largest, std::vector<uint8_t>& out,
                             std::string& error) const {
    for (const ZipArchive& archive : archives) {
        for (const ZipEntry& entry : archive.entries) {
            if (Matches(entry, wanted)) return FetchZipped(archive, entry, wanted, largest, out, error);
        }
    }
    if (folder.empty()) {
        error = "the set has no " + wanted.name + " (it may be in the parent set's zip, which should be beside this one)";
        return false;
    }
    return FetchLoose(folder, wanted, largest, out, error);
}

}  // namespace korvex
