#include "platform/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace plat {
namespace {
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
// The sound output's thread logs too.
std::recursive_mutex& LogMutex() {
  static std::recursive_mutex m;
  return m;
}
std::atomic<bool> g_traceShown{true};
}  // namespace

void Log(const std::string& line) {
  std::lock_guard lock(LogMutex());
  if (Sink()) {
    Sink()(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

void Trace(const std::string& line) {
  if (g_traceShown) Log(line);
}

void ShowTrace(bool shown) {
  g_traceShown = shown;
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(LogMutex());
  LogSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

}  // namespace plat
