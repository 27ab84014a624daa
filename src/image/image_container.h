#pragma once

// The container: ImageHeader, ImageExtraHeader, one StreamEntry per stream,
// then the streams back to back in directory order, the first right behind the
// directory.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "image/catalog_format.h"
#include "image/description_check.h"
#include "image/little_endian.h"
#include "image/record_codec.h"

struct NamedStream {
  Bytes name;  // ASCII, without the zero byte
  Bytes data;
};

constexpr Bytes NameBytes(std::string_view name) {
  Bytes bytes;
  for (const char c : name) bytes.push_back(static_cast<unsigned char>(c));
  return bytes;
}

constexpr std::size_t DirectorySize(std::span<const NamedStream> streams) {
  std::size_t size = 0;
  for (const NamedStream& stream : streams) {
    size += RecordSize<StreamEntry> + StreamNameFieldSize(stream.name.size());
  }
  return size;
}

constexpr Bytes EncodeImage(const ImageExtraHeader& extra, std::span<const NamedStream> streams) {
  Bytes image;
  AppendRecord(image, ImageHeader{.signature = ImageSignature,
                                  .major_version = ImageMajorVersion,
                                  .minor_version = ImageMinorVersion,
                                  .flags = ImageFlags,
                                  .reserved = 0,
                                  .stream_count = static_cast<std::uint16_t>(streams.size()),
                                  .extra_length = RecordSize<ImageExtraHeader>});
  AppendRecord(image, extra);
  std::size_t offset = image.size() + DirectorySize(streams);
  for (const NamedStream& stream : streams) {
    Require(stream.data.size() % 4 == 0, "a stream's size is not a multiple of 4");
    AppendRecord(image, StreamEntry{.offset = static_cast<std::uint32_t>(offset),
                                    .size = static_cast<std::uint32_t>(stream.data.size())});
    AppendBytes(image, stream.name);
    GrowTo<unsigned char>(
        image, image.size() + StreamNameFieldSize(stream.name.size()) - stream.name.size());
    offset += stream.data.size();
  }
  for (const NamedStream& stream : streams) {
    AppendBytes(image, stream.data);
  }
  return image;
}
