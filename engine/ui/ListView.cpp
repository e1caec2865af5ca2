/*
 * Shows a long list with few row objects by moving them between indexes as the content scrolls.
 * Init stores the fill callback, and SetRowCount sizes the content, clamps its offset and rebuilds
 * the rows. After that LateUpdate compares the content's y with lastOffset_ and calls UpdateRows
 * when it moved. UpdateRows sorts row objects between shown_ (in view) and spare_ (hidden, for
 * reuse), with TakeRow supplying missing ones.
 */
#include "engine/ui/ListView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ScrollRect* ListView::Scroll() const {
    return gameObject().GetComponent<ScrollRect>();
}

int ListView::Lines() const {
    const int cols = std::max(1, columns);
    // Rounds up, so a part-filled line counts: 10 rows in 3 columns give (10 + 2) / 3 = 4 lines,
    // and 0 rows give 0.
    return (rowCount_ + cols - 1) / cols;
}

void ListView::Init(int rowCount, FillFn fill) {
    fill_ = std::move(fill);
    ScrollRect* scroll = Scroll();
    if (!scroll || !scroll->content.Get()) {
        log::Error().error("ListView on \"{}\" needs a ScrollRect with content",
                           gameObject().name());
        return;
    }
    // The viewport size comes from the layout; a list built this frame has none yet.
    if (scroll->ViewRect().size.y <= 0.0f) UpdateLayout(world());
    // Must precede SetRowCount, which picks the rows to build from this offset.
    scroll->content->anchoredPosition.y = 0.0f;
    SetRowCount(rowCount);
}

void ListView::SetRowCount(int rowCount) {
    rowCount_ = std::max(0, rowCount);
    // The order matters: ClampContent measures the content's new size, and UpdateRows reads the
    // clamped offset. Rows are refilled because an index may now stand for other data.
    ResizeContent();
    if (ScrollRect* s = Scroll()) s->ClampContent();
    UpdateRows(true);
}

void ListView::ResizeContent() {
    ScrollRect* scroll = Scroll();
    RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    if (!content) return;
    // Top-stretched: offset y 0 shows the first line, growing y scrolls down the list.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->pivot = {0.5f, 1.0f};
    const int lines = Lines();
    // The last line has no spacing below it: 4 lines of height 100 and spacing 10 give 4 * 110 -
    // 10 = 430. Width 0 between anchors 0 and 1 means the parent's full width.
    content->sizeDelta = {0.0f, lines > 0 ? lines * Pitch() - spacing : 0.0f};
    content->anchoredPosition.x = 0.0f;
}

void ListView::ScrollToRow(int index) {
    ScrollRect* scroll = Scroll();
    RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    if (!content) return;
    const int line = std::max(0, index) / std::max(1, columns);
    content->anchoredPosition.y = static_cast<float>(line) * Pitch();
    scroll->ClampContent();
    UpdateRows(false);
}

void ListView::RefreshVisible() {
    UpdateRows(true);
}

void ListView::LateUpdate() {
    ScrollRect* scroll = Scroll();
    RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    if (content && content->anchoredPosition.y != lastOffset_) UpdateRows(false);
}

void ListView::UpdateRows(bool refill) {
    ScrollRect* scroll = Scroll();
    RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    if (!content || Pitch() <= 0.0f) return;
    const float offset = std::max(0.0f, content->anchoredPosition.y);
    // Keeps the raw value, not the one raised to 0, because LateUpdate compares it with the raw y.
    lastOffset_ = content->anchoredPosition.y;
    const int cols = std::max(1, columns);
    const float viewHeight = scroll->ViewRect().size.y;
    const int firstLine = static_cast<int>(std::floor(offset / Pitch()));
    // Lines touched by the viewport, plus one spare so a row is ready before it shows.
    const int lineCount = static_cast<int>(std::ceil(viewHeight / Pitch())) + 1;
    // With pitch 110, view height 400, offset 250 and 3 columns, firstLine is 2 and lineCount 4 +
    // 1 = 5, so items 6 to 20 are wanted. Both bounds stop at rowCount_, and end is exclusive.
    const int first = std::min(rowCount_, firstLine * cols);
    const int end = std::min(rowCount_, (firstLine + lineCount) * cols);

    // Rows leaving the range go to spare_ before new ones are needed, so TakeRow can reuse them in
    // the same pass. Rows whose object is gone are dropped.
    std::vector<Row> kept;
    for (Row& r : shown_) {
        GameObject* obj = r.object.Get();
        if (!obj) continue;
        if (r.index >= first && r.index < end) {
            kept.push_back(r);
        } else {
            obj->SetActive(false);
            spare_.push_back(r.object);
        }
    }
    shown_.clear();
    // Going up by index keeps shown_ sorted, which VisibleIndexes relies on.
    for (int i = first; i < end; ++i) {
        auto it =
            std::find_if(kept.begin(), kept.end(), [&](const Row& r) { return r.index == i; });
        if (it != kept.end()) {
            shown_.push_back(*it);
            // Kept rows are placed again too, so changed columns, widths or heights take effect.
            Place(*it->object.Get(), i);
            if (refill) Fill(*it->object.Get(), i);
            continue;
        }
        GameObject* row = TakeRow();
        if (!row) return;
        shown_.push_back({i, ObjectRef(row)});
        Place(*row, i);
        row->SetActive(true);
        Fill(*row, i);
    }
}

GameObject* ListView::TakeRow() {
    while (!spare_.empty()) {
        GameObject* obj = spare_.back().Get();
        spare_.pop_back();
        if (obj) return obj;
    }
    GameObject* tmpl = rowTemplate.Get();
    RectTransform* content = Scroll() ? Scroll()->content.Get() : nullptr;
    if (!tmpl || !content) {
        log::Error().error("ListView on \"{}\" has no row template", gameObject().name());
        return nullptr;
    }
    GameObject* row = world().Instantiate(*tmpl, &content->gameObject());
    // Place uses the RectTransform without a null check, so a row made from a template without one
    // gets it here.
    if (!row->GetComponent<RectTransform>()) row->AddComponent<RectTransform>();
    return row;
}

void ListView::Place(GameObject& row, int index) {
    auto* rt = row.GetComponent<RectTransform>();
    const int cols = std::max(1, columns);
    float colWidth = columnWidth;
    // With no width set, a viewport 600 wide and 3 columns give 200 each.
    if (colWidth <= 0.0f) colWidth = Scroll()->ViewRect().size.x / static_cast<float>(cols);
    rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt->pivot = {0.0f, 1.0f};
    rt->sizeDelta.y = rowHeight;
    // Offsets run from the content's top-left corner with y pointing up, hence the minus. Index 7
    // with 3 columns of 200 and pitch 110 lands at (200, -220).
    rt->anchoredPosition = {static_cast<float>(index % cols) * colWidth,
                            -static_cast<float>(index / cols) * Pitch()};
}

void ListView::Fill(GameObject& row, int index) {
    if (!fill_) return;
    world().SafeCall(*this, "ListView fill", [&] { fill_(row, index); });
}

}  // namespace engine::ui

namespace engine::ui {

GameObject* ListView::RowAt(int index) const {
    for (const Row& r : shown_)
        if (r.index == index) return r.object.Get();
    return nullptr;
}

std::vector<int> ListView::VisibleIndexes() const {
    std::vector<int> out;
    for (const Row& r : shown_)
        if (r.object.Get()) out.push_back(r.index);
    return out;
}

}  // namespace engine::ui
