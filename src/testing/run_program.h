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

}  // namespace vondrel::testing
