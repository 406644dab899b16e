// Reads a script's lines from a pipe or standard input on a thread of its own, so the main loop
// never waits on a writer that is quiet; the main thread takes the lines as they come.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/sdl/ScriptRunner.h"

namespace zen {

class ScriptLineReader {
public:
    // Lines read ahead and not yet taken; past this the reader waits, and so does the writer
    // once the pipe is full, rather than the lines piling up in memory.
    static constexpr size_t kMaxWaitingLines = 256;

    // Reads `fd` from now on; `name` names it in the log. The descriptor is closed at the end
    // when `closeWhenDone` (not for standard input).
    ScriptLineReader(int fd, bool closeWhenDone, std::string name);
    // Stops the reading thread, even while it waits on a quiet writer, and joins it.
    ~ScriptLineReader();
    ScriptLineReader(const ScriptLineReader&) = delete;
    ScriptLineReader& operator=(const ScriptLineReader&) = delete;

    // Main thread: the next line (without its line end; one longer than a script may have
    // comes back one byte too long, the rest skipped, for the parser to refuse by its length),
    // or that none has come yet, or that the script has ended.
    ScriptRunner::NextLine next();

private:
    void run();
    // Hands one finished line over, waiting while too many are waiting; false once stopped.
    bool push(std::string line);

    int fd_;
    bool closeWhenDone_;
    std::string name_;
    int wake_[2] = {-1, -1};

    std::mutex mutex_;
    std::condition_variable room_;
    std::deque<std::string> lines_;
    bool ended_ = false;
    bool stopping_ = false;
    std::string failure_;  // a read error, logged by the main thread
    std::thread thread_;
};

}  // namespace zen
