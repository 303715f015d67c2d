/*
 * Runs the ImGui tuning panels on top of the game, shown and hidden with F1. HandleEvent records
 * pointer, wheel and key input between frames and returns whether the panels took the event; Draw
 * hands the recorded input to ImGui, builds the overlay and panels and renders them. The ImGui
 * context and its GL objects are made at the first shown Draw, so the input code has to work
 * without them. While hidden, trace entries and marks are dropped and the frame delta passes
 * through unchanged.
 */
#include "engine/tools/ToolWindow.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "backends/imgui_impl_opengl3.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::tools {
namespace {

// WebGL 2 and GL ES 3 both take this shader language.
constexpr const char* kGlslVersion = "#version 300 es";
// ImGui's own font is 13 pixels; on a phone-sized window that is too small to read or hit.
constexpr float kReferenceHeight = 800;

// Tells ImGui which index of KeysDown stands for each key it knows. The indices are SDL scancodes,
// matching how FeedKey fills the array. The letters are those of ImGui's text shortcuts: select
// all, copy, paste, cut and undo.
void MapKeys(ImGuiIO& io) {
    const std::pair<ImGuiKey, SDL_Scancode> keys[] = {{ImGuiKey_Tab, SDL_SCANCODE_TAB},
                                                      {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
                                                      {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
                                                      {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
                                                      {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
                                                      {ImGuiKey_Home, SDL_SCANCODE_HOME},
                                                      {ImGuiKey_End, SDL_SCANCODE_END},
                                                      {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
                                                      {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
                                                      {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
                                                      {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
                                                      {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
                                                      {ImGuiKey_A, SDL_SCANCODE_A},
                                                      {ImGuiKey_C, SDL_SCANCODE_C},
                                                      {ImGuiKey_V, SDL_SCANCODE_V},
                                                      {ImGuiKey_X, SDL_SCANCODE_X},
                                                      {ImGuiKey_Z, SDL_SCANCODE_Z}};
    for (const auto& [key, code] : keys)
        io.KeyMap[key] = code;
}

void FeedKey(ImGuiIO& io, const SDL_KeyboardEvent& key) {
    const int code = key.keysym.scancode;
    // The scancode is used as an array index, so values outside KeysDown are ignored.
    if (code >= 0 && code < IM_ARRAYSIZE(io.KeysDown))
        io.KeysDown[code] = key.type == SDL_KEYDOWN;
    const SDL_Keymod mod = SDL_GetModState();
    io.KeyShift = (mod & KMOD_SHIFT) != 0;
    io.KeyCtrl = (mod & KMOD_CTRL) != 0;
    io.KeyAlt = (mod & KMOD_ALT) != 0;
}

}  // namespace

ToolWindow::ToolWindow(Engine& engine) : _engine(engine) {}

ToolWindow::~ToolWindow() {
    if (!_context)
        return;
    // The GL backend works on the current ImGui context, so the context is made current first and
    // destroyed last. If GL objects exist, the GL context must still be usable here.
    ImGui::SetCurrentContext(_context);
    if (_graphics)
        ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(_context);
}

void ToolWindow::SetShown(bool shown) {
    if (shown == _shown)
        return;
    _shown = shown;
    // A press in progress is forgotten on every switch; otherwise its later release or drag would
    // still count as the panels' own when they are shown again.
    _pressOwned = _held = _pressedSinceFrame = false;
    Log::Info(shown ? "tuning panels shown" : "tuning panels hidden");
}

// Makes whatever is missing, in two steps: the ImGui context once, and the GL objects whenever
// there are none, as at the first Draw or after DropGraphics. On success the panels' context is
// current, which Draw relies on.
bool ToolWindow::Start() {
    if (!_context) {
        IMGUI_CHECKVERSION();
        ::ImGuiContext* previous = ImGui::GetCurrentContext();
        _context = ImGui::CreateContext();
        ImGui::SetCurrentContext(_context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // the layout is the same on every run
        io.LogFilename = nullptr;
        MapKeys(io);
        ImGui::StyleColorsDark();
        const Rgba bg = kPanelBackground;
        ImGui::GetStyle().Colors[ImGuiCol_WindowBg] = ImVec4(bg.r, bg.g, bg.b, bg.a);
        if (previous)
            ImGui::SetCurrentContext(previous);
    }
    ImGui::SetCurrentContext(_context);
    if (!_graphics) {
        if (!ImGui_ImplOpenGL3_Init(kGlslVersion)) {
            // Said once: the tuning panels goes away rather than fail again every frame.
            Log::Error("tuning panels: cannot make its GL objects; hidden");
            SetShown(false);
            return false;
        }
        _graphics = true;
    }
    return true;
}

// Gives up only the GL objects. The ImGui context stays, with its window state, and the next shown
// Draw makes the GL objects again through Start.
void ToolWindow::DropGraphics() {
    if (!_graphics)
        return;
    ImGui::SetCurrentContext(_context);
    ImGui_ImplOpenGL3_Shutdown();
    _graphics = false;
}

bool ToolWindow::OverWindow(float x, float y) const {
    if (!_context)
        return false;
    const ImVec2 at(x, y);
    for (const ImGuiWindow* w : _context->Windows) {
        // Uses the window rectangles ImGui kept from earlier frames, as events arrive outside a
        // frame. Tooltips are left out so that one lying under the pointer does not take a press.
        if (!w->WasActive || w->Hidden || (w->Flags & ImGuiWindowFlags_Tooltip))
            continue;
        if (w->Rect().Contains(at))
            return true;
    }
    return false;
}

void ToolWindow::FeedPointer(float x, float y) {
    _pointer = {x, y};
}

bool ToolWindow::HandleEvent(const SDL_Event& event, glm::ivec2 windowSize) {
    // Handled before the check for hidden panels, since F1 is also what brings them back. Key
    // repeats are taken but ignored, or holding the key would switch the panels on and off.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1) {
        if (!event.key.repeat)
            SetShown(!_shown);
        return true;
    }
    if (!_shown)
        return false;
    // Null until the first Draw has made the context; until then key and text events are still
    // taken but go nowhere.
    ImGuiIO* io = _context ? &_context->IO : nullptr;
    // The place of the press decides who owns the whole gesture. One that starts on a panel stays
    // with the panels even when dragged off it, and one that starts elsewhere is not taken even if
    // it ends over a panel.
    auto press = [&](float x, float y) {
        FeedPointer(x, y);
        if (!OverWindow(x, y))
            return false;
        _pressOwned = _held = _pressedSinceFrame = true;
        return true;
    };
    auto release = [&](float x, float y) {
        FeedPointer(x, y);
        _held = false;
        // Read before it is cleared, so the release goes to the same side as its press.
        const bool owned = _pressOwned;
        _pressOwned = false;
        return owned;
    };
    const float w = static_cast<float>(windowSize.x), h = static_cast<float>(windowSize.y);
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            return event.button.button == SDL_BUTTON_LEFT &&
                   press(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        case SDL_MOUSEBUTTONUP:
            return event.button.button == SDL_BUTTON_LEFT &&
                   release(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        case SDL_MOUSEMOTION:
            FeedPointer(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            return _pressOwned;
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window: 0.5 across an 800 wide window
            // becomes 400, the same units as the mouse. From there touch follows the mouse's path.
            return press(event.tfinger.x * w, event.tfinger.y * h);
        case SDL_FINGERUP:
            return release(event.tfinger.x * w, event.tfinger.y * h);
        case SDL_FINGERMOTION:
            FeedPointer(event.tfinger.x * w, event.tfinger.y * h);
            return _pressOwned;
        case SDL_MOUSEWHEEL:
            // Wheel steps add up until the next Draw, so several events within one frame are not
            // lost.
            _wheel += static_cast<float>(event.wheel.y);
            return OverWindow(_pointer.x, _pointer.y);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (io)
                FeedKey(*io, event.key);
            return true;
        case SDL_TEXTINPUT:
            if (io)
                io->AddInputCharactersUTF8(event.text.text);
            return true;
        default:
            return false;
    }
}

float ToolWindow::FrameDelta(float realDelta) {
    // Pause, stepping and time scale act only while the panels are shown. Hiding them lets the
    // game run at its real delta, but the settings stay in _time and apply again when the panels
    // return.
    return _shown ? _time.FrameDelta(realDelta, _engine.time()) : realDelta;
}

void ToolWindow::AddTrace(TraceEntry entry) {
    if (_shown)
        _trace.Add(std::move(entry));
}

void ToolWindow::Mark(Vec3 world, std::string label, Rgba colour, float seconds) {
    if (!_shown)
        return;
    // A label names at most one mark, so marking it again replaces the old one. The time stored is
    // when the mark ends: 3 seconds given at real time 12 is kept as 15.
    Unmark(label);
    _marks.push_back({world, std::move(label), colour, _engine.time().realTime + seconds});
}

void ToolWindow::Unmark(const std::string& label) {
    std::erase_if(_marks, [&](const ToolWindowMark& m) { return m.label == label; });
}

void ToolWindow::Draw(glm::ivec2 drawableSize, glm::ivec2 windowSize) {
    // Both window sides must be positive because they are divisors below. Start comes last, so
    // nothing is created while the panels are hidden or the window has no area.
    if (!_shown || windowSize.x <= 0 || windowSize.y <= 0 || !Start())
        return;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(windowSize.x), static_cast<float>(windowSize.y));
    // Layout and pointer use window units while GL draws in pixels: an 800x600 window with a
    // 1600x1200 drawable gives a scale of 2 both ways.
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(drawableSize.x) / io.DisplaySize.x,
                                        static_cast<float>(drawableSize.y) / io.DisplaySize.y);
    // The font grows in whole steps and never shrinks: a height of 400 or 800 gives 1, and 1200
    // gives 1.5, which rounds to 2.
    io.FontGlobalScale = std::max(1.0f, std::round(io.DisplaySize.y / kReferenceHeight));
    // ImGui requires a time step above zero after its first frame, so a delta of 0 is raised to
    // 0.0001.
    io.DeltaTime = std::max(1e-4f, _engine.time().unscaledDelta);
    io.MousePos = ImVec2(_pointer.x, _pointer.y);
    // A press and its release within one frame still make a click.
    io.MouseDown[0] = _held || _pressedSinceFrame;
    // Cleared once used, so a quick tap reads as down in this frame and as up in the next, which
    // ImGui sees as a click.
    _pressedSinceFrame = false;
    io.MouseWheel = _wheel;
    _wheel = 0;
    // All io values must be set by now, because NewFrame reads them. The overlay and the panels
    // may only issue ImGui calls between NewFrame and Render, and Render produces the draw data
    // passed to GL.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    DrawOverlay(drawableSize, windowSize);
    DrawPanels();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine::tools
