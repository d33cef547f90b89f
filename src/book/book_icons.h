// Icon numbers of the client and order lists in the shared icon list.
#pragma once

namespace vondrel::book {

// Client group g is kIconGroupBase + g; an order of folder f is
// kIconOrderFolderBase + f; a client or order queued for a mass mailing
// kIconQueuedForMassMail; a history mail kIconHistoryMail + 2 * home folder
// (+ 1 with attachments).
constexpr int kIconGroupBase = 24;
constexpr int kIconOrderFolderBase = 30;
constexpr int kIconQueuedForMassMail = 44;
constexpr int kIconHistoryMail = 64;

}  // namespace vondrel::book
