// Prints the version resource of an executable as Windows reads it for the file's
// Properties: each string of its first translation, then the fixed file and product
// versions, one "Name=value" line each.
//
//   version_probe FILE
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Passing -1 makes the first call count the terminating null too, so "abc" gives 4 and the last
// byte is trimmed to leave 3. If the conversion fails, size is 0, the one-byte buffer shrinks to
// nothing and the result is an empty string.
std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

std::string FourPart(DWORD high, DWORD low) {
  char text[64];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned{HIWORD(high)}, unsigned{LOWORD(high)},
                unsigned{HIWORD(low)}, unsigned{LOWORD(low)});
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: version_probe FILE\n");
    return 2;
  }
  const DWORD size = GetFileVersionInfoSizeW(argv[1], nullptr);
  std::vector<BYTE> data(size);
  // The size test comes first, so an empty buffer is never passed on to be filled.
  if (size == 0 || !GetFileVersionInfoW(argv[1], 0, size, data.data())) {
    std::fprintf(stderr, "version_probe: no version resource\n");
    return 1;
  }
  struct Translation {
    WORD language, code_page;
  };
  Translation* translations = nullptr;
  UINT length = 0;
  // The pointer returned here, like those from the later queries, points into data, which must
  // stay alive and unresized while they are used. The length is in bytes, so this check guarantees
  // one whole entry.
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation)) {
    std::fprintf(stderr, "version_probe: no translation\n");
    return 1;
  }
  std::printf("Translation=%04x-%04x\n", translations->language, translations->code_page);
  for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"LegalCopyright",
                              L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
    wchar_t query[128];
    // The string table's name is both numbers as four hex digits each: 0x0409 and 0x04b0 give
    // \StringFileInfo\040904b0\CompanyName.
    swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations->language,
             translations->code_page, name);
    wchar_t* value = nullptr;
    // A string the resource lacks prints no line and does not change the exit status.
    if (VerQueryValueW(data.data(), query, reinterpret_cast<void**>(&value), &length)) {
      std::printf("%s=%s\n", Utf8(name).c_str(), Utf8(value).c_str());
    }
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
    std::printf("FixedFileVersion=%s\n",
                FourPart(fixed->dwFileVersionMS, fixed->dwFileVersionLS).c_str());
    std::printf("FixedProductVersion=%s\n",
                FourPart(fixed->dwProductVersionMS, fixed->dwProductVersionLS).c_str());
    std::printf("FileType=%s\n", fixed->dwFileType == VFT_APP ? "application" : "other");
  }
  return 0;
}
