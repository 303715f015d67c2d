#pragma once
// Recorded sessions as a player of the balance report (nailrush-balance --recordings DIR):
// every file in the folder is a recording in the --input format (the page's download, or a
// --record file), played once with the seed and frame delta it was recorded with. The player
// is named after the folder.
#include <cstdint>
#include <string>
#include <vector>

#include "game/autoplay/HumanHands.h"

namespace tools {

struct Recording {
    std::string file;
    uint64_t seed = 1;
    float frame = 1 / 60.0f;  // the recording's frame delta; a real-time one plays at 60 fps
    float jitter = 0;
    std::vector<float> deltas;  // a real-time recording's, one a frame
    std::vector<game::TimedPointer> actions;
};

struct RecordedPlayer {
    std::string name;
    std::vector<Recording> recordings;  // in file-name order
};

// False with the reason (the file and line) when the folder or one of its files cannot be
// read or is not a recording, or the folder holds none.
bool LoadRecordings(const std::string& folder, RecordedPlayer& out, std::string& error);

}  // namespace tools
