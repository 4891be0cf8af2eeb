// Whether a window shows every text of its controls whole: each text's
// extent in the control's own font (WM_GETFONT), measured as the control
// draws it (one line, or wrapped where the control wraps), plus what the
// control draws beside it (a check box's box, a combo box's drop button, a
// push button's edges), against the control's client area. Windows only;
// it only sends messages and measures, so it may run on any thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct TTextFit {
  int Checked = 0;                    // texts measured
  std::vector<std::wstring> Misfits;  // one line each: where, the text, needed and given size
  void Add(const TTextFit& o) {
    Checked += o.Checked;
    Misfits.insert(Misfits.end(), o.Misfits.begin(), o.Misfits.end());
  }
};

// Every descendant of top with a text: static labels, buttons, check boxes
// and radio buttons, group boxes, owner-drawn buttons (centred text), every
// item of a combo box, the tabs of a tab control, the fixed cells of our
// string grid. dpi: the resolution the window is laid out for.
TTextFit CheckTextFit(HWND top, int dpi, const wchar_t* where);
// One text as ctl would show it (for texts a control shows at other
// settings, such as a value label at the ends of its range).
TTextFit CheckTextFitOf(HWND ctl, const std::wstring& text, int dpi, const wchar_t* where);
