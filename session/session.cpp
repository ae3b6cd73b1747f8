// The session of the run.
#include "session/session.h"

namespace {
Session* g_session = nullptr;
}  // namespace

// The session made for this run.
Session& TheSession() { return *g_session; }

// Installs the session that the screens work on.
void SetSession(Session* session) { g_session = session; }
