/*
 * Stacks the active children of a box along one axis and can size the box around them. Relayout
 * first measures the children, then lets an enabled fitter on the same object resize the box, and
 * places the children last, because the starting edges come from the final box size. Positions are
 * rectangle centres, so edges and pivot points are reached through half sizes.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/richtext/RichText.h"

namespace engine {

namespace {

Vec2 PivotOffset(const Transform& t, Vec2 pivot) {
    return {(pivot.x - 0.5f) * t.size.x * t.localScale.x, (pivot.y - 0.5f) * t.size.y * t.localScale.y};
}

// The size a child asks for: its layout element's, else its own; a rich text as tall as its lines.
Vec2 WantedSize(const GameObject& child) {
    Vec2 size = child.transform.size;
    auto* element = child.GetComponent<LayoutElement>();
    if (element && element->enabled) {
        if (element->preferredWidth >= 0) size.x = element->preferredWidth;
        if (element->minWidth >= 0) size.x = std::max(size.x, element->minWidth);
    }
    // Runs once the width is settled, since the text's height is asked for at that width, and
    // before the element's heights, which can replace or raise it.
    if (auto* text = child.GetComponent<RichText>()) size.y = text->PreferredHeight(size.x);
    if (element && element->enabled) {
        if (element->preferredHeight >= 0) size.y = element->preferredHeight;
        if (element->minHeight >= 0) size.y = std::max(size.y, element->minHeight);
    }
    return size;
}

} // namespace

void ContentSizeFitter::PlaceByPivot(Transform& t, Vec2 pivot, Vec3 localPosition) {
    Vec2 offset = PivotOffset(t, pivot);
    t.localPosition = {localPosition.x - offset.x, localPosition.y - offset.y, localPosition.z};
}

Vec3 ContentSizeFitter::PivotPosition(const Transform& t, Vec2 pivot) {
    Vec2 offset = PivotOffset(t, pivot);
    return {t.localPosition.x + offset.x, t.localPosition.y + offset.y, t.localPosition.z};
}

void LayoutGroup::Relayout() {
    Transform& box = transform();
    const bool vertical = direction == Direction::Vertical;
    struct Entry {
        Transform* child;
        Vec2 size;  // its own units
        Vec2 taken; // in the box's units, scale applied
    };
    std::vector<Entry> entries;
    Vec2 content;
    for (Transform* child : box.Children()) {
        if (!child->gameObject->ActiveSelf()) continue;
        Vec2 size = WantedSize(*child->gameObject);
        Vec2 taken{size.x * std::abs(child->localScale.x), size.y * std::abs(child->localScale.y)};
        if (vertical) {
            content.x = std::max(content.x, taken.x);
            // Spacing goes only between children: heights 20 and 30 with spacing 5 give 55.
            content.y += taken.y + (entries.empty() ? 0 : spacing);
        } else {
            content.x += taken.x + (entries.empty() ? 0 : spacing);
            content.y = std::max(content.y, taken.y);
        }
        entries.push_back({child, size, taken});
    }

    if (auto* fitter = gameObject->GetComponent<ContentSizeFitter>(); fitter && fitter->enabled) {
        // Taken before the size changes: at pivot y 1 and scale 1, a box growing from 100 to 160
        // has its centre lowered by 30, so its top edge stays put.
        Vec3 anchor = ContentSizeFitter::PivotPosition(box, fitter->pivot);
        if (fitter->horizontalFit != FitMode::Unconstrained)
            box.size.x = content.x + float(padding.left + padding.right);
        if (fitter->verticalFit != FitMode::Unconstrained) box.size.y = content.y + float(padding.top + padding.bottom);
        ContentSizeFitter::PlaceByPivot(box, fitter->pivot, anchor);
    }

    float x = -box.size.x / 2 + float(padding.left);
    float y = box.size.y / 2 - float(padding.top);
    for (const Entry& e : entries) {
        e.child->size = e.size;
        Vec3& at = e.child->localPosition;
        Vec2 nudge;
        if (auto* element = e.child->gameObject->GetComponent<LayoutElement>(); element && element->enabled)
            nudge = element->offset;
        // The nudge shifts this child alone; x and y advance without it, so its siblings keep
        // their places. Without padding or nudge, a vertical box 100 tall puts a first child 20
        // tall at y 40.
        at.x = x + e.taken.x / 2 + nudge.x;
        at.y = y - e.taken.y / 2 + nudge.y;
        if (vertical)
            y -= e.taken.y + spacing;
        else
            x += e.taken.x + spacing;
    }
}

} // namespace engine
