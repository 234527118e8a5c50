#include "board/romset/load_rom_set.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <new>

#include "board/romset/region_reach.h"
#include "board/romset/rom_sources.h"
#include "board/romset/unshuffle_graphics.h"

namespace korvex {
namespace {

constexpr size_t kGroupFiles = 4;
constexpr size_t kBankBytes = 0x200000;  // graphics are unshuffled in 2 MiB banks
// A group's four files fill four times their length of the graphics region.
constexpr uint64_t kLargestGraphicsFile = kGraphicsReach / kGroupFiles;

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The given zip (or folder) first, then the set's and the parent's zips beside it.
bool BuildSources(const std::string& path, const RomSetDescription& description, RomSources& sources,
                  std::string& error) {
    std::error_code code;
    std::filesystem::file_status status = std::filesystem::status(path, code);
    if (code || !std::filesystem::exists(status)) {
        error = "there is no " + path;
        return false;
    }
    std::vector<std::string> zips;
    std::string place;
    if (std::filesystem::is_directory(status)) {
        sources.folder = path;
        place = path;
    } else {
        zips.push_back(path);
        place = FolderOf(path);
    }
    for (const std::string* name : {&description.set_name, &description.parent_set_name}) {
        if (name->empty()) continue;
        std::string zip = place + "/" + *name + ".zip";
        // Set and parent may share a name: each zip is read once.
        if (std::find(zips.begin(), zips.end(), zip) == zips.end()) zips.push_back(zip);
    }
    for (size_t i = 0; i < zips.size(); ++i) {
        ZipArchive archive;
        if (archive.ReadZipDirectory(zips[i])) {
            sources.archives.push_back(std::move(archive));
        } else if (i == 0 && sources.folder.empty()) {
            error = path + " is not a zip file";
            return false;
        }
    }
    return true;
}

// Byte pairs exchanged, as the 68000 and the sample chip read them; an odd last byte is dropped.
void AppendSwapped(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& region) {
    size_t start = region.size();
    size_t pairs = bytes.size() / 2;
    region.resize(start + pairs * 2);
    for (size_t i = 0; i < pairs; ++i) {
        region[start + 2 * i] = bytes[2 * i + 1];
        region[start + 2 * i + 1] = bytes[2 * i];
    }
}

void AppendAsStored(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& region) {
    region.insert(region.end(), bytes.begin(), bytes.end());
}

using Append = void (*)(const std::vector<uint8_t>&, std::vector<uint8_t>&);

// Each file is at most `reach` long: the region holds nothing the board could reach past that.
bool LoadRegion(const RomSources& sources, const std::vector<RomFile>& files, uint64_t reach, Append append,
                std::vector<uint8_t>& region, std::string& error) {
    region.clear();
    std::vector<uint8_t> bytes;
    for (const RomFile& file : files) {
        if (!sources.FindSetFile(file, reach, bytes, error)) return false;
        append(bytes, region);
    }
    return true;
}

// Four files of equal length, two bytes of each in turn, appended to the region.
bool AppendGraphicsGroup(const RomSources& sources, const RomFile* group, std::vector<uint8_t>& region,
                         std::string& error) {
    std::array<std::vector<uint8_t>, kGroupFiles> files;
    for (size_t f = 0; f < kGroupFiles; ++f) {
        if (!sources.FindSetFile(group[f], kLargestGraphicsFile, files[f], error)) return false;
        if (files[f].size() != files[0].size()) {
            error = "graphics files of different sizes";
            return false;
        }
    }
    const size_t length = files[0].size();
    const size_t start = region.size();
    region.resize(start + kGroupFiles * length);
    for (size_t k = 0; k + 1 < length; k += 2) {
        for (size_t f = 0; f < kGroupFiles; ++f) {
            region[start + 4 * k + 2 * f] = files[f][k];
            region[start + 4 * k + 2 * f + 1] = files[f][k + 1];
        }
    }
    return true;
}

void UnshuffleBanks(std::vector<uint8_t>& region) {
    std::vector<uint64_t> scratch(kBankBytes / sizeof(uint64_t));
    for (size_t bank = 0; bank + kBankBytes <= region.size(); bank += kBankBytes) {
        std::memcpy(scratch.data(), region.data() + bank, kBankBytes);
        UnshuffleGraphics(scratch);
        std::memcpy(region.data() + bank, scratch.data(), kBankBytes);
    }
}

bool LoadGraphics(const RomSources& sources, const RomSetDescription& description, std::vector<uint8_t>& region,
                  std::string& error) {
    const std::vector<RomFile>& files = description.graphics_files;
    region.assign(description.graphics_lead, 0);
    for (size_t first = 0; first + kGroupFiles <= files.size(); first += kGroupFiles) {
        if (!AppendGraphicsGroup(sources, &files[first], region, error)) return false;
    }
    if (region.size() >= kBankBytes) UnshuffleBanks(region);
    return true;
}

}  // namespace

bool LoadRomSet(const std::string& path, const RomSetDescription& description, RomSet& set, std::string& error) {
    RomSources sources;
    std::string message;
    bool loaded = false;
    try {
        loaded = BuildSources(path, description, sources, message) &&
                 LoadRegion(sources, description.program_files, kProgramReach, AppendSwapped, set.program, message) &&
                 LoadGraphics(sources, description, set.graphics, message) &&
                 LoadRegion(sources, description.sound_files, kSoundProgramReach, AppendAsStored, set.sound_program,
                            message) &&
                 LoadRegion(sources, description.sample_files, kSamplesReach, AppendSwapped, set.samples, message);
        // A plain set is fetched as instructions exactly as it is read as data.
        if (loaded) set.program_image = set.program;
    } catch (const std::bad_alloc&) {
        message = "there is not enough memory to load the set";
        loaded = false;
    }
    if (!loaded) {
        error = message;
        return false;
    }
    return true;
}

}  // namespace korvex
