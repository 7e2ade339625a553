/*
 * Holds a folder for one program at a time by locking a file inside it for as long as the object
 * lives. Both constructors go through take, which ends either with a descriptor in fd or with a
 * message in error. The destructor closes that descriptor, and this ends the lock.
 */
#include "platform/FolderLock.hpp"

#include "platform/PrintedName.hpp"
#include "platform/windows/WideText.hpp"

#include <io.h>
#include <thread>

#include <fcntl.h>
#include <windows.h>

namespace loam {
namespace {

/// How often a bounded wait asks again.
constexpr std::chrono::milliseconds kRetryEvery {10};

/// Windows locks files, not folders: every program that takes the folder's
/// lock locks this one file in it.
constexpr const wchar_t* kLockFile = L"peaflare.lock";

}

FolderLock::FolderLock(const std::filesystem::path& folder)
{
    take(folder, std::nullopt);
}

FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds patience)
{
    take(folder, patience);
}

void FolderLock::take(const std::filesystem::path& folder, std::optional<std::chrono::milliseconds> patience)
{
    // Built before the attributes are asked for, so that nothing runs between a failing call and
    // its GetLastError.
    const std::string name = PrintedName::of(WideText::toUtf8(folder.wstring()));
    const DWORD folderAttributes = GetFileAttributesW(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const DWORD problem = folderAttributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY;
        error = "cannot open the folder " + name + ": " + WideText::errorText(problem);
        return;
    }
    const std::filesystem::path lockFile = folder / kLockFile;
    // Sharing everything lets a second program open the file too, so a rival shows up as a refused
    // lock and not as a failed open.
    const HANDLE handle = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = "cannot lock the folder " + name + ": " + WideText::errorText(GetLastError());
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience.value_or(std::chrono::milliseconds(0));
    DWORD problem = 0;
    for (;;) {
        OVERLAPPED whole {};
        // Without patience LockFileEx itself blocks until the lock is free. With it each try
        // returns at once and the loop does the waiting; a patience of 0 ms means a single try.
        const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (patience ? LOCKFILE_FAIL_IMMEDIATELY : 0);
        if (LockFileEx(handle, flags, 0, MAXDWORD, MAXDWORD, &whole)) {
            // The descriptor owns the handle from here: closing it ends the lock.
            fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR);
            if (fd >= 0)
                return;
            problem = ERROR_TOO_MANY_OPEN_FILES;
            break;
        }
        problem = GetLastError();
        if (problem != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kRetryEvery);
    }
    error = problem == ERROR_LOCK_VIOLATION ? "another program holds the lock on the folder " + name
                                            : "cannot lock the folder " + name + ": " + WideText::errorText(problem);
    // Reached only when no descriptor took the handle over; closing it also gives back a lock that
    // was already granted.
    CloseHandle(handle);
}

FolderLock::~FolderLock()
{
    if (fd >= 0)
        _close(fd);
}

}
