#include "UiFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace engine::ui::test {
namespace {

std::vector<int> Range(int first, int count) {
    std::vector<int> v(count);
    std::iota(v.begin(), v.end(), first);
    return v;
}

// A 600 x 400 viewport centred on screen (top edge at y 840), rows 100 high with 20 spacing:
// four lines touch the viewport, plus one spare.
struct ListScene : UiFixture {
    ListView* list = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<int> filled;

    explicit ListScene(int columns = 1, int rows = 50) {
        Image* view = Panel("mList", canvas, {600, 400});
        view->gameObject().AddComponent<RectMask>();
        scroll = view->gameObject().AddComponent<ScrollRect>();
        GameObject* content = CreateWidget(world, "content", &view->gameObject());
        scroll->content = Ref<RectTransform>(content->GetComponent<RectTransform>());
        GameObject* row = CreateWidget(world, "item", canvas, {600 / columns, 100});
        row->AddComponent<Image>();
        AddWidget<Text>(world, "Text", row, {100, 40});
        row->SetActive(false);

        list = view->gameObject().AddComponent<ListView>();
        list->rowTemplate = row;
        list->rowHeight = 100;
        list->spacing = 20;
        list->columns = columns;
        list->Init(rows, [this](GameObject& r, int index) {
            filled.push_back(index);
            r.Find("Text")->GetComponent<Text>()->SetText(std::to_string(index + 1));
        });
    }
    std::string Label(int index) const {
        GameObject* r = list->RowAt(index);
        return r ? r->Find("Text")->GetComponent<Text>()->text() : "(none)";
    }
};

TEST(UiListView, MakesOnlyTheVisibleRowsAndRecyclesThemWhenDragged) {
    ListScene s;
    EXPECT_EQ(s.list->VisibleIndexes(), Range(0, 5));
    EXPECT_EQ(s.list->rowObjectCount(), 5u);
    EXPECT_EQ(s.filled, Range(0, 5));
    EXPECT_EQ(s.Label(3), "4");

    // Drag up by 250 px: line 2 (offset 240) is now the first line touching the top.
    s.filled.clear();
    s.Drag({360, 600}, {360, 850});
    EXPECT_FLOAT_EQ(s.scroll->content->anchoredPosition.y, 250.0f);
    EXPECT_EQ(s.list->VisibleIndexes(), Range(2, 5));
    EXPECT_EQ(s.filled, Range(5, 2));  // only the rows that came in are filled
    EXPECT_EQ(s.list->rowObjectCount(), 5u);
    EXPECT_EQ(s.Label(6), "7");

    // Dragging past the top stops at the first row.
    s.Drag({360, 800}, {360, 100});
    EXPECT_FLOAT_EQ(s.scroll->content->anchoredPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 1.0f);
}

TEST(UiListView, ScrollToRowMakesItFirstAsFarAsTheEndAllows) {
    struct Case {
        int columns, rows, target;
        int first;  // first index shown
    } cases[] = {
        {1, 50, 20, 20},
        {1, 50, -3, 0},   // below the start: the list shows its first row
        {1, 50, 49, 46},  // the last rows cannot scroll to the top
        {3, 60, 7, 6},    // item 7 sits on line 2, which starts with item 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns to " << c.target);
        ListScene s(c.columns, c.rows);
        s.list->ScrollToRow(c.target);
        const std::vector<int> shown = s.list->VisibleIndexes();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), c.first);
        EXPECT_EQ(s.Label(c.first), std::to_string(c.first + 1));
        EXPECT_LE(s.list->rowObjectCount(), static_cast<size_t>(5 * c.columns));
    }
}

TEST(UiListView, RefreshRefillsEveryVisibleRowAndTheMaskStopsHiddenRows) {
    ListScene s;
    s.list->ScrollToRow(10);
    s.filled.clear();
    s.list->RefreshVisible();
    EXPECT_EQ(s.filled, Range(10, 5));
    // Row 14 is the spare line below the viewport: it exists but cannot be hit.
    ASSERT_NE(s.list->RowAt(14), nullptr);
    const glm::vec2 inSpare = s.list->RowAt(14)->GetComponent<RectTransform>()->screenCenter();
    EXPECT_LT(inSpare.y, 440.0f);
    EXPECT_EQ(s.events.FirstHitAt(inSpare), nullptr);
}

TEST(UiToast, RunsOnUnscaledTimeAndANewToastReplacesTheOld) {
    UiFixture s;
    s.world.time().timeScale = 0.0f;  // a rewarded advert pauses the game
    ShowToast(s.world, "Not enough space!", 1.5f);
    EXPECT_EQ(CurrentToast(s.world), "Not enough space!");
    for (int i = 0; i < 70; ++i) s.world.Step(0.02f);  // 1.4 s
    EXPECT_EQ(CurrentToast(s.world), "Not enough space!");

    ShowToast(s.world, "Purchase successful", 1.5f);  // replaces, with a fresh 1.5 s
    EXPECT_EQ(CurrentToast(s.world), "Purchase successful");
    for (int i = 0; i < 70; ++i) s.world.Step(0.02f);
    EXPECT_EQ(CurrentToast(s.world), "Purchase successful");
    for (int i = 0; i < 6; ++i) s.world.Step(0.02f);
    EXPECT_EQ(CurrentToast(s.world), "");
    EXPECT_EQ(s.world.FindObjectsOfType<ToastView>().size(), 1u);
}

TEST(UiToast, NeverBlocksATapOnWhatIsBeneath) {
    UiFixture s;
    int clicks = 0;
    s.MakeButton("buy", s.canvas, {720, 1280}, {}, &clicks);
    ShowToast(s.world, "Loding...", 1.5f);
    s.Tap({360, 340});  // where the toast sits
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s.events.FirstHitAt({360, 340})->name(), "buy");
}

}  // namespace
}  // namespace engine::ui::test
