// clock_threads_probe.exe THREADS READS REPORT: reads the system time READS times on each of
// THREADS threads at once and writes to the file REPORT how many reads lay over an hour from
// the time read before the threads started, then the number of reads. A faked clock must be
// one clock on every thread: Wine times a Sleep by the system time, so a thread that reads
// another clock for a moment may sleep for the years between the two.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr LONGLONG kHour = 36000000000LL;  // in the system time's 100 ns units

struct Reader {
  LONGLONG start = 0;
  long reads = 0;
  long strays = 0;
};

LONGLONG SystemTime() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return static_cast<LONGLONG>((static_cast<ULONGLONG>(now.dwHighDateTime) << 32) |
                               now.dwLowDateTime);
}

DWORD WINAPI Read(void* argument) {
  Reader& reader = *static_cast<Reader*>(argument);
  for (long i = 0; i < reader.reads; ++i) {
    const LONGLONG apart = SystemTime() - reader.start;
    if (apart > kHour || apart < -kHour) ++reader.strays;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const int threads = std::atoi(argv[1]);
  const long reads = std::atol(argv[2]);
  if (threads < 1 || reads < 1) return 2;
  std::vector<Reader> readers(threads);
  std::vector<HANDLE> handles;
  const LONGLONG start = SystemTime();
  for (Reader& reader : readers) {
    reader.start = start;
    reader.reads = reads;
    handles.push_back(CreateThread(nullptr, 0, Read, &reader, 0, nullptr));
  }
  WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), TRUE, INFINITE);
  long strays = 0;
  for (const Reader& reader : readers) strays += reader.strays;
  FILE* report = std::fopen(argv[3], "w");
  if (report == nullptr) return 1;
  std::fprintf(report, "%ld %ld\n", strays, reads * threads);
  return std::fclose(report) == 0 ? 0 : 1;
}
