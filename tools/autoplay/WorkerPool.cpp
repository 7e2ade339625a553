#include "WorkerPool.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace loam::autoplay {
namespace {

struct Worker {
    int job = 0;
    int pipe = -1;
    std::string answer;
};

/// In the child: runs the job, writes its answer and ends without running the parent's
/// exit handlers (they belong to the parent's copy of the program).
[[noreturn]] void runChild(int job, int out, const std::function<std::string(int)>& work)
{
    // The game's own console lines would mix with the figures.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0)
        dup2(quiet, STDOUT_FILENO);
    const std::string answer = work(job) + "\n";
    std::size_t written = 0;
    while (written < answer.size()) {
        const ssize_t n = write(out, answer.data() + written, answer.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            _exit(1);
        written += static_cast<std::size_t>(n);
    }
    _exit(0);
}

}

WorkerPool::WorkerPool(int workers)
    : workers(std::max(1, workers))
{
}

std::vector<std::optional<std::string>> WorkerPool::run(int count, const std::function<std::string(int)>& job) const
{
    std::vector<std::optional<std::string>> answers(static_cast<std::size_t>(std::max(0, count)));
    std::map<pid_t, Worker> running;
    int next = 0;
    std::fflush(nullptr);
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < workers) {
            // Without a pipe or a process the jobs left go unanswered; the running ones finish.
            int ends[2];
            if (pipe(ends) != 0) {
                next = count;
                break;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(ends[0]);
                runChild(next, ends[1], job);
            }
            close(ends[1]);
            if (pid < 0) {
                close(ends[0]);
                next = count;
                break;
            }
            running[pid] = Worker {next, ends[0], {}};
            ++next;
        }
        if (running.empty())
            break;
        // Every answer is one short line, far below a pipe's buffer, so waiting for a child
        // before reading its pipe cannot block it.
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        const auto found = running.find(done);
        if (found == running.end())
            continue;
        Worker& worker = found->second;
        char buffer[512];
        ssize_t n = 0;
        while ((n = read(worker.pipe, buffer, sizeof buffer)) > 0)
            worker.answer.append(buffer, static_cast<std::size_t>(n));
        close(worker.pipe);
        const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (clean && !worker.answer.empty() && worker.answer.back() == '\n') {
            worker.answer.pop_back();
            answers[static_cast<std::size_t>(worker.job)] = worker.answer;
        }
        running.erase(found);
    }
    return answers;
}

}
