/*
 * Looks up each operation's mnemonic and family in one table indexed by the Op value, so the rows
 * must stay in Op's order. Several rows share a name: the condition-code and status-register forms
 * of ORI, ANDI and EORI, the MOVE forms, and the three dc.w rows. The conditional operations keep
 * only the stem of their name, without the condition.
 */
#include "tools/ornast/m68k_instruction.h"

namespace ornast {

namespace {

// One row of the table, holding the name printed for an operation and the family the emitter
// dispatches on.
struct OpInfo {
    const char* name;
    Group group;
};

// In the order of Op.
constexpr OpInfo kOps[] = {
    {"ori", Group::Logic},         {"andi", Group::Logic},        {"subi", Group::Arithmetic},
    {"addi", Group::Arithmetic},   {"eori", Group::Logic},        {"cmpi", Group::Arithmetic},
    {"ori", Group::Status},        {"andi", Group::Status},       {"eori", Group::Status},
    {"ori", Group::Status},        {"andi", Group::Status},       {"eori", Group::Status},
    {"btst", Group::Bit},          {"bchg", Group::Bit},          {"bclr", Group::Bit},
    {"bset", Group::Bit},          {"movep", Group::System},      {"move", Group::Move},
    {"movea", Group::Move},        {"moveq", Group::Move},        {"move", Group::Status},
    {"move", Group::Status},       {"move", Group::Status},       {"move", Group::Move},
    {"movem", Group::Move},        {"negx", Group::Arithmetic},   {"clr", Group::Move},
    {"neg", Group::Arithmetic},    {"not", Group::Logic},         {"nbcd", Group::Decimal},
    {"swap", Group::Move},         {"pea", Group::Move},          {"ext", Group::Move},
    {"tst", Group::Arithmetic},    {"tas", Group::System},        {"chk", Group::System},
    {"lea", Group::Move},          {"trap", Group::Trap},         {"link", Group::Move},
    {"unlk", Group::Move},         {"reset", Group::System},      {"nop", Group::System},
    {"stop", Group::System},       {"rte", Group::ReturnFromException}, {"rts", Group::Return},
    {"trapv", Group::System},      {"rtr", Group::System},        {"jsr", Group::Call},
    {"jmp", Group::Jump},          {"addq", Group::Arithmetic},   {"subq", Group::Arithmetic},
    {"s", Group::Condition},       {"db", Group::Loop},           {"bra", Group::Branch},
    {"bsr", Group::Call},          {"b", Group::Branch},          {"divu", Group::Divide},
    {"divs", Group::Divide},       {"sbcd", Group::Decimal},      {"or", Group::Logic},
    {"sub", Group::Arithmetic},    {"suba", Group::Arithmetic},   {"subx", Group::Arithmetic},
    {"cmp", Group::Arithmetic},    {"cmpa", Group::Arithmetic},   {"cmpm", Group::Arithmetic},
    {"eor", Group::Logic},         {"mulu", Group::Multiply},     {"muls", Group::Multiply},
    {"abcd", Group::Decimal},      {"exg", Group::Move},          {"and", Group::Logic},
    {"add", Group::Arithmetic},    {"adda", Group::Arithmetic},   {"addx", Group::Arithmetic},
    {"asr", Group::Shift},         {"asl", Group::Shift},         {"lsr", Group::Shift},
    {"lsl", Group::Shift},         {"roxr", Group::Shift},        {"roxl", Group::Shift},
    {"ror", Group::Shift},         {"rol", Group::Shift},         {"dc.w", Group::NotRun},
    {"dc.w", Group::NotRun},       {"dc.w", Group::NotRun},
};
// Catches a row added or dropped without a matching change to Op, but not two rows swapped.
static_assert(sizeof kOps / sizeof kOps[0] == size_t(Op::Count), "one row per operation");

}  // namespace

// op is used as an index without a check, so it must be a real operation and not Op::Count.
Group group_of(Op op) { return kOps[int(op)].group; }

// The returned text lives in the static table and is never freed.
const char* mnemonic(Op op) { return kOps[int(op)].name; }

}  // namespace ornast
