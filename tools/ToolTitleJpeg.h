#pragma once
// JPEG files for the pictures the runtime reads as JPEG (the designs' house
// pictures and their channel maps): a PNG the title build made, encoded
// again at a fixed quality, gray when the PNG is gray.

#include <string>

// The encoder and its settings, for the keys of what it makes.
std::string JpegWriterName();

// ETitleError naming where when the PNG cannot be read.
std::string JpegFromPng(const std::string& png, const std::string& where);
