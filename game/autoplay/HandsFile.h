#pragma once
// Kinds of human hands for HumanHands, read from a hands file:
//
//     {"hands": [{"name": "steady",
//                 "firstTap": [0.8, 2.5],
//                 "hold": {"mean": 0.6, "spread": 0.12, "min": 0.05, "max": 2},
//                 "early": {"chance": 0.1, "hold": [0.15, 0.4]},
//                 "late": {"chance": 0.08, "hold": [0.9, 1.4]},
//                 "pause": {"median": 0.6, "spread": 0.5, "min": 0.1, "max": 6,
//                           "long": {"chance": 0.08, "seconds": [1.5, 4]}},
//                 "touch": {"at": [540, 700], "spread": 30}}]}
//
// "name", "hold" and "pause" are required; everything else, and "min", "max" and "spread"
// inside them, may be left out for HandsKind's own values. Seconds are 0 to 60, chances 0 to 1
// (early and late together at most 1), pixels within the 1080 x 1920 screen. A bad file gets an
// error naming the file, the JSON path and what was expected, and leaves the list as it was.
#include <string>
#include <vector>

#include "game/autoplay/HumanHands.h"

namespace game {

bool LoadHandsKinds(const std::string& path, std::vector<HandsKind>& out, std::string& error);
bool ParseHandsKinds(const std::string& json, const std::string& fileName,
                     std::vector<HandsKind>& out, std::string& error);

}  // namespace game
