#include "localisation/I18nTextTranslator.hpp"

#include "localisation/I18n.hpp"
#include "platform/Object.hpp"
#include "platform/Ui.hpp"

namespace mt {

void I18nTextTranslator::Start() {
    auto* widget = GetComponent<Text>();
    if (widget == nullptr) return;
    // A key the table lacks raises here, so the widget keeps the text scene data gave it.
    widget->text = TextId == "ISOCode" ? I18n::GetLanguage() : I18n::Text(TextId);
}

}  // namespace mt
