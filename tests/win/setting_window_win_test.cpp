// The real settings window: filled from a record and read back, applying
// with its side effects, Save and Revert, numeric edits, the pickers, the
// key-hide map, the keyboard, help and a DPI change.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <thread>
#include <string_view>
#include <vector>

#include "hooks/hook_state.h"
#include "overlays/big_cursor_form.h"
#include "overlays/cursor_form.h"
#include "overlays/logic/big_cursor_set.h"
#include "overlays/logic/cursor_state.h"
#include "platform/overlay.h"
#include "platform/win32/forms.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "ui/ime_mark_editor.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"
#include "picture_files.h"
#include "platform/win32/picture.h"
#include "setting_window_fixture.h"
#include "settings_sandbox.h"
#include "win_test_util.h"

namespace {

// Every field a control edits, away from its default and inside the
// control's range.
TACFSetting EditedRecord() {
  const TACFSetting d = DefaultSetting();
  TACFSetting r = d;
  r.WinStartup = !d.WinStartup;
  r.WinStartupAdmin = !d.WinStartupAdmin;
  r.WinStartDelay = 15;
  r.OrgCursorHide = !d.OrgCursorHide;
  r.TrayLeftClick = 5;
  r.CurInterval = 250;
  r.TermHotKeyValue = 0x6000 | 'A';  // Ctrl+Shift+A
  r.HookHotKeyValue = 0x8000 | 'B';  // Alt+B
  r.BigCurHotKeyValue = 0x4000 | VK_F5;
  r.UseHookExW = !d.UseHookExW;
  r.WheelButton = 3;
  r.WheelRelease = !d.WheelRelease;
  r.WheelStartTime = 7;
  r.WheelCancelTime = 12;
  r.WheelVertical = -15;
  r.WheelHorizontal = 25;
  r.WheelMethodV = 1;
  r.WheelMethodH = 2;
  r.WheelCursorMode = 2;
  r.WheelSmooth = 1;
  r.WheelAccel = 2;
  r.CursorHideTime = 30;
  r.CursorKeyHide = !d.CursorKeyHide;
  r.CursorCrossLine = 6;
  r.CursorAjustKey = 4;
  r.CursorSlowDown = 7;
  r.CursorSlowValue = 120;
  r.CursorKeyMove = !d.CursorKeyMove;
  r.CursorToggle = 450;
  r.CursorReverse = !d.CursorReverse;
  r.CursorRevStaDot = 12;
  r.CursorRevRetDot = 34;
  r.CursorLeftHand = !d.CursorLeftHand;
  r.CursorRevAll = !d.CursorRevAll;
  r.BigCurFile = L"C:\\\u753B\u50CF\\arrow.png";
  r.BigCurHotPointX = 1234;
  r.BigCurHotPointY = 56;
  r.BigCurNoTrans = !d.BigCurNoTrans;
  r.BigCurStdCurDisp = !d.BigCurStdCurDisp;
  r.BigCurExpRatio = 3;
  r.BigCurAlphaValue = 200;
  r.BigCurRevRotate = !d.BigCurRevRotate;
  r.BigCurStartUp = !d.BigCurStartUp;
  r.BigCurTopMost = 500;
  r.BigCurOrgCur = 2;
  r.ChatChangeMode = 2;
  r.ChatChangeBtn1 = 1;
  r.ChatChangeBtn2 = 2;
  r.ChatChangeBtn3 = 3;
  r.ChatChangeBtn4 = 4;
  r.ChatChangeBtn5 = 5;
  r.ChatteringBtn = 4;
  r.ChatteringTime = 150;
  r.ImeMark = !d.ImeMark;
  r.ImeCaret = !d.ImeCaret;
  r.ImeColor = 0x00123456;
  r.ImeCaretNon = !d.ImeCaretNon;
  r.ImeColorNon = 0x00FEDCBA;
  r.ImeCaretMaxLen = 7;
  r.ImeMarkNSiz = 12;
  r.ImeMarkBSiz = 40;
  r.ImeCursorChg = !d.ImeCursorChg;
  r.ImeCursorFile = L"C:\\ImeCursor\\arrow01.cur";
  return r;
}

// The fields no control of this window edits, taken over from `from`.
void CopyUnedited(const TACFSetting& from, TACFSetting& to) {
  to.Changing = from.Changing;
  to.WinStartupSave = from.WinStartupSave;
  to.WinStartupAdminSave = from.WinStartupAdminSave;
  to.TermHotKeyModi = from.TermHotKeyModi, to.TermHotKeyCode = from.TermHotKeyCode;
  to.HookHotKeyModi = from.HookHotKeyModi, to.HookHotKeyCode = from.HookHotKeyCode;
  to.BigCurHotKeyModi = from.BigCurHotKeyModi, to.BigCurHotKeyCode = from.BigCurHotKeyCode;
  to.WheelAppList = from.WheelAppList;
  to.CursorKeyHideFlag = from.CursorKeyHideFlag;
  to.BigCurHide = from.BigCurHide, to.ImeMarkFlip = from.ImeMarkFlip;
  to.ImeMarkNLst = from.ImeMarkNLst, to.ImeMarkBLst = from.ImeMarkBLst;
}


// A check box holds a Boolean field, or a 0/1 number.
bool CheckedIn(const TControlDef& d, const TACFSetting& r) {
  return d.Field.Kind == TFieldRef::Bool ? r.*d.Field.B : r.*d.Field.I != 0;
}

// Sets or reads one control the way its kind holds the value.
void PutField(TMV_SettingF& w, const TControlDef& d, const TACFSetting& r) {
  TWinControl* c = w.Control(d.Name);
  switch (d.Kind) {
    case TCtl::CheckBox: dynamic_cast<TCheckBox&>(*c).SetChecked(CheckedIn(d, r)); break;
    case TCtl::TrackBar: dynamic_cast<TTrackBar&>(*c).SetPosition(r.*d.Field.I); break;
    case TCtl::Combo: dynamic_cast<TComboBox&>(*c).SetItemIndex(r.*d.Field.I); break;
    case TCtl::HotKey: dynamic_cast<THotKeyField&>(*c).SetRaw(RawOf(r.*d.Field.S)); break;
    case TCtl::NumberEdit: c->SetText(std::to_wstring(r.*d.Field.I)); break;
    case TCtl::PathEdit: c->SetText(r.*d.Field.T); break;
    case TCtl::ColourLabel: dynamic_cast<TColourLabel&>(*c).SetColour(static_cast<COLORREF>(r.*d.Field.I)); break;
    default: FAIL() << d.Name << " edits a field but is no editing control";
  }
}

void ExpectField(TMV_SettingF& w, const TControlDef& d, const TACFSetting& r) {
  TWinControl* c = w.Control(d.Name);
  switch (d.Kind) {
    case TCtl::CheckBox: EXPECT_EQ(dynamic_cast<TCheckBox&>(*c).Checked(), CheckedIn(d, r)) << d.Name; break;
    case TCtl::TrackBar: EXPECT_EQ(dynamic_cast<TTrackBar&>(*c).Position(), r.*d.Field.I) << d.Name; break;
    case TCtl::Combo: EXPECT_EQ(dynamic_cast<TComboBox&>(*c).ItemIndex(), r.*d.Field.I) << d.Name; break;
    case TCtl::HotKey: EXPECT_EQ(dynamic_cast<THotKeyField&>(*c).Raw(), RawOf(r.*d.Field.S)) << d.Name; break;
    case TCtl::NumberEdit: EXPECT_EQ(c->Text(), std::to_wstring(r.*d.Field.I)) << d.Name; break;
    case TCtl::PathEdit: EXPECT_EQ(c->Text(), r.*d.Field.T) << d.Name; break;
    case TCtl::ColourLabel:
      EXPECT_EQ(dynamic_cast<TColourLabel&>(*c).Colour(), static_cast<COLORREF>(r.*d.Field.I)) << d.Name;
      break;
    default: ADD_FAILURE() << d.Name << " edits a field but is no editing control";
  }
}

TEST_F(SettingWindowWin, ARecordFillsTheControlsAndTheControlsApplyAnEqualRecord) {
  // The introduction page holds one text: the introduction, then the version.
  HWND intro = C("lblIntroMsg1")->Handle();
  EXPECT_EQ(C("lblIntroMsg1")->Text(), std::wstring(SettingIntroText) + GetVersionText());
  EXPECT_EQ(GetWindow(intro, GW_HWNDFIRST), intro);
  EXPECT_EQ(GetWindow(intro, GW_HWNDLAST), intro);

  // Opening applies nothing.
  EXPECT_FALSE(Setting.Changing);
  EXPECT_FALSE(w_->btnSave.Enabled());
  EXPECT_FALSE(w_->btnCancel.Enabled());

  const TACFSetting r = EditedRecord();
  Setting = r;
  w_->SettingRefresh();
  EXPECT_FALSE(Setting.Changing);
  int edited = 0;
  for (const TControlDef& d : SettingControls())
    if (d.Field.Kind != TFieldRef::None) {
      ExpectField(*w_, d, r);
      ++edited;
    }
  EXPECT_GE(edited, 56);
  // A few by name, so that a control tied to the wrong field shows.
  EXPECT_EQ(w_->As<TTrackBar>("barWheelVertical")->Position(), -15);
  EXPECT_EQ(w_->As<THotKeyField>("hotTermHotKey")->Raw(), MAKEWORD('A', HOTKEYF_CONTROL | HOTKEYF_SHIFT));
  EXPECT_EQ(w_->As<TComboBox>("cmbChatteringChgBtn3")->ItemIndex(), 3);
  EXPECT_EQ(C("edtBigCurHotPointX")->Text(), L"1234");
  EXPECT_EQ(w_->As<TColourLabel>("lblImeColorNon")->Colour(), 0x00FEDCBAu);

  // Back from defaults: every control set through itself, one apply.
  Setting = DefaultSetting();
  w_->SettingRefresh();
  for (const TControlDef& d : SettingControls())
    if (d.Field.Kind != TFieldRef::None) PutField(*w_, d, r);
  w_->ComChange();
  TACFSetting expected = r;
  CopyUnedited(Setting, expected);
  EXPECT_EQ(Setting, expected);
  EXPECT_TRUE(Setting.Changing);
  EXPECT_EQ(WheelButtonInForce(), 3);
  EXPECT_EQ(ChatModeInForce(), 2);
  EXPECT_TRUE(w_->btnSave.Enabled());
  EXPECT_TRUE(w_->btnCancel.Enabled());
}

// Each row is one user action; only the hook kind re-installs the hooks and
// only the all-cursors box restarts the Control Panel refresh.
TEST_F(SettingWindowWin, ApplyingRefreshesOnlyWhatTheChangedControlNeeds) {
  struct Case {
    const char* what;
    void (*act)(SettingWindowWin&);
    int reinstalls, restarts;
  };
  const Case cases[] = {
      {"hook kind", [](SettingWindowWin& t) { t.Click("boxUseHookExW"); }, 1, 0},
      {"all cursors", [](SettingWindowWin& t) { t.Click("boxCursorRevAll"); }, 0, 1},
      {"left hand", [](SettingWindowWin& t) { t.Click("boxCursorLeftHand"); }, 0, 0},
      {"interval bar", [](SettingWindowWin& t) { t.Key("barCurInterval", VK_RIGHT); }, 0, 0},
      {"wheel button", [](SettingWindowWin& t) { t.Key("cmbWheelButton", VK_DOWN); }, 0, 0},
      {"hot key typed", [](SettingWindowWin& t) { t.Key("hotTermHotKey", 'K'); }, 0, 0},
  };
  for (const Case& c : cases) {
    Setting = DefaultSetting();
    w_->SettingRefresh();
    Reinstalls = RegRestarts = 0;
    c.act(*this);
    if (std::string_view(c.what) == "wheel button") {
      EXPECT_EQ(Setting.WheelButton, DefaultSetting().WheelButton + 1);
      EXPECT_EQ(WheelButtonInForce(), Setting.WheelButton);
    }
    EXPECT_TRUE(Setting.Changing) << c.what;
    EXPECT_EQ(Reinstalls, c.reinstalls) << c.what;
    EXPECT_EQ(RegRestarts, c.restarts) << c.what;
  }
  EXPECT_EQ(Setting.TermHotKeyValue, 'K');

  // Another slow-down item turns the slow-down toggle off, whatever the
  // items; the other toggles stay.
  Setting = DefaultSetting();
  Setting.CursorSlowDown = 1;
  w_->SettingRefresh();
  CursorSlowToggle = true;
  CrossLineToggle = true;
  Key("cmbCursorSlowDown", VK_DOWN);
  EXPECT_EQ(Setting.CursorSlowDown, 2);
  EXPECT_FALSE(CursorSlowToggle);
  EXPECT_TRUE(CrossLineToggle);
  CrossLineToggle = false;
}

TEST_F(SettingWindowWin, SaveWritesTheFileAndRevertReadsItBack) {
  const int before = Setting.CurInterval;
  Key("barCurInterval", VK_RIGHT);
  const int saved = Setting.CurInterval;
  ASSERT_NE(saved, before);
  w_->btnSave.Click();
  EXPECT_TRUE(Boxes.empty());
  EXPECT_FALSE(Setting.Changing);
  EXPECT_FALSE(w_->btnSave.Enabled());
  EXPECT_FALSE(w_->btnCancel.Enabled());
  TACFSetting onDisk = DefaultSetting();
  LoadSettingFrom(onDisk, IniFileName, CursorWidth);
  EXPECT_EQ(onDisk.CurInterval, saved);

  Key("barCurInterval", VK_RIGHT);
  Click("boxOrgCursorHide");
  ASSERT_NE(Setting.CurInterval, saved);
  w_->btnCancel.Click();
  EXPECT_EQ(Setting.CurInterval, saved);
  EXPECT_EQ(Setting.OrgCursorHide, DefaultSetting().OrgCursorHide);
  EXPECT_EQ(w_->As<TTrackBar>("barCurInterval")->Position(), saved);
  EXPECT_EQ(w_->As<TCheckBox>("boxOrgCursorHide")->Checked(), DefaultSetting().OrgCursorHide);
  EXPECT_FALSE(Setting.Changing);
  EXPECT_FALSE(w_->btnSave.Enabled());
  EXPECT_EQ(Reinstalls, 0);
}

// "元に戻す" puts back what the file holds, everywhere: every control of
// every page, those built before the revert and those built after it, the
// application list, both mark grids, the key-hide map, the picture files,
// and hooks of the stored kind.
TEST_F(SettingWindowWin, RevertRestoresEveryControlListMarkGridKeyMapAndHookKind) {
  TACFSetting stored = EditedRecord();
  stored.WheelAppList = {TACFAppList{}, {L"Editor", 0, L"Notepad", 1, 2}, {L"Viewer", 3, L"- Viewer", 2, 0}};
  stored.ImeMarkNLst[0] = {L"\u3042", 3, 4};
  stored.ImeMarkBLst[13] = {L"A", 10, 20};
  stored.CursorKeyHideFlag.fill(2);
  stored.CursorKeyHideFlag['A'] = 0;
  stored.CursorKeyHideFlag[VK_RETURN] = 1;
  ASSERT_TRUE(SaveSettingTo(stored, IniFileName));
  TACFSetting onDisk = DefaultSetting();
  LoadSettingFrom(onDisk, IniFileName, CursorWidth);
  ASSERT_EQ(onDisk.WheelAppList, stored.WheelAppList);

  // Opened on the stored settings; the pages of the cursor, the big cursor
  // and the chattering are never shown before the revert.
  FreeSettingWindow();
  PumpFor(20);
  LoadSetting();
  Open();
  w_->Control("cmbWheelButton");
  ASSERT_NE(w_->ImeMarks(), nullptr);
  // Everything changed live: the hook kind through its box, the rest as
  // the editors would leave the record.
  Click("boxUseHookExW");
  ASSERT_EQ(Reinstalls, 1);
  TACFSetting live = DefaultSetting();
  live.UseHookExW = Setting.UseHookExW;
  live.WheelAppList = {TACFAppList{}, {L"Live", 1, L"live", 0, 0}};
  live.ImeMarkNLst[0] = {L"x", 1, 1};
  live.CursorKeyHideFlag.fill(0);
  Setting = live;
  Setting.Changing = true;
  w_->SettingRefresh();
  Reinstalls = 0;

  w_->btnCancel.Click();

  const auto markGrid = [&](TMarkGridKind k) {
    TMarkList shown{};
    w_->ImeMarks()->Model(k).ApplyTo(shown);
    return shown;
  };
  struct Row {
    const char* what;
    std::function<void()> check;
  };
  const Row rows[] = {
      {"the record is the file's", [&] { EXPECT_EQ(Setting, onDisk); }},
      {"hooks of the stored kind", [&] { EXPECT_EQ(Reinstalls, 1); }},
      {"nothing left to save or revert", [&] {
         EXPECT_FALSE(w_->btnSave.Enabled());
         EXPECT_FALSE(w_->btnCancel.Enabled());
       }},
      {"every control of every page", [&] {
         for (const TControlDef& d : SettingControls())
           if (d.Field.Kind != TFieldRef::None) ExpectField(*w_, d, onDisk);
       }},
      {"the application list", [&] {
         TStringGrid* g = w_->AppGrid();
         ASSERT_EQ(g->Model().RowCount(), 3);
         EXPECT_EQ(g->Model().Cell(0, 1), L"Editor");
         EXPECT_EQ(g->Model().Cell(2, 2), L"- Viewer");
         w_->ComChange();  // read back from the grid
         EXPECT_EQ(Setting.WheelAppList, stored.WheelAppList);
       }},
      {"the normal mark grid", [&] { EXPECT_EQ(markGrid(TMarkGridKind::Normal), onDisk.ImeMarkNLst); }},
      {"the big mark grid", [&] { EXPECT_EQ(markGrid(TMarkGridKind::Big), onDisk.ImeMarkBLst); }},
      {"the key-hide map", [&] { EXPECT_EQ(Setting.CursorKeyHideFlag, stored.CursorKeyHideFlag); }},
      {"the picture files", [&] {
         EXPECT_EQ(C("edtBigCurImageFile")->Text(), stored.BigCurFile);
         EXPECT_EQ(C("edtImeCursorFile")->Text(), stored.ImeCursorFile);
         EXPECT_EQ(Setting.BigCurFile, stored.BigCurFile);
         EXPECT_EQ(Setting.ImeCursorFile, stored.ImeCursorFile);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.check();
  }
}

// Values out of every item's range, and shortcuts that name no key, as a
// hand-edited file may hold them: the window opens on the fallbacks, never
// on an empty drop-down or a mouse button in a hot-key field.
TEST_F(SettingWindowWin, OutOfRangeChoicesAndKeylessHotKeysShowTheirFallback) {
  WriteBytes(IniFileName, EncodeIniText(L"[Common]\r\nHotKeyValue=1\r\nHookHotKeyValue=2147483647\r\n"
                                        L"[Wheel]\r\nButton=1\r\nCursorMode=9\r\n"
                                        L"[BigCursor]\r\nRatio=-3\r\nHotKeyValue=0x6005\r\n"
                                        L"[Chattering]\r\nChange=5\r\nChangeButton1=6\r\nChangeButton2=-1\r\n"
                                        L"ChangeButton3=99\r\nChangeButton4=7\r\nChangeButton5=8\r\n"));
  FreeSettingWindow();
  PumpFor(20);
  LoadSetting();
  Open();
  for (const char* name : {"cmbWheelCursorMode", "cmbBigCurExpRatio", "cmbChatteringMode", "cmbChatteringChgBtn1",
                           "cmbChatteringChgBtn2", "cmbChatteringChgBtn3", "cmbChatteringChgBtn4",
                           "cmbChatteringChgBtn5"})
    EXPECT_EQ(w_->As<TComboBox>(name)->ItemIndex(), 0) << name;
  for (const char* name : {"hotTermHotKey", "hotHookHotKey", "hotBigCurHotkey"}) {
    EXPECT_EQ(w_->As<THotKeyField>(name)->Raw(), 0) << name;
    EXPECT_EQ(SendMessageW(w_->Control(name)->Handle(), HKM_GETHOTKEY, 0, 0), 0) << name;
  }
  EXPECT_FALSE(Setting.Changing);
}

TEST_F(SettingWindowWin, NumericEditsTakeDigitsOnlyAndFixEmptyTextOnLeaving) {
  HWND edit = C("edtCursorRevStaDot")->Handle();
  SetWindowTextW(edit, L"");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const std::wstring pasted = L"1a2b";
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (pasted.size() + 1) * sizeof(wchar_t));
  memcpy(GlobalLock(mem), pasted.c_str(), (pasted.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(mem);
  SetClipboardData(CF_UNICODETEXT, mem);
  CloseClipboard();
  SendMessageW(edit, WM_PASTE, 0, 0);
  SendMessageW(edit, WM_CHAR, L'x', 0);
  SendMessageW(edit, WM_CHAR, L'7', 0);
  EXPECT_EQ(C("edtCursorRevStaDot")->Text(), L"127");
  EXPECT_EQ(Setting.CursorRevStaDot, 127);

  struct Case {
    const char* name;
    const wchar_t* typed;
    const wchar_t* left;
    std::int32_t TACFSetting::*field;
    std::int32_t applied;
  };
  const Case cases[] = {
      {"edtCursorRevStaDot", L"", L"0", &TACFSetting::CursorRevStaDot, 0},
      {"edtBigCurHotPointX", L"", L"0", &TACFSetting::BigCurHotPointX, 0},
      {"edtImeCaretMaxLen", L"", L"20", &TACFSetting::ImeCaretMaxLen, 20},
      {"edtImeCaretMaxLen", L"3", L"20", &TACFSetting::ImeCaretMaxLen, 20},
      {"edtImeCaretMaxLen", L"4", L"4", &TACFSetting::ImeCaretMaxLen, 4},
  };
  for (const Case& c : cases) {
    SetWindowTextW(C(c.name)->Handle(), c.typed);
    w_->NumberEditExit(ControlIndex(c.name));
    EXPECT_EQ(C(c.name)->Text(), c.left) << c.name << " " << c.typed;
    EXPECT_EQ(Setting.*c.field, c.applied) << c.name << " " << c.typed;
  }
}

// The picked file's name may bring the hot spot; "中央値設定" takes the
// picture's centre; "クリア" empties the path. Each applies once.
TEST_F(SettingWindowWin, PickedPicturesSetTheHotSpotAndApplyOnce) {
  const std::wstring named = dir_.File(L"arrow.12.34.png"), plain = dir_.File(L"a.b.png");
  const std::wstring broken = dir_.File(L"broken.png");
  {
    TGdiPlusSession gdiPlus;
    const std::string png = EncodePicture(33, 20, [](int, int) { return RGB(0, 0, 255); }, L"image/png");
    ASSERT_FALSE(png.empty());
    WriteBytes(named, png);
    WriteBytes(plain, png);
  }
  WriteBytes(broken, "not a picture");

  w_->BigCurFilePicked(named);
  EXPECT_EQ(Setting.BigCurFile, named);
  EXPECT_EQ(Setting.BigCurHotPointX, 12);
  EXPECT_EQ(Setting.BigCurHotPointY, 34);
  EXPECT_TRUE(Setting.Changing);

  // The same file again applies nothing; a name without the fields leaves
  // the hot spot.
  Setting.Changing = false;
  w_->BigCurFilePicked(named);
  EXPECT_FALSE(Setting.Changing);
  w_->BigCurFilePicked(plain);
  EXPECT_EQ(Setting.BigCurFile, plain);
  EXPECT_EQ(Setting.BigCurHotPointX, 12);

  w_->As<TButton>("btnBigCurHotPointCalc")->Click();
  EXPECT_EQ(Setting.BigCurHotPointX, 16);  // (33 - 1) div 2
  EXPECT_EQ(Setting.BigCurHotPointY, 9);   // (20 - 1) div 2
  w_->BigCurFilePicked(broken);
  w_->As<TButton>("btnBigCurHotPointCalc")->Click();
  EXPECT_EQ(Setting.BigCurHotPointX, 0);
  EXPECT_EQ(Setting.BigCurHotPointY, 0);

  w_->As<TButton>("btnBigCurFileClear")->Click();
  EXPECT_EQ(Setting.BigCurFile, L"");
  EXPECT_EQ(C("edtBigCurImageFile")->Text(), L"");
}

// Typing a mark size applies at once: the normal cursors' marked set is
// built again at the new size, the big cursor draws its mark again, and
// leaving the field with a size it clamps builds once more.
TEST_F(SettingWindowWin, MarkSizesApplyAsTheyAreTyped) {
  w_->Pages().SetActivePage(tsIme);
  CreateCursorForm();
  struct Freed {
    ~Freed() { FreeCursorForm(); }
  } freed;
  ASSERT_TRUE(WaitOverlayBuilds());
  const auto sets = [] { return MV_CursorF->SetsInstalled(); };

  std::uint32_t before = sets();
  C("edtImeMarkNSiz")->SetText(L"12");
  ASSERT_TRUE(WaitOverlayBuilds());
  EXPECT_EQ(Setting.ImeMarkNSiz, 12);
  EXPECT_GT(sets(), before) << "the marked cursors keep the old size";

  before = sets();
  C("edtImeMarkNSiz")->SetText(L"40");
  SendMessageW(w_->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(C("edtImeMarkNSiz")->Handle()), EN_KILLFOCUS),
               reinterpret_cast<LPARAM>(C("edtImeMarkNSiz")->Handle()));
  ASSERT_TRUE(WaitOverlayBuilds());
  EXPECT_EQ(C("edtImeMarkNSiz")->Text(), L"16");
  EXPECT_EQ(Setting.ImeMarkNSiz, 16);
  EXPECT_GT(sets(), before);

  CursorRefresh = false;
  C("edtImeMarkBSiz")->SetText(L"20");
  EXPECT_EQ(Setting.ImeMarkBSiz, 20);
  EXPECT_TRUE(CursorRefresh.load()) << "the big cursor keeps its mark's old size";
  CursorRefresh = false;
  Click("boxImeMark");
  EXPECT_TRUE(CursorRefresh.load()) << "the marks switched stay as they were";
}

// A picked picture too large for the big cursor says why, once, and the
// magnified cursors show in its place; a picture within the limit says
// nothing.
TEST_F(SettingWindowWin, APickedPictureTooLargeSaysWhyAndTheMagnifiedCursorsShow) {
  TGdiPlusSession gdiPlus;
  const std::wstring large = dir_.File(L"large.png"), fine = dir_.File(L"fine.png");
  WriteBytes(large, EncodePicture(4097, 1024, [](int, int) { return RGB(0, 0, 255); }, L"image/png"));
  WriteBytes(fine, EncodePicture(40, 30, [](int, int) { return RGB(0, 0, 255); }, L"image/png"));
  CreateBigCurWindow();
  struct Freed {
    ~Freed() { FreeBigCurForm(); }
  } freed;
  ASSERT_TRUE(WaitOverlayBuilds());
  const int k = Setting.BigCurExpRatio + 2;
  const plat::Size magnified{k * GetSystemMetrics(SM_CXCURSOR), k * GetSystemMetrics(SM_CYCURSOR)};
  const auto settle = [] {
    EXPECT_TRUE(WaitOverlayBuilds());
    PumpFor(50);
  };

  w_->BigCurFilePicked(fine);
  settle();
  EXPECT_EQ(plat::BigCursorWindowSize(), (plat::Size{40, 30}));
  EXPECT_TRUE(Boxes.empty());

  w_->BigCurFilePicked(large);
  settle();
  EXPECT_EQ(Setting.BigCurFile, large);
  EXPECT_EQ(plat::BigCursorWindowSize(), magnified);
  EXPECT_TRUE(BigCurSetReady);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, kBigCurTooLargeText);
  EXPECT_EQ(Boxes[0].Flags & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));

  // A reload of the same file (a Control Panel refresh) tells no one again.
  LoadBigCursorImages();
  settle();
  EXPECT_EQ(plat::BigCursorWindowSize(), magnified);
  EXPECT_EQ(Boxes.size(), 1u);
}

// What the pickers' open dialog was asked for.
struct PickerAsk {
  std::wstring preset, initialDir;
  DWORD flags = 0;
  int calls = 0;
} gPickerAsk;

// The picture picker opens in the current file's folder with that file
// chosen, else beside the program; a cancel changes nothing.
TEST_F(SettingWindowWin, ThePicturePickerOpensAtTheCurrentFileElseBesideTheProgram) {
  const std::wstring current = dir_.File(L"a.b.png");
  WriteBytes(current, "not a picture, but a file");
  w_->BigCurFilePicked(current);
  const TFileDialogFn saved = SettingFileDialog;
  gPickerAsk = {};
  SettingFileDialog = [](OPENFILENAMEW& ofn, bool save) {
    gPickerAsk = {ofn.lpstrFile, ofn.lpstrInitialDir ? ofn.lpstrInitialDir : L"", ofn.Flags, gPickerAsk.calls + 1};
    EXPECT_FALSE(save);
    return false;
  };
  w_->As<TButton>("btnBigCurFile")->Click();
  EXPECT_EQ(gPickerAsk.calls, 1);
  EXPECT_EQ(gPickerAsk.preset, current);
  EXPECT_EQ(gPickerAsk.initialDir, dir_.Path());
  EXPECT_TRUE(gPickerAsk.flags & OFN_FILEMUSTEXIST);
  EXPECT_FALSE(gPickerAsk.flags & OFN_OVERWRITEPROMPT);
  EXPECT_EQ(Setting.BigCurFile, current);

  w_->As<TButton>("btnBigCurFileClear")->Click();
  w_->As<TButton>("btnBigCurFile")->Click();
  EXPECT_EQ(gPickerAsk.calls, 2);
  EXPECT_EQ(gPickerAsk.preset, L"");
  EXPECT_EQ(gPickerAsk.initialDir, ExeFolder());  // no BigCursor folder beside the tests
  SettingFileDialog = saved;
}

BOOL CALLBACK FindOkButton(HWND h, LPARAM out) {
  wchar_t text[16] = {};
  GetWindowTextW(h, text, 16);
  if (std::wstring(text) != L"\u767B\u9332") return TRUE;  // 登録
  *reinterpret_cast<HWND*>(out) = h;
  return FALSE;
}

// "詳細設定" opens the key-hide map while its box is ticked; "登録" counts as
// a change, and so does a key changed before the close box (the change is
// in force); the close box alone does not.
TEST_F(SettingWindowWin, TheKeyHideMapOpensFromItsButtonAndWhatItLeavesInForceIsAChange) {
  EXPECT_EQ(w_->As<TButton>("btnCursorKeyHide")->Enabled(), Setting.CursorKeyHide);
  if (!Setting.CursorKeyHide) Click("boxCursorKeyHide");
  ASSERT_TRUE(w_->As<TButton>("btnCursorKeyHide")->Enabled());
  enum How { CloseBox, KeyThenCloseBox, OK };
  for (How how : {CloseBox, KeyThenCloseBox, OK}) {
    SCOPED_TRACE(how);
    Setting.Changing = false;
    w_->ControlStateRefresh();
    const auto escBefore = Setting.CursorKeyHideFlag[VK_ESCAPE];
    std::thread user([how] {
      HWND map = nullptr;
      for (int i = 0; i < 500 && !(map && IsWindowVisible(map)); ++i, Sleep(20))
        map = FindWindowW(L"TMV_KeyboardF", nullptr);
      ASSERT_NE(map, nullptr) << "the key-hide map did not open";
      if (how == KeyThenCloseBox) {
        // A click on Esc, the key at the top left (4, 4, 40 x 40 at 96 dpi).
        SendMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(24, 24));
        SendMessageW(map, WM_LBUTTONUP, 0, MAKELPARAM(24, 24));
      }
      HWND button = nullptr;
      // The buttons sit in the window or in its panel.
      if (how == OK) EnumChildWindows(map, FindOkButton, reinterpret_cast<LPARAM>(&button));
      if (button)
        PostMessageW(button, BM_CLICK, 0, 0);
      else
        PostMessageW(map, WM_CLOSE, 0, 0);
    });
    w_->As<TButton>("btnCursorKeyHide")->Click();
    user.join();
    EXPECT_EQ(FindWindowW(L"TMV_KeyboardF", nullptr), nullptr);
    EXPECT_EQ(Setting.CursorKeyHideFlag[VK_ESCAPE] != escBefore, how == KeyThenCloseBox);
    EXPECT_EQ(Setting.Changing, how != CloseBox);
    EXPECT_EQ(w_->btnSave.Enabled(), how != CloseBox);
  }
}

TEST_F(SettingWindowWin, CtrlTabSwitchesPagesBothWaysAndWraps) {
  BYTE keys[256];
  GetKeyboardState(keys);
  BYTE held[256];
  memcpy(held, keys, sizeof held);
  const auto press = [&](bool shift) {
    held[VK_CONTROL] = 0x80;
    held[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(held);
    PostMessageW(w_->Pages().Handle(), WM_KEYDOWN, VK_TAB, 0);
    Application.ProcessMessages();
    SetKeyboardState(keys);
    // The page comes out once it is made, in rounds.
    PumpUntil(5000, [&] { return w_->PageBuilt(w_->Pages().ActivePage()); });
  };
  w_->Pages().SetActivePage(tsIntro);
  press(false);
  EXPECT_EQ(w_->Pages().ActivePage(), tsCommon);
  EXPECT_TRUE(IsWindowVisible(w_->Pages().Page(tsCommon)));
  EXPECT_FALSE(IsWindowVisible(w_->Pages().Page(tsIntro)));
  press(true);
  press(true);
  EXPECT_EQ(w_->Pages().ActivePage(), tsIme);
  press(false);
  EXPECT_EQ(w_->Pages().ActivePage(), tsIntro);
}

// Tab walks the page row by row, then the button row, as the table orders it.
TEST_F(SettingWindowWin, TabVisitsEveryEnabledControlOfThePageInRowOrder) {
  Setting.WinStartup = true;
  w_->SettingRefresh();
  w_->Pages().SetActivePage(tsCommon);
  SetForegroundWindow(w_->Handle());
  SetFocus(w_->Pages().Handle());
  std::vector<HWND> expected;
  for (const TControlDef& d : SettingControls()) {
    if (d.Page != tsCommon) continue;
    HWND h = w_->Control(d.Name)->Handle();
    if ((GetWindowLongPtrW(h, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(h)) expected.push_back(h);
  }
  ASSERT_GE(expected.size(), 8u);
  expected.push_back(w_->btnHelp.Handle());
  expected.push_back(w_->btnMouse.Handle());
  expected.push_back(w_->btnClose.Handle());  // save and revert are disabled
  expected.push_back(w_->Pages().Handle());
  std::vector<HWND> visited;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    Application.ProcessMessages();
    visited.push_back(GetFocus());
  }
  EXPECT_EQ(visited, expected);
}

// In a window smaller than its content, Tab and Shift+Tab bring every
// control they focus into the scrolled view: down to the button row and
// right to "閉じる", then back up to the tabs.
TEST_F(SettingWindowWin, TabScrollsTheFocusedControlIntoView) {
  w_->Pages().SetActivePage(tsCommon);
  SetWindowPos(w_->Handle(), nullptr, 0, 0, 420, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  HWND box = w_->ScrollBox().Handle();
  const LONG_PTR style = GetWindowLongPtrW(box, GWL_STYLE);
  ASSERT_TRUE((style & WS_VSCROLL) && (style & WS_HSCROLL));
  SetForegroundWindow(w_->Handle());
  SetFocus(w_->Pages().Handle());
  ASSERT_EQ(w_->ScrollBox().ScrollPos().y, 0);

  BYTE keys[256];
  GetKeyboardState(keys);
  BYTE held[256];
  memcpy(held, keys, sizeof held);
  held[VK_CONTROL] = 0;
  const auto tab = [&](bool shift) {
    held[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(held);
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    Application.ProcessMessages();
    SetKeyboardState(keys);
  };
  // All of it, or its top left corner when it is larger than the view.
  const auto inView = [&](HWND w) {
    RECT r{}, view{};
    GetWindowRect(w, &r);
    GetClientRect(box, &view);
    MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&view), 2);
    const bool wide = r.right - r.left > view.right - view.left, high = r.bottom - r.top > view.bottom - view.top;
    return r.left >= view.left && r.top >= view.top && (wide || r.right <= view.right) &&
           (high || r.bottom <= view.bottom);
  };
  // Tab: the page's controls, "ヘルプ", "マウスのプロパティを表示", "閉じる".
  bool scrolledDown = false;
  for (int i = 0; i < 40 && GetFocus() != w_->btnClose.Handle(); ++i) {
    tab(false);
    EXPECT_TRUE(inView(GetFocus())) << "Tab " << i;
    scrolledDown = scrolledDown || w_->ScrollBox().ScrollPos().y > 0;
  }
  ASSERT_EQ(GetFocus(), w_->btnClose.Handle());
  EXPECT_TRUE(scrolledDown);
  EXPECT_GT(w_->ScrollBox().ScrollPos().x, 0);
  // Shift+Tab: back up through the same controls to the tabs.
  for (int i = 0; i < 40 && GetFocus() != w_->Pages().Handle(); ++i) {
    tab(true);
    EXPECT_TRUE(inView(GetFocus())) << "Shift+Tab " << i;
  }
  ASSERT_EQ(GetFocus(), w_->Pages().Handle());
}

TEST_F(SettingWindowWin, HelpWithoutTheFileBesideTheProgramSaysSo) {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring folder = exe;
  folder = folder.substr(0, folder.find_last_of(L'\\'));
  // Either manual beside the tests would be opened.
  if (!HelpFileIn(folder, LanguageInForce()).empty()) GTEST_SKIP() << "a help file lies beside the tests";
  // One in the current folder does not count.
  wchar_t cwd[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, cwd);
  SetCurrentDirectoryW(dir_.Path().c_str());
  WriteBytes(dir_.File(L"Movaly.html"), "<html></html>");
  WriteBytes(dir_.File(L"Movaly.en.html"), "<html></html>");
  w_->btnHelp.Click();
  SetCurrentDirectoryW(cwd);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, kHelpMissingText);
  EXPECT_EQ(Boxes[0].Caption, L"Error");
}

// Help opens the manual of the language in force, the other one when that
// is missing, and nothing when neither is there.
TEST(HelpFile, TheLanguagesManualFirstThenTheOther) {
  ScratchDir dir(L"\u30D8\u30EB\u30D7");
  const std::wstring ja = dir.File(L"Movaly.html"), en = dir.File(L"Movaly.en.html");
  struct Case {
    bool jaThere, enThere;
    TLanguage language;
    std::wstring opens;
  } cases[] = {
      {true, true, TLanguage::Japanese, ja},  {true, true, TLanguage::English, en},
      {true, false, TLanguage::English, ja},  {false, true, TLanguage::Japanese, en},
      {false, false, TLanguage::English, L""}, {false, false, TLanguage::Japanese, L""},
  };
  for (const Case& c : cases) {
    DeleteFileW(ja.c_str());
    DeleteFileW(en.c_str());
    if (c.jaThere) WriteBytes(ja, "<html></html>");
    if (c.enThere) WriteBytes(en, "<html></html>");
    EXPECT_EQ(HelpFileIn(dir.Path(), c.language), c.opens)
        << c.jaThere << c.enThere << " language " << static_cast<int>(c.language);
  }
  // A folder of the manual's name is no manual.
  DeleteFileW(en.c_str());
  DeleteFileW(ja.c_str());
  CreateDirectoryW(en.c_str(), nullptr);
  EXPECT_EQ(HelpFileIn(dir.Path(), TLanguage::English), L"");
  RemoveDirectoryW(en.c_str());
}

TEST_F(SettingWindowWin, ADpiChangeRescalesWithoutApplyingAndKeepsTheDesignSize) {
  RECT suggested = w_->BoundsRect();
  SendMessageW(w_->Handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(w_->Dpi(), 144);
  EXPECT_FALSE(Setting.Changing);
  RECT client{};
  GetClientRect(w_->Handle(), &client);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  GetMonitorInfoW(MonitorFromWindow(w_->Handle(), MONITOR_DEFAULTTONEAREST), &mi);
  const RECT wa = mi.rcWork;
  const RECT frame = w_->BoundsRect();
  // The design at 144 dpi, or as much as the work area holds; scroll bars
  // only then.
  const LONG_PTR bars = GetWindowLongPtrW(w_->ScrollBox().Handle(), GWL_STYLE);
  if (frame.bottom - frame.top < wa.bottom - wa.top) {
    EXPECT_EQ(client.bottom, 530 * 3 / 2);
    EXPECT_FALSE(bars & WS_VSCROLL);
  }
  if (frame.right - frame.left < wa.right - wa.left) {
    EXPECT_EQ(client.right, 740 * 3 / 2);
    EXPECT_FALSE(bars & WS_HSCROLL);
  }
  EXPECT_GE(frame.left, wa.left);
  EXPECT_GE(frame.top, wa.top);
  EXPECT_LE(frame.right, wa.right);
  EXPECT_LE(frame.bottom, wa.bottom);
  RECT close{};
  GetWindowRect(w_->btnClose.Handle(), &close);
  EXPECT_EQ(close.right - close.left, 120);
  EXPECT_NEAR(close.bottom - close.top, 37.5, 1);

  // Larger than any work area here: the window fits the work area and the
  // content scrolls to its far corner.
  suggested = w_->BoundsRect();
  SendMessageW(w_->Handle(), 0x02E0, MAKEWPARAM(480, 480), reinterpret_cast<LPARAM>(&suggested));
  GetMonitorInfoW(MonitorFromWindow(w_->Handle(), MONITOR_DEFAULTTONEAREST), &mi);
  const RECT big = w_->BoundsRect();
  EXPECT_EQ(big.bottom - big.top, mi.rcWork.bottom - mi.rcWork.top);
  EXPECT_EQ(big.right - big.left, mi.rcWork.right - mi.rcWork.left);
  HWND box = w_->ScrollBox().Handle();
  const LONG_PTR style = GetWindowLongPtrW(box, GWL_STYLE);
  EXPECT_TRUE((style & WS_VSCROLL) && (style & WS_HSCROLL));
  SendMessageW(box, WM_VSCROLL, SB_BOTTOM, 0);
  SendMessageW(box, WM_HSCROLL, SB_BOTTOM, 0);
  RECT view{};
  GetClientRect(box, &view);
  MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&view), 2);
  GetWindowRect(w_->btnClose.Handle(), &close);
  EXPECT_GT(w_->ScrollBox().ScrollPos().y, 0);
  EXPECT_LE(close.right, view.right);
  EXPECT_LE(close.bottom, view.bottom);
  EXPECT_GE(close.left, view.left);
  EXPECT_GE(close.top, view.top);
  EXPECT_FALSE(Setting.Changing);
}

}  // namespace
