/*
 * Cuts the sound program's fixed area into routines and blocks in three passes run by one
 * Analyser. It first gathers the fixed entries: reset, the interrupt entry, and every call target
 * reachable from them and from the entries file. It then forms routines in ascending entry order,
 * and finally marks block starts and cuts blocks. The constructor copies at most the first 0x8000
 * bytes and splits the entries file into decodable addresses and ignored ones. Each successful
 * decode is cached in decoded_. An entries-file address already held by a lower routine becomes a
 * block start of that routine instead of a new routine.
 */
#include "tools/ornast/z80_analyse.h"

#include <algorithm>

#include "tools/ornast/z80_decode.h"

namespace ornast {

namespace {

constexpr uint16_t kResetEntry = 0x0000;
constexpr uint16_t kInterruptEntry = 0x0038;

// Where the stream goes from an instruction; a callee only when asked for.
std::vector<uint16_t> successors(const Z80Instruction& in, bool with_callee) {
    std::vector<uint16_t> next;
    switch (in.flow) {
    case Z80Flow::Jump: next.push_back(in.target); break;
    case Z80Flow::Branch: next = {in.target, in.next()}; break;
    case Z80Flow::Call:
        next.push_back(in.next());
        if (with_callee) next.push_back(in.target);
        break;
    case Z80Flow::Return:
    case Z80Flow::Computed: break;
    default: next.push_back(in.next()); break;  // on, and Stop and Port go on in the run loop
    }
    return next;
}

class Analyser {
public:
    explicit Analyser(const Z80Inputs& inputs) {
        // Bytes at 0x8000 and above are dropped, so no entry or successor can reach past the
        // program area.
        uint32_t size = std::min(inputs.image.size(), kZ80ProgramArea);
        std::vector<uint8_t> bytes(size);
        for (uint32_t i = 0; i < size; ++i) bytes[i] = inputs.image.byte(i);
        area_ = ProgramImage(std::move(bytes));
        for (uint32_t address : inputs.entries) {
            // The range check comes before the cast, so an address such as 0x10000 is ignored
            // rather than wrapped to 0x0000.
            if (address < size && usable(uint16_t(address))) recorded_.insert(uint16_t(address));
            else program_.ignored_entries.push_back(address);
        }
        // Sorted and deduplicated, so an address listed twice is reported once.
        std::sort(program_.ignored_entries.begin(), program_.ignored_entries.end());
        program_.ignored_entries.erase(std::unique(program_.ignored_entries.begin(), program_.ignored_entries.end()),
                                       program_.ignored_entries.end());
    }

    Z80Program run() {
        collect_fixed_entries();
        // A std::set iterates in ascending order, so lower candidates have already claimed their
        // code by the time a higher one is reached.
        std::set<uint16_t> candidates = fixed_;
        candidates.insert(recorded_.begin(), recorded_.end());
        for (uint16_t address : candidates) {
            long holder = program_.holder_of(address);
            // Fixed entries always get their own routine, since form_routine never walks into
            // another fixed address; a held entries-file address becomes a block start of its
            // holder, e.g. 0x0120 reached from the routine at 0x0100 is cut as a block inside it.
            if (!fixed_.count(address) && holder >= 0) {
                later_starts_.emplace(size_t(holder), address);
                continue;
            }
            form_routine(address);
        }
        mark_block_starts();
        cut_blocks();
        return std::move(program_);
    }

private:
    // Null past the area or where decoding fails; each success is cached, and the returned pointer
    // stays valid because std::map does not move its elements.
    const Z80Instruction* usable(uint16_t address) {
        if (address >= area_.size()) return nullptr;
        auto found = decoded_.find(address);
        if (found == decoded_.end()) {
            Z80Instruction in;
            if (!decode_z80(area_, address, in)) return nullptr;
            found = decoded_.emplace(address, in).first;
        }
        return &found->second;
    }

    // Reset, the interrupt entry, and every callee of the code reachable from them and from
    // the entries file.
    void collect_fixed_entries() {
        // Recorded entries seed the walk too, so callees reached only from them still become fixed
        // entries.
        std::vector<uint16_t> seeds(recorded_.begin(), recorded_.end());
        for (uint16_t entry : {kResetEntry, kInterruptEntry}) {
            if (!usable(entry)) continue;
            fixed_.insert(entry);
            seeds.push_back(entry);
        }
        std::set<uint16_t> seen;
        while (!seeds.empty()) {
            uint16_t address = seeds.back();
            seeds.pop_back();
            // seen keeps the walk from looping on back jumps and from revisiting shared code.
            if (!seen.insert(address).second) continue;
            const Z80Instruction* in = usable(address);
            if (!in) continue;
            // CALL cc, CALL nn and RST all decode as Call, so each of their targets becomes a
            // routine entry.
            if (in->flow == Z80Flow::Call && usable(in->target)) fixed_.insert(in->target);
            // The callee is followed as well, so calls nested inside called code are found.
            for (uint16_t next : successors(*in, true)) seeds.push_back(next);
        }
    }

    // The code reached from the entry, stopping at what lower routines hold and at other
    // routines' entries.
    void form_routine(uint16_t entry) {
        // The routine is registered before its walk, so index can be stored in holder for each
        // instruction it takes.
        size_t index = program_.routines.size();
        program_.routines.push_back({entry, {}, {}});
        program_.routine_at[entry] = index;
        std::vector<uint16_t> stack = {entry};
        while (!stack.empty()) {
            uint16_t address = stack.back();
            stack.pop_back();
            // Stops at code already held, by a lower routine or earlier in this walk, and at other
            // fixed entries, which get routines of their own; entries-file addresses are not
            // stops, so a routine may take them in.
            if (program_.holder.count(address) || (address != entry && fixed_.count(address))) continue;
            const Z80Instruction* in = usable(address);
            if (!in) continue;
            program_.holder[address] = index;
            program_.instructions[address] = *in;
            program_.routines[index].instructions.push_back(address);
            // Callees are not followed here: their code belongs to their own routines.
            for (uint16_t next : successors(*in, false)) stack.push_back(next);
        }
        // The walk is depth-first, so addresses arrive out of order and are sorted here.
        std::sort(program_.routines[index].instructions.begin(), program_.routines[index].instructions.end());
    }

    // Each routine's starts are gathered in a set, which removes duplicates and keeps them
    // ascending, as the binary search in is_block_start needs.
    void mark_block_starts() {
        std::vector<std::set<uint16_t>> starts(program_.routines.size());
        for (size_t r = 0; r < program_.routines.size(); ++r) starts[r].insert(program_.routines[r].entry);
        for (auto [routine, address] : later_starts_) starts[routine].insert(address);
        auto start_at = [&](uint16_t address) {
            // Addresses no routine holds are skipped; the start goes to whichever routine holds
            // the address, not to the one that jumps there.
            if (long holder = program_.holder_of(address); holder >= 0) starts[size_t(holder)].insert(address);
        };
        std::map<uint16_t, int> fall_ins;
        for (const auto& [address, in] : program_.instructions) {
            size_t own = program_.holder.at(address);
            if (in.flow == Z80Flow::Jump || in.flow == Z80Flow::Branch) start_at(in.target);
            if (in.flow == Z80Flow::Repeat) starts[own].insert(address);
            // Flows that do not fall through end here; after a call, HALT, EI or a port
            // instruction the next address is still reached later, so it starts a block in its
            // holder.
            if (!z80_falls_through(in.flow)) {
                if (in.flow == Z80Flow::Call || in.flow == Z80Flow::Stop || in.flow == Z80Flow::Port) start_at(in.next());
                continue;
            }
            long holder = program_.holder_of(in.next());
            // Falling into another routine's code makes that address a start of the other routine;
            // within the same routine, fall-ins are only counted.
            if (holder >= 0 && size_t(holder) != own) starts[size_t(holder)].insert(in.next());
            else if (holder >= 0) ++fall_ins[in.next()];
        }
        // An address that more than one held instruction falls into becomes a start, so each path
        // into it meets a block boundary.
        for (auto [address, count] : fall_ins)
            if (count > 1) start_at(address);
        for (size_t r = 0; r < program_.routines.size(); ++r) {
            // Port instructions are dropped as starts because the interpreter runs them;
            // block_starts stays ascending because the set is read in order.
            for (uint16_t address : starts[r])
                if (program_.instruction(address).flow != Z80Flow::Port)
                    program_.routines[r].block_starts.push_back(address);
        }
    }

    // A block runs from its start through the instructions that fall into one another, up to
    // the next block start, another routine's code or a port instruction.
    void cut_blocks() {
        // Each start is extended while the instruction falls through into this routine's code that
        // is neither another start nor a port instruction; the block ends one past the last
        // instruction taken.
        for (size_t r = 0; r < program_.routines.size(); ++r) {
            for (uint16_t start : program_.routines[r].block_starts) {
                uint16_t address = start;
                for (;;) {
                    const Z80Instruction& in = program_.instruction(address);
                    uint16_t next = in.next();
                    if (!z80_falls_through(in.flow) || program_.holder_of(next) != long(r) ||
                        program_.is_block_start(r, next) || program_.instruction(next).flow == Z80Flow::Port)
                        break;
                    address = next;
                }
                program_.blocks.push_back({start, program_.instruction(address).next(), r});
            }
        }
        // Blocks are pushed routine by routine, so this sort puts blocks of different routines
        // into address order.
        std::sort(program_.blocks.begin(), program_.blocks.end(),
                  [](const Z80Block& a, const Z80Block& b) { return a.start < b.start; });
    }

    ProgramImage area_;
    Z80Program program_;
    std::map<uint16_t, Z80Instruction> decoded_;
    std::set<uint16_t> fixed_;     // reset, interrupt and callees
    std::set<uint16_t> recorded_;  // usable entries-file addresses
    std::multimap<size_t, uint16_t> later_starts_;
};

}  // namespace

// The binary search holds because mark_block_starts fills block_starts from ascending sets.
bool Z80Program::is_block_start(size_t routine, uint16_t address) const {
    const auto& starts = routines[routine].block_starts;
    return std::binary_search(starts.begin(), starts.end(), address);
}

// A fresh Analyser for each call, so no state carries over between programs.
Z80Program analyse_z80(const Z80Inputs& inputs) { return Analyser(inputs).run(); }

}  // namespace ornast
