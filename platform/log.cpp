#include "platform/log.h"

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
}  // namespace

void Log(const std::string& line) {
  std::lock_guard lock(LogMutex());
  if (Sink()) {
    Sink()(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(LogMutex());
  LogSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

}  // namespace plat
