// Standard Base64 (with "=" padding) for the save file.
#pragma once

#include <cstddef>
#include <string>

// Every 3 bytes give 4 characters; a last group of 1 or 2 bytes ends in "==" or "=".
std::string Base64_encode(const unsigned char* data, size_t len);

// Decodes at most `len` characters of `text`, stopping at the first "=" or at any character
// outside the alphabet. A trailing group of 2 or 3 characters gives 1 or 2 bytes; a lone
// character gives nothing. The bytes come back in a std::string.
std::string Base64_decode(const std::string& text, size_t len);
