// Kill trials: the real Linux watch on a private desktop is made to save its position (middle
// button) and killed with SIGKILL at a random moment 10 us to 10 ms later. After every trial
// Tavrik.ini must be one of the complete files the program can leave (the old one, the one
// with X saved, the one with X and Y saved), and at most one temporary file may be left.
//   kill_trials [N] [SEED]
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "driver/files.h"
#include "driver/process.h"
#include "driver/wait.h"
#include "driver/x_server.h"
#include "driver/x_session.h"

namespace {

namespace fs = std::filesystem;

// Positions written as the program never writes them ("4500.0"), so that saving the same
// place changes the file.
constexpr char kOld[] = "[WATCH]\r\nCOLOR=1\r\n[LOCATION]\r\nX=4500.0\r\nY=3000.0\r\n";
constexpr char kXSaved[] = "[WATCH]\r\nCOLOR=1\r\n[LOCATION]\r\nX=4500\r\nY=3000.0\r\n";
constexpr char kBothSaved[] = "[WATCH]\r\nCOLOR=1\r\n[LOCATION]\r\nX=4500\r\nY=3000\r\n";
constexpr int kWatchX = 300, kWatchY = 200;  // where X=4500, Y=3000 twips put it

int Temporaries(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    count += name.starts_with(".Tavrik.ini.") && name.ends_with(".tmp");
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const int trials = argc > 1 ? std::atoi(argv[1]) : 100;
  const unsigned seed =
      argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : std::random_device{}();
  e2e::XvfbServer xvfb;
  e2e::Openbox openbox(xvfb.display_name());
  e2e::XSession x(xvfb.display_name());
  e2e::TempFolder folder;
  const fs::path program = folder.path() / "tavrik";
  fs::copy_file(TAVRIK_EXECUTABLE, program);
  const fs::path ini = folder.path() / "Tavrik.ini";

  std::mt19937 random(seed);
  std::uniform_int_distribution<int> microseconds(10, 10000);
  int old_file = 0, x_saved = 0, both_saved = 0, left_temporary = 0, failures = 0;
  for (int trial = 1; trial <= trials; ++trial) {
    e2e::WriteFile(ini, kOld);
    e2e::ChildProcess tavrik(
        {{program.string()}, {{"DISPLAY", xvfb.display_name()}}, folder.path().string(), ""});
    if (!x.WaitForWindowByTitle("Tavrik")) {
      std::printf("trial %d: no watch came up\n", trial);
      return 2;
    }
    x.MovePointer(kWatchX + 12, kWatchY + 16);
    x.Click(Button2);
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
    ::kill(tavrik.pid(), SIGKILL);
    tavrik.Stop();  // reaps it
    e2e::WaitUntil([&] { return !x.FindWindowByTitle("Tavrik"); });
    x.MovePointer(2, 2);

    const auto text = e2e::ReadFile(ini);
    const int temporaries = Temporaries(folder.path());
    old_file += text == kOld;
    x_saved += text == kXSaved;
    both_saved += text == kBothSaved;
    left_temporary += temporaries > 0;
    const bool complete = text == kOld || text == kXSaved || text == kBothSaved;
    if (!complete || temporaries > 1) {
      ++failures;
      std::printf("trial %d: %s, %d temporary files\n", trial,
                  !text      ? "no file"
                  : complete ? "a complete file"
                             : "an incomplete file",
                  temporaries);
    }
  }
  std::printf(
      "%d kill trials (seed %u): %d old file, %d with X saved, %d with X and Y saved; "
      "%d left one temporary file; %d failed\n",
      trials, seed, old_file, x_saved, both_saved, left_temporary, failures);
  return failures == 0 ? 0 : 1;
}
