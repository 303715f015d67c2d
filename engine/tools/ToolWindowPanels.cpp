// The tuning panels' windows: the scene tree, the chosen component's fields, time and the trace.
#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldRecords.h"
#include "engine/tools/SceneSave.h"
#include "engine/tools/ToolWindow.h"

namespace engine::tools {
namespace {

const ImVec4 kRefused(1.0f, 0.45f, 0.4f, 1.0f);
const ImVec4 kEdited(1.0f, 0.85f, 0.3f, 1.0f);
// The trace panel draws at most this many matching lines, the newest ones, which bounds the text
// submitted each frame.
constexpr size_t kTraceShown = 200;
// Bytes in the string editor's buffer, the closing null included, so it holds 255 at most.
constexpr size_t kTextField = 256;

// Places a window the first time it is shown, as shares of the display.
void Place(float x, float y, float w, float h) {
    // Must be called just before Begin, since the settings apply to the next window begun.
    // FirstUseEver leaves a window the user has moved or resized where it is. On a display 1000
    // wide, a w of 0.34 gives 340.
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(size.x * x, size.y * y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(size.x * w, size.y * h), ImGuiCond_FirstUseEver);
}

bool EditFloats(const char* label, float* values, int n, const FieldRange& range) {
    const float lo = range.Limited() ? static_cast<float>(range.min) : 0.0f;
    const float hi = range.Limited() ? static_cast<float>(range.max) : 0.0f;
    // The speed is the change in value per pixel dragged, so 500 pixels cross a limited range:
    // 1920 to 4800 gives 5.76 a pixel. A range of no width would give 0 and falls back to 0.01.
    // Without limits the bounds are passed as null, which lets the drag run freely.
    const float speed = range.Limited() ? static_cast<float>((range.max - range.min) / 500) : 0.01f;
    return ImGui::DragScalarN(label, ImGuiDataType_Float, values, n, speed > 0 ? speed : 0.01f,
                              range.Limited() ? &lo : nullptr, range.Limited() ? &hi : nullptr,
                              "%.3f");
}

// Draws an editor for a value of the field's kind; true with the new value when it was changed.
bool EditValue(const FieldInfo& info, const nlohmann::json& value, nlohmann::json& out) {
    // The label is hidden and the same for every field; the PushID in DrawField is what keeps the
    // editors' ImGui ids apart. A value of the wrong JSON type is shown as a plain default (false,
    // 0, empty text) rather than read, as get would throw.
    const char* id = "##value";
    switch (info.kind) {
        case FieldKind::Bool: {
            bool b = value.is_boolean() && value.get<bool>();
            if (!ImGui::Checkbox(id, &b))
                return false;
            out = b;
            return true;
        }
        case FieldKind::Int: {
            int i = value.is_number() ? value.get<int>() : 0;
            if (!ImGui::InputInt(id, &i, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue))
                return false;
            out = i;
            return true;
        }
        case FieldKind::Float: {
            float f = value.is_number() ? value.get<float>() : 0.0f;
            if (!EditFloats(id, &f, 1, info.range))
                return false;
            out = f;
            return true;
        }
        case FieldKind::Vec3:
        case FieldKind::Rgba: {
            float v[4] = {0, 0, 0, 1};
            // A colour may hold fewer than four numbers: [0.2, 0.4, 0.6] fills three and keeps the
            // preset alpha of 1. The loop's own limit of 4 protects v from a longer array, and a
            // value that is no array leaves the defaults.
            const int n = info.kind == FieldKind::Vec3 ? 3 : static_cast<int>(value.size());
            for (int i = 0; i < n && i < 4 && value.is_array(); ++i)
                v[i] = value[static_cast<size_t>(i)].get<float>();
            const bool changed = info.kind == FieldKind::Vec3
                                     ? EditFloats(id, v, 3, info.range)
                                     : ImGui::ColorEdit4(id, v, ImGuiColorEditFlags_Float);
            if (!changed)
                return false;
            out = nlohmann::json::array();
            // A changed colour is written with all four numbers, even if it was read with three.
            for (int i = 0; i < (info.kind == FieldKind::Vec3 ? 3 : 4); ++i)
                out.push_back(v[i]);
            return true;
        }
        case FieldKind::String: {
            char buf[kTextField];
            std::snprintf(buf, sizeof buf, "%s",
                          value.is_string() ? value.get<std::string>().c_str() : "");
            // True only on Enter, so a half-typed string is never applied. ImGui keeps the text
            // being typed itself, so refilling buf from the component each frame does not wipe it.
            if (!ImGui::InputText(id, buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue))
                return false;
            out = std::string(buf);
            return true;
        }
        default:
            return false;
    }
}

// The kinds here must match the cases in EditValue: one admitted here but absent there would draw
// no editor at all. Lists and read-only fields are refused whatever their kind, and DrawField
// shows them as text.
bool Editable(const FieldInfo& info) {
    if (info.readOnly || info.list)
        return false;
    switch (info.kind) {
        case FieldKind::Bool:
        case FieldKind::Int:
        case FieldKind::Float:
        case FieldKind::Vec3:
        case FieldKind::Rgba:
        case FieldKind::String:
            return true;
        default:
            return false;
    }
}

}  // namespace

void ToolWindow::DrawPanels() {
    DrawSceneTree();
    DrawFields();
    DrawTimePanel();
    DrawTracePanel();
}

void ToolWindow::DrawSceneTree() {
    Place(0.01f, 0.01f, 0.34f, 0.42f);
    if (ImGui::Begin("Scene")) {
        ImGui::Text("%s: %zu objects", _engine.scene().Name().c_str(),
                    _engine.scene().ObjectCount());
        ImGui::Checkbox("outlines", &_outlines);
        ImGui::Separator();
        for (GameObject* root : _engine.scene().Roots())
            DrawObject(*root);
    }
    // End is called even when Begin returned false for a collapsed window; ImGui needs the pair,
    // and only the body is skipped.
    ImGui::End();
}

void ToolWindow::DrawObject(GameObject& object) {
    // The object's address is the id, so objects with the same name keep separate checkboxes and
    // tree nodes.
    ImGui::PushID(&object);
    bool active = object.ActiveSelf();
    if (ImGui::Checkbox("##active", &active))
        object.SetActive(active);
    ImGui::SameLine();
    // The checkbox shows the object's own flag, while the dimming shows the effective state: under
    // an inactive parent, a child can be ticked and still grey. It is read once, after SetActive,
    // so the colour push and pop below always agree.
    const bool dim = !object.ActiveInHierarchy();
    if (dim)
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool open = ImGui::TreeNode("##object", "%s", object.name.c_str());
    // Popped before the children are drawn, so each of them decides its own colour.
    if (dim)
        ImGui::PopStyleColor();
    if (open) {
        for (const auto& c : object.Components()) {
            // A destroyed component can still be in the object's list; skipping it keeps it from
            // being selected.
            if (c->IsDestroyed())
                continue;
            const bool chosen = _selected.Get() == c.get();
            if (ImGui::Selectable(c->TypeName(), chosen))
                _selected = c.get();
        }
        for (const Transform* child : object.transform().Children())
            DrawObject(child->gameObject());
        // TreePop belongs only to a node that TreeNode reported open, so it stays inside this
        // branch, whereas PopID runs on both paths.
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void ToolWindow::DrawFields() {
    Place(0.01f, 0.44f, 0.34f, 0.36f);
    if (ImGui::Begin("Fields")) {
        if (ImGui::Button("save")) {
            const SaveResult saved = SaveEdits(_engine, _edits.Live());
            // The status is a member because the button is true for a single frame; the text stays
            // on show until the next save replaces it.
            _saveStatus = std::to_string(saved.saved) + " value(s) saved";
            for (const std::string& file : saved.files)
                _saveStatus += "\n  " + file;
            for (const std::string& problem : saved.problems)
                _saveStatus += "\n" + problem;
            // One problem keeps all the edits, including those that were saved, so they stay
            // marked and can be saved again.
            if (saved.problems.empty())
                _edits.Clear();
        }
        if (!_saveStatus.empty()) {
            ImGui::SameLine();
            ImGui::TextWrapped("%s", _saveStatus.c_str());
        }
        Component* c = _selected.Get();
        // Selection and type are looked up anew each frame. With no component, or a type the
        // registry does not find, the panel shows the hint instead of fields.
        const ComponentType* type = c ? _engine.Types().Find(c->TypeName()) : nullptr;
        if (!c || !type) {
            ImGui::TextDisabled("choose a component in the scene tree");
        } else {
            ImGui::Text("%s of %s", c->TypeName(), c->gameObject().name.c_str());
            ImGui::Separator();
            for (const data::FieldRecord& field : data::FieldRecords(*type))
                DrawField(*c, field);
        }
        for (const std::string& error : _editErrors)
            ImGui::TextColored(kRefused, "%s", error.c_str());
    }
    ImGui::End();
}

void ToolWindow::DrawField(Component& c, const data::FieldRecord& field) {
    const FieldInfo& info = field.info;
    ImGui::PushID(info.name);
    // Read once, before the editor runs, so the colour, the width and the revert button agree
    // within a frame. A first edit therefore shows its mark on the next frame.
    const bool edited = _edits.IsEdited(c, info.name);
    if (edited)
        ImGui::TextColored(kEdited, "%s", info.name);
    else
        ImGui::TextUnformatted(info.name);
    ImGui::SameLine(ImGui::GetWindowWidth() * 0.4f);
    // Read from the component each frame, so a change made by the running game or by a revert
    // appears without any copy to refresh.
    const nlohmann::json value = data::GetFieldValue(c, info.name);
    nlohmann::json changed;
    if (!Editable(info)) {
        std::string text = value.dump();
        if (text.size() > 60)
            text = text.substr(0, 57) + "...";
        ImGui::TextDisabled("%s", text.c_str());
    } else {
        // An edited field gets a narrower editor, 0.42 of the window instead of 0.55, to leave
        // room for the revert button on the same line.
        ImGui::SetNextItemWidth(ImGui::GetWindowWidth() * (edited ? 0.42f : 0.55f));
        if (EditValue(info, value, changed)) {
            // Cleared before Set so that DrawFields lists only what the newest edit reported, not
            // errors from earlier ones.
            _editErrors.clear();
            _edits.Set(c, info.name, changed, _editErrors);
        }
        if (edited) {
            ImGui::SameLine();
            if (ImGui::SmallButton("revert"))
                _edits.Revert(c, info.name);
        }
    }
    if (info.range.Limited() && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", data::DescribeField(info).c_str());
    ImGui::PopID();
}

void ToolWindow::DrawTimePanel() {
    Place(0.64f, 0.01f, 0.35f, 0.2f);
    if (ImGui::Begin("Time")) {
        const TimeState& t = _engine.time();
        ImGui::Text("frame %lld, %.2f s", static_cast<long long>(t.frame), t.scaledTime);
        // The widgets work on local copies, and a change goes back through the setters of _time,
        // which stays the one holder of the time state.
        bool paused = _time.Paused();
        if (ImGui::Checkbox("pause", &paused))
            _time.SetPaused(paused);
        ImGui::SameLine();
        if (ImGui::Button("one frame"))
            _time.StepFrame();
        ImGui::SameLine();
        if (ImGui::Button("one physics step"))
            _time.StepPhysics();
        float scale = _time.Scale();
        // The logarithmic slider gives equal travel to equal ratios, so small scales can be set as
        // finely as large ones.
        if (ImGui::SliderFloat("time scale", &scale, TimeControls::kMinScale,
                               TimeControls::kMaxScale, "%.2f", ImGuiSliderFlags_Logarithmic))
            _time.SetScale(scale);
    }
    ImGui::End();
}

void ToolWindow::DrawTracePanel() {
    Place(0.37f, 0.8f, 0.62f, 0.19f);
    if (ImGui::Begin("Trace")) {
        // The filters live in the member strings, and these buffers are refilled from them each
        // frame; 64 bytes hold 63 and the closing null. Without the Enter flag, the list narrows
        // at every keystroke.
        char owner[64], name[64];
        std::snprintf(owner, sizeof owner, "%s", _ownerFilter.c_str());
        std::snprintf(name, sizeof name, "%s", _nameFilter.c_str());
        ImGui::SetNextItemWidth(ImGui::GetWindowWidth() * 0.3f);
        if (ImGui::InputText("owner", owner, sizeof owner))
            _ownerFilter = owner;
        ImGui::SameLine();
        ImGui::SetNextItemWidth(ImGui::GetWindowWidth() * 0.3f);
        if (ImGui::InputText("event", name, sizeof name))
            _nameFilter = name;
        ImGui::BeginChild("lines");
        // The pointers lead into the entries _trace holds, so they are used up within this call
        // and must not be kept past a later AddTrace.
        const std::vector<const TraceEntry*> lines = _trace.Filtered(_ownerFilter, _nameFilter);
        // With 350 matches the loop starts at 150. The comparison comes first because the sizes
        // are unsigned, and subtracting 200 from a smaller count would wrap round.
        const size_t from = lines.size() > kTraceShown ? lines.size() - kTraceShown : 0;
        for (size_t i = from; i < lines.size(); ++i)
            ImGui::TextUnformatted(lines[i]->line.c_str());
        // Follows new lines only when the view is already at the bottom, so a user who has
        // scrolled up to read is not pulled back down.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY())
            ImGui::SetScrollHereY(1.0f);
        // Like End, EndChild is owed whatever BeginChild returned.
        ImGui::EndChild();
    }
    ImGui::End();
}

}  // namespace engine::tools
