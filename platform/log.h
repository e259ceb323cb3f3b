// Developer log: one line per message on stderr. Tests can capture the lines.
#pragma once

#include <functional>
#include <string>

namespace plat {

void Log(const std::string& line);
// Replaces the sink (nullptr restores stderr); returns the previous one.
using LogSink = std::function<void(const std::string&)>;
LogSink SetLogSink(LogSink sink);

// What the game is doing rather than what went wrong (ad requests and the like): logged like
// Log while shown, which it is unless a player's plain start turned it off.
void Trace(const std::string& line);
void ShowTrace(bool shown);

}  // namespace plat
