/*
 * Runs a program as a child process with its three standard streams redirected to files in a
 * scratch folder. The input is written to a file first and opened as stdin. stdout and stderr go
 * to fresh files, which are read back after the child exits. BesideTests finds a program in the
 * folder of the running executable through /proc/self/exe.
 */
#include "testing/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace vondrel::testing {

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args, const std::string& input) {
  TempDir dir;
  WriteAll(dir.file("in"), input);
  const std::string in = dir.file("in"), out = dir.file("out"), err = dir.file("err");
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ProgramRun run;
  const pid_t pid = fork();
  if (pid == 0) {
    const int fds[3] = {open(in.c_str(), O_RDONLY), open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                        open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
    for (int i = 0; i < 3; ++i) dup2(fds[i], i);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  // code stays -1 when fork or waitpid failed or the child ended by a signal. An exec failure
  // shows as exit code 127.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.code = WEXITSTATUS(status);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

std::string BesideTests(const std::string& name) {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string path = (exe.parent_path() / name).string();
  return !ec && access(path.c_str(), X_OK) == 0 ? path : std::string();
}

}  // namespace vondrel::testing
