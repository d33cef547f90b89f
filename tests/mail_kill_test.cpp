// A process that stores mails, links and attachments through the record
// store is killed with SIGKILL at different moments. Reading the data folder
// back then finds every mail the process had finished, each whole, with its
// attachments' bytes; a mail caught mid-write is there whole or not at all.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "mail/attachments.h"
#include "mail/links.h"
#include "mail/mail_files.h"
#include "mail/mail_store.h"
#include "mail/mail_table.h"
#include "testing/temp_dir.h"

namespace vondrel {
namespace {

using testing::TempDir;

// What mail i (version v) holds: sizes vary so that blocks straddle pages.
std::string Body(int i, int v) { return std::string(100 + (i * 37 + v * 11) % 3000, static_cast<char>('a' + (i + v) % 26)); }
std::string AttachmentBytes(int i) { return std::string(1 + (i * 7919) % 70000, static_cast<char>(i % 251)); }

// The writer: stores mails 0, 1, 2 ... (every fourth one also replaces mail
// i / 2 by its version 1) and reports each finished mail's number on `out`.
[[noreturn]] void Writer(const std::string& folder, int out) {
  mail::MailFiles t(folder);
  t.Load();
  if (!t.Open()) ::_exit(3);
  const std::string source = folder + "source.bin";
  for (int i = 0; i < 100000; ++i) {
    store::TMails m;
    m.date = 45000 + i;
    m.subject = "Mail " + std::to_string(i);
    m.body = Body(i, 0);
    mail::ParseLink(t.store, "Person " + std::to_string(i % 50) + " <p" + std::to_string(i % 50) + "@example.com>",
                    &m.toLinks);
    if (i % 3 == 0) {
      std::FILE* f = std::fopen(source.c_str(), "wb");
      const std::string bytes = AttachmentBytes(i);
      if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) ::_exit(4);
      if (mail::CreateAttachment(t.store, "file" + std::to_string(i) + ".bin", source, m.attachmentList) < 0) ::_exit(5);
    }
    if (mail::CreateMail(t.store, m, -1, -1, "", -1) != i) ::_exit(6);
    if (i % 4 == 3) {
      store::TMails again = t.mails[static_cast<size_t>(i / 2)];
      again.body = Body(i / 2, 1);
      mail::CreateMail(t.store, again, i / 2, -1, "", -1);
    }
    if (::write(out, &i, sizeof i) != sizeof i) ::_exit(7);
  }
  ::_exit(0);
}

TEST(MailKill, FinishedMailsSurviveAKillAndNoDamagedOneLoads) {
  for (const int ms : {200, 500, 900, 1500}) {
    SCOPED_TRACE(ms);
    TempDir dir;
    const std::string folder = dir.file("Data/");
    std::filesystem::create_directories(folder);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipeFds[0]);
      Writer(folder, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);
    int finished = -1, n = 0;
    while (::read(pipeFds[0], &n, sizeof n) == sizeof n) finished = n;
    ::close(pipeFds[0]);
    std::printf("killed after %d ms: %d mails finished\n", ms, finished + 1);
    // The slowest kill must have let the writer finish something.
    if (ms == 1500) {
      EXPECT_GT(finished, 0);
    }

    mail::MailFiles t(folder);
    EXPECT_TRUE(t.Load().empty());
    ASSERT_GE(static_cast<int>(t.mails.size()), finished + 1);

    for (size_t i = 0; i < t.mails.size(); ++i) {
      const store::TMails& m = t.mails[i];
      const int k = static_cast<int>(i);
      if (k <= finished) {
        ASSERT_EQ(m.inUse, 1) << "finished mail " << k << " lost";
      }
      if (m.inUse == 0) continue;
      EXPECT_EQ(m.subject, "Mail " + std::to_string(k));
      EXPECT_TRUE(m.body == Body(k, 0) || m.body == Body(k, 1)) << "mail " << k;
      // Replaced before the last finished mail: the new version.
      if (k * 2 + 1 <= finished && (k * 2 + 1) % 4 == 3) {
        EXPECT_EQ(m.body, Body(k, 1)) << "mail " << k;
      }
      ASSERT_EQ(m.toLinks.size(), 1u);
      EXPECT_EQ(mail::FormatLink(t.store, m.toLinks[0], mail::kLinkAddressOnly),
                "p" + std::to_string(k % 50) + "@example.com");
      ASSERT_EQ(m.attachmentList.size(), k % 3 == 0 ? 1u : 0u) << "mail " << k;
      if (k % 3 != 0) continue;
      const std::string out = dir.file("out.bin");
      ASSERT_TRUE(mail::LoadFile(t.store, out, m.attachmentList[0])) << "mail " << k;
      EXPECT_EQ(testing::ReadAll(out), AttachmentBytes(k)) << "mail " << k;
    }
  }
}

}  // namespace
}  // namespace vondrel
