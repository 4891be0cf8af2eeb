// The application list editor's rules, the string grid model, and definition
// files against the in-memory INI double.
#include <gtest/gtest.h>

#include <chrono>

#include "fake_platform.h"
#include "settings/settings_file.h"
#include "ui/logic/app_list.h"

namespace {

TACFAppList E(std::wstring name, int mode, std::wstring disc, int v, int h) {
  return {std::move(name), mode, std::move(disc), v, h};
}

std::vector<TACFAppList> List(std::initializer_list<TACFAppList> entries) {
  std::vector<TACFAppList> l(1);
  l.insert(l.end(), entries);
  return l;
}

TStringGridModel AppGrid() { return TStringGridModel(2, AppGridCols, 1, 0); }

std::vector<std::wstring> Row(const TStringGridModel& g, int r) {
  std::vector<std::wstring> out;
  for (int c = 0; c < g.ColCount(); ++c) out.push_back(g.Cell(c, r));
  return out;
}

}  // namespace

TEST(AppGrid, FillShowsTextsAndReadGivesTheListBack) {
  const auto list = List({E(L" Foo", dmClassExact, L"FooWnd", smWheel, smScrollBar),
                          E(L"Bar", dmCaptionPart, L"bar - 1", smNone, smWheel),
                          E(L"Odd", 7, L"x", -1, 3), E(L"Pad", dmFileExact, L"notepad.exe", smWheel, smWheel),
                          E(L"Word", dmFilePart, L"word", smScrollBar, smNone)});
  TStringGridModel g = AppGrid();
  FillAppGrid(list, g);
  ASSERT_EQ(g.RowCount(), 6);
  EXPECT_EQ(Row(g, 1), (std::vector<std::wstring>{L" Foo", L"クラス名-完全", L"FooWnd", L"ホイール", L"スクロール"}));
  EXPECT_EQ(Row(g, 2), (std::vector<std::wstring>{L"Bar", L"キャプション名-曖昧", L"bar - 1", L"無し", L"ホイール"}));
  EXPECT_EQ(Row(g, 3), (std::vector<std::wstring>{L"Odd", L"(無し)", L"x", L"無し", L"無し"}));
  EXPECT_EQ(Row(g, 4), (std::vector<std::wstring>{L"Pad", L"ファイル名-完全", L"notepad.exe", L"ホイール", L"ホイール"}));
  EXPECT_EQ(Row(g, 5), (std::vector<std::wstring>{L"Word", L"ファイル名-曖昧", L"word", L"スクロール", L"無し"}));

  std::vector<TACFAppList> back;
  ReadAppGrid(g, back);
  ASSERT_EQ(back.size(), 6u);
  EXPECT_EQ(back[4], list[4]);
  EXPECT_EQ(back[5], list[5]);
  EXPECT_EQ(back[1], list[1]);
  EXPECT_EQ(back[2], list[2]);
  EXPECT_EQ(back[3], E(L"Odd", dmNone, L"x", smNone, smNone));
}

TEST(AppGrid, EmptyListIsOneEmptyRowBothWays) {
  TStringGridModel g = AppGrid();
  FillAppGrid(List({E(L"A", 0, L"a", 0, 0), E(L"B", 0, L"b", 0, 0)}), g);
  FillAppGrid(List({}), g);
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(Row(g, 1), std::vector<std::wstring>(5));

  std::vector<TACFAppList> back = List({E(L"old", 0, L"o", 0, 0)});
  ReadAppGrid(g, back);
  EXPECT_EQ(back.size(), 1u);

  // Only the first cell decides: a named row is an entry even with blanks around it.
  g.SetCell(0, 1, L"N");
  g.SetCell(1, 1, L"garbage");
  ReadAppGrid(g, back);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1], E(L"N", dmNone, L"", smNone, smNone));
}

TEST(AppGrid, MenuRuleFollowsTheInteraction) {
  TStringGridModel g = AppGrid();
  FillAppGrid(List({E(L"A", 0, L"a", 0, 0), E(L"B", 0, L"b", 0, 0)}), g);
  g.SetCurrent(0, 2);
  struct Case { bool keyboard; int pointerRow; int row; bool enabled; } cases[] = {
      {true, 0, 2, true},     // keyboard: the current row, wherever the pointer is
      {false, 1, 1, true},    // mouse: the row under the pointer
      {false, 0, -1, false},  // the header
      {false, -1, -1, false}, // below the last row
      {false, 3, -1, false},
  };
  for (const Case& c : cases) {
    const TAppMenuRule m = AppMenuRule(g, c.keyboard, c.pointerRow);
    EXPECT_EQ(m.Row, c.row) << c.keyboard << " " << c.pointerRow;
    EXPECT_EQ(m.CanModify, c.enabled) << c.pointerRow;
    EXPECT_EQ(m.CanDelete, c.enabled) << c.pointerRow;
  }
  EXPECT_TRUE(DoubleClickOpensEntry(g, 1));
  EXPECT_FALSE(DoubleClickOpensEntry(g, 0));

  FillAppGrid(List({}), g);
  const TAppMenuRule empty = AppMenuRule(g, false, 1);
  EXPECT_EQ(empty.Row, 1);
  EXPECT_FALSE(empty.CanModify);
  EXPECT_FALSE(empty.CanDelete);
  EXPECT_FALSE(DoubleClickOpensEntry(g, 1));
}

TEST(AppList, AddFillsTheEmptySlotThenAppendsAndDeleteShifts) {
  std::vector<TACFAppList> l = List({});
  EXPECT_EQ(AddAppEntry(l, E(L"A", 0, L"a", 0, 0)), 1);
  EXPECT_EQ(l.size(), 2u);
  EXPECT_EQ(AddAppEntry(l, E(L"B", 1, L"b", 1, 1)), 2);
  EXPECT_EQ(AddAppEntry(l, E(L"C", 2, L"c", 2, 2)), 3);

  // The blank entry an empty list read from a grid can hold is reused too.
  std::vector<TACFAppList> blank = List({E(L"", 4, L"", 2, 2)});
  EXPECT_EQ(AddAppEntry(blank, E(L"X", 0, L"x", 0, 0)), 1);
  EXPECT_EQ(blank.size(), 2u);

  EXPECT_TRUE(DeleteAppEntry(l, 2));
  EXPECT_EQ(l, List({E(L"A", 0, L"a", 0, 0), E(L"C", 2, L"c", 2, 2)}));
  EXPECT_FALSE(DeleteAppEntry(l, 3));
  EXPECT_FALSE(DeleteAppEntry(l, 0));
  EXPECT_TRUE(DeleteAppEntry(l, 1));
  EXPECT_TRUE(DeleteAppEntry(l, 1));
  EXPECT_EQ(l.size(), 1u);
  EXPECT_FALSE(DeleteAppEntry(l, 1));

  TStringGridModel g = AppGrid();
  FillAppGrid(l, g);
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_TRUE(g.Cell(0, 1).empty());
}

TEST(AppEntryDialog, ValidationTableInOrder) {
  using F = TEntryField;
  const auto list = List({E(L"Foo", dmClassExact, L"FooWnd", 0, 0), E(L"Bar", dmCaptionPart, L"Bar Title", 0, 0)});
  const TAppEntryInput ok{L"New", dmClassPart, L"NewWnd", 0, 1};
  struct Case {
    const char* what;
    TAppEntryInput in;
    int own;
    const wchar_t* msg;
    F focus;
  } cases[] = {
      {"fine", ok, 0, nullptr, F::None},
      {"empty name", {L"", -1, L"", -1, -1}, 0, L"アプリケーション名を入力してください。", F::AppName},
      {"blank name", {L"   ", 0, L"x", 0, 0}, 0, L"アプリケーション名を入力してください。", F::AppName},
      {"no mode", {L"N", -1, L"", -1, -1}, 0, L"識別方法を選択してください。", F::DiscMode},
      {"blank class", {L"N", 0, L"  ", 0, 0}, 0, L"クラス名／キャプション名を指定してください。", F::DiscNameButton},
      {"no vertical", {L"N", 0, L"n", -1, -1}, 0, L"実現方法(縦)を選択してください。", F::MethodV},
      {"no horizontal", {L"N", 0, L"n", 2, -1}, 0, L"実現方法(横)を選択してください。", F::MethodH},
      {"same name", {L"Foo", 0, L"Other", 0, 0}, 0, L"すでに同じアプリケーション名が登録されています。", F::AppName},
      {"same class, other mode", {L"N", dmClassPart, L"FooWnd", 0, 0}, 0,
       L"すでに同じクラス名／キャプション名が登録されています。", F::DiscNameButton},
      // Entry by entry: entry 1's class before entry 2's name.
      {"order per entry", {L"Bar", 0, L"FooWnd", 0, 0}, 0, L"すでに同じクラス名／キャプション名が登録されています。",
       F::DiscNameButton},
      {"modify unchanged", {L"Foo", dmClassExact, L"FooWnd", 0, 0}, 1, nullptr, F::None},
      {"modify into another", {L"Foo", 0, L"x", 0, 0}, 2, L"すでに同じアプリケーション名が登録されています。", F::AppName},
      {"case counts", {L"foo", 0, L"foownd", 0, 0}, 0, nullptr, F::None},
      {"blanks kept", {L" Foo", 0, L"FooWnd ", 0, 0}, 0, nullptr, F::None},
      // Compared as stored: a TAB becomes a blank.
      {"tab as blank", {L"N", 0, L"Bar\tTitle", 0, 0}, 0, L"すでに同じクラス名／キャプション名が登録されています。",
       F::DiscNameButton},
  };
  for (const Case& c : cases) {
    const TEntryVerdict v = ValidateAppEntry(c.in, list, c.own);
    if (c.msg) {
      ASSERT_NE(v.Message, nullptr) << c.what;
      EXPECT_EQ(std::wstring(v.Message), c.msg) << c.what;
    } else {
      EXPECT_EQ(v.Message, nullptr) << c.what;
    }
    EXPECT_EQ(v.Focus, c.focus) << c.what;
  }
}

TEST(AppEntryDialog, ModeChangeEmptiesOnlyOnARealChange) {
  struct Case { int from, to; bool clear, readOnly; } cases[] = {
      {-1, 0, true, true}, {1, 3, true, false}, {3, 3, false, false}, {1, 1, false, false}, {0, 2, true, true},
      // File names are known to users: both file kinds may be typed.
      {0, dmFileExact, true, false}, {dmFileExact, dmFilePart, true, false}, {dmFilePart, dmFilePart, false, false},
  };
  for (const Case& c : cases) {
    const TModeChange m = DiscModeChange(c.from, c.to);
    EXPECT_EQ(m.ClearName, c.clear) << c.from << "->" << c.to;
    EXPECT_EQ(m.ReadOnly, c.readOnly) << c.from << "->" << c.to;
  }
}

// The dialog's list offers every kind but "none", in value order.
TEST(AppEntryDialog, ModeItemsSkipNone) {
  std::vector<int> modes;
  for (int i = -1; i <= DiscModeItemCount; ++i) modes.push_back(DiscModeOfItem(i));
  EXPECT_EQ(modes, (std::vector<int>{-1, 0, 1, 2, 3, 5, 6, -1}));
  for (int m : {0, 1, 2, 3, 5, 6}) EXPECT_EQ(DiscModeOfItem(ItemOfDiscMode(m)), m);
  for (int m : {-1, 4, 7}) EXPECT_EQ(ItemOfDiscMode(m), -1);
}

TEST(AppEntryDialog, CountdownShowsFiveToOneThenReads) {
  TPickCountdown cd;
  EXPECT_EQ(cd.Tick(), TPickAction::None);
  EXPECT_EQ(cd.Start(), TPickAction::ShowFirst);
  EXPECT_EQ(cd.Seconds(), 5);
  for (int s = 4; s >= 1; --s) {
    EXPECT_EQ(cd.Tick(), TPickAction::Show);
    EXPECT_EQ(cd.Seconds(), s);
  }
  EXPECT_TRUE(cd.Running());
  EXPECT_EQ(cd.Tick(), TPickAction::Read);
  EXPECT_FALSE(cd.Running());
  EXPECT_EQ(cd.Tick(), TPickAction::None);
  EXPECT_EQ(cd.Cancel(), TPickAction::None);  // Escape after the end closes the dialog instead

  EXPECT_EQ(cd.Start(), TPickAction::ShowFirst);
  cd.Tick();
  EXPECT_EQ(cd.Cancel(), TPickAction::Cancelled);
  EXPECT_FALSE(cd.Running());
  EXPECT_EQ(cd.Tick(), TPickAction::None);

  EXPECT_EQ(CountdownText(3),
            L"対象となるアプリケーションの上に\rマウスカーソルを移動させてください。\r3秒後に情報を取得します。");
}

TEST(AppEntryDialog, NamesEnterTheListWithoutLineBreakers) {
  EXPECT_EQ(CleanListName(L"a\tb\r\nc"), L"a b  c");
  const wchar_t caption[] = L"Doc\t1 - Editor";
  EXPECT_EQ(PickedName(caption, 14), L"Doc 1 - Editor");
  EXPECT_EQ(PickedName(caption, 0), L"");
  std::wstring longText(400, L'x');
  EXPECT_EQ(PickedName(longText.c_str(), 400).size(), 255u);
  EXPECT_EQ(EntryFromInput({L"A\tB", 1, L"C\nD", 0, 2}), E(L"A B", 1, L"C D", 0, 2));
}

TEST(DefinitionFile, ValuesParseByTabs) {
  struct Case { const wchar_t* value; TACFAppList e; } cases[] = {
      {L"Foo\t1\tBar\t0\t2", E(L"Foo", 1, L"Bar", 0, 2)},
      {L"Foo\t9\tBar\t7\t1", E(L"Foo", 4, L"Bar", 2, 1)},
      {L"1", E(L"", 0, L"", 0, 1)},                        // no TAB: only MethodH
      {L"Foo", E(L"", 0, L"", 0, 0)},
      {L"A\tx\tB\t-1\t2\textra", E(L"A", 0, L"B", 2, 0)},  // invalid numbers read 0; extra TAB spoils MethodH
      {L"A\tB\t2\tC\t1\t0", E(L"A", 0, L"2", 0, 0)},       // a TAB inside a name shifts the fields
      {L"\x01\x02\t\xFFFF\t\x7F\t1\t1", E(L"\x01\x02", 0, L"\x7F", 1, 1)},
      {L"", E(L"", 0, L"", 0, 0)},
  };
  for (const Case& c : cases) {
    std::vector<TACFAppList> l;
    AppListFromValues({c.value}, l);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1], c.e) << testing::PrintToString(std::wstring(c.value));
  }
}

class DefinitionFileTest : public testing::Test {
 protected:
  const std::wstring kFile = L"C:\\defs\\apps.ini";
  void SetUp() override { fake::Files.clear(); }
  void TearDown() override { fake::Files.clear(); }
  void Given(const std::wstring& text) { fake::Files[kFile] = fake::ParseIni(text); }
};

TEST_F(DefinitionFileTest, LoadReplacesByKeyOrder) {
  std::vector<TACFAppList> l = List({E(L"old", 0, L"o", 0, 0)});
  Given(L"[Other]\nx=1\n[AppList]\n7=B\t1\tb\t1\t0\n1=A\t0\ta\t0\t1\n");
  ASSERT_TRUE(LoadAppListFile(kFile, l));
  EXPECT_EQ(l, List({E(L"B", 1, L"b", 1, 0), E(L"A", 0, L"a", 0, 1)}));

  Given(L"[Other]\nx=1\n");
  ASSERT_TRUE(LoadAppListFile(kFile, l));
  EXPECT_EQ(l.size(), 1u);

  Given(L"not an ini\x01\x02 at all\n\n==\n");
  ASSERT_TRUE(LoadAppListFile(kFile, l));
  EXPECT_EQ(l.size(), 1u);

  l = List({E(L"keep", 0, L"k", 0, 0)});
  EXPECT_FALSE(LoadAppListFile(L"C:\\defs\\missing.ini", l));
  EXPECT_EQ(l.size(), 2u);
}

TEST_F(DefinitionFileTest, SaveReplacesTheSectionAndRoundTrips) {
  Given(L"[Before]\na=1\n[AppList]\n1=Old\t0\told\t0\t0\n2=Older\t0\tolder\t0\t0\n[After]\nb=2\n");
  TAppEntryInput typed{L" Lead\tTab", 1, L"Win\r\nClass ", 1, 2};
  const auto list = List({E(L"A", 0, L"a", 0, 1), EntryFromInput(typed)});
  ASSERT_TRUE(SaveAppListFile(kFile, list));

  const auto secs = fake::Sections(fake::Files[kFile]);
  std::vector<std::wstring> names;
  for (const auto& s : secs) names.push_back(s.name);
  EXPECT_EQ(std::count(names.begin(), names.end(), L"AppList"), 1);
  EXPECT_NE(std::find(names.begin(), names.end(), L"Before"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), L"After"), names.end());

  std::vector<TACFAppList> back;
  ASSERT_TRUE(LoadAppListFile(kFile, back));
  EXPECT_EQ(back, list);
  EXPECT_EQ(back[2].AppName, L" Lead Tab");
}

TEST_F(DefinitionFileTest, LargeFilesLoadWithoutHanging) {
  std::wstring text = L"[AppList]\n";
  for (int i = 1; i <= 10000; ++i)
    text += std::to_wstring(i) + L"=App" + std::to_wstring(i) + L"\t1\tCls" + std::to_wstring(i) + L"\t1\t0\n";
  text += L"[Junk]\n";
  while (text.size() < 10u * 1024 * 1024 / 2) text += L"no tab here, just noise \x01\x7F\xFFFD padding line\n";
  Given(text);
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<TACFAppList> l;
  ASSERT_TRUE(LoadAppListFile(kFile, l));
  ASSERT_EQ(l.size(), 10001u);
  EXPECT_EQ(l[10000], E(L"App10000", 1, L"Cls10000", 1, 0));
  TStringGridModel g = AppGrid();
  FillAppGrid(l, g);
  EXPECT_EQ(g.RowCount(), 10001);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
}

TEST(StringGridModel, CurrentCellStaysOutOfTheFixedPartAndInView) {
  TStringGridModel g(10, 4, 1, 1);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 1);
  g.Move(TGridMove::Up, 3);
  g.Move(TGridMove::Left, 3);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 1);
  g.Move(TGridMove::End, 3);
  EXPECT_EQ(g.Col(), 3);
  g.Move(TGridMove::PageDown, 3);
  EXPECT_EQ(g.Row(), 4);
  EXPECT_EQ(g.TopRow(), 2);  // rows 2..4 shown
  g.Move(TGridMove::Last, 3);
  EXPECT_EQ(g.Row(), 9);
  EXPECT_EQ(g.TopRow(), 7);
  g.Move(TGridMove::PageUp, 3);
  EXPECT_EQ(g.Row(), 6);
  EXPECT_EQ(g.TopRow(), 6);
  g.Move(TGridMove::First, 3);
  EXPECT_EQ(g.TopRow(), 1);

  g.SetCell(2, 9, L"kept");
  g.SetRowCount(5);
  EXPECT_EQ(g.Row(), 1);
  g.SetCurrent(3, 99);
  EXPECT_EQ(g.Row(), 4);
  g.SetRowCount(10);
  EXPECT_EQ(g.Cell(2, 9), L"");  // cut rows come back empty
  g.SetRowCount(0);
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.Cell(99, 0), L"");
}
