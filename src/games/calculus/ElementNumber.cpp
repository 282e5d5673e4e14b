/*
 * Finds the text widget once and rewrites it from value each frame.
 */
#include "games/calculus/ElementNumber.hpp"

#include <string>

namespace mt {

void ElementNumber::Start() { numberText = GetObject().GetComponentInChildren<Text>(); }

void ElementNumber::Update() { numberText->text = std::to_string(value); }

}  // namespace mt
