#pragma once
// A recycling vertical list on a ScrollRect object: only the rows in view (plus one spare
// line) exist as objects; rows that scroll out are reused for the ones that scroll in, and
// the fill callback is called whenever a row object is shown for an index.
//
// Rows are copies of rowTemplate placed under the scroll view's content, `columns` to a
// line, top-left first. Item i sits on line i / columns.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"

#include <functional>
#include <vector>

namespace engine::ui {

class ScrollRect;

// What a copy of ListView carries.
struct ListViewSettings {
    using FillFn = std::function<void(GameObject& row, int index)>;

    ObjectRef rowTemplate;
    float rowHeight = 100.0f;
    float spacing = 0.0f;
    int columns = 1;
    float columnWidth = 0.0f;  // 0: the viewport width divided by columns
};

// ListView's own run-time bookkeeping; a copy starts from these values.
struct ListViewOwnState {
    struct Row {
        int index;
        ObjectRef object;
    };
    ListViewSettings::FillFn fill_;
    int rowCount_ = 0;
    float lastOffset_ = -1.0f;
    std::vector<Row> shown_;
    std::vector<ObjectRef> spare_;
};

class ListView : public engine::Component,
                 public ListViewSettings,
                 private engine::FreshOnCopy<ListViewOwnState> {
  public:
    ListView() = default;
    // Settings only: the copy builds its own rows and needs its own fill callback.

    // Sets the rows and the callback, shows the top of the list.
    void Init(int rowCount, FillFn fill);
    void SetRowCount(int rowCount);
    int rowCount() const { return rowCount_; }
    // Makes row `index` the first visible one (as far as the list's end allows).
    void ScrollToRow(int index);
    // Calls the fill callback again for every visible row.
    void RefreshVisible();

    // The row object showing index, or null when it is not in view.
    GameObject* RowAt(int index) const;
    // Indexes of the rows that exist, ascending.
    std::vector<int> VisibleIndexes() const;
    // Row objects made so far (shown or kept for reuse).
    size_t rowObjectCount() const { return shown_.size() + spare_.size(); }

    void LateUpdate() override;

  private:
    ScrollRect* Scroll() const;
    float Pitch() const { return rowHeight + spacing; }
    int Lines() const;
    void ResizeContent();
    // Brings the row objects in line with the scroll position; refill refills kept rows too.
    void UpdateRows(bool refill);
    GameObject* TakeRow();
    void Place(GameObject& row, int index);
    void Fill(GameObject& row, int index);
};

}  // namespace engine::ui
