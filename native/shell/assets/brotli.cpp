/*
 * Decompresses a whole stream in one call, into a buffer allocated at its expected final size.
 */
#include "shell/assets/brotli.h"

#include <brotli/decode.h>

namespace shell {

std::optional<std::string> brotli_decode(std::span<const std::uint8_t> encoded, std::size_t size) {
  std::string decoded(size, '\0');
  std::size_t decoded_size = size;
  const auto result = BrotliDecoderDecompress(encoded.size(), encoded.data(), &decoded_size,
                                              reinterpret_cast<std::uint8_t*>(decoded.data()));
  // decoded_size went in as the buffer's capacity and came back as the bytes written, so a stream
  // that ends short is caught here too.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != size) return std::nullopt;
  return decoded;
}

}  // namespace shell
