// Writes the program's icon as an .ico file, for the Windows build's icon resource.
#include <cstdio>
#include <fstream>

#include "assets/program_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_icon OUT.ico\n");
    return 2;
  }
  const auto bytes = tavrik::ProgramIconIcoFile();
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "write_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
