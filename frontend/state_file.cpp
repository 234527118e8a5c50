// State files: a header of tag and version, the board, then the play aids' part through
// the registry's state hook. Slots are such files beside the EEPROM file.
#include <string>
#include <vector>

#include "board/state_stream.h"
#include "frontend/read_whole_file.h"
#include "frontend/replace_file.h"
#include "frontend/runner.h"
#include "menu/feature_registry.h"

namespace port {

namespace {

constexpr uint32_t kStateTag = MakeTag('K', 'E', 'L', 'T');
constexpr uint32_t kStateVersion = 5;
// Far above any state this build writes; a larger file is not read into memory.
constexpr size_t kStateFileLimit = size_t(64) << 20;

// The tag and the version: written when saving, checked when loading.
void Header(StateStream& stream) {
    stream.Tag(kStateTag);
    uint32_t version = kStateVersion;
    stream.Value(version);
    if (version != kStateVersion) stream.Fail();
}

}  // namespace

void Runner::SerializeGame(StateStream& stream) {
    machine->Serialize(stream);
    const FeatureRegistry& registry = feature_registry();
    if (registry.state != nullptr) registry.state(stream);
}

bool Runner::SaveState(const std::string& path, std::string& message) {
    std::vector<uint8_t> bytes;
    StateStream stream(&bytes, true);
    Header(stream);
    SerializeGame(stream);
    std::string ignored;  // the message names the file; the caller says where it goes
    if (ReplaceFile(path, bytes, ignored)) return true;
    message = "cannot write " + path;
    return false;
}

// A file that is not a state leaves the game as it was: the header is checked before
// anything loads, and a part that fails puts the board and the play aids back.
bool Runner::LoadState(const std::string& path, std::string& message) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, kStateFileLimit)) {
        message = "cannot read " + path;
        return false;
    }
    StateStream stream(&bytes, false);
    Header(stream);
    if (stream.Ok()) {
        std::vector<uint8_t> before;
        StateStream keep(&before, true);
        SerializeGame(keep);
        SerializeGame(stream);
        if (stream.Ok()) return true;
        StateStream restore(&before, false);
        SerializeGame(restore);
    }
    message = path + " is not a state this build wrote";
    return false;
}

std::string Runner::SlotPath(int32_t slot) const {
    const size_t slash = options.eeprom.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : options.eeprom.substr(0, slash + 1);
    return folder + "state" + std::to_string(slot) + ".bin";
}

}  // namespace port
