// SDL3 and Dear ImGui as the programs get them: the drivers they rely on are built in,
// SDL starts without a display, and ImGui draws a frame with the Inter fonts through
// its SDL3 platform and SDL renderer backends.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlrenderer3.h>

#include <set>
#include <string>
#include <vector>

static_assert(SDL_VERSION >= SDL_VERSIONNUM(3, 2, 0), "the programs need SDL 3.2 or newer");

namespace {

std::set<std::string> Names(int count, const char* (*name)(int)) {
  std::set<std::string> names;
  for (int i = 0; i < count; ++i) names.insert(name(i));
  return names;
}

TEST(SdlSmoke, DriversTheProgramsUseAreBuiltIn) {
  struct Case {
    const char* kind;
    std::set<std::string> built;
    std::vector<std::string> wanted;
  };
  const Case cases[] = {
      {"video", Names(SDL_GetNumVideoDrivers(), SDL_GetVideoDriver),
       {"x11", "wayland", "offscreen", "dummy"}},
      {"audio", Names(SDL_GetNumAudioDrivers(), SDL_GetAudioDriver),
       {"pipewire", "pulseaudio", "alsa", "dummy"}},
      {"gpu", Names(SDL_GetNumGPUDrivers(), SDL_GetGPUDriver), {"vulkan"}},
      {"render", Names(SDL_GetNumRenderDrivers(), SDL_GetRenderDriver), {"gpu", "software"}},
  };
  for (const Case& c : cases)
    for (const std::string& name : c.wanted)
      EXPECT_TRUE(c.built.count(name)) << c.kind << " driver " << name << " is missing";
}

class SdlHeadless : public testing::TestWithParam<const char*> {};

TEST_P(SdlHeadless, StartsAndStops) {
  ASSERT_TRUE(SDL_SetHint(SDL_HINT_VIDEO_DRIVER, GetParam()));
  ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), GetParam());
  SDL_Quit();
  EXPECT_EQ(SDL_WasInit(0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlHeadless, testing::Values("offscreen", "dummy"));

// One window with the 2D renderer on the offscreen driver and one ImGui context.
class ImGuiFrame : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen"));
    // The window's surface stays in memory: no GL driver is loaded for it.
    ASSERT_TRUE(SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"));
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    window_ = SDL_CreateWindow("smoke", 320, 200, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, "software");
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    regular_ = ImGui::GetIO().Fonts->AddFontFromFileTTF(VTRL_FONT_REGULAR, 14.0f);
    semibold_ = ImGui::GetIO().Fonts->AddFontFromFileTTF(VTRL_FONT_SEMIBOLD, 14.0f);
    ASSERT_TRUE(ImGui_ImplSDL3_InitForSDLRenderer(window_, renderer_));
    ASSERT_TRUE(ImGui_ImplSDLRenderer3_Init(renderer_));
    backends_ = true;
  }

  void TearDown() override {
    if (backends_) {
      ImGui_ImplSDLRenderer3_Shutdown();
      ImGui_ImplSDL3_Shutdown();
    }
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // Pixels of the rendered frame that differ from the black it was cleared to.
  int LitPixels() {
    SDL_Surface* shot = SDL_RenderReadPixels(renderer_, nullptr);
    if (!shot) return -1;
    SDL_Surface* rgba = SDL_ConvertSurface(shot, SDL_PIXELFORMAT_RGBA32);
    SDL_DestroySurface(shot);
    if (!rgba) return -1;
    int lit = 0;
    for (int y = 0; y < rgba->h; ++y) {
      const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x)
        if (row[x * 4] | row[x * 4 + 1] | row[x * 4 + 2]) ++lit;
    }
    SDL_DestroySurface(rgba);
    return lit;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  ImFont* regular_ = nullptr;
  ImFont* semibold_ = nullptr;
  bool backends_ = false;
};

TEST_F(ImGuiFrame, DrawsTextWithBothInterWeights) {
  ASSERT_NE(regular_, nullptr) << VTRL_FONT_REGULAR;
  ASSERT_NE(semibold_, nullptr) << VTRL_FONT_SEMIBOLD;

  ImGui_ImplSDLRenderer3_NewFrame();
  ImGui_ImplSDL3_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(320, 200));
  ImGui::Begin("smoke");
  const char* text = "Vantorel Ornast";
  ImGui::PushFont(regular_, 14.0f);
  const float regular_width = ImGui::CalcTextSize(text).x;
  ImGui::TextUnformatted(text);
  ImGui::PopFont();
  ImGui::PushFont(semibold_, 14.0f);
  const float semibold_width = ImGui::CalcTextSize(text).x;
  ImGui::TextUnformatted(text);
  ImGui::PopFont();
  ImGui::End();
  ImGui::Render();

  ASSERT_TRUE(SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255));
  ASSERT_TRUE(SDL_RenderClear(renderer_));
  ImGui_ImplSDLRenderer3_RenderDrawData(ImGui::GetDrawData(), renderer_);

  EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
  EXPECT_GT(LitPixels(), 0);
  // Inter's heavier weight is wider: the two files are distinct static instances.
  EXPECT_GT(regular_width, 0.0f);
  EXPECT_GT(semibold_width, regular_width);
}

}  // namespace
