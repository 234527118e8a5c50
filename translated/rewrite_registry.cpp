/*
 * Keeps one process-wide table of native hooks and rewrites keyed by even 68000 address, consulted
 * through RunRewrite. A hook decides by its result whether it took control; a rewrite stands in
 * for the routine entered there and returns as RTS would. In check mode each outermost rewrite
 * call runs, its result is saved, the state is put back, the game's own routine is interpreted to
 * its return, and the two results are compared; the run continues from the game's result.
 */
#include "translated/rewrite_registry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/m68k.h"

namespace korvex {

namespace {

struct WorkRange {
    uint32_t first;
    uint32_t end;
};

// Process-wide registry state; the game program runs the board on one thread.
struct Registry {
    std::vector<RewriteRow> rows;
    std::vector<uint8_t> address_map;  // by address / 2: row number counted from 1, 0 for none
    // check compares every outermost rewrite call; no_rewrites leaves every rewrite to the game's
    // code while hooks still run.
    bool check = false;
    bool no_rewrites = false;
    // Nonzero while a compared rewrite runs, so rewrites it reaches are called directly, not
    // compared.
    uint32_t check_depth = 0;
    // Nonzero while the game's routine is interpreted; RunRewrite then declines every address,
    // hooks included.
    uint32_t game_routine_depth = 0;
    bool skip_list_read = false;
    std::string skip_list;
    std::vector<uint8_t> work_before, work_result;
    std::vector<uint8_t> graphics_before, graphics_result;
    std::vector<WorkRange> exclusions;
};

Registry& State() {
    static Registry registry;
    return registry;
}

// The context's registers and packed status word at one moment.
struct Snapshot {
    uint32_t d[8];
    uint32_t a[8];
    uint32_t other_sp;
    uint32_t pc;
    uint64_t cycles;
    uint16_t status;
};

uint16_t PackedStatus(const M68K& c) { return PackStatusRegister(c.c, c.v, c.z, c.n, c.x, c.s, c.t, c.mask); }

Snapshot Take(M68K& c) {
    Snapshot s;
    for (int i = 0; i < 8; ++i) {
        s.d[i] = c.d[i];
        s.a[i] = c.a[i];
    }
    s.other_sp = c.other_sp;
    s.pc = c.pc;
    s.cycles = c.cycles;
    s.status = PackedStatus(c);
    return s;
}

// Puts back registers, status and cycles only; memory is copied back by the caller. The status
// bits are read as C 0, V 1, Z 2, N 3, X 4, mask 8 to 10, S 13, T 15.
void Restore(M68K& c, const Snapshot& s) {
    c.c = s.status & 1;
    c.v = (s.status >> 1) & 1;
    c.z = (s.status >> 2) & 1;
    c.n = (s.status >> 3) & 1;
    c.x = (s.status >> 4) & 1;
    c.mask = (s.status >> 8) & 7;
    c.s = (s.status >> 13) & 1;
    c.t = (s.status >> 15) & 1;
    for (int i = 0; i < 8; ++i) {
        c.d[i] = s.d[i];
        c.a[i] = s.a[i];
    }
    c.other_sp = s.other_sp;
    c.pc = s.pc;
    c.cycles = s.cycles;
}

// Names are wrapped in commas so only whole names match: with "draw,clear" the list is
// ",draw,clear,", so "clear" matches and "clea" does not. Unset or empty gives ",,", of size 2,
// which skips nothing.
bool Skipped(Registry& r, const RewriteRow& row) {
    if (!r.skip_list_read) {
        r.skip_list_read = true;
        const char* value = std::getenv("KORVEX_SKIP_REWRITES");
        r.skip_list = std::string(",") + (value ? value : "") + ",";
    }
    return r.skip_list.size() > 2 && r.skip_list.find(std::string(",") + row.name + ",") != std::string::npos;
}

// The rewrite's own call, with RTS's effect and 16 cycles after its charge.
void CallRewrite(M68K& c, const RewriteRow& row) {
    row.rewrite(c);
    c.cycles += row.charge ? row.charge : 100;
    uint32_t return_address = c.Read(c.a[7], 2);
    c.cycles += 16;
    c.pc = return_address;
    c.a[7] += 4;
}

// Charges a pending idle skip in full and clears its marker byte, so the rewrite's snapshot holds
// every cycle it asked for.
void ChargeIdleSkipNow(M68K& c) {
    if (c.idle_cycles == 0) return;
    c.cycles += c.idle_cycles;
    if (c.idle_byte != 0) c.work_ram[c.idle_byte & 0xFFFF] = 0;
    c.idle_cycles = 0;
    c.idle_byte = 0;
    c.idle_armed = 0;
}

bool Excluded(const Registry& r, uint32_t offset) {
    for (const auto& range : r.exclusions)
        if (offset >= range.first && offset < range.end) return true;
    return false;
}

void AppendRegister(std::string& text, char kind, int n, uint32_t mine, uint32_t games) {
    char line[64];
    std::snprintf(line, sizeof(line), " %c%d %08X (the game's: %08X)", kind, n, mine, games);
    text += line;
}

void AppendByte(std::string& text, uint32_t address, uint8_t mine, uint8_t games, uint8_t before) {
    char line[80];
    std::snprintf(line, sizeof(line), " [%06X] %02X (the game's: %02X, was %02X)", address, mine, games, before);
    text += line;
}

// Differences between the rewrite's result and the game's, as the report's text.
std::string Compare(const Registry& r, const RewriteRow& row, const Snapshot& mine, M68K& game, bool graphics,
                    uint64_t& byte_differences) {
    std::string text;
    Snapshot games = Take(game);
    for (int n = 0; n < 8; ++n) {
        if (mine.d[n] != games.d[n] && !(row.check_mask & (1u << n))) AppendRegister(text, 'd', n, mine.d[n], games.d[n]);
        if (mine.a[n] != games.a[n] && (n == 7 || !(row.check_mask & (1u << (8 + n)))))
            AppendRegister(text, 'a', n, mine.a[n], games.a[n]);
    }
    char line[64];
    if (mine.pc != games.pc) {
        std::snprintf(line, sizeof(line), " pc %06X (the game's: %06X)", mine.pc, games.pc);
        text += line;
    }
    if (!(row.check_mask & kCheckSkipFlags) && (mine.status & 0x1F) != (games.status & 0x1F)) {
        std::snprintf(line, sizeof(line), " flags %02X (the game's: %02X)", mine.status & 0x1F, games.status & 0x1F);
        text += line;
    }
    uint32_t s = games.a[7] & 0xFFFF;
    uint32_t w = (s > 512 ? s : 512) - 512;
    byte_differences = 0;
    for (uint32_t j = 0; j < 0x10000; ++j) {
        uint8_t games_byte = game.work_ram[j];
        if (games_byte == r.work_result[j] || (j >= w && j < s) || Excluded(r, j)) continue;
        if (byte_differences < 8) AppendByte(text, 0xFF0000 + j, r.work_result[j], games_byte, r.work_before[j]);
        ++byte_differences;
    }
    if (graphics) {
        for (uint32_t j = 0; j < r.graphics_result.size(); ++j) {
            uint8_t games_byte = game.graphics_ram[j];
            if (games_byte == r.graphics_result[j]) continue;
            if (byte_differences < 8)
                AppendByte(text, 0x900000 + j, r.graphics_result[j], games_byte, r.graphics_before[j]);
            ++byte_differences;
        }
    }
    return text;
}

// The rewrite runs on the live context first; only then are registers, work RAM and graphics RAM
// put back, so the game's routine starts from the same state and its result stays.
void ComparedCall(Registry& r, RewriteRow& row, M68K& c) {
    Snapshot before = Take(c);
    r.work_before.assign(c.work_ram, c.work_ram + 0x10000);
    bool graphics = (row.check_mask & kCheckGraphics) && c.graphics_ram != nullptr;
    if (graphics) r.graphics_before.assign(c.graphics_ram, c.graphics_ram + c.graphics_ram_length);

    ++r.check_depth;
    CallRewrite(c, row);
    ChargeIdleSkipNow(c);
    Snapshot mine = Take(c);
    --r.check_depth;
    r.work_result.assign(c.work_ram, c.work_ram + 0x10000);

    Restore(c, before);
    std::memcpy(c.work_ram, r.work_before.data(), 0x10000);
    if (graphics) {
        r.graphics_result.assign(c.graphics_ram, c.graphics_ram + c.graphics_ram_length);
        std::memcpy(c.graphics_ram, r.graphics_before.data(), r.graphics_before.size());
    }

    ++r.game_routine_depth;
    c.RunUntilReturn();
    --r.game_routine_depth;

    uint64_t byte_differences = 0;
    std::string text = Compare(r, row, mine, c, graphics, byte_differences);

    row.calls += 1;
    // A routine that took 500 cycles against a rewrite charged 116 gives 384; negative means the
    // rewrite charged more.
    int64_t shortfall = int64_t(c.cycles - before.cycles) - int64_t(mine.cycles - before.cycles);
    row.shortfall_min = std::min(row.shortfall_min, shortfall);
    row.shortfall_max = std::max(row.shortfall_max, shortfall);
    row.shortfall_sum += shortfall;
    if (text.empty()) return;
    row.differed += 1;
    if (row.differed <= 5)
        std::fprintf(stderr, "rewrite %s (%06X), call %llu, differs:%s%s\n", row.name, row.address,
                     static_cast<unsigned long long>(row.calls), text.c_str(), byte_differences > 8 ? " ..." : "");
}

}  // namespace

// Registering an address again points the map at the later row, which then runs; earlier rows stay
// in the list.
void AddHook(uint32_t address, const char* name, RewriteHook hook) {
    Registry& r = State();
    RewriteRow row;
    row.address = address;
    row.name = name;
    row.hook = std::move(hook);
    r.rows.push_back(std::move(row));
    if (address / 2 >= r.address_map.size()) r.address_map.resize(address / 2 + 1, 0);
    r.address_map[address / 2] = uint8_t(r.rows.size());
}

void AddRewrite(uint32_t address, const char* name, RewriteFunction rewrite, uint32_t check_mask, uint32_t charge) {
    AddHook(address, name, nullptr);
    RewriteRow& row = State().rows.back();
    row.rewrite = std::move(rewrite);
    row.check_mask = check_mask;
    row.charge = charge;
}

// Takes the first rewrite row at the address, so it must follow AddRewrite.
void RewriteWhen(uint32_t address, RewriteCondition condition) {
    for (auto& row : State().rows) {
        if (row.address == address && row.rewrite) {
            row.condition = std::move(condition);
            return;
        }
    }
    std::fprintf(stderr, "RewriteWhen: there is no rewrite at %06X\n", address);
    std::exit(1);
}

bool HasRewrite(uint32_t address) {
    const Registry& r = State();
    return (address & 1) == 0 && address / 2 < r.address_map.size() && r.address_map[address / 2] != 0;
}

void SetRewriteModes(bool check, bool no_rewrites) {
    State().check = check;
    State().no_rewrites = no_rewrites;
}

// True when registered code took control. Hooks run whatever check or no_rewrites says; rewrites
// are declined when all are off, skipped by name or refused by their condition. Outside check
// mode, a rewrite that armed an idle skip has its return position recorded and cycle_limit zeroed;
// RunM68K's loop, finding pc and a7 there, charges the idle cycles against its target.
bool RunRewrite(M68K& c, uint32_t pc) {
    Registry& r = State();
    if (pc / 2 >= r.address_map.size() || (pc & 1) || r.address_map[pc / 2] == 0 || r.game_routine_depth != 0)
        return false;
    RewriteRow& row = r.rows[r.address_map[pc / 2] - 1];
    if (!row.rewrite) return row.hook(c);
    if (r.no_rewrites) return false;
    if (Skipped(r, row)) return false;
    if (row.condition && !row.condition(c)) return false;
    if (r.check && r.check_depth == 0) {
        ComparedCall(r, row, c);
        return true;
    }
    CallRewrite(c, row);
    if (c.idle_cycles != 0 && !c.idle_armed) {
        c.idle_armed = 1;
        c.cycle_limit = 0;
        c.idle_pc = c.pc;
        c.idle_sp = c.a[7];
    }
    return true;
}

// False only in check mode when some rewrite differed; the average shortfall is truncated toward
// zero.
bool ReportRewrites() {
    const Registry& r = State();
    if (!r.check) return true;
    bool result = true;
    for (const auto& row : r.rows) {
        if (!row.rewrite) continue;
        std::fprintf(stderr, "rewrite %-24s %10llu calls, %llu differed", row.name,
                     static_cast<unsigned long long>(row.calls), static_cast<unsigned long long>(row.differed));
        if (row.calls != 0)
            std::fprintf(stderr, "; cycles short by %lld to %lld, %lld on average", (long long)row.shortfall_min,
                         (long long)row.shortfall_max, (long long)(row.shortfall_sum / int64_t(row.calls)));
        std::fprintf(stderr, "\n");
        if (row.differed > 0) result = false;
    }
    return result;
}

// Ends become work-RAM offsets, end exclusive: 0xFF1000 to 0xFF1100 gives [0x1000, 0x1100), and an
// end of 0x1000000 gives 0x10000, reaching the last byte.
void ExcludeFromRewriteCheck(uint32_t first, uint32_t end) {
    State().exclusions.push_back({first & 0xFFFF, ((end - 1) & 0xFFFF) + 1});
}

const std::vector<RewriteRow>& RewriteRows() { return State().rows; }
bool RewriteRegistryEmpty() { return State().address_map.empty(); }
uint32_t GameRoutineDepth() { return State().game_routine_depth; }

// A nonzero position marks its work-RAM byte with 1 until the skip is charged, which sets it back
// to 0.
void M68K::ArmIdleSkip(uint64_t idle, uint32_t position) {
    idle_cycles = idle;
    idle_byte = position;
    if (position != 0) work_ram[position & 0xFFFF] = 1;
}

// Interprets until the routine's RTS: pc equal to the long at a7 on entry and a7 four above its
// start. It takes no interrupts and gives up after about 20 million instructions.
void M68K::RunUntilReturn() {
    uint32_t return_address = Read(a[7], 2);
    uint32_t start_sp = a[7];
    uint64_t run = 0;
    while (pc != return_address || a[7] != start_sp + 4) {
        if (run++ == 20000001) {
            std::fprintf(stderr,
                         "the routine at %06X did not return (a rewrite's original has to, without waiting for "
                         "anything)\n",
                         instruction_address & 0xFFFFFF);
            std::exit(1);
        }
        instruction_cycles = 0;
        uint16_t opcode = NextWord();
        Execute(opcode);
        cycles += instruction_cycles;
    }
}

}  // namespace korvex
