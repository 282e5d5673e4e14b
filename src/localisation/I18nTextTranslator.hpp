#pragma once
#include <string>

#include "platform/Component.hpp"

namespace mt {

// Puts the text of a language-table key into the text widget of its object when the object starts.
// "ISOCode" shows the device language's code instead.
class I18nTextTranslator : public ComponentOf<I18nTextTranslator> {
public:
    std::string TextId;  // set by scene data

    void Start() override;
};

}  // namespace mt
