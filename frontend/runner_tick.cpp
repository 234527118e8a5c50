/*
 * Advances the run by screen ticks: Tick first replays the --keys entries due at the current tick,
 * then counts the tick and runs at most one frame. KeyCommand, reached from those entries and from
 * the window's keys, holds the stop, step and speed state that Tick, Idle and Over read.
 */
#include <cstdlib>

#include "frontend/key_entries.h"
#include "frontend/runner.h"
#include "frontend/stop_signals.h"
#include "menu/feature_registry.h"
#include "menu/feature_values.h"
#include "menu/ini/number_text.h"

namespace port {

namespace {

// Runs every registered command `matches` accepts, in registration order, with the Machine.
template <typename Match>
void RunCommands(korvex::Machine& machine, Match matches) {
    for (const CommandDecl& command : feature_registry().commands)
        if (matches(command) && command.callback != nullptr) command.callback(machine);
}

}  // namespace

bool Runner::Tick() {
    if (!options.keys.empty()) {
        ForEachKeyEntry(options.keys, [&](const KeyEntry& entry) {
            // Entries are matched against the count before this call adds one, so an entry for
            // tick 0 acts on the first Tick.
            if (entry.tick == tick_count && entry.letter != 0) RunKeyEntry(entry.letter, entry.argument);
        });
    }
    ++tick_count;
    if (stopped) {
        // While stopped, a frame runs only for a queued step, one per tick.
        if (frame_steps <= 0) return false;
        --frame_steps;
        Frame();
        return true;
    }
    // With a divisor of 2 the count seen here goes 1, 2, 3, 4, so frames run on every second tick.
    if (tick_count % uint64_t(menu.SpeedDivisor()) != 0) return false;
    Frame();
    return true;
}

bool Runner::Idle() const {
    return stopped && frame_steps <= 0 && !KeyEntriesFrom(options.keys, tick_count);
}

bool Runner::Over() const {
    // A frames limit of 0 means no limit.
    return quit || (options.frames != 0 && frame_count >= options.frames) || StopAsked();
}

// One --keys entry: a key command, a registry command by name, or a feature set.
void Runner::RunKeyEntry(char letter, const std::string& argument) {
    switch (letter) {
    case 'k':
        KeyCommand('k', ornast::read_int(argument.c_str()));
        break;
    case 'c':
        RunCommands(*machine, [&](const CommandDecl& command) { return argument == command.key; });
        break;
    case 'f': {
        const size_t equals = argument.find('=');
        if (equals != std::string::npos)
            set_feature(argument.substr(0, equals), ornast::read_int(argument.c_str() + equals + 1));
        break;
    }
    default:
        KeyCommand(letter, 0);
    }
}

void Runner::KeyCommand(char letter, int number) {
    switch (letter) {
    case 'p':
        stopped = !stopped;
        frame_steps = 0;
        break;
    case 'o':
        // From running, the first 'o' only stops; each later one queues a single frame.
        if (stopped) ++frame_steps;
        stopped = 1;
        break;
    case '-':
        menu.SetSpeed(menu.SpeedDivisor() * 2);
        break;
    case '=':
        menu.SetSpeed(menu.SpeedDivisor() / 2);
        break;
    case 'k':
        if (number != 0) RunCommands(*machine, [&](const CommandDecl& command) { return command.key_number == number; });
        break;
    default:
        break;
    }
}

}  // namespace port
