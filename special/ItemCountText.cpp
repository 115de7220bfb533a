#include "special/ItemCountText.h"

#include "core/TextNumber.h"
#include "special/ItemController.h"

void ItemCountText::Update() {
    engine::Text* text = amountText.Get();
    if (!text) return;
    int shown = ItemController::GetItemAmount(type);
    // a text is re-rasterised when it changes: write only a new count
    std::string wanted = TextNumber::Format(shown);
    if (text->text != wanted) text->text = std::move(wanted);
}
