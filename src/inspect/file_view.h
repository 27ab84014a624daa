#pragma once

// The reader's one way into a file's bytes: a view of a run of them that
// knows where the run begins in the file. Every read through a view is
// checked against its end and yields the value, or nothing when the value
// does not lie inside; the caller words the finding, at the place that
// FileOffset gives.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "format/catalog_format.h"
#include "format/record_codec.h"

using ByteSpan = std::span<const unsigned char>;

struct FileView {
  ByteSpan bytes;
  std::uint32_t file_offset = 0;  // of bytes[0]; a file has at most 4 GiB
};

// The bytes of `length` from `at` in `bytes`, or nothing when they do not
// all lie inside.
inline std::optional<ByteSpan> BytesAt(ByteSpan bytes, std::uint64_t at, std::uint64_t length) {
  if (!Fits(bytes, at, length)) return std::nullopt;
  return bytes.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
}

// The file offset of byte `at` of the view.
inline std::uint32_t FileOffset(const FileView& view, std::uint64_t at) {
  return view.file_offset + static_cast<std::uint32_t>(at);
}

// The part of `length` bytes from `at`, or nothing when it does not lie
// inside the view.
inline std::optional<FileView> Part(const FileView& view, std::uint64_t at, std::uint64_t length) {
  const std::optional<ByteSpan> bytes = BytesAt(view.bytes, at, length);
  if (!bytes) return std::nullopt;
  return FileView{*bytes, FileOffset(view, at)};
}

// The part from `at` to the end; empty when `at` is at or past the end.
inline FileView Rest(const FileView& view, std::uint64_t at) {
  const std::uint64_t from = at < view.bytes.size() ? at : view.bytes.size();
  return *Part(view, from, view.bytes.size() - from);
}

// The record, or the number, GUID or byte array, whose bytes begin at `at`.
template <FormatRecord R>
std::optional<R> Read(const FileView& view, std::uint64_t at) {
  return ReadRecord<R>(view.bytes, at);
}
template <class T>
requires(!FormatRecord<T>) std::optional<T> Read(const FileView& view, std::uint64_t at) {
  return ReadField<T>(view.bytes, at);
}
