/*
 * Builds UI components on a GameObject from JSON fields, with one reader per component type, and
 * registers the readers with Resources by type name. A reader wraps the fields in a UIFieldReader
 * with the names it accepts, adds the component through addOnce(), reads values into it and checks
 * those that depend on each other. The result is an error text, empty on success. A reader that
 * fails after addOnce() does not take the component off again, so the object may be left partly
 * set up.
 */
#include "platform/ui/UIComponentReaders.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/QuotedText.hpp"
#include "platform/core/Resources.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UIFieldReader.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"

namespace engine {

namespace {

using nlohmann::json;

constexpr float unbounded = std::numeric_limits<float>::infinity();

// The layout, the renderer and the hit test read the first of each; a second one would be
// silently ignored, so a file that has one is wrong.
template <class T>
T* addOnce(GameObject& object, const char* type, std::string& error) {
    // Looked up before adding, because afterwards the new component would itself be found. Null
    // tells the reader to stop and return the error.
    if (object.getComponent<T>() != nullptr) {
        error = std::string("the object already has a ") + type;
        return nullptr;
    }
    return &object.addComponent<T>();
}

std::string readRectTransform(GameObject& object, const json& fields) {
    UIFieldReader in(fields, {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"});
    std::string error;
    auto* rect = addOnce<RectTransform>(object, "RectTransform", error);
    if (rect == nullptr) return error;
    in.vec2("anchorMin", rect->anchorMin);
    in.vec2("anchorMax", rect->anchorMax);
    in.vec2("pivot", rect->pivot);
    in.vec2("anchoredPosition", rect->anchoredPosition);
    in.vec2("sizeDelta", rect->sizeDelta);
    for (const glm::vec2 a : {rect->anchorMin, rect->anchorMax}) {
        if (a.x < 0.0f || a.x > 1.0f || a.y < 0.0f || a.y > 1.0f) in.fail("anchors must lie within 0..1");
    }
    // Equal anchors pass and give a fixed-size rect. Fields left out take part with their
    // defaults: a file giving only an anchorMin of 0.8, 0.8 fails here, as anchorMax is still 0.5,
    // 0.5.
    if (rect->anchorMin.x > rect->anchorMax.x || rect->anchorMin.y > rect->anchorMax.y) {
        in.fail("\"anchorMin\" must not be above or right of \"anchorMax\"");
    }
    return in.error();
}

std::string readCanvas(GameObject& object, const json& fields) {
    UIFieldReader in(fields, {"referenceResolution", "matchWidthOrHeight", "sortOrder"});
    std::string error;
    auto* canvas = addOnce<Canvas>(object, "Canvas", error);
    if (canvas == nullptr) return error;
    in.vec2("referenceResolution", canvas->referenceResolution);
    in.number("matchWidthOrHeight", canvas->matchWidthOrHeight, 0.0f, 1.0f);
    in.integer("sortOrder", canvas->sortOrder);
    // Tested only when the fields were read without error. Canvas::scaleFor() answers a reference
    // without area with a scale of 1, which would hide the mistake, so the file is refused
    // instead.
    if (in.error().empty() && (canvas->referenceResolution.x <= 0.0f || canvas->referenceResolution.y <= 0.0f)) {
        in.fail("\"referenceResolution\" must be above 0 in both directions");
    }
    return in.error();
}

std::string readText(GameObject& object, const json& fields) {
    UIFieldReader in(fields, {"text", "color", "fontSize", "horizontalAlignment", "verticalAlignment", "bold"});
    std::string error;
    auto* text = addOnce<UIText>(object, "UIText", error);
    if (text == nullptr) return error;
    in.text("text", text->text);
    in.color("color", text->color);
    in.number("fontSize", text->fontSize, 1.0f, 4096.0f);
    in.choice<HorizontalAlignment>("horizontalAlignment", text->horizontalAlignment,
                                   {{"left", HorizontalAlignment::Left},
                                    {"center", HorizontalAlignment::Center},
                                    {"right", HorizontalAlignment::Right}});
    in.choice<VerticalAlignment>("verticalAlignment", text->verticalAlignment,
                                 {{"top", VerticalAlignment::Top},
                                  {"middle", VerticalAlignment::Middle},
                                  {"bottom", VerticalAlignment::Bottom}});
    in.flag("bold", text->bold);
    return in.error();
}

// Left and right belong to horizontal fills, bottom and top to vertical ones. None and Radial360
// accept all four origins.
bool originFits(FillMethod method, FillOrigin origin) {
    const bool across = origin == FillOrigin::Left || origin == FillOrigin::Right;
    if (method == FillMethod::Horizontal) return across;
    if (method == FillMethod::Vertical) return !across;
    return true;
}

std::string readImage(GameObject& object, const json& fields) {
    UIFieldReader in(fields,
                     {"color", "sprite", "fillAmount", "fillMethod", "fillOrigin", "fillClockwise", "blocksTaps"});
    std::string error;
    auto* image = addOnce<UIImage>(object, "UIImage", error);
    if (image == nullptr) return error;
    in.color("color", image->color);
    in.text("sprite", image->sprite);
    // The amount sits behind a getter and a setter, so it is read through a local that starts from
    // the current value; a file without the field then writes the same amount back.
    float fill = image->fillAmount();
    in.number("fillAmount", fill, 0.0f, 1.0f);
    image->setFillAmount(fill);
    in.choice<FillMethod>("fillMethod", image->fillMethod,
                          {{"none", FillMethod::None},
                           {"horizontal", FillMethod::Horizontal},
                           {"vertical", FillMethod::Vertical},
                           {"radial360", FillMethod::Radial360}});
    // A vertical fill starts at the bottom unless told otherwise.
    if (image->fillMethod == FillMethod::Vertical) image->fillOrigin = FillOrigin::Bottom;
    in.choice<FillOrigin>("fillOrigin", image->fillOrigin,
                          {{"left", FillOrigin::Left},
                           {"right", FillOrigin::Right},
                           {"bottom", FillOrigin::Bottom},
                           {"top", FillOrigin::Top}});
    in.flag("fillClockwise", image->fillClockwise);
    in.flag("blocksTaps", image->blocksTaps);
    // A vertical fill with no origin in the file passes because of the bottom set above; with
    // "left" it fails.
    if (in.error().empty() && !originFits(image->fillMethod, image->fillOrigin)) {
        in.fail("\"fillOrigin\" does not fit \"fillMethod\": horizontal fills start left or right, vertical "
                "ones bottom or top");
    }
    return in.error();
}

std::string readButton(GameObject& object, const json& fields) {
    // Answered before the field names are checked, so the file's writer gets this reason, and
    // before addOnce(), so no button is added.
    if (fields.is_object() && fields.contains("onClick")) return "\"onClick\": click handlers are bound in code, not in files";
    UIFieldReader in(fields, {"interactable"});
    std::string error;
    auto* button = addOnce<UIButton>(object, "UIButton", error);
    if (button == nullptr) return error;
    in.flag("interactable", button->interactable);
    return in.error();
}

std::string readState(const json& entry, AnimatorState& state) {
    UIFieldReader in(entry, {"name", "duration", "endEvent", "next"});
    in.text("name", state.name);
    // JSON cannot write infinity, so a state that holds until a trigger leaves this field out and
    // keeps the default of AnimatorState.
    in.number("duration", state.duration, 0.0f, unbounded);
    in.text("endEvent", state.endEvent);
    in.text("next", state.next);
    if (in.error().empty() && state.name.empty()) in.fail("needs a \"name\" text");
    return in.error();
}

// Adds the states in file order and stops at the first bad one; the earlier ones stay in the
// animator. Positions count from 0, so a fault in the second state is reported under "states[1]:
// ".
std::string readStates(const json& list, Animator& animator) {
    if (!list.is_array() || list.empty()) return "\"states\" must be a list of at least one state";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "states[" + std::to_string(i) + "]: ";
        AnimatorState state;
        if (std::string e = readState(list[i], state); !e.empty()) return at + e;
        // Has to run before addState(), or each state would find itself. The state named by next
        // is not looked up here, as it may come later in the list.
        if (animator.findState(state.name) != nullptr) return at + "a state named " + quotedText(state.name) + " comes earlier";
        animator.addState(std::move(state));
    }
    return {};
}

std::string readTriggers(const json& table, Animator& animator) {
    if (!table.is_object()) return "\"triggers\" must map trigger names to state names";
    for (const auto& [trigger, state] : table.items()) {
        if (!state.is_string()) return "\"triggers\": " + quotedText(trigger) + " must name a state";
        animator.addTrigger(trigger, state.get<std::string>());
    }
    return {};
}

std::string readAnimator(GameObject& object, const json& fields) {
    UIFieldReader in(fields, {"states", "triggers", "defaultState", "useUnscaledTime"});
    // Leaves before addOnce(), so fields refused here add no animator, and before the lookups
    // below, which expect a JSON object.
    if (!in.error().empty()) return in.error();
    std::string error;
    auto* animator = addOnce<Animator>(object, "Animator", error);
    if (animator == nullptr) return error;
    // The const operator[] of the JSON library must not be given a missing key, so presence is
    // tested first.
    if (!fields.contains("states")) return "needs \"states\"";
    if (std::string e = readStates(fields["states"], *animator); !e.empty()) return e;
    if (fields.contains("triggers")) {
        if (std::string e = readTriggers(fields["triggers"], *animator); !e.empty()) return e;
    }
    std::string defaultState;
    in.text("defaultState", defaultState);
    in.flag("useUnscaledTime", animator->useUnscaledTime);
    if (!in.error().empty()) return in.error();
    if (!defaultState.empty()) animator->setDefaultState(defaultState);
    // Runs last, when the states, triggers and default state have been handed over; its text
    // becomes the reader's result.
    return animator->check();
}

}  // namespace

// A new component type needs a reader with this same signature, taking the object and its fields
// and returning an error text, and a line here.
void UIComponentReaders::registerAll(Resources& resources) {
    resources.registerComponent("RectTransform", readRectTransform);
    resources.registerComponent("Canvas", readCanvas);
    resources.registerComponent("UIText", readText);
    resources.registerComponent("UIImage", readImage);
    resources.registerComponent("UIButton", readButton);
    resources.registerComponent("Animator", readAnimator);
}

}  // namespace engine
