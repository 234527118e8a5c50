#pragma once
#include <imgui.h>

// Rates of the widgets' exponential approaches, per second.
constexpr float kRateHover = 22.0f;
constexpr float kRatePress = 30.0f;
constexpr float kRateSelect = 18.0f;  // toggles and selections
constexpr float kRateCapture = 20.0f;
constexpr float kRateOpen = 20.0f;  // a dropdown's popup

// Once per frame before drawing, with the seconds since the previous frame.
void frame_tick(float seconds);

// The current value of the quantity `id`, moved toward `target`. A quantity seen for the
// first time starts at its target.
float animate(ImGuiID id, float target, float rate);

// Draw at least `frames` more frames without waiting for events.
void keep_animating(int frames);

// True while the main loop must keep drawing instead of sleeping.
bool is_animating();

// 1 - (1 - t)^3 on t held within 0 and 1.
float ease_out(float t);
