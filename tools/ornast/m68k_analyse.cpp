#include "tools/ornast/m68k_analyse.h"

#include <algorithm>

#include "tools/ornast/m68k_decode.h"

namespace ornast {

namespace {

// Vectors the board takes: the interpreter's exceptions (illegal opcode, division by zero,
// CHK, TRAPV, lines 1010 and 1111), the autovectored interrupts and the sixteen traps.
std::vector<int> handler_vectors() {
    std::vector<int> vectors = {4, 5, 6, 7, 10, 11};
    for (int v = 24; v < 48; ++v) vectors.push_back(v);
    return vectors;
}

class Analyser {
public:
    explicit Analyser(const M68KInputs& inputs) : inputs_(inputs) {
        program_.hooks.insert(inputs.hooks.begin(), inputs.hooks.end());
    }

    M68KProgram run() {
        collect_entries();
        for (EntryGroup group : {EntryGroup::Subroutine, EntryGroup::Reset, EntryGroup::Handler, EntryGroup::Recorded})
            for (const auto& [address, entry_group] : entry_groups_)
                if (entry_group == group) form_routine(address, group);
        mark_block_starts();
        cut_blocks();
        return std::move(program_);
    }

private:
    // An address the translator can hold an instruction at.
    const Instruction* usable(uint32_t address) {
        if (address & 1 || address >= inputs_.image.size() || program_.hooks.count(address)) return nullptr;
        auto found = decoded_.find(address);
        if (found == decoded_.end()) {
            Instruction instruction;
            bool ok = decode_m68k(inputs_.image, address, instruction);
            found = decoded_.emplace(address, ok ? instruction : Instruction{}).first;
            if (!ok) undecodable_.insert(address);
        }
        return undecodable_.count(address) ? nullptr : &found->second;
    }

    // Where the stream goes from an instruction; a call's target only when asked for.
    static std::vector<uint32_t> successors(const Instruction& in, bool with_call_target) {
        std::vector<uint32_t> next;
        if (continues(in.flow)) next.push_back(in.next());
        if (in.has_target && (in.flow != Flow::Call || with_call_target)) next.push_back(in.target);
        return next;
    }

    void add_entry(uint32_t address, EntryGroup group) {
        if (!usable(address)) {
            program_.ignored_entries.push_back(address);
            return;
        }
        entry_groups_.emplace(address, group);  // the lowest group keeps it
    }

    // Every constant call target of the code reachable from the vectors and the entries file.
    void collect_entries() {
        const ProgramImage& image = inputs_.image;
        std::vector<uint32_t> seeds;
        std::vector<std::pair<uint32_t, EntryGroup>> others;
        auto vector = [&](int number) -> bool {
            uint32_t at = uint32_t(number) * 4;
            if (at + 4 > image.size()) return false;
            seeds.push_back(image.long_word(at));
            return true;
        };
        if (vector(1)) others.emplace_back(seeds.back(), EntryGroup::Reset);
        for (int number : handler_vectors())
            if (vector(number)) others.emplace_back(seeds.back(), EntryGroup::Handler);
        for (uint32_t address : inputs_.entries) {
            seeds.push_back(address);
            others.emplace_back(address, EntryGroup::Recorded);
        }

        std::set<uint32_t> seen;
        std::set<uint32_t> calls;
        while (!seeds.empty()) {
            uint32_t address = seeds.back();
            seeds.pop_back();
            if (!seen.insert(address).second) continue;
            const Instruction* in = usable(address);
            if (!in) continue;
            if (in->flow == Flow::Call && in->has_target && usable(in->target)) calls.insert(in->target);
            for (uint32_t next : successors(*in, true)) seeds.push_back(next);
        }
        for (uint32_t address : calls) add_entry(address, EntryGroup::Subroutine);
        for (auto [address, group] : others) add_entry(address, group);
        std::sort(program_.ignored_entries.begin(), program_.ignored_entries.end());
        program_.ignored_entries.erase(std::unique(program_.ignored_entries.begin(), program_.ignored_entries.end()),
                                       program_.ignored_entries.end());
    }

    // A stream stops at an instruction some routine holds and at the entry of a routine of its
    // own or an earlier group; an entry of a later group that it reaches becomes one of its block
    // starts instead of a routine of its own.
    void form_routine(uint32_t entry, EntryGroup group) {
        if (long holder = program_.holder_of(entry); holder >= 0) {
            later_starts_.emplace(size_t(holder), entry);
            return;
        }
        size_t index = program_.routines.size();
        program_.routines.push_back({entry, group, {}, {}});
        program_.routine_at[entry] = index;
        std::vector<uint32_t> stack = {entry};
        while (!stack.empty()) {
            uint32_t address = stack.back();
            stack.pop_back();
            if (program_.holder.count(address)) continue;
            if (address != entry) {
                auto found = entry_groups_.find(address);
                if (found != entry_groups_.end() && found->second <= group) continue;
            }
            const Instruction* in = usable(address);
            if (!in) continue;
            program_.holder[address] = index;
            program_.instructions[address] = *in;
            program_.routines[index].instructions.push_back(address);
            for (uint32_t next : successors(*in, false)) stack.push_back(next);
        }
        std::sort(program_.routines[index].instructions.begin(), program_.routines[index].instructions.end());
    }

    // Every place where control can arrive at a routine other than by falling through inside a
    // block: the entry, branch and jump targets, return points, what follows an instruction
    // that ends its block, any address another routine leaves to, later groups' entries, and
    // an instruction that two others of the routine fall into.
    void mark_block_starts() {
        std::vector<std::set<uint32_t>> starts(program_.routines.size());
        for (size_t r = 0; r < program_.routines.size(); ++r) starts[r].insert(program_.routines[r].entry);
        for (auto [routine, address] : later_starts_) starts[routine].insert(address);
        std::map<uint32_t, int> fall_ins;
        for (const auto& [address, in] : program_.instructions) {
            size_t own = program_.holder.at(address);
            bool next_starts = in.flow == Flow::Call || in.flow == Flow::Trap || in.flow == Flow::EndsBlock;
            for (uint32_t to : successors(in, true)) {
                long holder = program_.holder_of(to);
                if (holder < 0) continue;
                bool is_target = in.has_target && to == in.target;
                if (size_t(holder) != own || is_target || next_starts)
                    starts[size_t(holder)].insert(to);
                else
                    ++fall_ins[to];
            }
        }
        for (auto [address, count] : fall_ins)
            if (count > 1) starts[program_.holder.at(address)].insert(address);
        for (size_t r = 0; r < program_.routines.size(); ++r)
            program_.routines[r].block_starts.assign(starts[r].begin(), starts[r].end());
    }

    // A block runs from its start along the instructions that fall into one another, up to the
    // next block start or the end of the stream. Its range stops where the routine's next block
    // starts, so that one routine's ranges never overlap even where its last instruction covers
    // that start (two overlapping instructions that fall into one place).
    void cut_blocks() {
        for (size_t r = 0; r < program_.routines.size(); ++r) {
            const std::vector<uint32_t>& starts = program_.routines[r].block_starts;
            for (size_t b = 0; b < starts.size(); ++b) {
                uint32_t address = starts[b];
                for (;;) {
                    const Instruction& in = program_.instructions.at(address);
                    uint32_t next = in.next();
                    if (!continues(in.flow) || program_.holder_of(next) != long(r) || program_.is_block_start(r, next))
                        break;
                    address = next;
                }
                uint32_t end = program_.instructions.at(address).next();
                if (b + 1 < starts.size()) end = std::min(end, starts[b + 1]);
                program_.blocks.push_back({starts[b], end, r});
            }
        }
        std::sort(program_.blocks.begin(), program_.blocks.end(),
                  [](const M68KBlock& a, const M68KBlock& b) { return a.start < b.start; });
    }

    const M68KInputs& inputs_;
    M68KProgram program_;
    std::map<uint32_t, Instruction> decoded_;
    std::set<uint32_t> undecodable_;
    std::map<uint32_t, EntryGroup> entry_groups_;
    std::multimap<size_t, uint32_t> later_starts_;
};

}  // namespace

bool M68KProgram::is_block_start(size_t routine, uint32_t address) const {
    const auto& starts = routines[routine].block_starts;
    return std::binary_search(starts.begin(), starts.end(), address);
}

M68KProgram analyse_m68k(const M68KInputs& inputs) { return Analyser(inputs).run(); }

}  // namespace ornast
