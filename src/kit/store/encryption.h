// Save-file scrambling: every plain byte becomes one lowercase hex token (the byte times a running
// modifier derived from the lock), each followed by one space. Not cryptography: it only keeps saves
// from being plain text, and files already on devices must keep deciphering, so the format is frozen.
//
// Arithmetic is signed 32-bit with wrap-around. A modifier of zero loses its byte (token "0",
// deciphered as byte 0); the locks in store_locks.h are chosen so that never happens.
#pragma once

#include <cstdint>
#include <string>

namespace vrk::encryption {

// The starting modifier: twice the sum of the lock's even-position bytes, written in octal and
// read back as a decimal number.
int32_t generateModifier(const std::string& lock);

// lock must not be empty.
std::string encrypt(const std::string& lock, const std::string& plain);

// Tokens may be separated by any run of whitespace. A token that is not a hexadecimal number of at
// most 32 bits reads as 0.
std::string decrypt(const std::string& lock, const std::string& cipher);

}  // namespace vrk::encryption
