#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Folders, temporary files and path pieces. Folders are returned with a
// trailing slash. No function reports an error: a failed system call gives
// the empty text or a fallback, and a folder that cannot be created is still
// returned (writing into it then fails in the caller).
namespace DmData {

// Whether the path names a file (not a folder) that can be opened for reading.
bool FileExists(const std::string& path);

// The folder of the running program; empty when it cannot be had.
std::string GetModuleFolder();
// The process's current folder; empty when it cannot be had.
std::string GetCurrentFolder();
// "$XDG_DATA_HOME/Dioramix/" (~/.local/share when XDG_DATA_HOME is unset or
// relative), the program folder when neither can be had. Not created here.
std::string GetDataFolder();

// The shared temporary root "$TMPDIR/dioramix/" (/tmp when TMPDIR is unset or
// relative), created private to the user. When that name is taken by
// something that is not the user's own folder, "dioramix-<uid>/" is used.
std::string GetTempRootFolder();
// This process's own temporary folder below the root, "<pid>-<start time>/",
// so that processes never touch each other's files. Created when missing.
std::string GetTempFolder();
// GetTempFolder followed by the number of the current edit, "<n>/"; created
// when missing.
std::string GetSessionTempFolder();
// A new, empty file "DIO<hex>.tmp" in the session folder (in the current
// folder when that cannot be used); empty when no file can be made.
std::string MakeTempFileName();
// Writes the bytes to a new file beside path and renames it over path, so
// that path holds either its old content or all of the new; the new file is
// flushed to disk first. False with the system's reason in error (when given)
// on failure, and path is then untouched. The new file is hidden and named
// after path and the writing process; such files that processes no longer
// running left beside path are removed first.
bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size, std::string* error);
// Bytes that lie elsewhere, written as one part of a file.
struct FilePart {
    const void* data = nullptr;
    std::size_t size = 0;
};
// The same for a file of several parts, written one after the other.
bool WriteFileReplacing(const std::string& path, const std::vector<FilePart>& parts, std::string* error);
// Empties this process's temporary folder and removes the folders of
// processes that no longer run. Folders of running processes stay.
void ClearTempFolder();
// Removes this process's temporary folder when the process ends normally:
// main returns or exit is called (not in a forked child).
void RemoveTempFolderAtExit();

// The start time of a running process (clock ticks after boot, from
// /proc/<pid>/stat); nullopt when no such process runs.
std::optional<unsigned long long> GetProcessStartTime(int pid);
// The name of a process's temporary folder, "<pid>-<start time>".
std::string ProcessTempFolderName(int pid, unsigned long long startTime);

// The path of "to" relative to the folder "from" ("./name", "../x/name");
// empty when one of the two is relative and the other not.
std::string MakeRelativePath(const std::string& fromFolder, const std::string& to, bool toIsFolder);
// The name joined to the folder, with "." and ".." steps resolved; an
// absolute name stays as it is.
std::string CombinePath(const std::string& folder, const std::string& name);
bool IsRelativePath(const std::string& path);
// The path resolved against the base folder when it is relative.
std::string MakeAbsolutePath(const std::string& baseFolder, const std::string& path);

// The text after the last slash; the whole text when there is none.
std::string GetFileName(const std::string& path);
// The text after the last dot anywhere in the path, without the dot; empty
// when there is no dot.
std::string GetFileExtension(const std::string& path);
// The text before the last dot anywhere in the path; the whole text when
// there is no dot.
std::string StripExtension(const std::string& path);

} // namespace DmData
