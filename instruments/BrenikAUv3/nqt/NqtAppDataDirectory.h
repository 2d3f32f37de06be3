// The engine's application-data lookup (buffer, its length, company folder, plug-in
// folder, create flag). The instruments here keep their data in the bundle and the
// runtime's containers, so it does nothing: the buffer keeps its contents.
#pragma once

inline void NqtGetAppDataDirectory(char*, unsigned long, const char*, const char*, bool) {}
