#pragma once
// SHA-256 (FIPS 180-4, "Secure Hash Standard", 2015, section 6.2) of a byte
// stream, fed in pieces of any length.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lc {

class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  // The digest as 64 lower-case hex digits; the object is spent afterwards.
  std::string hexDigest();

 private:
  void compressBlock(const unsigned char* block);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> block_{};  // the bytes of an unfinished block
  std::size_t held_ = 0;                   // bytes in block_
  std::uint64_t length_ = 0;               // bytes fed so far
};

// The digest of `bytes` in one call.
std::string sha256Hex(std::string_view bytes);

}  // namespace lc
