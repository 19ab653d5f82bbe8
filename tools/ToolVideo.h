#pragma once
// hearth-tool video: writes and describes the title's films (iVideo files).
//
//   video encode --codec rgb|rgba|xvid --fps F [--keyint N] [--sound FILE] OUT FRAME.png...
//       One frame per PNG picture, in the order given, all of one size. rgb
//       keeps the pictures' colours exactly; rgba keeps their alpha channel
//       too (stored as the title's transparency, 255 - alpha); xvid compresses
//       the colours to MPEG-4 through the system's xvidcore, with a key frame
//       every N-th frame (default 25; frame 0 always). With --sound the WAV
//       or MP3 file becomes the soundtrack of a version-2 file; without it
//       the file is version 1. OUT is written through a temporary file, so a
//       failed run never leaves a half-written film.
//   video info FILE
//       One "key: value" line each for version, width, height, fps, frames,
//       codec, keyframes (frame numbers, comma-separated) and soundtrack (its
//       size in bytes).

#include "ToolCommands.h"

#include "media/iVideos.h"

#include <memory>
#include <string>

// A codec of signature "RGB", "RGBA" or "XVID" ready to encode; XVID loads
// the system's xvidcore first (EToolError when it cannot) and puts a key
// frame every keyInterval-th frame.
std::unique_ptr<TiVideoCodec> FilmCodec(const std::string& signature, int32_t keyInterval);

int RunVideoCommand(const ToolArguments& arguments, ToolOutput output);
