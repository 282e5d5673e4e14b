#pragma once
#include "platform/Component.hpp"

namespace mt {

// The hidden number a picture of the Calculus grid stands for.
class Element : public ComponentOf<Element> {
public:
    int value = 0;
};

}  // namespace mt
