/*
 * Holds the play aids' shared state in two places. One is a work RAM base pointer, to which
 * work_ram adds an address's low 16 bits. The other is the overlay text list, which each
 * set_overlay_texts call replaces whole.
 */
#include "menu/play_aid_state.h"

namespace port {

namespace {

uint8_t* work_ram_base = nullptr;

std::vector<OverlayText>& OverlayList() {
    static std::vector<OverlayText> list;
    return list;
}

}  // namespace

void set_work_ram(uint8_t* base) { work_ram_base = base; }

uint8_t* work_ram(uint32_t address) { return work_ram_base ? work_ram_base + (address & 0xFFFF) : nullptr; }

void set_overlay_texts(std::vector<OverlayText> list) { OverlayList() = std::move(list); }

const std::vector<OverlayText>& overlay_texts() { return OverlayList(); }

}  // namespace port
