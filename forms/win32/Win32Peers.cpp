// SPDX-License-Identifier: MIT
// The Win32 backend's peers: a plain window per form, a real EDIT control
// per field, both scaled per monitor.
//
// The form description, field by field ([x] honoured, [ ] ignored, and why):
//  [x] Caption: the window's title
//  [x] ClientWidth: the client area's width, scaled
//  [x] ClientHeight: the client area's height, scaled
//  [x] BorderStyle: bsSizeable gives a thick frame, bsSingle none
//  [x] BorderIcons.biSystemMenu: WS_SYSMENU, the system menu and close box
//  [x] BorderIcons.biMinimize: WS_MINIMIZEBOX
//  [x] BorderIcons.biMaximize: WS_MAXIMIZEBOX
//  [ ] Position: poDefaultPosOnly is what CW_USEDEFAULT does already
//  [x] Color: a system colour brush, so it follows the user's scheme
//  [x] Font.Name: CreateFontW's face
//  [x] Font.Height: CreateFontW's height, sign and all, scaled
//  [ ] Font.Color: an EDIT control draws its text in the system's colours
//  [x] PixelsPerInch: the design DPI the sizes go from, to the monitor's and again on a move
//  [ ] TextHeight: the font is sized from Height
//  [x] Scaled: off keeps every size at the design DPI's
//  [ ] Edits.Name: the layer finds fields by it; a window needs none
//  [x] Edits.Left: the EDIT control's place, scaled
//  [x] Edits.Top: the EDIT control's place, scaled
//  [x] Edits.Width: the EDIT control's size, scaled
//  [x] Edits.Height: the EDIT control's size, scaled
//  [ ] Edits.TabOrder: the layer focuses the first field; Tab follows creation order
//  [x] Edits.AccessibleName: a hidden STATIC just before the EDIT, which MSAA reads as its name
#include "forms/win32/Win32Peers.h"

// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "basics/Exception.h"
#include "forms/win32/Win32Dpi.h"

namespace {

constexpr wchar_t kFormClass[] = L"TForm";
constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL

// ---- The field --------------------------------------------------------------

class Win32EditPeer final : public EditPeer {
 public:
  // Listed in `fields`, the form's own fields, while it exists.
  Win32EditPeer(HWND form, std::vector<Win32EditPeer*>& fields, int id, TEdit& owner,
                const TEditDescription& d)
      : owner_(owner), description_(d), fields_(fields) {
    // Screen readers name an edit control after the label just before it;
    // this one is never shown, so the window looks as designed.
    label_ = CreateWindowExW(0, L"STATIC", Wide(d.AccessibleName).c_str(), WS_CHILD, 0, 0, 0, 0,
                             form, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!label_) Fail("CreateWindowExW(STATIC)");
    window_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0, form,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
    if (!window_) Fail("CreateWindowExW(EDIT)");
    SendMessageW(window_, EM_SETLIMITTEXT, 0, 0);  // lifts the default limit of 32767
    fields_.push_back(this);
  }
  ~Win32EditPeer() override {
    std::erase(fields_, this);
    DestroyWindow(window_);
    DestroyWindow(label_);
  }
  Win32EditPeer(const Win32EditPeer&) = delete;
  Win32EditPeer& operator=(const Win32EditPeer&) = delete;
  // Read straight into the Text: the field's contents may be long.
  std::u16string Text() const override {
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window_)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(
        window_, reinterpret_cast<wchar_t*>(text.data()), static_cast<int>(text.size()))));
    return text;
  }
  std::size_t Length() const override {
    return static_cast<std::size_t>(GetWindowTextLengthW(window_));
  }
  void SetText(std::u16string_view text) override { SetWindowTextW(window_, Wide(text).c_str()); }

  void OnCommand(WORD code) {
    if (code == EN_CHANGE) layer::TextChanged(owner_);
  }
  // Places the field and sets its font for the form's current DPI.
  void Layout(UINT dpi, int designDpi, HFONT font) {
    auto scale = [&](int v) { return MulDiv(v, static_cast<int>(dpi), designDpi); };
    SetWindowPos(window_, nullptr, scale(description_.Left), scale(description_.Top),
                 scale(description_.Width), scale(description_.Height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  HWND Window() const { return window_; }

 private:
  TEdit& owner_;
  TEditDescription description_;
  std::vector<Win32EditPeer*>& fields_;
  HWND label_ = nullptr;
  HWND window_ = nullptr;
};

// ---- The form ---------------------------------------------------------------

class Win32FormPeer final : public FormPeer {
 public:
  explicit Win32FormPeer(const TFormDescription& d) : description_(d) {
    RegisterFormClass();
    style_ = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if (d.BorderIcons.biSystemMenu) style_ |= WS_SYSMENU;
    if (d.BorderIcons.biMinimize) style_ |= WS_MINIMIZEBOX;
    if (d.BorderIcons.biMaximize) style_ |= WS_MAXIMIZEBOX;
    if (d.BorderStyle == TBorderStyle::bsSizeable) style_ |= WS_THICKFRAME;
    const SIZE size = ScaledWindowSize(DpiOf(nullptr));
    // CW_USEDEFAULT: the system picks the position, the size stays ours.
    creating_ = this;
    CreateWindowExW(0, kFormClass, Wide(d.Caption).c_str(), style_, CW_USEDEFAULT, CW_USEDEFAULT,
                    size.cx, size.cy, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    creating_ = nullptr;
    if (!window_) Fail("CreateWindowExW(form)");
    ApplyDpi(DpiOf(window_));
  }
  ~Win32FormPeer() override {
    if (window_) DestroyWindow(window_);
    if (font_) DeleteObject(font_);
    std::erase(forms_, this);
  }
  Win32FormPeer(const Win32FormPeer&) = delete;
  Win32FormPeer& operator=(const Win32FormPeer&) = delete;

  void Show() override {
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
  }
  std::unique_ptr<EditPeer> CreateEdit(TEdit& owner, const TEditDescription& d) override {
    auto edit = std::make_unique<Win32EditPeer>(window_, edits_, nextControlId_++, owner, d);
    edit->Layout(dpi_, DesignDpi(), font_);
    return edit;
  }
  void SetInitialFocus(EditPeer& edit) override {
    focus_ = static_cast<Win32EditPeer&>(edit).Window();
  }
  void MakeMain() { isMain_ = true; }
  HWND Window() const { return window_; }

 private:
  static void RegisterFormClass() {
    static const ATOM atom = [] {
      WNDCLASSEXW wc = {};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = WindowProc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.hIcon = LoadIconW(wc.hInstance, L"MAINICON");
      wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = kFormClass;
      return RegisterClassExW(&wc);
    }();
    if (!atom) Fail("RegisterClassExW");
  }

  // Routes a message to the peer of its window. The peers are found in a list
  // of our own, never through a value another program can set (a window's
  // user data, a message's parameters). No C++ exception may leave a window
  // procedure.
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (creating_ && !creating_->window_) {
      creating_->window_ = window;
      forms_.push_back(creating_);
    }
    const auto found = std::find_if(forms_.begin(), forms_.end(), [window](const Win32FormPeer* f) {
      return f->window_ == window;
    });
    if (found == forms_.end()) return DefWindowProcW(window, message, wParam, lParam);
    Win32FormPeer* self = *found;
    LRESULT result = 0;
    layer::Dispatch([&] { result = self->HandleMessage(message, wParam, lParam); });
    return result;
  }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_COMMAND:
        OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
      case WM_ACTIVATE:
        OnActivate(LOWORD(wParam));
        return 0;
      case WM_SETFOCUS:
        if (focus_) SetFocus(focus_);
        return 0;
      case kWmDpiChanged:
        // Another program can send this with any values: the size comes from
        // the design and the DPI, never from lParam's rectangle, and a DPI
        // no screen has is ignored.
        if (UINT dpi = HIWORD(wParam); dpi >= kLeastDpi && dpi <= kMostDpi) ApplyDpi(dpi);
        return 0;
      case WM_DESTROY:
        OnDestroy();
        return 0;
      case WM_ERASEBKGND:
        return OnEraseBackground(reinterpret_cast<HDC>(wParam));
      case WM_SETCURSOR:
        // Over the client area and the field: the arrow with the small
        // hourglass, the pointer of a program that still takes input.
        if (AsideBusy() && LOWORD(lParam) == HTCLIENT) {
          SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
          return TRUE;
        }
        break;
      case WM_NCDESTROY:
        window_ = nullptr;
        return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
  }

  // The form's colour is a system colour, so it follows the user's scheme.
  LRESULT OnEraseBackground(HDC dc) {
    RECT client;
    GetClientRect(window_, &client);
    const int index = description_.Color == TColor::clBtnFace ? COLOR_BTNFACE : COLOR_WINDOWTEXT;
    FillRect(dc, &client, GetSysColorBrush(index));
    return 1;
  }

  // A field's notification goes back to the field that sent it; a handle
  // that is not one of this form's fields is ignored.
  void OnCommand(HWND control, WORD code) {
    if (Win32EditPeer* edit = EditOf(control)) edit->OnCommand(code);
  }

  Win32EditPeer* EditOf(HWND control) const {
    for (Win32EditPeer* edit : edits_) {
      if (control && edit->Window() == control) return edit;
    }
    return nullptr;
  }

  // The field that had the focus gets it back when the window is activated.
  void OnActivate(WORD state) {
    if (state == WA_INACTIVE) {
      HWND focused = GetFocus();
      if (focused && IsChild(window_, focused)) focus_ = focused;
    } else if (focus_) {
      SetFocus(focus_);
    }
  }

  // The program is over when its main window is closed.
  void OnDestroy() {
    if (isMain_) PostQuitMessage(0);
  }

  int DesignDpi() const { return description_.PixelsPerInch; }

  SIZE ScaledWindowSize(UINT dpi) const {
    auto scale = [&](int v) { return MulDiv(v, static_cast<int>(dpi), DesignDpi()); };
    return WindowSizeForClient(scale(description_.ClientWidth), scale(description_.ClientHeight),
                               style_, 0, dpi);
  }

  // Sizes the window, its font and its fields for a DPI; where it stands
  // stays.
  void ApplyDpi(UINT dpi) {
    if (!description_.Scaled) dpi = static_cast<UINT>(DesignDpi());
    dpi_ = dpi;
    const SIZE size = ScaledWindowSize(dpi);
    SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    HFONT old = font_;
    font_ = CreateFontW(MulDiv(description_.Font.Height, static_cast<int>(dpi), DesignDpi()), 0, 0,
                        0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        Wide(description_.Font.Name).c_str());
    for (Win32EditPeer* edit : edits_) edit->Layout(dpi_, DesignDpi(), font_);
    if (old) DeleteObject(old);
  }

  static inline Win32FormPeer* creating_ = nullptr;  // between CreateWindowExW and its return
  static inline std::vector<Win32FormPeer*> forms_;  // every form whose window exists

  TFormDescription description_;
  DWORD style_ = 0;
  HWND window_ = nullptr;
  int nextControlId_ = kFirstControlId;
  HFONT font_ = nullptr;
  UINT dpi_ = 96;
  HWND focus_ = nullptr;
  bool isMain_ = false;
  std::vector<Win32EditPeer*> edits_;  // the fields, owned by their TEdits
};

}  // namespace

// ---- What the application half uses -----------------------------------------

std::unique_ptr<FormPeer> backend::CreateFormPeer(const TFormDescription& description) {
  return std::make_unique<Win32FormPeer>(description);
}

HWND WindowOf(FormPeer& form) { return static_cast<Win32FormPeer&>(form).Window(); }

void MakeMain(FormPeer& form) { static_cast<Win32FormPeer&>(form).MakeMain(); }

void Fail(const char* what) {
  throw Exception(std::string(what) + " failed, error " + std::to_string(GetLastError()));
}
