#pragma once
// Kinds of player for the built-in player to be, read from a profiles file:
//
//     {"profiles": [{"name": "sharp", "timingError": 0.01, "chargeError": 0.02,
//                    "reactionDelay": 0.1, "attention": 1.0}, ...]}
//
// Every key but "name" may be left out and keeps the built-in player's own value; a profile
// may also set "chargeMargin": [min, max], "firstTapDelay", "timingBias" (seconds late),
// "hold": [seconds, spread] (holds by feel instead of by each target's threshold) and
// "pause": [median seconds, spread of its logarithm] (rests between strikes) and, with a
// pause, "patience" (seconds waited for a target before striking anyway), and "tapToCharge":
// true (plays with the option of two taps instead of a hold). A bad file gets an error
// naming the file, the JSON path and what was expected.
#include <string>
#include <vector>

#include "game/autoplay/AutoPlayer.h"

namespace game {

struct PlayerProfile {
    std::string name;
    // The kind of human hands (HandsFile.h) the profile was calibrated against, if any:
    // "fittedTo" in the file.
    std::string fittedTo;
    AutoPlayer::Style style;
};

// False, with `error` set, when the file cannot be read or a value is out of range.
bool LoadPlayerProfiles(const std::string& path, std::vector<PlayerProfile>& out,
                        std::string& error);
bool ParsePlayerProfiles(const std::string& json, const std::string& fileName,
                         std::vector<PlayerProfile>& out, std::string& error);

}  // namespace game
