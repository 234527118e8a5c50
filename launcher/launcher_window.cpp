#include "launcher/launcher_window.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlrenderer3.h>
#include <imgui_internal.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "launcher/animation.h"
#include "launcher/app.h"
#include "launcher/core/data_folder.h"
#include "launcher/fonts.h"
#include "launcher/screenshot.h"
#include "launcher/script_input.h"
#include "launcher/scripted_run.h"
#include "launcher/theme.h"
#include "launcher/widget_layer.h"

namespace {

constexpr int kMinimumWidth = 800, kMinimumHeight = 540;
constexpr Sint32 kIdleWaitMs = 250;
constexpr Uint32 kMinimisedSleepMs = 50;
constexpr int kFramesAfterEvent = 3;
constexpr float kScriptFrameSeconds = 1.0f / 60;

// A start-up failure: shown in a message box with no parent, and on standard error.
int fail(const char* call) {
    const std::string text = std::string(call) + ": " + SDL_GetError();
    std::fprintf(stderr, "%s\n", text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kLauncherTitle, text.c_str(), nullptr);
    return 1;
}

// A call whose failure the launcher lives with.
void note(bool ok, const char* call) {
    if (!ok) std::fprintf(stderr, "%s: %s\n", call, SDL_GetError());
}

bool system_is_dark() { return SDL_GetSystemTheme() == SDL_SYSTEM_THEME_DARK; }

// True once standard input has ended (or is not there); anything read from it is dropped.
bool input_ended() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) == 0) return false;
    if (input.revents & POLLNVAL) return true;
    char dropped[256];
    return read(STDIN_FILENO, dropped, sizeof dropped) <= 0;
}

// A script's wait step holds the script until standard input has ended. Once it waits, it says
// so on standard error: whoever holds the input then knows that start-up is over.
class InputWait {
  public:
    bool holds(bool at_wait_step) {
        const bool holding = at_wait_step && !input_ended();
        if (holding && !said_) std::fprintf(stderr, "--press: waiting for standard input to end\n");
        said_ = holding;
        return holding;
    }

  private:
    bool said_ = false;
};

void set_up_imgui() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
    io.ConfigNavEscapeClearFocusItem = false;
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    g.ConfigNavWindowingWithGamepad = false;
    g.ConfigNavWindowingKeyNext = 0;
    g.ConfigNavWindowingKeyPrev = 0;
}

// One event: the app's filter first, then ImGui; the loop's own events last.
void handle_event(App& app, const SDL_Event& event, bool& running) {
    if (!app.handle_event(event)) ImGui_ImplSDL3_ProcessEvent(&event);
    switch (event.type) {
        case SDL_EVENT_QUIT:
        case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
            running = false;
            break;
        case SDL_EVENT_SYSTEM_THEME_CHANGED:
            set_dark_theme(system_is_dark());
            apply_style(ui_scale());
            break;
        default:
            break;
    }
    keep_animating(kFramesAfterEvent);
}

void take_step(App& app, ScriptInput& input, const ScriptedRun::Step& step) {
    using Kind = ScriptedRun::Step::Kind;
    switch (step.kind) {
        case Kind::page:
            app.page = std::min(step.character - '0', App::page_count() - 1);
            break;
        case Kind::press:
            input.press(step.character, true);
            break;
        case Kind::release:
            input.press(step.character, false);
            break;
        case Kind::type:
            input.type(step.character);
            break;
        case Kind::none:
            break;
    }
}

void render(SDL_Renderer* renderer) {
    ImGui::Render();
    const ImGuiIO& io = ImGui::GetIO();
    note(SDL_SetRenderScale(renderer, io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y),
         "SDL_SetRenderScale");
    const ImVec4 background = ImGui::ColorConvertU32ToFloat4(palette().background);
    note(SDL_SetRenderDrawColorFloat(renderer, background.x, background.y, background.z, 1.0f),
         "SDL_SetRenderDrawColorFloat");
    note(SDL_RenderClear(renderer), "SDL_RenderClear");
    ImGui_ImplSDLRenderer3_RenderDrawData(ImGui::GetDrawData(), renderer);
}

}  // namespace

int run_launcher_window(const LauncherOptions& options) {
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) return fail("SDL_Init");
    float scale = SDL_GetDisplayContentScale(SDL_GetPrimaryDisplay());
    if (scale <= 0) scale = 1;
    SDL_Window* window = SDL_CreateWindow(
        kLauncherTitle, int(float(options.width) * scale), int(float(options.height) * scale),
        SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY);
    if (!window) return fail("SDL_CreateWindow");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, nullptr);
    if (!renderer) return fail("SDL_CreateRenderer");
    note(SDL_SetWindowMinimumSize(window, int(kMinimumWidth * scale), int(kMinimumHeight * scale)),
         "SDL_SetWindowMinimumSize");
    note(SDL_SetRenderVSync(renderer, 1), "SDL_SetRenderVSync");
    // Some video drivers place windows themselves and refuse this; the window still opens.
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);

    set_up_imgui();
    load_fonts();
    if (!ImGui_ImplSDL3_InitForSDLRenderer(window, renderer) ||
        !ImGui_ImplSDLRenderer3_Init(renderer))
        return fail("ImGui SDL3 back ends");
    ImGui_ImplSDL3_SetGamepadMode(ImGui_ImplSDL3_GamepadMode_AutoAll);
    set_dark_theme(system_is_dark());
    apply_style(SDL_GetWindowDisplayScale(window));

    auto app = std::make_unique<App>(window);
    const bool screenshots = !options.screenshot_prefix.empty();
    if (!screenshots) {
        note(SDL_ShowWindow(window), "SDL_ShowWindow");
        app->on_window_shown();
    }
    ScriptInput input(window);
    if (ScriptInput::uses_gamepad(options.press_script)) {
        note(SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"), "SDL_SetHint");
        std::string message;
        if (!input.attach_gamepad(message)) std::fprintf(stderr, "%s\n", message.c_str());
    }

    ScriptedRun run(options.screenshot_prefix, options.press_script, options.press);
    InputWait input_wait;
    Uint64 previous = SDL_GetTicksNS();
    bool running = true;
    ImGuiIO& io = ImGui::GetIO();
    while (running) {
        SDL_Event event;
        bool have_event = false;
        // While the game runs the launcher only waits (the script and the pictures wait for
        // the game too): the waiter's event ends the wait the moment the game ends.
        if (app->busy() || (!screenshots && !is_animating()))
            have_event = SDL_WaitEventTimeout(&event, kIdleWaitMs);
        else
            have_event = SDL_PollEvent(&event);
        for (; have_event; have_event = SDL_PollEvent(&event)) handle_event(*app, event, running);

        if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) {
            SDL_Delay(kMinimisedSleepMs);
            continue;
        }
        const ImGuiConfigFlags navigation =
            ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
        if (app->navigation_paused())
            io.ConfigFlags &= ~navigation;
        else
            io.ConfigFlags |= navigation;

        const Uint64 now = SDL_GetTicksNS();
        frame_tick(float(double(now - previous) / 1e9));
        ImGui_ImplSDLRenderer3_NewFrame();
        ImGui_ImplSDL3_NewFrame();
        // A scripted press lasts four frames however slow the machine is: on a frame clock
        // ImGui never takes it for a held key that repeats.
        if (run.script_running()) io.DeltaTime = kScriptFrameSeconds;
        ImGui::NewFrame();

        const int shot_page = run.screenshot_page();
        if (shot_page >= 0) app->page = shot_page;
        // Sampled before the pass is drawn: a game that ends while the pass is drawn is
        // shown ending by the next pass, so its picture is not taken from this one. A wait
        // step holds the script the same way.
        const bool busy = app->busy() || input_wait.holds(run.waiting_for_input());
        take_step(*app, input, run.script_step(busy));

        app->frame();
        render(renderer);
        const std::string shot = run.count_pass(busy, App::page_count());
        if (!shot.empty()) {
            std::string message;
            save_screenshot(renderer, shot, message);  // a picture that fails is skipped
        }
        if (run.done()) running = false;
        note(SDL_RenderPresent(renderer), "SDL_RenderPresent");
        previous = now;
    }

    // Nothing may push events or hold devices once SDL is shut down.
    app->release_devices();
    input.close();
    ImGui_ImplSDLRenderer3_Shutdown();
    ImGui_ImplSDL3_Shutdown();
    ImGui::DestroyContext();
    reset_widget_layer();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    app.reset();
    return 0;
}
