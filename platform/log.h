// Developer log: one line per message on stderr. Tests can capture the lines.
#pragma once

#include <functional>
#include <string>

namespace plat {

void Log(const std::string& line);
// Replaces the sink (nullptr restores stderr); returns the previous one.
using LogSink = std::function<void(const std::string&)>;
LogSink SetLogSink(LogSink sink);

}  // namespace plat
