#include "platform/log.h"

#include <cstdio>

namespace plat {
namespace {
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
}  // namespace

void Log(const std::string& line) {
  if (Sink()) {
    Sink()(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

LogSink SetLogSink(LogSink sink) {
  LogSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

}  // namespace plat
