// Runs a program of the build (the command-line tool) as a child process,
// feeding its standard input and collecting its output.
#pragma once
#include <string>
#include <vector>

namespace vondrel::testing {

struct ProgramRun {
  int code = -1;  // the exit code, -1 when it did not exit normally
  std::string out, err;
};

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args, const std::string& input = "");

// A program built beside the running test program, "" when it is not there.
std::string BesideTests(const std::string& name);

// How often `part` occurs in a program's output (overlapping counted).
inline size_t CountOccurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace vondrel::testing
