/*
 * Keeps the installed toolkit in one file-local pointer, null until SetToolkit runs.
 */
#include "screen/installed_toolkit.h"

namespace {
Toolkit* g_toolkit = nullptr;
}

Toolkit& TheToolkit() { return *g_toolkit; }

void SetToolkit(Toolkit* toolkit) { g_toolkit = toolkit; }
