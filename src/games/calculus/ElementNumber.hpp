#pragma once
#include "platform/Object.hpp"
#include "platform/Ui.hpp"

namespace mt {

// Shows a fixed number in the first text widget of its object or of its children.
class ElementNumber : public ComponentOf<ElementNumber> {
public:
    int value = 999999;
    Ref<Text> numberText;

    void Start() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(numberText); }
};

}  // namespace mt
