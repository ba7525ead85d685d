#pragma once
// One output of a started program, collected by a thread as it comes. Every read of the
// text first takes what is waiting in the pipe, so a line the program wrote before the
// test saw something it did afterwards (an answer, a file) is there at once, even when the
// thread has not run since.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <thread>

namespace silta::test {

class OutputPipe {
public:
    // Takes the pipe's read end; the program's end stays as it was.
    explicit OutputPipe(int fd) : fd_(fd) {
        (void)::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        reader_ = std::thread([this] { Collect(); });
    }
    ~OutputPipe() { Join(); }
    OutputPipe(const OutputPipe&) = delete;
    OutputPipe& operator=(const OutputPipe&) = delete;

    std::string Text() {
        std::lock_guard lock(mutex_);
        (void)Drain();
        return text_;
    }
    // Returns once every writer's end is closed (the program and its children ended).
    void Join() {
        if (reader_.joinable()) reader_.join();
    }

private:
    void Collect() {
        pollfd p{fd_, POLLIN, 0};
        for (;;) {
            if (::poll(&p, 1, -1) < 0 && errno != EINTR) break;
            std::lock_guard lock(mutex_);
            if (!Drain()) break;
        }
        std::lock_guard lock(mutex_);
        // Only this thread closes: a number closed under its poll could be another file's.
        ::close(fd_);
        fd_ = -1;
    }
    // Takes what is waiting; false at the end of the output.
    bool Drain() {
        if (ended_) return false;
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0) {
                text_.append(chunk, size_t(n));
            } else if (n < 0 && errno == EAGAIN) {
                return true;
            } else if (!(n < 0 && errno == EINTR)) {
                ended_ = true;
                return false;
            }
        }
    }

    std::mutex mutex_;
    int fd_;
    bool ended_ = false;
    std::string text_;
    std::thread reader_;
};

}  // namespace silta::test
