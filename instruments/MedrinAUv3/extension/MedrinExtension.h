#pragma once

// The Medrin extension's descriptor: the loop player's own hooks, and before the engine is
// created the installation of the bundle's factory loops into the shared factory folder,
// where its sample library lists them ("Medrin").

#include "MedrinDescriptor.h"

namespace medrin_extension {

velmar::pelk::ExtensionDescriptor makeExtensionDescriptor();

} // namespace medrin_extension
