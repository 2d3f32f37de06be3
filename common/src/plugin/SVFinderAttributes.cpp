/*
 * Looks up one fixed key per call in an attribute dictionary. Five of the lookups return a
 * reference without copying the value; availability and size are converted to plain values, with
 * false and 0 as fallbacks.
 */
#include "plugin/SVFinderAttributes.h"

const fnd::Value& sv_url(const fnd::Value& attributes) {
    return attributes["url"];
}
const fnd::Value& sv_name(const fnd::Value& attributes) {
    return attributes["name"];
}
const fnd::Value& sv_type(const fnd::Value& attributes) {
    return attributes["type"];
}
const fnd::Value& sv_mod_date(const fnd::Value& attributes) {
    return attributes["mod_date"];
}
const fnd::Value& sv_identifier(const fnd::Value& attributes) {
    return attributes["identifier"];
}
bool sv_availability(const fnd::Value& attributes) {
    return attributes["availability"].asBool(false);
}
int64_t sv_size(const fnd::Value& attributes) {
    return attributes["size"].asInt(0);
}
