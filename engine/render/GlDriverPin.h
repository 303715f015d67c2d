#pragma once

namespace engine::render {

// Keeps every shared library loaded right now (the GL driver among them) in memory until the
// process ends. SDL unloads the EGL/DRI driver when its video subsystem shuts down; the driver's
// still-referenced allocations then look like leaks to LeakSanitizer, and the next window would
// load the whole driver again. Call once a GL context exists. A no-op where unsupported.
void KeepGlDriverLoaded();

}  // namespace engine::render
