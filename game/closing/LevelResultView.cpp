/*
 * Fills three text fields when the level ends. The score comes from a copy stored when part two
 * ended, while the multiplier is read from the coin creator only at the level's end. Each line
 * goes through Fill, which translates a format and then puts the number in.
 */
#include "game/closing/LevelResultView.h"

#include "game/closing/FinalHitCoinsCreator.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"
#include "game/level/Words.h"

using namespace engine;

namespace game {

void LevelResultView::Describe(FieldVisitor& v) {
    v("_scoreText", _scoreText);
    v("_scoreFormat", _scoreFormat);
    v("_multiplierText", _multiplierText);
    v("_multiplierFormat", _multiplierFormat);
    v("_noCoinsMessage", _noCoinsMessage);
    v("_coinsText", _coinsText);
    v("_coinsFormat", _coinsFormat);
}

void LevelResultView::Start() {
    if (LevelManager* level = LevelManager::main.Get()) {
        level->OnSecondPartEndedEvent.Add(this, &LevelResultView::TakeScore);
        level->OnLevelEnd.Add(this, &LevelResultView::Show);
    }
}

// The format as the player reads it (the scene writes English).
std::string LevelResultView::Fill(const std::string& english, int n) {
    static const std::string kMark = "{n}";
    const std::string format = Words::Translate(english);
    const std::string number = std::to_string(n);
    std::string out;
    size_t from = 0;
    // The search goes on in the format after each mark, not in the output. With "X{n}" and 3, the
    // mark is found at 1, "X3" is written and `from` becomes 4, leaving an empty tail.
    for (size_t at = format.find(kMark); at != std::string::npos; at = format.find(kMark, from)) {
        out += format.substr(from, at - from) + number;
        from = at + kMark.size();
    }
    return out + format.substr(from);
}

void LevelResultView::TakeScore() {
    // Taken as part two ends, before the piggy bank starts counting the score down.
    if (LevelProgress* progress = LevelProgress::main.Get()) {
        // Kept apart from the score because a stored 0 is valid and must not read as "nothing
        // taken".
        _cashed = true;
        _cashedScore = progress->Score();
    }
}

void LevelResultView::Show() {
    int score = _cashedScore;
    // A level that ends before part two has ended shows the live score.
    if (!_cashed)
        if (LevelProgress* progress = LevelProgress::main.Get())
            score = progress->Score();
    FinalHitCoinsCreator* creator = FinalHitCoinsCreator::main.Get();
    // With no creator this is 0, which selects the no-coins message and gives "+0" under the
    // default coins format.
    const int multiplier = creator ? creator->Multiplier() : 0;
    SetText(_scoreText, Fill(_scoreFormat, score));
    // A platform grants its multiplier as coins: the same number twice, said two ways.
    SetText(_multiplierText,
            multiplier > 0 ? Fill(_multiplierFormat, multiplier) : Fill(_noCoinsMessage, score));
    SetText(_coinsText, Fill(_coinsFormat, multiplier));
}

void LevelResultView::SetText(const Handle<Text>& text, const std::string& value) {
    if (Text* t = text.Get())
        t->text = value;
}

}  // namespace game
