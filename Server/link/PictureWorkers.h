#pragma once
#include "Server/link/BatchPicture.h"

#include <deque>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace DmRenderer {

// The picture processes of a batch job: each makes the pictures handed to
// it one after another (RunBatchPictureProcess), so that a job's pictures
// are made side by side. Results are asked for by ticket, in any order.
class PictureWorkers {
public:
    // Starts `count` processes of `command` (the program and its first
    // arguments); each is given the descriptor number of its socket as its
    // last argument, and its share of the processors for the software
    // renderer's threads (LP_NUM_THREADS, unless set). Fewer run when some
    // cannot be started.
    PictureWorkers(const std::vector<std::string>& command, int count);
    // Ends the processes (their sockets close) and waits for them.
    ~PictureWorkers();
    PictureWorkers(const PictureWorkers&) = delete;
    PictureWorkers& operator=(const PictureWorkers&) = delete;

    int Count() const { return static_cast<int>(workers_.size()); }
    // Whether another job can be handed over now (each process holds at
    // most `depth` jobs).
    bool CanSubmit(int depth) const;
    // Hands the job to the process with the fewest; false when none can
    // take it.
    bool Submit(int ticket, const BatchPictureJob& job, int depth);
    // Waits for the result of a job handed over; false when its process
    // died (it is not used again) or the ticket is unknown.
    bool Wait(int ticket, BatchPictureResult& result);
    // Jobs handed over and not yet waited for.
    int Pending() const { return static_cast<int>(tickets_.size()); }

    // The number of processes a job of `pictures` pictures uses: one per
    // processor it may run on, no more than the pictures, none for a single
    // picture;
    // DIORAMIX_PICTURE_PROCESSES sets it (0: every picture is made in the
    // job's own process).
    static int ChooseCount(int pictures);

private:
    struct Worker {
        pid_t pid = 0;
        int fd = -1;
        std::deque<int> queue; // tickets in the order handed over
        bool dead = false;
    };
    void Kill(Worker& worker);
    std::vector<Worker> workers_;
    std::map<int, std::size_t> tickets_; // ticket -> worker
};

} // namespace DmRenderer
