// The IME mark editor's rules: the grids against the mark lists, the
// in-place editor per row and its clamps, Escape, the header fill, what each
// change refreshes, the font sizes and the big-cursor preview. Portable.
#include <gtest/gtest.h>

#include <string>

#include "ui/logic/ime_marks.h"

namespace {

TMarkList SampleList() {
  TMarkList l{};
  for (int i = 0; i < CursorKindCount; ++i) l[static_cast<std::size_t>(i)] = {std::wstring(1, L'a' + i), i, 20 - i};
  l[5] = {L"あ", 15, 9};
  return l;
}

// A grid filled from a record whose lists differ from each other.
struct MarkGrid : ::testing::TestWithParam<TMarkGridKind> {
  void SetUp() override {
    s.ImeMarkNLst = SampleList();
    s.ImeMarkBLst = SampleList();
    s.ImeMarkBLst[0].Mark = L"B";
    grid.Fill(grid.ListOf(s));
  }
  TMarkList& List() { return grid.ListOf(s); }
  // The user's double-click, typing and leaving the editor.
  TMarkRefresh Type(int col, int row, const std::wstring& text, std::int32_t cursorWidth = 32) {
    EXPECT_TRUE(grid.BeginEdit(col, row));
    return grid.EndEdit(text, cursorWidth, s);
  }
  TACFSetting s;
  TMarkGridModel grid{GetParam()};
};

TEST_P(MarkGrid, FillsFromItsOwnListAndReadsBack) {
  EXPECT_EQ(grid.Cell(0, 0), L"文字");
  EXPECT_EQ(grid.Cell(0, 1), L"X座標");
  EXPECT_EQ(grid.Cell(0, 2), L"Y座標");
  EXPECT_EQ(grid.Cell(1, 0), GetParam() == TMarkGridKind::Big ? L"B" : L"a");
  EXPECT_EQ(grid.Cell(6, 0), L"あ");
  EXPECT_EQ(grid.Cell(6, 1), L"15");
  EXPECT_EQ(grid.Cell(14, 2), L"7");

  // Invalid coordinate text reads as 0; the text row is taken as it stands.
  grid.SetCell(3, 1, L"x1");
  grid.SetCell(3, 2, L"");
  grid.SetCell(4, 0, L" ");
  TMarkList read = List();
  grid.ApplyTo(read);
  TMarkList expected = List();
  expected[2].X = 0, expected[2].Y = 0, expected[3].Mark = L" ";
  EXPECT_EQ(read, expected);
}

TEST_P(MarkGrid, EditorOpensOnCellsOnlyWithTheRowsLimitAndInputMethod) {
  const bool big = GetParam() == TMarkGridKind::Big;
  EXPECT_FALSE(grid.BeginEdit(0, 1)) << "the header column has no editor";
  EXPECT_FALSE(grid.Editing());
  EXPECT_EQ(grid.BeginEdit(14, 0), (TMarkEditorMode{2, true}));
  EXPECT_EQ(grid.BeginEdit(1, 1), (TMarkEditorMode{big ? 3 : 2, false}));
  EXPECT_EQ(grid.BeginEdit(7, 2), (TMarkEditorMode{big ? 3 : 2, false}));
  EXPECT_TRUE(grid.Editing());
  EXPECT_EQ(grid.EditCol(), 7);
  EXPECT_EQ(grid.EditRow(), 2);
}

TEST_P(MarkGrid, EscapeKeepsCellAndRecordAndChangingUntouched) {
  const TACFSetting before = s;
  ASSERT_TRUE(grid.BeginEdit(2, 1));
  EXPECT_EQ(grid.CancelEdit(), L"1");
  // The editor got the old text back, then lost the focus.
  EXPECT_EQ(grid.EndEdit(L"1", 32, s), TMarkRefresh{});
  EXPECT_EQ(grid.Cell(2, 1), L"1");
  EXPECT_FALSE(grid.Editing());
  EXPECT_EQ(s, before);
  // The cancel mark ends with its edit.
  EXPECT_TRUE(Type(2, 1, L"5").Apply);
  EXPECT_EQ(List()[1].X, 5);
}

TEST_P(MarkGrid, MarkTextEditWritesCellAndList) {
  const TMarkRefresh r = Type(9, 0, L"カ");
  EXPECT_EQ(grid.Cell(9, 0), L"カ");
  EXPECT_EQ(List()[8].Mark, L"カ");
  EXPECT_TRUE(s.Changing);
  EXPECT_TRUE(r.Apply);
}

TEST_P(MarkGrid, HeaderDoubleClickCopiesColumnOneAcrossItsRow) {
  grid.SetCell(1, 0, L"ア");
  const TMarkRefresh r = grid.FillRow(0, s);
  for (int c = 1; c < MarkGridCols; ++c) {
    EXPECT_EQ(grid.Cell(c, 0), L"ア") << c;
    EXPECT_EQ(List()[static_cast<std::size_t>(c - 1)].Mark, L"ア") << c;
  }
  EXPECT_EQ(grid.Cell(5, 1), L"4") << "other rows stay";
  EXPECT_TRUE(s.Changing);
  const bool normal = GetParam() == TMarkGridKind::Normal;
  // As an edit of the row: the big grid's text reloads the big cursor.
  EXPECT_EQ(r, (TMarkRefresh{true, !normal, normal, normal}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, MarkGrid, ::testing::Values(TMarkGridKind::Normal, TMarkGridKind::Big),
                         [](const auto& p) { return p.param == TMarkGridKind::Normal ? "Normal" : "Big"; });

TEST(MarkGridClamp, CoordinatesOnLeavingTheEditor) {
  using K = TMarkGridKind;
  struct Case {
    K kind;
    const wchar_t* typed;
    std::int32_t width;
    const wchar_t* stored;
  } const cases[] = {
      {K::Normal, L"-5", 32, L"0"},  {K::Normal, L"99", 32, L"31"}, {K::Normal, L"31", 32, L"31"},
      {K::Normal, L"32", 32, L"31"}, {K::Normal, L"48", 64, L"48"}, {K::Normal, L"ab", 32, L"0"},
      {K::Normal, L"", 32, L"0"},    {K::Normal, L"07", 32, L"7"},  {K::Normal, L"5", 0, L"0"},
      {K::Big, L"-1", 32, L"0"},     {K::Big, L"999", 32, L"999"},  {K::Big, L"1000", 32, L"0"},
      {K::Big, L"40", 32, L"40"},    {K::Big, L"x", 32, L"0"},
  };
  for (const Case& c : cases) {
    TACFSetting s;
    TMarkGridModel grid(c.kind);
    ASSERT_TRUE(grid.BeginEdit(4, MarkRowX));
    grid.EndEdit(c.typed, c.width, s);
    EXPECT_EQ(grid.Cell(4, MarkRowX), c.stored) << c.typed << " width " << c.width;
    EXPECT_EQ(grid.ListOf(s)[3].X, MarkTextToInt(c.stored)) << c.typed;
  }
}

TEST(MarkGridRefresh, WhatEachEditRefreshes) {
  struct Case {
    TMarkGridKind kind;
    int row;
    TMarkRefresh expected;
  } const cases[] = {
      {TMarkGridKind::Normal, MarkRowText, {true, false, true, true}},
      {TMarkGridKind::Normal, MarkRowX, {true, false, true, true}},
      {TMarkGridKind::Normal, MarkRowY, {true, false, true, true}},
      {TMarkGridKind::Big, MarkRowText, {true, true, false, false}},
      {TMarkGridKind::Big, MarkRowX, {true, false, false, false}},
      {TMarkGridKind::Big, MarkRowY, {true, false, false, false}},
  };
  for (const Case& c : cases) {
    TACFSetting s;
    TMarkGridModel grid(c.kind);
    ASSERT_TRUE(grid.BeginEdit(3, c.row));
    EXPECT_EQ(grid.EndEdit(L"1", 32, s), c.expected) << static_cast<int>(c.kind) << " row " << c.row;
  }
}

TEST(MarkGridRefresh, FocusLostWithoutAnOpenEditorDoesNothing) {
  TACFSetting s;
  TMarkGridModel grid(TMarkGridKind::Normal);
  EXPECT_EQ(grid.EndEdit(L"9", 32, s), TMarkRefresh{});
  EXPECT_FALSE(s.Changing);
}

TEST(MarkFontSize, ExitRules) {
  struct Case {
    bool big;
    const wchar_t* typed;
    const wchar_t* shown;
  } const cases[] = {
      {false, L"20", L"16"}, {false, L"5", L"8"}, {false, L"", L"8"},   {false, L"8", L"8"},
      {false, L"16", L"16"}, {false, L"12", L"12"}, {false, L"17", L"16"},
      {true, L"5", L"11"},   {true, L"40", L"40"},  {true, L"", L"11"},  {true, L"7", L"11"}, {true, L"8", L"8"},
      {true, L"99", L"99"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.big ? BigMarkSizeOnExit(c.typed) : NormalMarkSizeOnExit(c.typed), c.shown)
        << (c.big ? "big " : "normal ") << c.typed;
}

TEST(MarkPreview, FollowsTheBigGridsFocusAndTheWindowsActivation) {
  using E = TMarkPreviewEvent;
  bool on = false;
  on = MarkPreviewAfter(E::BigGridEnter, true, on);
  EXPECT_TRUE(on);
  on = MarkPreviewAfter(E::WindowDeactivated, true, on);
  EXPECT_FALSE(on) << "another window came to the front";
  on = MarkPreviewAfter(E::WindowActivated, true, on);
  EXPECT_TRUE(on) << "back with the big grid focused";
  on = MarkPreviewAfter(E::BigGridExit, false, on);
  EXPECT_FALSE(on);
  on = MarkPreviewAfter(E::WindowDeactivated, false, on);
  on = MarkPreviewAfter(E::WindowActivated, false, on);
  EXPECT_FALSE(on) << "back with another control focused";
}

TEST(MarkText, ReadAsInteger) {
  EXPECT_EQ(MarkTextToInt(L"-12"), -12);
  EXPECT_EQ(MarkTextToInt(L"+3"), 3);
  EXPECT_EQ(MarkTextToInt(L"-"), 0);
  EXPECT_EQ(MarkTextToInt(L"1 "), 0);
  EXPECT_EQ(MarkTextToInt(L"99999999999"), 0);
  EXPECT_EQ(MarkTextToInt(L"-2147483648"), -2147483647 - 1);
}

}  // namespace
