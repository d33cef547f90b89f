// Attachments: their records and the bytes in the containers
// "attachment<N>.dat" of the data folder, extracting them to files, and
// the names they are saved under. Names (fileName, displayName) are cp1251;
// paths and folders are native bytes, folders ending with "/".
// Interface thread only (the record and containerSizes are changed here).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mail/mail_store.h"
#include "util/status.h"

namespace vondrel::mail {

// A container is closed to new attachments once it has grown past this.
constexpr int64_t kContainerLimit = 99999999;
// Container numbers above this in a record are damage, not containers.
constexpr int32_t kMaxContainer = 9999;

// "<dataFolder>attachment<N>.dat".
std::string ContainerPath(const MailStore& store, int32_t container);

// Start-up: containerSizes gets one entry per number from 0 to the highest
// container of an attachment in use (the file's size, 0 when missing). A
// negative container or one above kMaxContainer is left out.
void ReadContainerSizes(MailStore& store);
// The first container whose size is at most kContainerLimit; when there is
// none, a new entry -1 (its file is created by the next write).
int32_t CreateAttachmentFile(MailStore& store);

// Stores the file at `path` as an attachment named displayName (the file's
// own name when empty): its bytes go to the end of a container, the record
// to the first free slot; saves it, appends the index to `list` and returns
// it. Waits for the disk unless a container batch is set. -1 and nothing
// changed when the path is empty, is no regular file, is 2 GiB or more, or
// could not be copied whole.
int32_t CreateAttachment(MailStore& store, const std::string& displayName, const std::string& path,
                         std::vector<int32_t>& list);
// Batch filing: while `unsynced` is set (null ends it), CreateAttachment
// does not wait for the disk and notes each container it wrote there once.
// Filing runs on the interface thread, one batch at a time.
void SetContainerBatch(std::vector<int32_t>* unsynced);
// Puts the containers `unsynced` names on the disk. False when one could
// not be synced; it stays listed for the next call.
bool SyncContainers(const MailStore& store, std::vector<int32_t>& unsynced);

// Writes attachment `attachment` to `path` (created or replaced; the name
// part cleaned with DeleteFileChar; a symbolic link there is not followed).
// The record comes from disk and is not trusted: an index outside the
// table, a negative offset or size, a container that is missing or shorter
// than offset + size give a failure with the reason and leave no file.
util::Status LoadFile(const MailStore& store, const std::string& path, int32_t attachment);

// A name from outside as a file name that stays in its folder: what
// DeleteFileChar replaces, every other control character and DEL become
// "_"; a name of dots only (".", "..") or an empty one becomes underscores;
// a long name is cut (extension kept) so that the UTF-8 name fits the file
// system. Returns native (UTF-8) bytes.
std::string SafeFileName(std::string_view name);
// folder + SafeFileName(name), or with "_0", "_1" ... before the extension,
// the first that does not exist (a dangling link counts as existing).
std::string GetSaveFileName(std::string_view name, const std::string& folder);

// Extracts the attachments of `list` for compose window `windowNumber`
// into "<tempFolder><windowNumber>/" and returns the paths written,
// separated by CR; "" for an empty list or when the folder cannot be made.
std::string LoadFileToTMP(const MailStore& store, const std::vector<int32_t>& list, int windowNumber);

// "<fileName (size)> " for every index inside the table, concatenated.
std::string AttachmentToStr(const MailStore& store, const std::vector<int32_t>& list);

// Deletes the files in tempFolder (subfolder "") or in "<tempFolder>
// <subfolder>/", which is then removed. Nothing when tempFolder is empty
// or subfolder is not a plain name.
void DeleteTMP(const MailStore& store, const std::string& subfolder);

struct SaveResult {
  std::vector<std::string> written;  // paths, in list order
  util::Status status;               // the first failure, if any
};
// The writing part of "save all attachments": each attachment of `list`
// to GetSaveFileName(fileName, folder), so nothing is overwritten and
// nothing leaves the folder. A failed one is skipped; the rest still go.
SaveResult SaveAttachments(const MailStore& store, const std::vector<int32_t>& list, const std::string& folder);

}  // namespace vondrel::mail
