/*
 * Makes lists of bot plays, in this process or spread over forked ones, and sums up their records.
 * Each child plays its share of the jobs and sends the records back through its own pipe. The
 * parent polls the pipes, puts each record in its job's place and calls the progress function
 * itself, so that function needs no locking.
 */
#include "tools/bot/BotRun.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

// Sent as raw bytes, which works because both ends are the same program after a fork. PlayRecord
// must therefore stay trivially copyable, without pointers or strings.
struct Message {
    int32_t index;
    PlayRecord record;
};

// A write may take only part of the bytes or be interrupted by a signal, so it goes on until all
// are sent.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Takes a copy because it sorts. Of 4 values, a share of 0.5 gives the 2nd and 0.9 the 4th; an
// empty list gives 0.
double Percentile(std::vector<int> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // nearest rank
    size_t rank = size_t(std::max(1.0, std::ceil(share * double(values.size()))));
    return values[std::min(rank, values.size()) - 1];
}

} // namespace

// The library may answer 0 when it cannot tell, hence the least value of 1.
int BotRun::Cores() { return std::max(1u, std::thread::hardware_concurrency()); }

// A play's seed depends only on the base seed and its number, so a shorter list with the same base
// repeats the start of a longer one.
std::vector<PlayJob> BotRun::StageJobs(int stage, int plays, uint64_t seed, const PlayOptions& options) {
    std::vector<PlayJob> jobs;
    for (int k = 0; k < plays; ++k) jobs.push_back({stage, StagePlayer::PlaySeed(seed, k), options});
    return jobs;
}

std::vector<PlayRecord> BotRun::Run(const std::vector<PlayJob>& jobs, int workers, const Progress& progress) {
    std::vector<PlayRecord> records(jobs.size());
    workers = std::clamp(workers, 1, std::max(1, int(jobs.size())));
    if (workers == 1) {
        for (size_t i = 0; i < jobs.size(); ++i) {
            records[i] = StagePlayer::Play(jobs[i].stage, jobs[i].seed, jobs[i].options);
            if (progress) progress(int(i + 1), i);
        }
        return records;
    }

    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::vector<char> pending;
    };
    std::vector<Worker> pool(static_cast<size_t>(workers));
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) return {};
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // Jobs are dealt out in turn: of 8 jobs among 3 workers, worker 1 plays 1, 4 and 7.
            // Long stages next to each other in the list are thus shared.
            for (size_t i = size_t(w); i < jobs.size(); i += size_t(workers)) {
                Message message{int32_t(i), StagePlayer::Play(jobs[i].stage, jobs[i].seed, jobs[i].options)};
                if (!WriteAll(fds[1], &message, sizeof message)) _exit(1);
            }
            // Leaves without the parent's exit handlers and without flushing the copied stdio
            // buffers a second time.
            _exit(0);
        }
        // While the parent held this end open, reading would not come to an end of file and the
        // loop below would not finish.
        close(fds[1]);
        pool[size_t(w)] = {pid, fds[0], {}};
    }

    int done = 0;
    std::vector<pollfd> polls;
    for (;;) {
        polls.clear();
        for (const Worker& worker : pool)
            if (worker.fd >= 0) polls.push_back({worker.fd, POLLIN, 0});
        if (polls.empty()) break;
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (const pollfd& p : polls) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& worker = *std::find_if(pool.begin(), pool.end(), [&](const Worker& w) { return w.fd == p.fd; });
            char buffer[4096];
            ssize_t n = read(worker.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(worker.fd);
                worker.fd = -1;
                continue;
            }
            // A read can end in the middle of a message, so the remainder waits here for the next
            // one.
            worker.pending.insert(worker.pending.end(), buffer, buffer + n);
            while (worker.pending.size() >= sizeof(Message)) {
                Message message;
                std::memcpy(&message, worker.pending.data(), sizeof message);
                worker.pending.erase(worker.pending.begin(), worker.pending.begin() + sizeof message);
                // The index restores job order, whichever worker answers first.
                records[size_t(message.index)] = message.record;
                ++done;
                if (progress) progress(done, size_t(message.index));
            }
        }
    }
    for (const Worker& worker : pool) waitpid(worker.pid, nullptr, 0);
    return records;
}

// Win rate and stuck share are over all plays, turns and stars over those won, and perfects over
// the captures of won and lost plays together.
BotSummary BotRun::Summarise(const std::vector<PlayRecord>& records) {
    BotSummary s;
    s.plays = int(records.size());
    std::vector<int> turns;
    int stars[3] = {0, 0, 0};
    long captures = 0, perfects = 0;
    int stuck = 0;
    for (const PlayRecord& r : records) {
        captures += r.captures;
        perfects += r.perfects;
        stuck += r.stuck ? 1 : 0;
        s.refused += r.refused;
        s.ruleBreaks += r.ruleBreaks;
        if (!r.won) continue;
        ++s.won;
        turns.push_back(r.turns);
        if (r.stars >= 1 && r.stars <= 3) ++stars[r.stars - 1];
    }
    if (s.plays > 0) {
        s.winRate = double(s.won) / s.plays;
        s.stuckShare = double(stuck) / s.plays;
    }
    if (s.won > 0)
        for (int k = 0; k < 3; ++k) s.starShares[k] = double(stars[k]) / s.won;
    if (captures > 0) s.perfectShare = double(perfects) / double(captures);
    s.turnsMedian = Percentile(turns, 0.5);
    s.turnsP90 = Percentile(turns, 0.9);
    return s;
}
