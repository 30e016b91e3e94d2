#pragma once
// A fast decoder for the PNG files the game ships: 8 bits a channel, RGBA or RGB, not interlaced.
// The file is read in one go, its image data inflated in one call of libdeflate (about twice as
// fast as zlib's inflate, which is most of a picture's decoding) and the row filters undone in
// place. Anything else (a palette, grey, 16 bits, interlacing, transparency chunks, an unknown
// critical chunk) and any damage (a bad checksum, data short or long, a chunk past the end) is
// left to the caller, who decodes as before with libpng: what a damaged file becomes stays
// libpng's verdict. Builds without libdeflate (the web build) have no fast decoder.
#include <cstdint>
#include <functional>
#include <string>

namespace jb::png {

// True when this build has the fast decoder.
bool fastDecoderBuiltIn();

// Decodes the picture at `path` if the fast decoder takes it: `begin` gets its size (and may
// refuse it by returning false), then `row` gets each row top to bottom as 4 bytes a pixel, RGBA.
// False when the file was not taken or not decoded to its end (what the callbacks got is then to
// be thrown away).
bool decodeRows(const std::string& path, const std::function<bool(int width, int height)>& begin,
                const std::function<void(const uint8_t* rgba)>& row);

// The memory this thread's decodes kept for the next one goes back (when no more are waiting).
void releaseBuffers();

}  // namespace jb::png
