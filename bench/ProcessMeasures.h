#pragma once

// What a benchmark reads of its own process: resident memory, its high-water mark and processor
// time, and pinning to one processor.

#include <QThreadPool>

#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

// Resident bytes now, after handing the allocator's free pages back to the system, so that what
// was freed no longer counts. 0 when /proc is not there.
inline qint64 residentBytes()
{
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    if (!(statm >> size >> resident))
        return 0;
    return qint64(resident) * sysconf(_SC_PAGESIZE);
}

// The kernel's high-water mark of resident memory (VmHWM), in bytes.
inline qint64 peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return qint64(std::stoll(line.substr(6))) * 1024;
    }
    return 0;
}

// Resets the high-water mark so the next reading covers what follows.
inline void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Processor time of the whole process in milliseconds, every thread and kernel time included.
inline double processMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

// Keeps the process, and the thread pool's work, on one processor: the one it runs on now (so that
// benchmarks started side by side do not all crowd onto the first).
inline void pinToOneCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return;
    int chosen = sched_getcpu();
    for (int cpu = 0; (chosen < 0 || !CPU_ISSET(chosen, &set)) && cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set))
            chosen = cpu;
    }
    if (chosen < 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(chosen, &one);
    sched_setaffinity(0, sizeof(one), &one);
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}
