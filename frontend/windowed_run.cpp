/*
 * Runs the game in an SDL window until the runner says it is over or the window is closed. Each
 * pass drains SDL's events, copies keyboard and gamepad state into the runner's input words when
 * neither a movie nor made-up input supplies them, and resizes the window after menu changes. It
 * then either shows the menu's canvas or runs a tick, feeds its sound, shows the picture and waits
 * out the rest of the frame's time. RunWindowed owns SDL, the window, presenter, audio and
 * gamepads, and all are closed when it returns.
 */
#include "frontend/windowed_run.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL3/SDL.h>

#include "frontend/audio_output.h"
#include "frontend/frame_pacing.h"
#include "frontend/live_input.h"
#include "frontend/picture_layout.h"
#include "frontend/presenter.h"
#include "frontend/runner.h"
#include "frontend/windowed_game.h"
#include "menu/display_settings.h"

namespace port {

namespace {

constexpr char kWindowTitle[] = "Vantorel Ornast";
constexpr uint32_t kMenuPassMs = 8;

// SDL up and down, window made and destroyed, in reverse order of making.
struct SdlSession {
    bool started = false;
    SDL_Window* window = nullptr;
    ~SdlSession() {
        if (window != nullptr) SDL_DestroyWindow(window);
        if (started) SDL_Quit();
    }
};

// The gamepads in order of arrival: the first drives player 1, the second player 2.
struct Gamepads {
    std::vector<SDL_Gamepad*> open;
    ~Gamepads() { CloseAll(); }

    // SDL may announce a pad more than once (at start-up and as it arrives): one entry each.
    void Add(SDL_JoystickID id) {
        // Without this check, a pad announced twice would be opened twice and appear twice in
        // ReadInput's list.
        for (SDL_Gamepad* pad : open)
            if (SDL_GetGamepadID(pad) == id) return;
        SDL_Gamepad* pad = SDL_OpenGamepad(id);
        if (pad != nullptr) open.push_back(pad);
        else std::fprintf(stderr, "SDL_OpenGamepad: %s\n", SDL_GetError());
    }
    void Remove(SDL_JoystickID id) {
        for (size_t i = 0; i < open.size(); ++i) {
            if (SDL_GetGamepadID(open[i]) != id) continue;
            SDL_CloseGamepad(open[i]);
            // Erasing moves the pads after it down one place, so the second pad becomes the first
            // once the first is removed.
            open.erase(open.begin() + ptrdiff_t(i));
            return;
        }
    }
    void CloseAll() {
        for (SDL_Gamepad* pad : open) SDL_CloseGamepad(pad);
        open.clear();
    }
};

// A --scale below 1 counts as not given.
int ChosenScale(const Options& options) { return options.scale >= 1 ? options.scale : WindowScale(); }

int WindowWidth(int height, int shape) {
    return int(lroundf(float(height) * PictureAspect(kBoardPictureWidth, kBoardPictureHeight, shape, kFourThirds)));
}

// The largest scale up to `scale` whose window fits the display's usable area, at least 1;
// `scale` itself when the display cannot say.
int FittingScale(int scale, int shape, SDL_DisplayID display) {
    SDL_Rect area{};
    if (display == 0) {
        std::fprintf(stderr, "no display for the window: %s\n", SDL_GetError());
        return scale;
    }
    if (!SDL_GetDisplayUsableBounds(display, &area)) {
        std::fprintf(stderr, "SDL_GetDisplayUsableBounds: %s\n", SDL_GetError());
        return scale;
    }
    // Steps down one at a time and stops at 1 even when that does not fit: if scale 3's window is
    // too tall but 2's fits, 2 is returned.
    for (; scale > 1; --scale) {
        const int height = scale * kBoardPictureHeight;
        if (height <= area.h && WindowWidth(height, shape) <= area.w) break;
    }
    return scale;
}

// A change of window size or picture shape in the menu resizes the window, unless it is
// full screen or maximised; either way the change is taken as seen.
class WindowSizer {
public:
    void Follow(SDL_Window* window, int scale, int shape) {
        // The first call only records the settings, since OpenWindow already sized the window for
        // them.
        if (!remembered_) {
            remembered_ = true;
            scale_ = scale;
            shape_ = shape;
            return;
        }
        if (scale == scale_ && shape == shape_) return;
        const bool scale_changed = scale != scale_;
        scale_ = scale;
        shape_ = shape;
        // The new values are kept even here, so leaving full screen later does not replay the
        // change.
        if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return;
        int width = 0, height = 0;
        if (!SDL_GetWindowSize(window, &width, &height)) {
            std::fprintf(stderr, "SDL_GetWindowSize: %s\n", SDL_GetError());
            return;
        }
        // Only a scale change sets the height; a shape change keeps the height the window has and
        // recomputes the width for it.
        if (scale_changed) height = FittingScale(scale, shape, SDL_GetDisplayForWindow(window)) * kBoardPictureHeight;
        if (!SDL_SetWindowSize(window, WindowWidth(height, shape), height))
            std::fprintf(stderr, "SDL_SetWindowSize: %s\n", SDL_GetError());
    }

private:
    bool remembered_ = false;
    int scale_ = 0;
    int shape_ = 0;
};

// Lasts for the process, like the window it follows.
WindowSizer& window_sizer() {
    static WindowSizer sizer;
    return sizer;
}

InputSnapshot ReadInput(const Gamepads& pads) {
    InputSnapshot input;
    // SDL's keyboard array stays valid for the application's lifetime, so the snapshot can hold
    // the pointer.
    input.keys = SDL_GetKeyboardState(&input.key_count);
    input.alt = (SDL_GetModState() & SDL_KMOD_ALT) != 0;
    input.pads.resize(pads.open.size());
    for (size_t i = 0; i < pads.open.size(); ++i) {
        PadState& state = input.pads[i];
        for (int b = 0; b < SDL_GAMEPAD_BUTTON_COUNT; ++b)
            state.buttons[b] = SDL_GetGamepadButton(pads.open[i], SDL_GamepadButton(b));
        for (int a = 0; a < SDL_GAMEPAD_AXIS_COUNT; ++a)
            state.axes[a] = SDL_GetGamepadAxis(pads.open[i], SDL_GamepadAxis(a));
    }
    return input;
}

// Every pending event; false once the quit event came.
bool PollEvents(WindowedGame& game, Gamepads& pads) {
    bool running = true;
    SDL_Event event;
    // A quit event does not stop the draining; the remaining events are still handled this pass.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_EVENT_QUIT:
            running = false;
            break;
        case SDL_EVENT_KEY_DOWN:
            game.KeyDown(event.key.scancode, event.key.repeat, event.key.mod);
            break;
        case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
            game.PadButtonDown(event.gbutton.button);
            break;
        case SDL_EVENT_GAMEPAD_ADDED:
            pads.Add(event.gdevice.which);
            break;
        case SDL_EVENT_GAMEPAD_REMOVED:
            pads.Remove(event.gdevice.which);
            break;
        default:
            break;
        }
    }
    return running;
}

SDL_Window* OpenWindow(const Options& options) {
    const int chosen = ChosenScale(options);
    const int scale = FittingScale(chosen, DisplayShape(), SDL_GetPrimaryDisplay());
    // Only a scale the user asked for is reported; a default that had to shrink shrinks silently.
    if (scale < chosen && options.scale >= 1)
        std::fprintf(stderr, "--scale %d: the display has room for %d times 224 lines; the window opens at that size\n",
                     options.scale, scale);
    const int height = scale * kBoardPictureHeight;
    SDL_WindowFlags flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    if (std::getenv("KORVEX_HIDDEN_WINDOW") != nullptr) flags |= SDL_WINDOW_HIDDEN;
    return SDL_CreateWindow(kWindowTitle, WindowWidth(height, DisplayShape()), height, flags);
}

bool OpenPresenter(const Options& options, SDL_Window* window, Presenter& presenter) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // The dummy video driver always gets SDL's renderer, as does --renderer sdl.
    const bool use_gpu = options.renderer != "sdl" && !(driver != nullptr && std::strcmp(driver, "dummy") == 0);
    std::string message;
    if (window == nullptr) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        return false;
    }
    if (!presenter.Open(window, use_gpu, message)) {
        std::fprintf(stderr, "SDL window: %s\n", message.c_str());
        return false;
    }
    // When the GPU was asked for but SDL's renderer was given, Open's message is printed as the
    // reason.
    if (use_gpu && !presenter.UsesGpu())
        std::fprintf(stderr, "no GPU device (%s): the picture goes through SDL's renderer\n", message.c_str());
    if (options.stats) std::fprintf(stderr, "picture: %s\n", presenter.Name().c_str());
    return true;
}

}  // namespace

int RunWindowed(Runner& runner) {
    const Options& options = runner.options;
    // The hint is set before SDL_Init so the audio device opened later picks it up.
    if (!SDL_SetHint(SDL_HINT_AUDIO_DEVICE_SAMPLE_FRAMES, "256"))
        std::fprintf(stderr, "SDL_SetHint: %s\n", SDL_GetError());
    if (!options.settings.empty()) bindings() = LoadBindings(options.settings, DefaultControls());

    // Everything declared after the session, such as the presenter, audio and gamepads, is
    // destroyed before it, so those go before the window and SDL.
    SdlSession sdl;
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMEPAD)) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    sdl.started = true;
    sdl.window = OpenWindow(options);
    Presenter presenter;
    if (!OpenPresenter(options, sdl.window, presenter)) return 1;

    const bool audio_log = std::getenv("KORVEX_AUDIO_LOG") != nullptr;
    runner.menu.sound_muted = options.mute;
    AudioOutput audio;
    audio.Open(audio_log);
    Gamepads pads;
    WindowedGame game(runner, sdl.window);
    LiveInput live;
    std::vector<uint32_t> picture;
    uint64_t deadline = SDL_GetTicksNS();

    // Under a movie or made-up input the words come from ChooseInput; LiveInput is not passed, so
    // keys and pads reach only KeyDown and PadButtonDown.
    const bool live_input = options.movie.empty() && !options.auto_input;
    while (!runner.Over()) {
        // Events are handled every pass; a quit still finishes this pass, frame included, before
        // the loop ends.
        const bool running = PollEvents(game, pads);
        if (live_input) {
            live.Pass(ReadInput(pads), bindings(), game);
            runner.current_words[0] = live.words[0];
            runner.current_words[1] = live.words[1];
            runner.service_input = live.service;
        }
        window_sizer().Follow(sdl.window, ChosenScale(options), DisplayShape());

        int width = 0, height = 0;
        presenter.OutputSize(width, height);
        presenter.scaling = DisplayScaling();
        const int picture_width = runner.machine->line_pitch;
        const PictureRect rect = LayoutPicture(width, height, picture_width, korvex::Machine::kPictureHeight,
                                               DisplayShape(), DisplayScaling());
        // While the menu is open the game does not tick; the deadline is reset each pass so pacing
        // does not try to make up the menu's time once it closes.
        if (runner.menu.open) {
            const std::vector<uint32_t>& canvas = game.MenuCanvas();
            presenter.Present(canvas.data(), game.canvas_width, game.canvas_height, rect);
            SDL_Delay(kMenuPassMs);
            deadline = SDL_GetTicksNS();
        } else {
            // Taken before Tick, which may run --keys entries that change the speed or stop the
            // game; a stopped game's steps are fed with a divisor of 1.
            const int divisor = runner.stopped ? 1 : runner.menu.SpeedDivisor();
            const bool ran = runner.Tick();
            std::vector<int16_t>& samples = runner.machine->samples;
            audio.SetSilent(runner.menu.sound_muted);
            // Samples are fed only when a frame ran, but cleared every pass.
            if (ran) audio.Feed(samples, divisor, runner.frame_count);
            samples.clear();
            // The picture is shown even when no frame ran, so the status bar's stop or speed text
            // stays up.
            runner.Picture(picture);
            presenter.Present(picture.data(), picture_width, korvex::Machine::kPictureHeight, rect);
            if (!options.unthrottled) {
                const uint64_t wait = NextFrameWait(deadline, SDL_GetTicksNS());
                if (wait > 0) SDL_DelayPrecise(wait);
            }
        }
        if (!running) break;
    }

    // Gamepads, audio and presenter are closed here, before SdlSession's destructor quits SDL.
    pads.CloseAll();
    audio.Close();
    presenter.Release();
    return 0;
}

}  // namespace port
