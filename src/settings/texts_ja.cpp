// The program's words in Japanese. Keys may come in any order; each once.
#include <iterator>

#include "settings/texts.h"

using enum TText;

// Pairs each text key with its Japanese wording, in an array whose length comes from its rows. A
// missing or repeated key still compiles here, so both need a check by hand. %1 marks where a
// value goes, as in ErrorCode, and \n parts the entries of lists such as cmbWheelAccel. Labels
// that stop at an open bracket, such as lblCursorSlowValue, have a Val...Tail row that closes it.
// Some rows quote others: StartupTaskRefused and UnreachableText name the menu item of
// TrayRestartAdmin, and IntroText names the buttons of ButtonSave and ButtonRevert, so such rows
// must change together.
extern const TTextEntry TextsJa[] = {
    {None, L""},
    {AppTitle, L"Movaly"},
    {ErrorCaption, L"Error"},
    {LanguageName, L"日本語"},
    {LanguageSameAsWindows, L"Windows に合わせる"},

    {EnvironmentError, L"動作環境を確認してください。"},
    {FirstRunCaption, L"はじめまして"},
    {FirstRunText,
     L"Movaly をご利用いただきありがとうございます。\r\r"
     L"お使いになりたい機能を設定した後、設定を保存してください。\r"
     L"(このメッセージは設定ファイルが存在しない場合に表示されます)\r\r"
     L"各機能の詳細については設定画面のヘルプボタンを押してください。"},

    {TrayReset, L"再初期化(&R)"},
    {TrayBigCursor, L"巨大マウスカーソル(&B)"},
    {TrayCleaning, L"掃除(&C)"},
    {TrayKeyboard, L"キーボード(&K)"},
    {TrayTrackball, L"マウス／トラックボール(&M)"},
    {TraySetting, L"設定(&S)"},
    {TrayRestartAdmin, L"管理者として再起動(&A)"},
    {TrayExit, L"終了(&X)"},
    {CleaningClick, L"掃除が終了したらクリックして下さい。"},
    {CleaningKey, L"掃除が終了したら何かキーを押下して下さい。"},

    {SettingTitle, L"設定画面"},
    {PageIntro, L"はじめに"},
    {PageCommon, L"共通"},
    {PageWheel, L"ホイール機能"},
    {PageCursor, L"マウスカーソル制御"},
    {PageBigCur, L"巨大マウスカーソル"},
    {PageChattering, L"チャタリング対策"},
    {PageIme, L"日本語入力"},
    {ButtonHelp, L"ヘルプ"},
    {ButtonMouse, L"マウスのプロパティを表示"},
    {ButtonSave, L"保存する"},
    {ButtonRevert, L"元に戻す"},
    {ButtonClose, L"閉じる"},
    {IntroText,
     L"変更した設定は「保存する」ボタンで保存しなくてもすぐに反映されます。\r"
     L"試しに使ってみたい時や設定値を微調整するときにわざわざ保存しなくてもすぐに試せます。\r"
     L"(一部の設定を除く。詳細はヘルプ参照)\r"
     L"\r"
     L"「元に戻す」ボタンを押すと変更した設定はすべて変更前に戻ります。\r"
     L"ただし、保存した後は保存する前に戻せませんので注意してください。\r"
     L"\r"
     L"設定を保存せずに、この設定画面を閉じた場合、当ソフトを終了するまでは変更した設定を内部で保持しています。\r"
     L"保存せずに終了した場合は次回起動時に変更前の設定に戻ります。\r"
     L"\r"
     L"詳細はヘルプボタンをクリックして表示されるドキュメントをご覧ください。\r"
     L"\r"
     L"\r"},
    {VersionPrefix, L"バージョン："},
    {PickButton, L"選択"},

    {boxStartUp, L"Windows起動時に自動的に起動する"},
    {boxStartUpAdmin, L"管理者権限で起動する"},
    {lblWinStartDelay, L"起動後、すぐに初期化処理を行う"},
    {boxOrgCursorHide, L"独自マウスカーソルも消す"},
    {lblTrayLeftClick, L"トレイアイコンを左クリックした時の動作"},
    {cmbTrayLeftClick,
     L"何もしない\nポップアップメニューを表示\n設定画面を表示\nキーボードの掃除\n"
     L"マウス／トラックボールの掃除\n巨大マウスカーソル切り替え\n再初期化\n終了する"},
    {lblCurInterval, L"マウスカーソルを把握する間隔"},
    {lblTermHotKey, L"緊急終了用のホットキー"},
    {lblHookHotKey, L"フック処理一部無効化用のホットキー"},
    {boxUseHookExW, L"SetWindowsHookExWに戻す"},
    // The same word in both tables, so that it can be found in either.
    {lblLanguage, L"Language"},

    {lblWheelButton, L"ホイールモード切り替えに使用するボタン"},
    {WheelButtonOff, L"ホイール機能は使用しない"},
    {Button1, L"第１ボタン（左ボタン）"},
    {Button2, L"第２ボタン（右ボタン）"},
    {Button3, L"第３ボタン（中ボタン）"},
    {Button4, L"第４ボタン（戻るボタン）"},
    {Button5, L"第５ボタン（進むボタン）"},
    {boxWheelRelease, L"ホイールモード切り替え用ボタンで解除する"},
    {lblWheelStartTime, L"ホイール機能有効化までの時間"},
    {lblWheelCancelTime, L"ホイール機能有効化の解除は行わない"},
    {lblWheelVertical, L"ホイールの縦回転は行わない"},
    {lblWheelHorizontal, L"ホイールの横倒しは行わない"},
    {lblWheelMethodV, L"ホイール機能の実現方法(縦)"},
    {lblWheelMethodH, L"ホイール機能の実現方法(横)"},
    {lblWheelCursorMode, L"ホイールモード時のマウスカーソル"},
    {cmbWheelCursorMode,
     L"通常のマウスカーソル\nMovalyのマウスカーソル(非表示あり)\nMovalyのマウスカーソル(非表示なし)\n"
     L"マウスカーソルは表示しない"},
    {boxWheelSmooth, L"なめらかにスクロールする"},
    {cmbWheelAccel, L"加速しない\n弱く加速する\n強く加速する"},
    {lblWheelAppList, L"アプリケーションごとのホイール機能実現方法"},
    {btnWheelIniLoad, L"定義読込"},
    {btnWheelIniSave, L"定義保存"},

    {lblCursorHideTime, L"マウスカーソルを自動的に消さない"},
    {boxCursorKeyHide, L"キー入力時、すぐにマウスカーソルを消す"},
    {btnCursorKeyHide, L"詳細設定"},
    {lblCursorCrossLine, L"クロス線を表示する時の条件"},
    {CrossLineOff, L"表示しない"},
    {lblCursorAjust, L"垂直水平補正する時の条件"},
    {AjustOff, L"補正しない"},
    {lblCursorSlowDown, L"減速機能を有効にする時の条件"},
    {SlowDownOff, L"減速しない"},
    {Conditions,
     L"ScrollLockランプ点灯中\nCapsLockランプ点灯中\nNumLockランプ点灯中\nShiftキー押下中\nCtrlキー押下中\n"
     L"Shiftキー２回連続押しで切り替え\nCtrlキー２回連続押しで切り替え\nPause(Break)キー押下で切り替え"},
    {lblCursorSlowValue, L"減速量("},
    {boxCursorKeyMove, L"減速機能有効時、カーソルキーによるマウスカーソル移動ができるようにする"},
    {lblCursorToggle, L"Shift、Ctrlキー２回連続押しの間隔("},
    {boxCursorReverse, L"画面端でマウスカーソルを反転させる"},
    {lblCursorRevStaDot, L"反転開始位置（ドット）"},
    {lblCursorRevRetDot, L"反転戻し位置（ドット）"},
    {boxCursorLeftHand, L"マウスカーソルの向きを左右反転させる"},
    {boxCursorRevAll, L"全種類のマウスカーソルを反転させる"},

    {lblBigCurFile, L"巨大マウスカーソルに使用する画像ファイル（未指定やファイルが見つからない場合は無効）"},
    {btnBigCurFileClear, L"クリア"},
    {lblBigCurHotPointX, L"ホットスポット X="},
    {lblBigCurHotPointY, L"Y="},
    {btnBigCurHotPointCalc, L"中央値設定"},
    {boxBigCurNoTrans, L"画像ファイルの右下の色を透明色にしない"},
    {boxBigCurStdCurDisp,
     L"複数画像形式時、通常のマウスカーソルに対応する画像がない場合、通常のマウスカーソルを表示する"},
    {lblBigCurExpRatio, L"画像ファイル無効時のマウスカーソル拡大率"},
    {cmbBigCurExpRatio, L"2倍\n3倍\n4倍\n5倍\n6倍\n7倍\n8倍\n9倍"},
    {lblBigCurAlphaValue, L"巨大マウスカーソルの透明度("},
    {boxBigCurRevRotate, L"上下反転は回転方式を採用する"},
    {boxBigCurStartup, L"起動直後から巨大マウスを使用する"},
    {lblBigCurHotkey, L"マウスカーソル切り替え用のホットキー"},
    {lblBigCurTopMost, L"一定の処理回数ごとに前面移動する("},
    {lblBigCurOrgCur, L"独自マウスカーソル時に表示するマウスカーソル"},
    {cmbBigCurOrgCur,
     L"独自マウスカーソルのみ表示\n巨大マウスカーソルのみ表示(Type1)\n巨大マウスカーソルのみ表示(Type2)\n両方表示"},

    {lblChatteringMode, L"チャタリング対策の方式"},
    {cmbChatteringMode, L"チャタリング対策は行わない\nボタンの動作を変更する方式\nボタンのイベントを破棄する方式"},
    {gbxChatteringMode1, L"ボタンの動作を変更する方式"},
    {gbxChatteringMode2, L"ボタンのイベントを破棄する方式"},
    {ChatNoChange, L"変更しない（チャタリング対策対象外）"},
    {ChatDisable, L"このボタンは使用しない（ボタンの無効化）"},
    {ChatActsAs, L"%1として動作する"},
    {lblChatteringButton, L"チャタリング対策を行うボタン"},
    {lblChatteringTime, L"チャタリングと判断する間隔("},

    {boxImeMark, L"日本語入力時、マウスカーソルにマークをつける"},
    {lblImeMarkNLst, L"通常のマウスカーソル用　　フォントサイズ="},
    {lblImeMarkBLst, L"巨大マウスカーソル用　　　フォントサイズ="},
    {boxImeCursorChg, L"通常のマウスカーソルはマーク付けではなく、指定したマウスカーソルに変更する"},
    {boxImeCaret, L"日本語入力時、キャレットの色を変更する"},
    {ColourLabel, L"ここをクリックして色を設定"},
    {boxImeCaretNon, L"通常時のキャレットの色も変更する"},
    {lblImeCaretMaxLen, L"キャレットの最大幅"},
    {DrawToggle, L"描画"},
    {MarkRowText, L"文字"},
    {MarkRowX, L"X座標"},
    {MarkRowY, L"Y座標"},
    {MarkGridHint, L"漢字入力時、マウスカーソルに表示する文字と位置を指定します"},
    {Cursor0, L"通常の選択"},
    {Cursor1, L"ヘルプの選択"},
    {Cursor2, L"バックグランドで作業中"},
    {Cursor3, L"待ち状態"},
    {Cursor4, L"領域選択"},
    {Cursor5, L"テキスト選択"},
    {Cursor6, L"利用不可"},
    {Cursor7, L"上下に拡大/縮小"},
    {Cursor8, L"左右に拡大/縮小"},
    {Cursor9, L"斜めに拡大/縮小1"},
    {Cursor10, L"斜めに拡大/縮小2"},
    {Cursor11, L"移動"},
    {Cursor12, L"代替選択"},
    {Cursor13, L"リンクの選択"},

    {ValWinStartDelayHead, L"起動して"},
    {ValWinStartDelayTail, L"秒後に初期化処理を行う"},
    {ValCurIntervalHead, L"("},
    {ValCurIntervalTail, L"ミリ秒)"},
    {ValWheelStartTimeHead, L"ホイール機能有効化までの時間("},
    {ValWheelStartTimeTail, L"秒)"},
    {ValWheelCancelTimeHead, L"ホイール機能有効化解除までの時間("},
    {ValWheelCancelTimeTail, L"秒)"},
    {ValWheelVerticalHead, L"ホイール縦回転時の移動量と方向("},
    {ValWheelVerticalTail, L")"},
    {ValWheelHorizontalHead, L"ホイール横倒し時の移動量と方向("},
    {ValWheelHorizontalTail, L")"},
    {ValCursorHideTimeHead, L""},
    {ValCursorHideTimeTail, L"秒間操作しない場合、マウスカーソルを消す"},
    {ValCursorSlowValueTail, L")"},
    {ValCursorToggleTail, L"ミリ秒)"},
    {ValBigCurAlphaValueTail, L")"},
    {ValBigCurTopMostTail, L"回)"},
    {ValChatteringTimeTail, L"ミリ秒)"},

    {DiscMode0, L"クラス名-完全"},
    {DiscMode1, L"クラス名-曖昧"},
    {DiscMode2, L"キャプション名-完全"},
    {DiscMode3, L"キャプション名-曖昧"},
    {DiscMode4, L"(無し)"},
    {DiscMode5, L"ファイル名-完全"},
    {DiscMode6, L"ファイル名-曖昧"},
    {Method0, L"ホイール"},
    {Method1, L"スクロール"},
    {Method2, L"無し"},
    {AppGridHeader0, L"アプリケーション名"},
    {AppGridHeader1, L"識別方法"},
    {AppGridHeader2, L"クラス名／キャプション名"},
    {AppGridHeader3, L"実現方法(縦)"},
    {AppGridHeader4, L"実現方法(横)"},
    {AppMenuAdd, L"追加"},
    {AppMenuModify, L"変更"},
    {AppMenuDelete, L"削除"},
    {AppEntryTitle, L"アプリケーション情報登録画面"},
    {EntryButton, L"登録"},
    {CancelButton, L"キャンセル"},
    {boxWholeNotches, L"ホイールは1ノッチ単位で送る"},
    {NoDiscMode, L"識別方法を選択してください。"},
    {AppNameMissing, L"アプリケーション名を入力してください。"},
    {DiscNameMissing, L"クラス名／キャプション名を指定してください。"},
    {MethodVMissing, L"実現方法(縦)を選択してください。"},
    {MethodHMissing, L"実現方法(横)を選択してください。"},
    {AppNameTaken, L"すでに同じアプリケーション名が登録されています。"},
    {DiscNameTaken, L"すでに同じクラス名／キャプション名が登録されています。"},
    {Countdown, L"対象となるアプリケーションの上に\rマウスカーソルを移動させてください。\r%1秒後に情報を取得します。"},
    {IniFilter, L"INIファイル(*.INI)|*.INI"},
    {ImageFilter, L"画像イメージ(PNG,GIF,JPG,BMP)|*.png;*.gif;*.jpg;*.bmp"},
    {CursorFilter, L"マウスカーソル(CUR)|*.cur"},

    {KeyMapTitle, L"キー入力時にマウスカーソルを消す、表示する、何もしないを設定する画面"},
    {KeyHide, L"消すキーに"},
    {KeyShow, L"表示するキーに"},
    {KeyNone, L"何もしないキーに"},
    {KeyChange, L"変更する"},
    {KeyGroup0, L"すべてのキーを"},
    {KeyGroup1, L"英字、数字、記号キーを"},
    {KeyGroup2, L"英字、数字、記号キー以外を"},
    {KeyGroup3, L"修飾キー(Win、Shift、Ctrl、Alt)を"},
    {KeyGroup4, L"カーソルキーを"},
    {KeyGroup5, L"テンキーを"},
    {KeyGroup6, L"ファンクションキーを"},

    {ErrorCode, L"エラー %1"},
    {StartupTaskRefused,
     L"管理者権限で起動するためのタスクを登録または削除できませんでした。\r\n"
     L"Windowsが許可しませんでした。この操作には管理者権限が必要です。\r\n"
     L"タスクトレイのメニューの「管理者として再起動」で起動し直してから、もう一度保存してください。\r\n"
     L"Windows起動時の設定は変更前のままです。ほかの設定は保存しました。"},
    {StartupTaskFailed,
     L"管理者権限で起動するためのタスクを登録または削除できませんでした。\r\n"
     L"Windows起動時の設定は変更前のままです。ほかの設定は保存しました。\r\n\r\n"},
    {RestartAdminFailed, L"管理者として再起動できませんでした。Movalyはこのまま動作を続けます。\r\n\r\n"},
    {HotKeyDuplicate, L"ホットキーに同じキー組み合わせは指定できません。"},
    {HelpMissing, L"ヘルプファイル「Movaly.html」が見つかりません。"},
    {SaveFailed,
     L"設定ファイルを保存できませんでした。\r\n"
     L"ファイルが読み取り専用になっていないか、ほかのプログラムが使用していないか確認してください。\r\n"
     L"変更した設定は保存されていませんが、このまま有効です。\r\n\r\n"},
    {DefinitionSaveFailed,
     L"定義ファイルを保存できませんでした。\r\n"
     L"ファイルが読み取り専用になっていないか、ほかのプログラムが使用していないか確認してください。\r\n\r\n"},
    {HotKeyRefused,
     L"次のホットキーを登録できませんでした。\r\n"
     L"ほかのプログラムが同じキー組み合わせを使用していないか確認してください。\r\n\r\n"},
    {BigCurTooLarge,
     L"選択した画像ファイルは大きすぎるため、巨大マウスカーソルに使用できません。\r\n"
     L"使用できるのは2048×2048ドット以内、64MB以下の画像ファイルです。\r\n"
     L"画像ファイルの代わりに、拡大したマウスカーソルを表示します。"},
    {UnreachableTitle, L"管理者として実行中のウィンドウです"},
    {UnreachableText,
     L"このウィンドウは管理者として実行されているため、Windowsの制限でホイール機能が届きません。"
     L"ボタンの操作はそのまま通常どおり使えます。\r\n"
     L"ホイール機能を使うには、タスクトレイのメニューの「管理者として再起動」で"
     L"Movalyを管理者として起動し直してください。"},
    {RemapCaption, L"ボタンの動作の確認"},
    {RemapKeep, L"この設定を使用する"},
    {RemapRevert, L"元の設定に戻す"},
    {RemapText,
     L"第１ボタン（左ボタン）または第２ボタン（右ボタン）の動作を変更しました。\r\n"
     L"この設定を使用しますか？\r\n"
     L"%1秒後に元の設定に戻ります。"},
};
// Worked out beside the rows, because an array declared elsewhere without a bound has no size to
// take there; a row added above is counted with no edit here. A const at namespace scope is
// private to its file unless a declaration says extern, so the word keeps the count usable from
// other code. std::size is a constant expression, so the value is in place before any start-up
// code runs. It counts rows, not distinct keys: a key listed twice would count twice, and the None
// row with its empty text counts too.
extern const std::size_t TextsJaSize = std::size(TextsJa);
