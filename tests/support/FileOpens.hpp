#pragma once

#include <filesystem>

#include <sys/inotify.h>
#include <unistd.h>

namespace loam::test {

/// How often a file is opened, as the kernel tells it, since the last count.
class FileOpens {
public:
    explicit FileOpens(const std::filesystem::path& file)
        : queue(inotify_init1(IN_NONBLOCK))
    {
        // The closes keep two opens in a row apart: the kernel merges an event into the one
        // before it when the two are alike.
        if (queue >= 0)
            watching = inotify_add_watch(queue, file.c_str(), IN_OPEN | IN_CLOSE) >= 0;
    }
    ~FileOpens()
    {
        if (queue >= 0)
            close(queue);
    }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    bool isWatching() const { return watching; }

    int count()
    {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t length = 0;
        while ((length = read(queue, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                opens += (event->mask & IN_OPEN) ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int queue;
    bool watching = false;
};

}
