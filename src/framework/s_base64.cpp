#include "framework/s_base64.h"

#include "account/net/base64.h"

namespace Master {

// One strict coder serves the stored records and the wire envelopes.
std::string Base64Encode(std::string_view bytes) { return Net::Base64Encode(bytes); }

std::optional<std::string> Base64Decode(std::string_view text) { return Net::TryBase64Decode(text); }

}  // namespace Master
