/*
 * Shifts each live rect by a height and back; no offset is remembered, so a SetHeight is undone
 * only by ResetDefaultHeight with the same value.
 */
#include "meta/AdjustHeader.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectLayout.h"

namespace meta {

void AdjustHeader::onCreate() { instance = this; }

void AdjustHeader::SetHeight(float height) {
    for (auto& rect : rectTransforms)
        if (rect) rect->anchoredPosition.y -= height;
}

void AdjustHeader::ResetDefaultHeight(float height) {
    for (auto& rect : rectTransforms)
        if (rect) rect->anchoredPosition.y += height;
}

}  // namespace meta
