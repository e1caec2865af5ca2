// The same table of cases against both stores; the SQLite one is reopened afterwards and must
// answer the same again.
#include "TempDir.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::KeyValueStore;
using Value = engine::MemoryStore::Value;

// One step of a case's script. The alternative held in value picks the setter, so the literal's
// type matters: Set("K", 1) ends in SetInt and Set("K", 2.5f) in SetFloat. The kinds other than
// kSet ignore value, and the batch kinds and kDeleteAll ignore key too.
struct Op {
    enum Kind { kSet, kDelete, kDeleteAll, kBegin, kEnd } kind;
    std::string key;
    Value value = 0;
};

Op Set(std::string key, Value value) {
    return {Op::kSet, std::move(key), std::move(value)};
}
Op Delete(std::string key) {
    return {Op::kDelete, std::move(key)};
}
Op DeleteAll() {
    return {Op::kDeleteAll, ""};
}
Op Begin() {
    return {Op::kBegin, ""};
}
Op End() {
    return {Op::kEnd, ""};
}

// The type of the stored value is part of the expectation: 500 means that GetInt finds it and that
// GetFloat and GetString do not.
struct Expect {
    std::string key;
    std::optional<Value> stored;  // nothing: the key is absent
};

struct Case {
    const char* name;
    std::vector<Op> ops;
    std::vector<Expect> expect;
    // Exact number of error lines the steps must log, including any from opening the store. The
    // reopen afterwards must add none.
    size_t errorLines = 0;
};

// The length is given because a string built from the literal alone would end at the embedded NUL
// and hold just "a".
const std::string kNul("a\0b", 3);

// Each row runs on a store of its own, so rows cannot affect one another. In the non-finite row,
// one NaN and two infinities make the 3 expected error lines, while the 2.5 written first must
// survive. The name becomes part of a test name, so it has to be unique and made of letters,
// digits or underscores. kNul must stay defined above this table, since the rows copy it during
// static initialization.
const Case kCases[] = {
    {"AbsentKeyReadsDefault", {}, {{"Missing", std::nullopt}}},
    {"Ints",
     {Set("UserZS", 500), Set("Min", INT_MIN), Set("Max", INT_MAX), Set("Zero", 0)},
     {{"UserZS", 500}, {"Min", INT_MIN}, {"Max", INT_MAX}, {"Zero", 0}}},
    {"Floats",
     {Set("UserJB", 2500.25f), Set("Tiny", 1e-30f), Set("Huge", FLT_MAX), Set("Neg", -0.1f)},
     {{"UserJB", 2500.25f}, {"Tiny", 1e-30f}, {"Huge", FLT_MAX}, {"Neg", -0.1f}}},
    {"Strings",
     {Set("OldLoginTime", std::string("638712345678901234")), Set("Exp", std::string("1e3")),
      Set("Empty", std::string()), Set("Nul", kNul), Set("Utf8", std::string("Grüße ✓"))},
     {{"OldLoginTime", std::string("638712345678901234")},
      {"Exp", std::string("1e3")},
      {"Empty", std::string()},
      {"Nul", kNul},
      {"Utf8", std::string("Grüße ✓")}}},
    {"KeysAreDataNotSql",
     {Set("a'; DROP TABLE kv; --", 1), Set("", 2), Set("k\"ey", 3)},
     {{"a'; DROP TABLE kv; --", 1}, {"", 2}, {"k\"ey", 3}}},
    {"OverwriteKeepsLastValueAndType",
     {Set("K", 1), Set("K", 2.5f), Set("K", std::string("three")), Set("J", 1), Set("J", 9)},
     {{"K", std::string("three")}, {"J", 9}}},
    {"DeleteKeyRemovesOnlyThatKey",
     {Set("A", 1), Set("B", std::string("b")), Delete("A"), Delete("NeverSet")},
     {{"A", std::nullopt}, {"B", std::string("b")}, {"NeverSet", std::nullopt}}},
    {"SetAfterDeleteComesBack", {Set("A", 1), Delete("A"), Set("A", 2.0f)}, {{"A", 2.0f}}},
    {"DeleteAllEmptiesTheStore",
     {Set("A", 1), Set("B", 2.0f), Set("C", std::string("c")), DeleteAll(), Set("D", 4)},
     {{"A", std::nullopt}, {"B", std::nullopt}, {"C", std::nullopt}, {"D", 4}}},
    {"NonFiniteFloatsAreRefusedAndTheOldValueStays",
     {Set("UserJB", 2.5f), Set("UserJB", std::numeric_limits<float>::quiet_NaN()),
      Set("Inf", std::numeric_limits<float>::infinity()),
      Set("NegInf", -std::numeric_limits<float>::infinity())},
     {{"UserJB", 2.5f}, {"Inf", std::nullopt}, {"NegInf", std::nullopt}},
     3},
    {"NegativeZeroIsNotZero", {Set("Z", 0.0f), Set("Z", -0.0f)}, {{"Z", -0.0f}}},
    {"BatchesNestAndCommitTogether",
     {Begin(), Set("UserJB", 12.5f), Begin(), Set("UserJBUnit", 2), End(), Set("UserJB", 13.5f),
      End(), Begin(), End(), Set("After", 1)},
     {{"UserJB", 13.5f}, {"UserJBUnit", 2}, {"After", 1}}},
};

// Batches are opened and closed by plain calls here, with no guard object, so a case has to pair
// its own Begin and End steps.
void Apply(KeyValueStore& store, const Op& op) {
    switch (op.kind) {
        case Op::kSet:
            // A variant holds one alternative at a time, so just one of these three tests succeeds
            // and one setter runs.
            if (auto* i = std::get_if<int>(&op.value)) store.SetInt(op.key, *i);
            if (auto* f = std::get_if<float>(&op.value)) store.SetFloat(op.key, *f);
            if (auto* s = std::get_if<std::string>(&op.value)) store.SetString(op.key, *s);
            break;
        case Op::kDelete:
            store.DeleteKey(op.key);
            break;
        case Op::kDeleteAll:
            store.DeleteAll();
            break;
        case Op::kBegin:
            store.BeginBatch();
            break;
        case Op::kEnd:
            store.EndBatch();
            break;
    }
}

// Every getter is asked, with defaults no case stores: the typed one must give the value,
// the other two their default.
void Check(const KeyValueStore& store, const Expect& e, const char* when) {
    SCOPED_TRACE(std::string(when) + ", key '" + e.key + "'");
    const int intDefault = -7;
    const float floatDefault = -7.5f;
    const std::string stringDefault = "default";
    // Null stands for an absent key. Then i, f and s below are null as well, and each getter has
    // to return its default.
    const Value* v = e.stored ? &*e.stored : nullptr;
    EXPECT_EQ(store.HasKey(e.key), v != nullptr);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    const float* f = v ? std::get_if<float>(v) : nullptr;
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    EXPECT_EQ(store.GetInt(e.key, intDefault), i ? *i : intDefault);
    EXPECT_EQ(store.GetFloat(e.key, floatDefault), f ? *f : floatDefault);
    // -0.0f == 0.0f is true, so the comparison above cannot tell them apart. The sign bit can: a
    // store that skipped writing -0.0f over 0.0f as unchanged would fail here.
    if (f) {
        EXPECT_EQ(std::signbit(store.GetFloat(e.key)), std::signbit(*f));
    }
    EXPECT_EQ(store.GetString(e.key, stringDefault), s ? *s : stringDefault);
}

struct Kind {
    const char* name;
    bool persistent;
};

class StoreCases : public ::testing::TestWithParam<std::tuple<Kind, Case>> {
  protected:
    // The path is the same on each call, so a second SQLite store opened in one test finds what
    // the first left in the file. A second memory store would start empty.
    std::unique_ptr<KeyValueStore> Open() {
        return std::get<0>(GetParam()).persistent ? engine::OpenSqliteStore(dir_.path() / "save.db")
                                                  : engine::MakeMemoryStore();
    }
    // Made anew for each test and destroyed after the test body's locals, so the store is closed
    // before its folder is removed.
    TempDir dir_;
};

TEST_P(StoreCases, ReadsGiveWhatWasWritten) {
    const auto& [kind, c] = GetParam();
    // Capturing starts before the store is opened, so errors logged while opening count as well.
    engine::log::Capture capture;
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (const Op& op : c.ops) Apply(*store, op);
    for (const Expect& e : c.expect) Check(*store, e, "after writes");
    EXPECT_EQ(capture.ErrorLines().size(), c.errorLines)
        << ::testing::PrintToString(capture.ErrorLines());
    // From here on, only errors from closing and reopening are collected.
    capture.Clear();

    if (!kind.persistent) return;
    // The first store must be closed before the second opens. Assigning Open() directly would open
    // the second while the first still had the file.
    store.reset();
    store = Open();
    ASSERT_NE(store, nullptr);
    for (const Expect& e : c.expect) Check(*store, e, "after reopen");
    EXPECT_THAT(capture.ErrorLines(), ::testing::IsEmpty());
}

// Pairs both kinds with each row, so a row added to kCases is tested on both stores without
// further changes.
INSTANTIATE_TEST_SUITE_P(BothStores, StoreCases,
                         ::testing::Combine(::testing::Values(Kind{"Memory", false},
                                                              Kind{"Sqlite", true}),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& param) {
                             // Gives names such as Sqlite_Ints.
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::get<1>(param.param).name;
                         });

}  // namespace
