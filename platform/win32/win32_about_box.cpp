#include "platform/win32/win32_about_box.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "clock/monitor_choice.h"
#include "platform/win32/win32_screen.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window_state.h"

namespace tavrik::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TavrikAboutBox";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

// What the box's window procedure needs; lives on ShowAboutBox's stack.
struct AboutBoxState {
  const AboutBoxLayout* layout = nullptr;
  ScreenDpi dpi;
  HWND blocked = nullptr;
  HWND ok = nullptr;
  std::vector<HFONT> fonts;
  HICON zoomed_icon = nullptr;  // made for this showing when the icon is not at 32 x 32
  bool open = true;
};

int ToPixelsX(float twips, const ScreenDpi& dpi) {
  return static_cast<int>(std::lround(twips / TwipsPerPixel(dpi.x)));
}

int ToPixelsY(float twips, const ScreenDpi& dpi) {
  return static_cast<int>(std::lround(twips / TwipsPerPixel(dpi.y)));
}

LOGFONTW DefaultDialogFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  return metrics.lfMessageFont;
}

HFONT LabelFont(const DialogLabel& label, const ScreenDpi& dpi) {
  LOGFONTW font = DefaultDialogFont();
  if (!label.font_face.empty()) {
    const std::wstring face = Widen(label.font_face);
    lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    font.lfCharSet = static_cast<BYTE>(label.charset);
  }
  if (label.font_points > 0) {
    // Negative: the size of the characters themselves, as point sizes are meant.
    font.lfHeight = -static_cast<LONG>(std::lround(label.font_points * dpi.y / 72.0));
  }
  font.lfWeight = label.bold ? FW_BOLD : FW_NORMAL;
  return CreateFontIndirectW(&font);
}

HWND AddChild(HWND parent, const wchar_t* window_class, const std::wstring& text, DWORD style,
              RECT box, int id) {
  return CreateWindowExW(0, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style, box.left,
                         box.top, box.right - box.left, box.bottom - box.top, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                         nullptr);
}

RECT PixelBox(float left, float top, float width, float height, const ScreenDpi& dpi) {
  const int x = ToPixelsX(left, dpi);
  const int y = ToPixelsY(top, dpi);
  return RECT{x, y, x + ToPixelsX(width, dpi), y + ToPixelsY(height, dpi)};
}

HICON ProgramIcon(HINSTANCE instance, int size) {
  return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconResource), IMAGE_ICON,
                                       size, size, LR_SHARED));
}

// An icon of the picture's own size: its colours, and its mask's set bits transparent.
HICON IconFromImage(const IconImage& image) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // top-down, like IconImage
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (colour == nullptr) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  // Rows of the 1-bit mask are padded to whole 16-bit words.
  const int mask_stride = (image.width + 15) / 16 * 2;
  std::vector<BYTE> mask(static_cast<std::size_t>(mask_stride) * image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
      const bool clear = i < image.transparent.size() && image.transparent[i];
      pixels[i] = clear ? 0 : image.pixels[i];
      if (clear) mask[static_cast<std::size_t>(y) * mask_stride + x / 8] |= 0x80 >> (x % 8);
    }
  }
  HBITMAP mask_bitmap = CreateBitmap(image.width, image.height, 1, 1, mask.data());
  ICONINFO icon{TRUE, 0, 0, mask_bitmap, colour};
  HICON handle = CreateIconIndirect(&icon);
  DeleteObject(mask_bitmap);
  DeleteObject(colour);
  return handle;
}

void CreateControls(HWND box, AboutBoxState& state) {
  const AboutBoxLayout& layout = *state.layout;
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(box, GWLP_HINSTANCE));

  const DialogButton& ok = layout.ok;
  const LOGFONTW default_logfont = DefaultDialogFont();
  HFONT default_font = CreateFontIndirectW(&default_logfont);
  state.fonts.push_back(default_font);
  state.ok = AddChild(box, L"BUTTON", Widen(ok.caption),
                      WS_TABSTOP | (ok.is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                      PixelBox(ok.left, ok.top, ok.width, ok.height, state.dpi), IDOK);
  SendMessageW(state.ok, WM_SETFONT, reinterpret_cast<WPARAM>(default_font), FALSE);

  for (const DialogLabel& label : layout.labels) {
    HFONT font = LabelFont(label, state.dpi);
    state.fonts.push_back(font);
    HWND control =
        AddChild(box, L"STATIC", Widen(label.text), SS_LEFT | SS_NOPREFIX,
                 PixelBox(label.left, label.top, label.width, label.height, state.dpi), -1);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }

  // SS_ICON sizes the control to the icon, which keeps its natural 32 x 32 pixels. On a
  // denser screen the layout brings the icon already enlarged by whole pixels, where the
  // system would stretch the 32 x 32 image smoothly.
  const int x = ToPixelsX(layout.image_left, state.dpi);
  const int y = ToPixelsY(layout.image_top, state.dpi);
  HICON picture = ProgramIcon(instance, 32);
  int size = 32;
  if (layout.icon != nullptr && layout.icon->width != 32) {
    state.zoomed_icon = IconFromImage(*layout.icon);
    if (state.zoomed_icon != nullptr) {
      picture = state.zoomed_icon;
      size = layout.icon->width;
    }
  }
  HWND image = AddChild(box, L"STATIC", L"", SS_ICON, RECT{x, y, x + size, y + size}, -1);
  SendMessageW(image, STM_SETICON, reinterpret_cast<WPARAM>(picture), 0);
  SendMessageW(box, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ProgramIcon(instance, 32)));
  SendMessageW(box, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(ProgramIcon(instance, GetSystemMetrics(SM_CXSMICON))));
}

void PaintLine(HDC dc, const DialogLine& line, const ScreenDpi& dpi) {
  const COLORREF colour =
      line.colour ? static_cast<COLORREF>(*line.colour) : GetSysColor(COLOR_WINDOWTEXT);
  const int x1 = ToPixelsX(line.x1, dpi), y1 = ToPixelsY(line.y1, dpi);
  const int x2 = ToPixelsX(line.x2, dpi), y2 = ToPixelsY(line.y2, dpi);
  if (y1 == y2) {
    // A wide rule grows downwards from its y, so the 2-pixel line sits just below the
    // white one instead of half covering it.
    RECT band{std::min(x1, x2), y1, std::max(x1, x2) + 1, y1 + line.width_pixels};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &band, brush);
    DeleteObject(brush);
    return;
  }
  HPEN pen = CreatePen(PS_SOLID, line.width_pixels, colour);
  HGDIOBJ previous = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, previous);
  DeleteObject(pen);
}

void OnPaint(HWND box, const AboutBoxState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(box, &paint);
  // In creation order, so later lines are drawn over earlier ones.
  for (const DialogLine& line : state.layout->lines) PaintLine(dc, line, state.dpi);
  EndPaint(box, &paint);
}

void Close(HWND box, AboutBoxState& state) {
  // Re-enabled first, so that the system hands the activation back to the watch.
  EnableWindow(state.blocked, TRUE);
  DestroyWindow(box);
}

LRESULT CALLBACK AboutBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = WindowState<AboutBoxState>(box, message, lparam);
  if (!state) return DefWindowProcW(box, message, wparam, lparam);
  switch (message) {
    case WM_CREATE:
      CreateControls(box, *state);
      return 0;
    case WM_PAINT:
      OnPaint(box, *state);
      return 0;
    case WM_CTLCOLORSTATIC:
      // Labels are transparent: the dialog face shows through around their text.
      SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) SetFocus(state->ok);
      return 0;
    case WM_COMMAND:
      // Only OK closes; Esc arrives as IDCANCEL and is deliberately ignored.
      if (LOWORD(wparam) == IDOK) Close(box, *state);
      return 0;
    case WM_CLOSE:
      Close(box, *state);
      return 0;
    case WM_DESTROY:
      state->open = false;
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(box, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(box, message, wparam, lparam);
}

void RegisterAboutBoxClass(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = AboutBoxProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);  // fails harmlessly from the second showing on
}

}  // namespace

void ShowAboutBox(HINSTANCE instance, HWND blocked, const AboutBoxLayout& layout,
                  const PixelRect& monitor, HWND& active_dialog) {
  RegisterAboutBoxClass(instance);
  AboutBoxState state;
  state.layout = &layout;
  state.dpi = GetScreenDpi();
  state.blocked = blocked;

  RECT frame{0, 0, ToPixelsX(layout.client_width, state.dpi),
             ToPixelsY(layout.client_height, state.dpi)};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const PixelPoint centred = CentredOn(monitor, {width, height});

  // An unowned window would get a taskbar button, and WS_EX_TOOLWINDOW would lose the dialog
  // frame; a hidden owner of its own keeps both, and ties the box to no visible window.
  HWND hidden_owner = CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                      instance, nullptr);
  HWND box = CreateWindowExW(kExStyle, kClassName, Widen(layout.caption).c_str(), kStyle, centred.x,
                             centred.y, width, height, hidden_owner, nullptr, instance, &state);

  EnableWindow(blocked, FALSE);
  active_dialog = box;
  ShowWindow(box, SW_SHOW);
  SetForegroundWindow(box);
  SetFocus(state.ok);

  // The modal loop: timer messages of the watch are dispatched here too, so it keeps ticking.
  MSG message;
  while (state.open) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));  // for the outer loop to see
      break;
    }
    if (got < 0) break;
    if (IsDialogMessageW(box, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  active_dialog = nullptr;
  if (state.open) Close(box, state);
  DestroyWindow(hidden_owner);
  for (HFONT font : state.fonts) DeleteObject(font);
  if (state.zoomed_icon != nullptr) DestroyIcon(state.zoomed_icon);
}

}  // namespace tavrik::win32
