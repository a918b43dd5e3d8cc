#pragma once
#include <string>
#include <string_view>

namespace Net {

class MD5Helper {
 public:
  // MD5 of the bytes of input as 32 upper-case hexadecimal digits.
  static std::string CreateMD5(std::string_view input);
};

}  // namespace Net
