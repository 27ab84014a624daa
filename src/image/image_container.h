#pragma once

// The container: ImageHeader, ImageExtraHeader, one StreamEntry per stream,
// then the streams back to back in directory order, the first right behind the
// directory. The directory's size follows from the names alone, so the
// streams are written first and the head and directory before them last.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "format/byte_writer.h"
#include "format/catalog_format.h"
#include "format/description_check.h"
#include "format/layout.h"
#include "format/record_codec.h"

constexpr StreamName NameOf(std::string_view text) {
  StreamName name;
  Require(text.size() <= name.chars.size(), "a stream name is too long");
  for (const char c : text) name.chars[name.length++] = c;
  return name;
}

constexpr std::size_t DirectorySize(std::span<const StreamName> names) {
  std::size_t size = 0;
  for (const StreamName& name : names) {
    size += DirectoryEntrySize(name.length);
  }
  return size;
}

// Where the first stream begins.
constexpr std::size_t FirstStreamOffset(std::span<const StreamName> names) {
  return RecordSize<ImageHeader> + RecordSize<ImageExtraHeader> + DirectorySize(names);
}

// Writes the head, the extra block and the directory at the image's start.
// Stream i runs from bounds[i] to bounds[i + 1].
constexpr void WriteContainerHead(std::span<unsigned char> image, const ImageExtraHeader& extra,
                                  std::span<const StreamName> names,
                                  std::span<const std::size_t> bounds) {
  Require(bounds.size() == names.size() + 1, "a stream has no bounds");
  Require(bounds.front() == FirstStreamOffset(names),
          "the streams do not begin behind the directory");
  ByteWriter out{.buffer = image.first(bounds.front()), .size = 0};
  AppendRecord(out, ImageHeader{.signature = ImageSignature,
                                .major_version = ImageMajorVersion,
                                .minor_version = ImageMinorVersion,
                                .flags = ImageFlags,
                                .reserved = 0,
                                .stream_count = static_cast<std::uint16_t>(names.size()),
                                .extra_length = RecordSize<ImageExtraHeader>});
  AppendRecord(out, extra);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t size = bounds[i + 1] - bounds[i];
    Require(size % 4 == 0, "a stream's size is not a multiple of 4");
    AppendRecord(out, StreamEntry{.offset = static_cast<std::uint32_t>(bounds[i]),
                                  .size = static_cast<std::uint32_t>(size)});
    for (const char c : names[i].View()) AppendByte(out, static_cast<unsigned char>(c));
    PadTo(out, out.size + StreamNameFieldSize(names[i].length) - names[i].length);
  }
}
