#pragma once

// What velmora-cli tells the shell.
namespace ExitCode {

inline constexpr int ok = 0;
// A file failed (could not be read, or its rename failed or would fail), a
// photo was held back for the user (card?, codes?, after card?), or the
// report or the sheet could not be written.
inline constexpr int failed = 1;
// The command line asked for something that cannot be done: an unknown
// option, a missing argument, a path that is not there.
inline constexpr int usage = 2;
// Ctrl+C stopped the run: the files after the stop were not handled.
inline constexpr int stopped = 130;

} // namespace ExitCode
