// Fuzz entry point over the zip reader: the input is a whole zip file, its directory
// is read and every entry is fetched by its CRC32 and by its name.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/romset/region_reach.h"
#include "board/romset/rom_sources.h"

namespace {

constexpr size_t kMaxFetches = 32;

// One in-memory file for the whole run, reopened by its /proc path like any zip.
int ZipFile() {
    static int fd = memfd_create("vtrl-zip-fuzz", 0);
    return fd;
}

bool WriteInput(int fd, const uint8_t* data, size_t size) {
    if (fd < 0 || ftruncate(fd, 0) != 0) return false;
    size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(fd, data + done, size - done, off_t(done));
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd = ZipFile();
    if (!WriteInput(fd, data, size)) return 0;
    korvex::RomSources sources;
    sources.archives.emplace_back();
    sources.archives[0].ReadZipDirectory("/proc/self/fd/" + std::to_string(fd));

    std::vector<uint8_t> out;
    std::string error;
    size_t fetches = 0;
    for (const korvex::ZipEntry& entry : sources.archives[0].entries) {
        if (fetches++ == kMaxFetches) break;
        sources.FindSetFile({entry.name, entry.crc32}, korvex::kProgramReach, out, error);
        size_t slash = entry.name.rfind('/');
        sources.FindSetFile({slash == std::string::npos ? entry.name : entry.name.substr(slash + 1), 0}, korvex::kProgramReach,
                            out, error);
    }
    return 0;
}
