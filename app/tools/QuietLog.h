#pragma once
// QuietLog: keeps the game's debug log off stderr while a tool plays levels (each
// play still writes it to its own data folder), and turns it back on after.

#include "platform/services/DebugLog.h"

namespace cutpath {

class QuietLog {
public:
    QuietLog() { engine::Debug::SetStderrEnabled(false); }
    ~QuietLog() { engine::Debug::SetStderrEnabled(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace cutpath
