#pragma once
// The libraries only drawing and sound need, opened the first time a run asks for them (see
// LazyLibrary.h). Code calls their functions as usual; what can go on without them (a run
// that finds no display, a silent run) opens them first to hear whether they load.
namespace engine {

class LazyLibrary;

LazyLibrary& SdlLibrary();    // SDL2: windows, input, the audio device
LazyLibrary& MixerLibrary();  // SDL2_mixer: the sound clips
LazyLibrary& GlesLibrary();   // GL ES 3's calls (SDL loads the driver behind them itself)

}  // namespace engine
