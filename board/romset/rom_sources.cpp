#include "board/romset/rom_sources.h"

#include <zlib.h>

#include <cstdio>

#include "board/romset/input_file.h"
#include "board/romset/zip_entry_data.h"

namespace korvex {
namespace {

uint32_t Crc32(const std::vector<uint8_t>& bytes) { return uint32_t(crc32_z(0, bytes.data(), bytes.size())); }

std::string_view BaseName(std::string_view name) {
    size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// With a CRC32 an entry is found by it whatever its name; without one by the name after the last '/'.
bool Matches(const ZipEntry& entry, const RomFile& wanted) {
    if (wanted.crc32 != 0) return entry.crc32 == wanted.crc32;
    return BaseName(entry.name) == wanted.name;
}

bool FetchLoose(const std::string& folder, const RomFile& wanted, std::vector<uint8_t>& out, std::string& error) {
    std::string path = folder + "/" + wanted.name;
    InputFile file;
    if (!file.Open(path) || !file.ReadAt(0, file.Length(), out)) {
        error = "missing file: " + path;
        return false;
    }
    if (wanted.crc32 == 0) return true;
    uint32_t found = Crc32(out);
    if (found != wanted.crc32) {
        char message[160];  // the message is cut to 159 characters
        std::snprintf(message, sizeof message, "%s is not the file this port is made from (CRC32 %08x, expected %08x)",
                      wanted.name.c_str(), unsigned(found), unsigned(wanted.crc32));
        error = message;
        return false;
    }
    return true;
}

}  // namespace

bool RomSources::FindSetFile(const RomFile& wanted, std::vector<uint8_t>& out, std::string& error) const {
    for (const ZipArchive& archive : archives) {
        for (const ZipEntry& entry : archive.entries) {
            if (!Matches(entry, wanted)) continue;
            // The zip's stored CRC32 only finds the entry; the data's own CRC32 is what counts.
            if (!UnpackZipEntry(archive.path, entry, out) || (wanted.crc32 != 0 && Crc32(out) != wanted.crc32)) {
                error = "could not unpack " + entry.name + " from " + archive.path;
                return false;
            }
            return true;
        }
    }
    if (folder.empty()) {
        error = "the set has no " + wanted.name + " (it may be in the parent set's zip, which should be beside this one)";
        return false;
    }
    return FetchLoose(folder, wanted, out, error);
}

}  // namespace korvex
