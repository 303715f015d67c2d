#pragma once
// What the end panel says about the level just played: the score that was cashed as part two
// ended, the multiplier of the platform the leading coin stopped over, and the coins that
// platform granted. When nothing could be launched (too little score for one coin) the
// multiplier line says why instead. Every text is scene data; "{n}" in one stands for its
// number.
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace game {

class LevelResultView : public engine::Component {
    ENGINE_COMPONENT(LevelResultView)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Start() override;

    // `format` with every "{n}" replaced by `n`.
    static std::string Fill(const std::string& format, int n);

private:
    engine::Handle<engine::Text> _scoreText;
    std::string _scoreFormat = "{n}";
    engine::Handle<engine::Text> _multiplierText;
    std::string _multiplierFormat = "X{n}";
    std::string _noCoinsMessage;
    engine::Handle<engine::Text> _coinsText;
    std::string _coinsFormat = "+{n}";

    bool _cashed = false;  // part two has ended and its score was taken
    int _cashedScore = 0;

    void TakeScore();
    void Show();
    static void SetText(const engine::Handle<engine::Text>& text, const std::string& value);
};

}  // namespace game
