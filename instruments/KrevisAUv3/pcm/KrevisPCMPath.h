// Finds a file of one of the keyboard's sample banks. The keyboard's own bank (index 8)
// is looked for first in its factory folder of the sibling app's shared container, then
// in the Library folder; every bank then in the extension's bundle and last in the
// sibling app's shared sample content. Empty when nothing is found.
#pragma once

#include <optional>
#include <string>

namespace velmar::pellux::PCM {

std::string resolvePCMPath(int bank, const std::optional<std::string>& fileName);

} // namespace velmar::pellux::PCM
