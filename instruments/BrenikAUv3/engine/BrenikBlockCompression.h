// Compression of the stored performances: each is kept as one coded block (the platform's
// buffer coding, LZ4) and expanded when it is loaded or written out. Re-entrant.
#pragma once

#include "foundation/Compression.h"

// A new buffer (release with delete[]) holding exactly the coded bytes, their count in
// compressedLength; an empty buffer and length 0 when the coder failed. Null, with a line on
// standard error and compressedLength unchanged, when the scratch buffer cannot be had.
unsigned char* doBlockCompression2(unsigned char* source, unsigned long sourceLength, unsigned long& compressedLength,
                                   compression_algorithm algorithm);

// Decodes into destination, whose capacity is expectedLength. False, with "something wrong"
// on standard error, when the decoded length is not the expected one; the decoded bytes
// stay and the rest of the destination keeps what the caller put there.
bool doBlockDecompression(unsigned char* source, unsigned long sourceLength, unsigned char* destination,
                          unsigned long expectedLength, compression_algorithm algorithm);
