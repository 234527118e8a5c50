#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace korvex {

struct M68K;

using RewriteHook = std::function<bool(M68K&)>;
using RewriteFunction = std::function<void(M68K&)>;
using RewriteCondition = std::function<bool(M68K&)>;

// Check-mask bits: dn not compared (bit n), an not compared (bit 8+n, a7 always is),
// flags not compared, graphics RAM compared as well.
inline constexpr uint32_t kCheckSkipFlags = 1u << 16;
inline constexpr uint32_t kCheckGraphics = 1u << 17;

// A native function standing in for (rewrite) or watching (hook) the game's code at an address.
struct RewriteRow {
    uint32_t address = 0;
    const char* name = "";
    RewriteHook hook;
    RewriteFunction rewrite;
    RewriteCondition condition;
    uint32_t check_mask = 0;
    uint64_t calls = 0;
    uint64_t differed = 0;
    uint32_t charge = 0;  // 0 means 100
    int64_t shortfall_min = std::numeric_limits<int64_t>::max();
    int64_t shortfall_max = std::numeric_limits<int64_t>::min();
    int64_t shortfall_sum = 0;
};

void AddHook(uint32_t address, const char* name, RewriteHook hook);
void AddRewrite(uint32_t address, const char* name, RewriteFunction rewrite, uint32_t check_mask, uint32_t charge);
void RewriteWhen(uint32_t address, RewriteCondition condition);
bool HasRewrite(uint32_t address);
void SetRewriteModes(bool check, bool no_rewrites);
bool RunRewrite(M68K& context, uint32_t pc);
bool ReportRewrites();
void ExcludeFromRewriteCheck(uint32_t first, uint32_t end);

// The rows in registration order; empty unless something registered.
const std::vector<RewriteRow>& RewriteRows();
// One comparison: the run loops ask the registry only when this is false.
bool RewriteRegistryEmpty();
// Game routines the check is running in the interpreter right now.
uint32_t GameRoutineDepth();

}  // namespace korvex
