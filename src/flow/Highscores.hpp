#pragma once
#include "platform/Component.hpp"
#include "platform/Ui.hpp"

namespace mt {

// The statistics panel of the menu: the stored best points of each game.
class Highscores : public ComponentOf<Highscores> {
public:
    Ref<Text> calculus;  // set by scene data
    Ref<Text> flash;
    Ref<Text> shopping;

    void Start() override { LoadScores(); }
    void LoadScores();

    void RemapReferences(const CloneMap& map) override {
        map.Remap(calculus);
        map.Remap(flash);
        map.Remap(shopping);
    }
};

}  // namespace mt
