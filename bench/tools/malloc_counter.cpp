// A preload library that counts a program's heap allocations, for scripts/compare-clocks:
//   TAVRIK_MALLOC_COUNT_FILE=/tmp/counts LD_PRELOAD=libtavrik_malloc_counter.so program
// The file begins with three 64-bit counters (malloc, calloc, realloc) that the script reads
// while the program runs; counting is a store into a shared mapping, with no system call.
// The file belongs to the process that made it, through the programs it becomes by exec:
// a program it starts (GLib's dbus-launch, say) inherits the preload but leaves the file alone.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
}

namespace {

struct Counts {
  std::uint64_t malloc_calls, calloc_calls, realloc_calls;
  std::int64_t owner;  // the counted process
};

Counts fallback{};  // until the mapping exists, and when no file is named
Counts* counts = &fallback;

__attribute__((constructor)) void MapCounts() {
  const char* path = std::getenv("TAVRIK_MALLOC_COUNT_FILE");
  if (path == nullptr) return;
  const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  struct stat file {};
  const bool made_here = fstat(fd, &file) == 0 && file.st_size == 0;
  if (made_here && ftruncate(fd, sizeof(Counts)) != 0) {
    close(fd);
    return;
  }
  void* shared = mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (shared == MAP_FAILED) return;
  auto* mapped = static_cast<Counts*>(shared);
  if (made_here) {
    *mapped = fallback;
    mapped->owner = getpid();
  } else if (mapped->owner == getpid()) {  // the counted process, after an exec
    mapped->malloc_calls += fallback.malloc_calls;
    mapped->calloc_calls += fallback.calloc_calls;
    mapped->realloc_calls += fallback.realloc_calls;
  } else {
    munmap(shared, sizeof(Counts));
    return;
  }
  counts = mapped;
}

void Count(std::uint64_t& counter) {
  std::atomic_ref<std::uint64_t>(counter).fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  Count(counts->malloc_calls);
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  Count(counts->calloc_calls);
  return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
  Count(counts->realloc_calls);
  return __libc_realloc(p, size);
}

}  // extern "C"
