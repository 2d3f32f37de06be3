// Read accessors of the file browser's per-entry attribute dictionaries ("url", "name",
// "type", "availability", "size", "mod_date", "identifier").
#pragma once

#include <cstdint>

#include "foundation/Value.h"

// The stored values; null when absent.
const fnd::Value& sv_url(const fnd::Value& attributes);
const fnd::Value& sv_name(const fnd::Value& attributes);
const fnd::Value& sv_type(const fnd::Value& attributes);
const fnd::Value& sv_mod_date(const fnd::Value& attributes);
const fnd::Value& sv_identifier(const fnd::Value& attributes);
// False when absent.
bool sv_availability(const fnd::Value& attributes);
// Bytes; 0 when absent.
int64_t sv_size(const fnd::Value& attributes);
