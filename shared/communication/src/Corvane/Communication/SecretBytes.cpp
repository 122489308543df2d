/*
 * Writes the mask in place of a secret's bytes, which it never reads.
 */
#include "flumen/communication/SecretBytes.h"

#include <ostream>

namespace Corvane::Communication {

std::ostream& operator<<(std::ostream& os, const SecretBytes&) { return os << SecretBytes::kMasked; }

}  // namespace Corvane::Communication
