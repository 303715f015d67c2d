/*
 * Enters the canvas and widget types in a registry, along with the operations offered on buttons
 * and toggles.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiTypes(ComponentRegistry& types) {
    types.Register<Button>().Op("Click", &Button::Click);
    types.Register<Canvas>();
    types.Register<Graphic>();
    types.Register<Image>();
    types.Register<SafeArea>();
    types.Register<Slider>();
    types.Register<Text>();
    // Bound to the notifying setter, so setting the state a toggle already has runs no callbacks.
    types.Register<Toggle>().Op("Click", &Toggle::Click).BoolOp("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace engine
